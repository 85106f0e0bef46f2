// torel-host: plays the host application. It logs on to the local database,
// hands its connection and parameters to the extension library and asks it
// for the product registry or for an entry note's print; without a display
// the windows print as text.
//
//   torel-host [--database NAME] [--user NAME] [--language N] [--company N]
//              products [--modeless]
//   torel-host [options] print EXPORT NOTE_KEY [--out FILE] [--preview]
//
// A print's pages go to the printer of the installation (TOREL_PRINTER),
// to FILE with --out, by default to the standard output; its messages go to
// the standard error.

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/textview.h"
#include "tools/host/host.h"

namespace {

int Usage() {
    std::cerr << "usage: torel-host [--database NAME] [--user NAME] [--language N] [--company N]\n"
                 "                  products [--modeless]\n"
                 "       torel-host [options] print EXPORT NOTE_KEY [--out FILE] [--preview]\n";
    return 2;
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
    hoststandin::TOptions options;
    std::string command;
    bool modeless = false, preview = false;
    std::string exportName, out;
    double nota = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--database") options.database = value();
        else if (a == "--user") options.user = value();
        else if (a == "--language") options.language = value();
        else if (a == "--company") options.company = value();
        else if (a == "--modeless") modeless = true;
        else if (a == "--preview") preview = true;
        else if (a == "--out") out = value();
        else if (command.empty() && (a == "products" || a == "print")) command = a;
        else if (command == "print" && exportName.empty()) exportName = a;
        else if (command == "print" && nota == 0) {
            char* end = nullptr;
            nota = std::strtod(a.c_str(), &end);
            if (a.empty() || *end || nota <= 0) return Usage();
        } else return Usage();
    }
    if (command.empty() || (command == "print" && nota == 0) || (command != "print" && (preview || !out.empty())))
        return Usage();
    TDialogosNoErro dialogos;
    if (command == "print") {
        if (!out.empty()) setenv("TOREL_PRINTER", ("file:" + out).c_str(), 1);
        // A terminal reads UTF-8, not the printer's character set.
        else if (!std::getenv("TOREL_PRINTER") && !std::getenv("TOREL_PRINTER_CHARSET"))
            setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
        ui::SetDialogService(&dialogos);
    }

    try {
        hoststandin::THost host(options);
        host.Connect();
        host.Load();
        host.DBSync();
        if (command == "print")
            host.Print(exportName, nota, preview);
        else
            host.ExProdutos(!modeless);
        if (command == "products" && modeless)
            for (int i = 0; i < ui::Screen->FormCount(); ++i)
                if (ui::Screen->Forms(i)->Visible()) std::cout << ui::RenderForm(*ui::Screen->Forms(i)) << "\n";
        host.LibExit();
        host.Unload();
    } catch (const rtl::Exception& e) {
        ui::SetDialogService(nullptr);
        std::cerr << e.Message << "\n";
        return 1;
    }
    ui::SetDialogService(nullptr);
    return 0;
}
