#include "platform/db/updatesql.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqllexer.h"

namespace db {

TUpdateSQL::TUpdateSQL(rtl::TComponent* owner) : TDataSetUpdateObject(owner) {}

TUpdateSQL::~TUpdateSQL() = default;

rtl::TStrings& TUpdateSQL::SQL(TUpdateKind kind) {
    switch (kind) {
        case ukModify: return ModifySQL;
        case ukInsert: return InsertSQL;
        case ukDelete: break;
    }
    return DeleteSQL;
}

void TUpdateSQL::Apply(TDataSet& dataSet, TUpdateKind kind, const TRecordValues& values) {
    const String text = SQL(kind).Text();
    if (sql::IsOnlyComment(text)) return;
    auto& query = queries_[size_t(kind)];
    if (!query) query = std::make_unique<TQuery>();
    query->DatabaseName = dataSet.Database() ? dataSet.Database()->DatabaseName() : String();
    if (query->SQL.Text() != text) query->SQL.SetText(text);

    for (const auto& p : query->Params) {
        String name = p->Name;
        bool old = rtl::SameText(name.substr(0, 4), "OLD_");
        if (old) name = name.substr(4);
        // Parameters that name no field keep what they hold.
        TField* field = dataSet.FindField(name);
        if (!field) continue;
        size_t i = size_t(field->Index());
        p->DataType = field->DataType();
        p->SetValue(old ? values.oldValues[i] : values.newValues[i]);
    }
    query->ExecSQL();
    int64_t rows = query->RowsAffected();
    if (rows >= 0 && rows != 1)
        throw rtl::EDatabaseError("O registro não foi gravado: a gravação atingiu " + std::to_string(rows) +
                                  " registros em vez de um");
}

std::vector<String> TUpdateSQL::KeyFields() const {
    TParams params;
    params.ParseSQL(DeleteSQL.Text());
    std::vector<String> fields;
    for (const auto& p : params)
        if (rtl::SameText(p->Name.substr(0, 4), "OLD_")) fields.push_back(p->Name.substr(4));
    return fields;
}

}  // namespace db
