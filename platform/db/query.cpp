/*
 * Runs the query's SQL on the database named by DatabaseName and, when a DataSource is set, lets
 * MasterLink reopen it as the master moves. OpenCursor and ExecSQL both go through Run, which
 * builds the bind values in Binds and records the master's values in masterLink_->last so that
 * Refresh can later tell whether they changed. While open, the query is registered with its
 * database, and CloseCursor and the destructor undo that. Notification clears the data-source and
 * database pointers when either is freed.
 */
#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/datasource.h"

namespace db {

// Follows the master's current record and opens the detail again when the
// values its unbound parameters take from the master change.
class TQuery::MasterLink : public TDataLink {
public:
    explicit MasterLink(TQuery& query) : query_(query) {}

    void ActiveChanged() override { Refresh(); }
    void DataSetChanged() override { Refresh(); }
    void RecordChanged(TField* field) override {
        // Only a call without a field refreshes; a change that names one field does not reopen the
        // detail.
        if (!field) Refresh();
    }

    // The master's field of the parameter's name; nullptr when none.
    TField* MasterField(const String& name) const {
        TDataSet* master = DataSet();
        return master && master->Active() ? master->FindField(name) : nullptr;
    }
    // One value per unbound parameter, in Params order, with Null where the master is inactive or
    // lacks the field; Refresh compares this list element by element with last.
    std::vector<Variant> MasterValues() const {
        std::vector<Variant> values;
        for (const auto& p : query_.Params)
            if (!p->Bound()) {
                TField* f = MasterField(p->Name);
                values.push_back(f ? f->Value() : rtl::Null);
            }
        return values;
    }
    // The values the detail was last opened with.
    std::vector<Variant> last;

private:
    void Refresh() {
        // An inactive detail, or a link that is editing, is left alone, and so is a move to a
        // record whose linked fields equal those of the last open.
        if (!query_.Active() || Editing() || MasterValues() == last) return;
        query_.Close();
        query_.Open();
    }
    TQuery& query_;
};

TQuery::TQuery(rtl::TComponent* owner) : TDataSet(owner) {
    Params.Owner = this;
    // A new text closes the query and clears Prepared; with ParamCheck false, Params is not read
    // again.
    SQL.OnChange = [this] {
        Close();
        prepared_ = false;
        if (ParamCheck) Params.ParseSQL(SQL.Text());
    };
}

TQuery::~TQuery() {
    // The database holds a pointer to this query, so the query is unregistered before it goes.
    SetDatabaseRegistration(false);
    masterLink_.reset();
}

TDatabase* TQuery::Database() const {
    TDatabase* database = TDatabase::FindDatabase(DatabaseName);
    if (!database) throw rtl::EDatabaseError(MessagePrefix() + "Banco de dados '" + DatabaseName + "' não encontrado");
    return database;
}

void TQuery::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    // The old source stops notifying a query that no longer uses it.
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    dataSource_ = source;
    if (!source) {
        masterLink_.reset();
        return;
    }
    source->FreeNotification(this);
    if (!masterLink_) masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetDataSource(source);
}

void TQuery::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TDataSet::Notification(component, operation);
    // Only removals matter: a freed data source or database must not be kept as a dangling
    // pointer.
    if (operation != rtl::TOperation::opRemove) return;
    if (component == dataSource_) {
        dataSource_ = nullptr;
        masterLink_.reset();
    }
    if (component == registeredWith_) registeredWith_ = nullptr;
}

std::vector<BindValue> TQuery::Binds() const {
    std::vector<BindValue> binds;
    binds.reserve(size_t(Params.Count()));
    for (const auto& p : Params) {
        // A detail's unbound parameter takes the type and value of the master's field, or Null
        // with its own type when there is no such field.
        if (!p->Bound() && masterLink_) {
            TField* f = masterLink_->MasterField(p->Name);
            binds.push_back({p->Name, f ? f->DataType() : p->DataType, f ? f->Value() : rtl::Null});
            continue;
        }
        binds.push_back({p->Name, p->DataType, p->Value()});
    }
    return binds;
}

std::unique_ptr<DriverResult> TQuery::Run(bool onDemand) {
    TDatabase* database = Database();
    std::vector<BindValue> binds = Binds();
    // Taken at the same moment as the binds, so last holds exactly the values this run used.
    if (masterLink_) masterLink_->last = masterLink_->MasterValues();
    // UserCriterion wins over fetching on demand.
    if (UserCriterion) return database->Connection().ExecuteReadOnly(SQL.Text(), binds);
    if (onDemand) return database->Connection().ExecuteOnDemand(SQL.Text(), binds, kRowsOnDemand);
    return database->Connection().Execute(SQL.Text(), binds);
}

void TQuery::SetDatabaseRegistration(bool active) {
    // The old registration is always dropped first; if Database() then throws, the query is left
    // unregistered.
    if (registeredWith_) {
        registeredWith_->UnregisterDataSet(this);
        registeredWith_->RemoveFreeNotification(this);
        registeredWith_ = nullptr;
    }
    if (active) {
        registeredWith_ = Database();
        registeredWith_->RegisterDataSet(this);
        registeredWith_->FreeNotification(this);
    }
}

std::unique_ptr<DriverResult> TQuery::OpenCursor() {
    // Registration follows the run, so a statement that throws leaves nothing registered.
    auto result = Run(FetchOnDemand);
    SetDatabaseRegistration(true);
    return result;
}

void TQuery::CloseCursor() { SetDatabaseRegistration(false); }

void TQuery::ExecSQL() {
    auto result = Run(false);
    rowsAffected_ = result->RowsAffected();
}

}  // namespace db
