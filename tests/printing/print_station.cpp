// A station of the plant printing one entry note, in a process of its own
// with its own connection, as the end-to-end tests need several at once:
//
//   print_station DATABASE EXPORT NOTE_KEY OUTPUT_FILE
//
// The pages go to OUTPUT_FILE; a failure is told on the standard error and
// ends the program with status 1.

#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/host/host.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: print_station DATABASE EXPORT NOTE_KEY OUTPUT_FILE\n";
        return 2;
    }
    setenv("TOREL_PRINTER", ("file:" + std::string(argv[4])).c_str(), 1);
    setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
    hoststandin::TOptions options;
    options.database = argv[1];
    options.library = TOREL_LIBRARY_PATH;
    try {
        hoststandin::THost host(options);
        host.Connect();
        host.Load();
        host.DBSync();
        host.Print(argv[2], std::strtod(argv[3], nullptr), false);
        host.LibExit();
        host.Unload();
    } catch (const rtl::Exception& e) {
        std::cerr << e.Message << "\n";
        return 1;
    }
    return 0;
}
