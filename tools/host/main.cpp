// torel-host: plays the host application. It logs on to the local database,
// hands its connection and parameters to the extension library and asks it
// for the product registry or for an entry note's print. On a desktop (a
// display, or QT_QPA_PLATFORM set) the windows are real ones; without one
// they print as text.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/rtl/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/textview.h"
#include "tools/builddefaults.h"
#include "tools/host/host.h"
#ifdef TOREL_WITH_QT
#include "platform/ui_qt/renderer.h"
#endif

namespace {

const char* const kUsage =
    "usage: torel-host [options] products [--modeless]\n"
    "       torel-host [options] print EXPORT NOTE_KEY [--out FILE | --preview]\n"
    "       torel-host --help\n";

const char* const kHelp =
    "\n"
    "Plays the host application: logs on to the database, hands its connection\n"
    "to the library, then opens the product registry (modally unless\n"
    "--modeless) or prints the entry note of key NOTE_KEY (a whole number)\n"
    "through the library's print export EXPORT. A name that is not one of the\n"
    "library's print exports is refused with the list of those it has.\n"
    "\n"
    "options:\n"
    "  --database NAME  the database (default: torel)\n"
    "  --user NAME      the database user (default: POSTGRES, the installation's\n"
    "                   log-on)\n"
    "  --language N     the interface language: 1 Portuguese (default),\n"
    "                   2 Spanish, 3 English\n"
    "  --company N      the company a log-on of the library's own selects\n"
    "\n"
    "print:\n"
    "  The pages go to the installation's printer, TOREL_PRINTER: \"file:PATH\"\n"
    "  or \"command:CMD\" (a print queue reading the pages on its input), in\n"
    "  the printer's character set TOREL_PRINTER_CHARSET (default CP850).\n"
    "  Without TOREL_PRINTER they go to the standard output, in UTF-8 unless\n"
    "  TOREL_PRINTER_CHARSET says otherwise.\n"
    "  --out FILE   prints to FILE instead (a relative name is taken from the\n"
    "               current folder), in the printer's character set\n"
    "               (TOREL_PRINTER_CHARSET, default CP850)\n"
    "  --preview    shows the pages in the printer's preview instead of\n"
    "               printing them: its window on a display, else the pages\n"
    "               themselves on the standard output, in UTF-8\n"
    "  The printer's set-up dialog is accepted; messages go to the standard\n"
    "  error. Exit status 1 when nothing was printed, saying why.\n"
    "\n"
    "The database is reached through PGHOST (default: the build tree's own\n"
    "cluster); settings (TOREL_DB_PASSWORD, TOREL_ROLE_PASSWORD, the printer)\n"
    "come from the environment or the file named by TOREL_SETTINGS.\n";

// Without a printer of the installation the host prints on its standard
// output (the library refuses to print to no printer), in UTF-8, which a
// terminal reads, unless the printer's character set is set.
void PrintToTheStandardOutputWithoutAPrinter() {
    if (!rtl::InstallationSetting("TOREL_PRINTER").value_or("").empty()) return;
    if (!rtl::InstallationSetting("TOREL_PRINTER_CHARSET")) setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
    charprint::TRDprint::Print = [](charprint::TRDprint&, const charprint::TRelatorio& r) {
        charprint::PrintToDevice(r, stdout);
    };
}

int Usage(const std::string& problem = "") {
    if (!problem.empty()) std::cerr << "torel-host: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

// A note key as the user types it: a whole number above zero.
bool ParseKey(const std::string& text, double& key) {
    if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c);
        }))
        return false;
    key = std::stod(text);
    return key > 0;
}

// While a print writes its pages on the standard output, the dialogs the
// user would see are told on the standard error, answered as by Enter.
class TDialogosNoErro : public ui::TDialogService {
public:
    ui::TDialogAnswer Show(const ui::TDialogRequest& r) override {
        std::cerr << "[" << r.Caption << "] " << r.Text << "\n";
        return ui::DefaultAnswer(r);
    }
};

}  // namespace

int main(int argc, char** argv) {
    tools::UseBuildTreeDefaults();
    hoststandin::TOptions options;
    std::string command;
    bool modeless = false, preview = false, haveOut = false;
    std::string exportName, keyText, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "-h" || a == "--help") {
            std::cout << kUsage << kHelp;
            return 0;
        } else if (a == "--database") ok = value(options.database);
        else if (a == "--user") ok = value(options.user);
        else if (a == "--language") ok = value(options.language);
        else if (a == "--company") ok = value(options.company);
        else if (a == "--modeless" && command == "products") modeless = true;
        else if (a == "--preview" && command == "print") preview = true;
        else if (a == "--out" && command == "print") ok = haveOut = value(out);
        else if (command.empty() && (a == "products" || a == "print")) command = a;
        else if (command == "print" && exportName.empty()) exportName = a;
        else if (command == "print" && keyText.empty()) keyText = a;
        else return Usage("unexpected argument: " + a);
        if (!ok) return Usage(a + " needs a value");
    }
    if (command.empty()) return Usage();
    double key = 0;
    if (command == "print") {
        if (keyText.empty()) return Usage("print needs an export and a note key");
        if (!ParseKey(keyText, key)) return Usage("the note key must be a whole number above zero: " + keyText);
        if (haveOut && out.empty()) return Usage("--out needs a file name");
        if (haveOut && preview)
            return Usage("--out and --preview exclude each other: the preview shows the pages, --out prints them");
    }

    TDialogosNoErro dialogos;
    if (command == "print") {
        if (haveOut) setenv("TOREL_PRINTER", ("file:" + out).c_str(), 1);
        ui::SetDialogService(&dialogos);
    }
#ifdef TOREL_WITH_QT
    const bool display = ui::qt::DisplayPresent();
#else
    const bool display = false;
#endif
    // No display: the preview shows its pages on the standard output.
    if (command == "print" && !display)
        charprint::TRDprint::ShowPreview = [](charprint::TRDprint&, const charprint::TRelatorio& r) {
            std::cout << hoststandin::PreviewPages(r) << std::flush;
        };

    int status = 0;
    try {
        if (command == "print" && !haveOut) PrintToTheStandardOutputWithoutAPrinter();
#ifdef TOREL_WITH_QT
        std::optional<ui::qt::TQtRenderer> janelas;
        if (display && (command == "products" || preview)) janelas.emplace();
        const bool naTela = janelas.has_value();
#else
        const bool naTela = false;
#endif
        hoststandin::THost host(options);
        host.Connect();
        host.Load();
        host.DBSync();
        // Once attached, the library is shut down as the host does, whatever
        // became of the job.
        try {
            if (command == "print")
                host.Print(exportName, key, preview);
            else
                host.ExProdutos(!modeless);
#ifdef TOREL_WITH_QT
            // The modeless windows stay until the user closes them.
            if (command == "products" && modeless && naTela) janelas->RunWhileShowing();
#endif
            if (command == "products" && modeless && !naTela)
                for (int i = 0; i < ui::Screen->FormCount(); ++i)
                    if (ui::Screen->Forms(i)->Visible()) std::cout << ui::RenderForm(*ui::Screen->Forms(i)) << "\n";
        } catch (const hoststandin::EShownFailure&) {
            // The error window told the user already.
            status = 1;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            status = 1;
        }
        host.LibExit();
        host.Unload();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        status = 1;
    }
    ui::SetDialogService(nullptr);
    return status;
}
