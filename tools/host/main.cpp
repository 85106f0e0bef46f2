// torel-host: plays the host application. It logs on to the local database,
// hands its connection and parameters to the extension library and asks it
// for the product registry; without a display the windows print as text.
//
//   torel-host [--database NAME] [--user NAME] [--language N] [--company N]
//              products [--modeless]

#include <cstring>
#include <iostream>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/textview.h"
#include "tools/host/host.h"

namespace {

int Usage() {
    std::cerr << "usage: torel-host [--database NAME] [--user NAME] [--language N] [--company N]\n"
                 "                  products [--modeless]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    hoststandin::TOptions options;
    std::string command;
    bool modeless = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--database") options.database = value();
        else if (a == "--user") options.user = value();
        else if (a == "--language") options.language = value();
        else if (a == "--company") options.company = value();
        else if (a == "--modeless") modeless = true;
        else if (command.empty() && a == "products") command = a;
        else return Usage();
    }
    if (command.empty()) return Usage();

    try {
        hoststandin::THost host(options);
        host.Connect();
        host.Load();
        host.DBSync();
        host.ExProdutos(!modeless);
        if (modeless)
            for (int i = 0; i < ui::Screen->FormCount(); ++i)
                if (ui::Screen->Forms(i)->Visible()) std::cout << ui::RenderForm(*ui::Screen->Forms(i)) << "\n";
        host.LibExit();
        host.Unload();
    } catch (const rtl::Exception& e) {
        std::cerr << e.Message << "\n";
        return 1;
    }
    return 0;
}
