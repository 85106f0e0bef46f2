#include "platform/db/database.h"

#include <algorithm>
#include <exception>

#include "platform/db/dataset.h"

namespace db {

namespace {
std::vector<TDatabase*>& Databases() {
    static std::vector<TDatabase*> list;
    return list;
}
}  // namespace

TDatabase::TDatabase(rtl::TComponent* owner) : rtl::TComponent(owner) { Databases().push_back(this); }

TDatabase::~TDatabase() {
    try {
        Close();
    } catch (...) {
        // A connection that fails while going away has nothing left to lose.
    }
    std::erase(Databases(), this);
}

void TDatabase::Error(const String& message) const {
    throw rtl::EDatabaseError(Name().empty() ? message : Name() + ": " + message);
}

void TDatabase::SetDatabaseName(const String& name) {
    if (Connected()) Error("Operação impossível com o banco de dados conectado");
    databaseName_ = name;
}

TDatabase* TDatabase::FindDatabase(const String& name) {
    for (TDatabase* d : Databases())
        if (!name.empty() && rtl::SameText(d->databaseName_, name)) return d;
    return nullptr;
}

void TDatabase::SetConnected(bool connected) {
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::Open() {
    if (!Connected()) LogOn();
}

void TDatabase::LogOn() {
    if (BeforeConnect) BeforeConnect(this);
    auto fresh = std::make_unique<TDBHandle>(ConnectDriver(DriverName, Params));
    // AfterConnect's statements run on the new connection; when one fails
    // the log-on fails and the database keeps what it had before.
    std::swap(ownHandle_, fresh);
    handle_ = ownHandle_.get();
    try {
        if (AfterConnect) AfterConnect(this);
    } catch (...) {
        std::swap(ownHandle_, fresh);
        handle_ = ownHandle_.get();
        throw;
    }
    savepointDepth_ = 0;
}

void TDatabase::Close() {
    if (!Connected()) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    CloseDataSets();
    handle_ = nullptr;
    ownHandle_.reset();
    savepointDepth_ = 0;
    Undone(0);
    if (AfterDisconnect) AfterDisconnect(this);
}

void TDatabase::SetHandle(TDBHandle* handle) {
    if (handle == handle_) return;
    if (handle && Connected()) Error("Operação impossível com o banco de dados conectado");
    if (!handle) {
        Close();
        return;
    }
    handle_ = handle;
}

DriverConnection& TDatabase::Connection() {
    if (!Connected()) {
        Open();
    } else if (ownHandle_ && !ownHandle_->Connection().Alive() && !ownHandle_->Connection().InTransaction()) {
        // A log-on of its own that the server lost is made again with all its
        // steps. A transaction lost with it must be ended by its owner first;
        // a handle adopted from the host stays failing until the host acts.
        // The rows the datasets did not read yet went with the session.
        for (TDataSet* d : dataSets_) d->LoseServerRows();
        LogOn();
    }
    return handle_->Connection();
}

namespace {

// Where a dataset stood, to stand there again once it is opened anew.
struct TPosicao {
    TDataSet* dataSet;
    bool editing;
    int recNo;
    String keyFields;
    std::vector<Variant> key;
};

TPosicao PosicaoDe(TDataSet& d) {
    TPosicao p{&d, d.State() == dsEdit, d.RecNo(), String(), {}};
    if (d.IsEmpty()) return p;
    std::vector<TField*> fields;
    if (d.UpdateObject())
        for (const String& name : d.UpdateObject()->KeyFields()) fields.push_back(d.FindField(name));
    if (fields.empty() || std::find(fields.begin(), fields.end(), nullptr) != fields.end()) {
        // Without a key every value names the row, a picture's bytes aside.
        fields.clear();
        for (TField* f : d.FieldList())
            if (f->DataType() != ftBlob && f->DataType() != ftMemo) fields.push_back(f);
    }
    try {
        for (TField* f : fields) {
            p.keyFields += (p.keyFields.empty() ? "" : ";") + f->FieldName;
            p.key.push_back(f->Value());
        }
    } catch (const rtl::Exception&) {
        // A row that cannot be read (one a lost log-on had not sent) is
        // found again by its number.
        p.keyFields.clear();
        p.key.clear();
    }
    return p;
}

void VoltaA(const TPosicao& p) {
    TDataSet& d = *p.dataSet;
    if (p.recNo < 1) return;
    if (!p.key.empty() && d.Locate(p.keyFields, p.key)) {
        if (p.editing) d.Edit();
        return;
    }
    // The row is gone (another station deleted or changed it), or it could
    // not be told by its values: the one now at its place.
    d.First();
    if (p.recNo > 1) d.MoveBy(p.recNo - 1);
}

}  // namespace

void TDatabase::ReplaceLostHandle(TDBHandle* handle, const std::function<void()>& adopted) {
    if (!handle_ || ownHandle_ || handle_->Connection().Alive())
        Error("Operação impossível: a conexão com o banco de dados não foi perdida");
    if (BeforeDisconnect) BeforeDisconnect(this);
    // They stay open meanwhile, showing what they showed: a closed dataset
    // would leave its window's handlers reading fields that are not there.
    std::vector<TPosicao> relidos;
    // One holding a change stays on its rows, without those the lost
    // session had not sent yet.
    for (TDataSet* d : std::vector<TDataSet*>(dataSets_))
        if (!d->HoldsUnsavedChange())
            relidos.push_back(PosicaoDe(*d));
        else
            d->LoseServerRows();
    handle_ = nullptr;
    savepointDepth_ = 0;
    Undone(0);
    if (AfterDisconnect) AfterDisconnect(this);
    handle_ = handle;

    // A dataset freed meanwhile (by a handler that runs on the way) is
    // passed over.
    std::vector<std::pair<TDataSet*, int>> vigias;
    for (TPosicao& p : relidos)
        vigias.emplace_back(p.dataSet, p.dataSet->AddFreeHandler([&relidos](rtl::TComponent* c) {
            for (TPosicao& q : relidos)
                if (q.dataSet == c) q.dataSet = nullptr;
        }));
    std::exception_ptr falha;
    try {
        if (adopted) adopted();
    } catch (...) {
        falha = std::current_exception();
    }
    for (const TPosicao& p : relidos) {
        if (!p.dataSet || !p.dataSet->Active()) continue;
        try {
            // An edit without a change is taken up again on the row read anew.
            p.dataSet->Cancel();
            p.dataSet->ReadAgain();
            VoltaA(p);
        } catch (...) {
            if (!falha) falha = std::current_exception();
        }
    }
    for (const auto& [d, vigia] : vigias)
        for (const TPosicao& p : relidos)
            if (p.dataSet == d) d->RemoveFreeHandler(vigia);
    if (falha) std::rethrow_exception(falha);
}

bool TDatabase::HoldsUnsavedChanges() {
    for (TDataSet* d : std::vector<TDataSet*>(dataSets_))
        if (d->HoldsUnsavedChange()) return true;
    return false;
}

TDataSet* TDatabase::DataSets(int index) const {
    if (index < 0 || index >= DataSetCount())
        throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return dataSets_[size_t(index)];
}

void TDatabase::CloseDataSets() {
    for (TDataSet* d : std::vector<TDataSet*>(dataSets_)) d->Close();
}

void TDatabase::RegisterDataSet(TDataSet* dataSet) {
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end()) dataSets_.push_back(dataSet);
}

void TDatabase::UnregisterDataSet(TDataSet* dataSet) { std::erase(dataSets_, dataSet); }

void TDatabase::StartTransaction() {
    DriverConnection& c = Connection();
    if (c.InTransaction()) Error("Já existe uma transação em andamento");
    c.StartTransaction();
}

void TDatabase::Commit() {
    savepointDepth_ = 0;
    try {
        if (InTransaction()) handle_->Connection().Commit();
    } catch (...) {
        Undone(0);
        throw;
    }
    Committed();
}

void TDatabase::Rollback() {
    if (InTransaction()) handle_->Connection().Rollback();
    savepointDepth_ = 0;
    Undone(0);
}

void TDatabase::AfterCommit(std::function<void()> action) {
    if (InTransaction())
        afterCommit_.push_back(std::move(action));
    else
        action();
}

void TDatabase::Committed() {
    std::vector<std::function<void()>> actions;
    actions.swap(afterCommit_);
    for (auto& action : actions) action();
}

void TDatabase::Undone(size_t mark) {
    if (afterCommit_.size() > mark) afterCommit_.erase(afterCommit_.begin() + std::ptrdiff_t(mark), afterCommit_.end());
}

namespace {

struct TDepth {
    int& depth;
    explicit TDepth(int& d) : depth(d) { ++depth; }
    ~TDepth() { --depth; }
};

}  // namespace

void TDatabase::RunAtomically(const std::function<void()>& work) {
    DriverConnection& c = Connection();
    const size_t mark = afterCommit_.size();
    if (!c.InTransaction()) {
        c.StartTransaction();
        try {
            TDepth depth(atomicDepth_);
            work();
        } catch (...) {
            Undone(mark);
            try {
                c.Rollback();
            } catch (...) {
                // The work's own error is the one to report.
            }
            throw;
        }
        // A block of the work may have ended the transaction with its own
        // COMMIT.
        try {
            if (c.InTransaction()) c.Commit();
        } catch (...) {
            Undone(mark);
            throw;
        }
        Committed();
        return;
    }
    const std::string name = "torel_atomic_" + std::to_string(++savepointDepth_);
    c.Savepoint(name);
    try {
        TDepth depth(atomicDepth_);
        work();
    } catch (...) {
        --savepointDepth_;
        Undone(mark);
        try {
            c.RollbackToSavepoint(name);
            c.ReleaseSavepoint(name);
        } catch (...) {
            // The work's own error is the one to report.
        }
        throw;
    }
    --savepointDepth_;
    if (c.InTransaction()) c.ReleaseSavepoint(name);
}

void TDatabase::ReadConsistently(const std::function<void()>& reads) {
    if (atomicDepth_ > 0) {
        reads();
        return;
    }
    if (InTransaction()) Commit();
    DriverConnection& c = Connection();
    c.StartSnapshot();
    try {
        // Inside, the snapshot is the work in progress: reads made together
        // within these take part in it instead of ending it.
        TDepth depth(atomicDepth_);
        reads();
    } catch (...) {
        try {
            c.Rollback();
        } catch (...) {
            // The reads' own error is the one to report.
        }
        throw;
    }
    // It wrote nothing: ending it only lets the snapshot go.
    c.Rollback();
}

void TDatabase::RunUnit(const std::function<bool()>& work) {
    const bool outermost = atomicDepth_ == 0;
    // Leaving the atomic run through this undoes the work as a failure would.
    struct TNothingToKeep {};
    try {
        RunAtomically([&] {
            if (!work()) throw TNothingToKeep{};
        });
    } catch (const TNothingToKeep&) {
        return;
    }
    if (outermost) Commit();
}

}  // namespace db
