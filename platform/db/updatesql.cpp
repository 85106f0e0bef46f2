#include "platform/db/updatesql.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/params.h"
#include "platform/db/selectlist.h"
#include "platform/db/sqllexer.h"

namespace db {

namespace {

using sql::Token;
using sql::TokenKind;

bool IsOld(const std::string& bind) { return bind.size() > 4 && rtl::SameText(bind.substr(0, 4), "OLD_"); }

std::vector<Token> Trimmed(std::vector<Token> tokens) {
    while (!tokens.empty() && tokens.back().IsBlank()) tokens.pop_back();
    size_t first = 0;
    while (first < tokens.size() && tokens[first].IsBlank()) ++first;
    tokens.erase(tokens.begin(), tokens.begin() + long(first));
    return tokens;
}

}  // namespace

// ModifySQL taken apart once: "UPDATE table SET", its assignments and the
// condition after WHERE. A statement of another form is run as it stands.
struct TUpdateSQL::TModify {
    struct TAssignment {
        std::string column;
        std::vector<Token> expression;
        // The binds of the new values the column takes.
        std::vector<std::string> binds;
        // The expression is one bind and nothing else.
        bool single = false;
    };

    explicit TModify(std::string sqlText) : text(std::move(sqlText)) { parsed = Parse(sql::Tokenize(text)); }

    bool Parse(const std::vector<Token>& t) {
        size_t i = 0;
        while (i < t.size() && t[i].IsBlank()) ++i;
        if (i == t.size() || !t[i].IsWord("UPDATE")) return false;
        size_t set = t.size(), where = t.size();
        int depth = 0;
        for (size_t k = i + 1; k < t.size() && where == t.size(); ++k) {
            if (t[k].IsSymbol("(")) ++depth;
            if (t[k].IsSymbol(")")) --depth;
            if (depth != 0) continue;
            if (set == t.size() && t[k].IsWord("SET")) set = k;
            else if (set != t.size() && t[k].IsWord("WHERE")) where = k;
        }
        if (set == t.size()) return false;
        std::vector<Token> name;
        for (size_t k = i + 1; k < set; ++k)
            if (!t[k].Is(TokenKind::Comment)) name.push_back(t[k]);
        table = sql::Join(Trimmed(std::move(name)));
        head = sql::Join({t.begin(), t.begin() + long(set) + 1});
        size_t from = set + 1;
        depth = 0;
        for (size_t k = set + 1; k <= where; ++k) {
            if (k < where) {
                if (t[k].IsSymbol("(")) ++depth;
                if (t[k].IsSymbol(")")) --depth;
                if (depth != 0 || !t[k].IsSymbol(",")) continue;
            }
            if (!Assignment({t.begin() + long(from), t.begin() + long(k)})) return false;
            from = k + 1;
        }
        if (where < t.size()) condition = sql::Join(Trimmed({t.begin() + long(where) + 1, t.end()}));
        return !assignments.empty();
    }

    bool Assignment(const std::vector<Token>& t) {
        TAssignment a;
        size_t k = 0;
        for (; k < t.size() && !t[k].IsSymbol("="); ++k) {
            if (t[k].IsBlank()) continue;
            if (!t[k].Is(TokenKind::Name) && !t[k].Is(TokenKind::QuotedName) && !t[k].IsSymbol(".")) return false;
            a.column += t[k].text;
        }
        if (k == t.size() || a.column.empty()) return false;
        a.expression = Trimmed({t.begin() + long(k) + 1, t.end()});
        if (a.expression.empty()) return false;
        for (const Token& e : a.expression)
            if (e.Is(TokenKind::Bind) && !IsOld(e.text)) a.binds.push_back(e.text);
        a.single = a.expression.size() == 1 && a.expression[0].Is(TokenKind::Bind) && !IsOld(a.expression[0].text);
        assignments.push_back(std::move(a));
        return true;
    }

