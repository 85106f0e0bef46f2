#pragma once
// TDatabase: a named connection that datasets find by name. It either logs
// on by itself with its parameters (and then runs AfterConnect) or adopts an
// open handle that someone else owns (and then runs nothing).

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/db/driver.h"

namespace db {

class TDataSet;

using TNotifyEvent = std::function<void(rtl::TComponent* sender)>;

class TDatabase : public rtl::TComponent {
public:
    explicit TDatabase(rtl::TComponent* owner = nullptr);
    ~TDatabase() override;
    const char* ClassName() const override { return "TDatabase"; }

    const String& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const String& name);
    String DriverName = "ORACLE";
    String SessionName = "Default";
    bool LoginPrompt = false;
    // name=value lines: SERVER NAME, USER NAME, PASSWORD and the host's own.
    rtl::TStringList Params;

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool connected);
    // Logs on with the parameters; a failing AfterConnect fails the log-on.
    void Open();
    void Close();

    TDBHandle* Handle() const { return handle_; }
    // Adopts an open handle (nullptr lets it go, leaving it open for its owner).
    void SetHandle(TDBHandle* handle);
    // The live connection, logging on first when needed. A log-on of its own
    // that the server lost (outside a transaction) logs on again, AfterConnect
    // included, its datasets keeping the rows they hold (LoseServerRows); an
    // adopted handle that was lost keeps failing.
    DriverConnection& Connection();

    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    TDataSet* DataSets(int index) const;
    void CloseDataSets();
    // Adopts HANDLE in place of an adopted one that was lost, as Close and
    // SetHandle would, except that what the user sees comes back: the
    // datasets holding a change of the user's not stored (HoldsUnsavedChange)
    // stay on the rows they hold (those the lost session had not sent are
    // not read: TDataSet::LoseServerRows), and the change applies on the
    // new connection; the others stay open and, once ADOPTED
    // has run on the new handle, read their rows again on it, in the order
    // they were opened, each back on the record it stood on (found by its
    // update object's key, else by all its values, else at the same
    // position) and in edit state when it was editing. Every dataset is
    // read again even when ADOPTED or another dataset fails; then the first
    // failure is raised.
    void ReplaceLostHandle(TDBHandle* handle, const std::function<void()>& adopted = nullptr);
    // Whether any of its open datasets holds a change of the user's that is
    // not stored.
    bool HoldsUnsavedChanges();
    void RegisterDataSet(TDataSet* dataSet);
    void UnregisterDataSet(TDataSet* dataSet);

    bool InTransaction() const { return handle_ && handle_->Connection().InTransaction(); }
    void StartTransaction();
    // Without an open transaction these do nothing.
    void Commit();
    void Rollback();
    // Runs the work all or nothing: inside the open transaction behind a
    // savepoint, otherwise in a transaction of its own. The building block
    // of the datasets' apply; a unit of work of the system goes through
    // RunCommitted.
    void RunAtomically(const std::function<void()>& work);
    // The one rule for a unit of work on this connection. The work runs all
    // or nothing and, when it succeeds, the unit commits, also a
    // transaction that someone else had opened: nothing published or
    // printed inside it can be taken back by a later rollback. A failure,
    // or a work that returns false (nothing of its own to keep), undoes
    // only the unit's own work, its locks included, behind a savepoint, and
    // an open transaction goes on as it was, with its earlier work. A unit
    // run inside another is part of that one's work: the outermost commits.
    template <class Work>
    void RunCommitted(Work&& work) {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
            RunUnit([&work] {
                work();
                return true;
            });
        else
            RunUnit([&work] { return bool(work()); });
    }
    // Runs READS, queries that it opens, so that they agree with each
    // other: in one snapshot of the data, each read whole inside it, so no
    // other station's commit falls between two of them. What is read so is
    // printed or shown as stored, so a transaction that someone else holds
    // open is first committed, as a unit of work commits it (its changes
    // could otherwise be printed and then taken back by its rollback);
    // inside a unit of work in progress the reads are part of that unit.
    void ReadConsistently(const std::function<void()>& reads);
    // ACTION runs once the work in progress on this connection has
    // committed, and is dropped when that work is undone; outside a
    // transaction it runs at once. For what may be told only of work that
    // is stored.
    void AfterCommit(std::function<void()> action);

    // The database of that name, without regard to case; nullptr when none.
    static TDatabase* FindDatabase(const String& name);

private:
    [[noreturn]] void Error(const String& message) const;
    void LogOn();
    void RunUnit(const std::function<bool()>& work);
    // Runs the actions of work that has just committed.
    void Committed();
    // Drops the actions that work undone had registered since MARK.
    void Undone(size_t mark);
    String databaseName_;
    TDBHandle* handle_ = nullptr;
    std::unique_ptr<TDBHandle> ownHandle_;
    std::vector<TDataSet*> dataSets_;
    int savepointDepth_ = 0;
    // Atomic runs in progress: a unit inside one does not commit.
    int atomicDepth_ = 0;
    std::vector<std::function<void()>> afterCommit_;
};

}  // namespace db
