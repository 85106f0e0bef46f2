// A station of the plant printing one entry note, in a process of its own
// with its own connection, as the end-to-end tests need several at once:
//
//   print_station DATABASE EXPORT NOTE_KEY OUTPUT_FILE [--host-transaction]
//
// The pages go to OUTPUT_FILE; a failure is told on the standard error and
// ends the program with status 1. With --host-transaction the host holds a
// transaction of its own over the print (a change of its session rows in
// it) and rolls it back afterwards, as a host whose user gives up the note's
// window does.

#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/host/host.h"

int main(int argc, char** argv) {
    const bool transacao = argc == 6 && std::string(argv[5]) == "--host-transaction";
    if (argc != 5 && !transacao) {
        std::cerr << "usage: print_station DATABASE EXPORT NOTE_KEY OUTPUT_FILE [--host-transaction]\n";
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
        db::DriverConnection& conexao = host.Handle().Connection();
        if (transacao) {
            conexao.StartTransaction();
            conexao.Execute("INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('ESTACAO', 'S', 1)", {});
        }
        host.Print(argv[2], std::strtod(argv[3], nullptr), false);
        if (transacao) conexao.Rollback();
        host.LibExit();
        host.Unload();
    } catch (const rtl::Exception& e) {
        std::cerr << e.Message << "\n";
        return 1;
    }
    return 0;
}