    std::string text;
    bool parsed = false;
    std::string head;
    std::string table;
    std::vector<TAssignment> assignments;
    std::string condition;
};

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

namespace {

// The binds of STATEMENT: a field's new value, or its old value for an
// "OLD_" name; the values of a comparison with what was read (READ, by
// name) go untyped, so that a column compares with what was read of it
// whatever kind the field reads it as. A bind that names nothing is NULL.
std::vector<BindValue> Binds(const std::string& statement, TDataSet& dataSet, const TRecordValues& values,
                             const std::vector<std::pair<std::string, TField*>>& read) {
    std::vector<BindValue> binds;
    for (const std::string& name : sql::BindNames(statement)) {
        BindValue b{name, ftUnknown, rtl::Null};
        bool found = false;
        for (const auto& [readName, field] : read) {
            if (readName != name) continue;
            b = {name, field->DataType(), values.oldValues[size_t(field->Index())], true};
            found = true;
        }
        if (!found) {
            const bool old = IsOld(name);
            if (TField* field = dataSet.FindField(old ? name.substr(4) : name)) {
                const size_t i = size_t(field->Index());
                b.type = field->DataType();
                b.value = old ? values.oldValues[i] : values.newValues[i];
            }
        }
        binds.push_back(std::move(b));
    }
    return binds;
}

}  // namespace

ERecordChanged::ERecordChanged(bool deleted, String keyFields, std::vector<Variant> keyValues)
    : EDatabaseError("O registro não foi gravado: a gravação atingiu " + std::to_string(0) + " registros em vez de um"),
      Deleted(deleted),
      KeyFields(std::move(keyFields)),
      KeyValues(std::move(keyValues)) {}

void TUpdateSQL::Apply(TDataSet& dataSet, TUpdateKind kind, const TRecordValues& values) {
    const String text = SQL(kind).Text();
    if (sql::IsOnlyComment(text)) return;
    TDatabase* database = dataSet.Database();
    if (!database) throw rtl::EDatabaseError(dataSet.MessagePrefix() + "Banco de dados '" + String() + "' não encontrado");

    std::string statement = text;
    std::vector<std::pair<std::string, TField*>> read;
    const TModify* modify = nullptr;
    if (kind == ukModify) {
        if (!modify_ || modify_->text != text) modify_ = std::make_unique<TModify>(text);
        if (modify_->parsed) modify = modify_.get();
    }
    if (modify) {
        std::string sets, conditions;
        bool changed = false;
        auto fieldOf = [&](const std::string& bind) { return dataSet.FindField(bind); };
        const String select = dataSet.StatementText();
        if (select != computedOf_) {
            computed_ = sql::ComputedColumns(select);
            computedOf_ = select;
        }
        auto computed = [&](const TField& f) {
            return std::any_of(computed_.begin(), computed_.end(),
                               [&](const std::string& name) { return rtl::SameText(name, f.FieldName); });
        };
        for (const TModify::TAssignment& a : modify->assignments) {
            std::vector<TField*> fields;
            bool differs = false, readNull = false;
            for (const std::string& bind : a.binds) {
                TField* f = fieldOf(bind);
                if (!f || std::find(fields.begin(), fields.end(), f) != fields.end()) continue;
                fields.push_back(f);
                const size_t i = size_t(f->Index());
                differs = differs || !(values.newValues[i] == values.oldValues[i]);
                readNull = readNull || values.oldValues[i].IsNull();
            }
            // A column whose fields were not changed keeps what is stored,
            // also what another user stored there since it was read; one
            // whose expression makes something of a NULL read (stores it as
            // 0, say) goes with the change.
            if (!fields.empty() && !differs && (a.single || !readNull)) continue;
            changed = changed || differs;
            sets += (sets.empty() ? " " : ", ") + a.column + " = " + sql::Join(a.expression);
            if (fields.empty()) continue;
            // A value the query's select list computed (NVL(column, 'UI'),
            // a conversion, a CASE) is not what the column holds: a NULL
            // stored reads 'UI'. Compared with the column it refuses a row
            // nobody touched, and no comparison with it tells another
            // user's change from what the expression made of the stored
            // value. Such a column is written without a check; the row is
            // still found by the statement's condition, and the columns read
            // as stored keep theirs. A column read by its bare name counts
            // as stored, also when a view or a sub-query in FROM computes
            // it: there the check stays.
            if (std::any_of(fields.begin(), fields.end(), [&](TField* f) { return computed(*f); })) continue;
            // What the write made of the values read: the cache holds that
            // once a change of its own was stored.
            std::vector<Token> wasRead = a.expression;
            for (Token& e : wasRead)
                if (e.Is(TokenKind::Bind) && !IsOld(e.text) && fieldOf(e.text)) e.text = "OLD_" + e.text;
            const std::string written = "(" + sql::Join(wasRead) + ")";
            if (fields.size() > 1) {
                conditions +=
                    " AND (" + a.column + " = " + written + " OR " + a.column + " IS NULL AND " + written + " IS NULL)";
                continue;
            }
            TField* f = fields[0];
            if (f->DataType() == ftBlob) continue;
            std::string asRead = a.column + " IS NULL";
            if (!values.oldValues[size_t(f->Index())].IsNull()) {
                read.emplace_back("READ_" + std::to_string(read.size() + 1), f);
                asRead = a.column + " = :" + read.back().first;
            }
            conditions += a.single ? " AND " + asRead : " AND (" + asRead + " OR " + a.column + " = " + written + ")";
        }
        // Nothing the user changed: nothing to store.
        if (!changed) return;
        statement = modify->head + sets + " WHERE " +
                    (modify->condition.empty() ? std::string("1 = 1") : "(" + modify->condition + ")") + conditions;
    }

    auto result = database->Connection().Execute(statement, Binds(statement, dataSet, values, read));
    const int64_t rows = result->RowsAffected();
    if (rows == 1 || rows < 0) return;
    String keyFields;
    std::vector<Variant> keyValues;
    for (const std::string& bind : sql::BindNames(text))
        if (TField* f = IsOld(bind) ? dataSet.FindField(bind.substr(4)) : nullptr) {
            keyFields += (keyFields.empty() ? "" : ";") + f->FieldName;
            keyValues.push_back(values.oldValues[size_t(f->Index())]);
        }
    if (rows == 0 && kind == ukDelete) throw ERecordChanged(true, keyFields, keyValues);
    if (rows == 0 && modify) {
        // Told apart so that the user reads whether the row is still there.
        const std::string exists = "SELECT 1 FROM " + modify->table +
                                   (modify->condition.empty() ? std::string() : " WHERE " + modify->condition);
        auto found = database->Connection().Execute(exists, Binds(exists, dataSet, values, {}));
        throw ERecordChanged(found->RowCount() == 0, keyFields, keyValues);
    }
    if (rows == 0 && kind == ukModify) throw ERecordChanged(false, keyFields, keyValues);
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
