#pragma once
// The stand-in of the host application: it opens its own database
// connection, leaves its connection parameters in TOREL.TOREL_SESSION as the
// host does, loads the extension library and calls its entry points.

#include <memory>
#include <string>
#include <vector>

#include "platform/charprint/rdprint.h"
#include "platform/db/driver.h"

namespace hoststandin {

struct TOptions {
    std::string database = "torel";  // SERVER NAME
    std::string user = "POSTGRES";   // USER NAME: the installation's log-on (empty: libpq's default)
    std::string language;            // LANGUAGE row, none when empty
    std::string company;             // DEFAULT COMPANY row, none when empty
    std::string library;             // path of the shared object
};

// A failure of a library call that the library's error window has shown
// to the user already; its message is the raw text.
class EShownFailure : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class THost {
public:
    explicit THost(TOptions options);
    ~THost();

    // Logs on and writes the parameter rows "*BDE*<name>" in order. Until
    // DBSync has taken them, the rows (the database password among them)
    // are removed again when anything fails or the host ends.
    void Connect();
    db::TDBHandle& Handle() { return *handle_; }
    // Between the user's actions (the application's idle time) the host,
    // once the library is attached, looks at its connection: a log-on that
    // the server lost is made again, with its parameter rows, and handed to
    // the library through DBSync. True when it did so; false when the
    // connection is alive or the server cannot be reached yet (the next
    // action tries again).
    bool Reconnect();
    // The parameters as the host hands them over (the password comes from
    // the installation's TOREL_DB_PASSWORD and is never printed).
    const std::vector<std::pair<std::string, std::string>>& Parameters() const { return parameters_; }

    void Load();
    void DBSync();
    void ExProdutos(bool modal);
    // Prints the entry note through the print export of that name, as the
    // host's entry-note window does: the window holds the note's row and
    // its character printer, which the export receives with the key. The
    // printer's set-up dialog is accepted; with preview the pages show in
    // the printer's preview instead of going to its print device.
    // Refused with an exception, saying why: a name that is not one of the
    // library's print exports (the message lists them), a key of no note,
    // and a print that produced no page. A failure of the export itself
    // goes to the library's error window first, as the host's message loop
    // hands it there, and then leaves as EShownFailure.
    void Print(const std::string& exportName, double nota, bool preview);
    // The print exports the loaded library has, in the order of
    // PrintExportNames.
    std::vector<std::string> PrintExports() const;
    void LibExit();
    // Unloads the library (its load-time instances go with it).
    void Unload();
    // An entry point of the library by name; nullptr when it has none.
    void* Symbol(const std::string& name) const;

private:
    void RemoveParameterRows();
    // A new log-on with the parameter rows written on it.
    std::unique_ptr<db::TDBHandle> LogOn();
    void Watch(bool on);

    TOptions options_;
    std::vector<std::pair<std::string, std::string>> parameters_;
    std::unique_ptr<db::TDBHandle> handle_;
    // Lost log-ons stay until the host ends: code that was running on one
    // when it was lost may still hold it.
    std::vector<std::unique_ptr<db::TDBHandle>> lost_;
    void* library_ = nullptr;
    bool parameterRowsPending_ = false;
};

// The names of the eighteen entry-note print exports, the only entry
// points besides DBSync, Ex_F_Produtos and LibExit that a host calls.
const std::vector<std::string>& PrintExportNames();

// The pages of a report as the preview shows them: each page framed at its
// size, with its number.
std::string PreviewPages(const charprint::TRelatorio& relatorio);

// The shared object built beside this program.
std::string DefaultLibrary();

}  // namespace hoststandin
