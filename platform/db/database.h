#pragma once
// TDatabase: a named connection that datasets find by name. It either logs
// on by itself with its parameters (and then runs AfterConnect) or adopts an
// open handle that someone else owns (and then runs nothing).

#include <functional>
#include <memory>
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
    // included; an adopted handle that was lost keeps failing.
    DriverConnection& Connection();

    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    TDataSet* DataSets(int index) const;
    void CloseDataSets();
    // Adopts HANDLE in place of an adopted one that was lost, as Close and
    // SetHandle would, except that what the user sees comes back: the
    // datasets holding a change of the user's not stored (HoldsUnsavedChange)
    // stay as they are, their rows being the client's, and the change
    // applies on the new connection; the others stay open and, once ADOPTED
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
    // savepoint (which the owner of that transaction then commits or rolls
    // back), otherwise in a transaction of its own.
    void RunAtomically(const std::function<void()>& work);
    // Runs the work all or nothing and, when it returns true, commits it
    // before returning, also inside a transaction that someone else opened:
    // that transaction is committed with it, as a COMMIT of a stored block
    // commits the session. A failure, or a work that returns false (nothing
    // of its own to keep), undoes only the work, its locks included, and an
    // open transaction goes on as it was.
    void RunCommitted(const std::function<bool()>& work);

    // The database of that name, without regard to case; nullptr when none.
    static TDatabase* FindDatabase(const String& name);

private:
    [[noreturn]] void Error(const String& message) const;
    void LogOn();
    String databaseName_;
    TDBHandle* handle_ = nullptr;
    std::unique_ptr<TDBHandle> ownHandle_;
    std::vector<TDataSet*> dataSets_;
    int savepointDepth_ = 0;
};

}  // namespace db
