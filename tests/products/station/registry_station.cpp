// Another station of the plant, in a process of its own with its own
// connection, changing the registry's rows while the test's station works
// on them:
//
//   registry_station DATABASE [--hold] STATEMENT...
//
// The statements (the system's dialect) run as one unit of work on a log-on
// like the host's, under the application role, and are committed. "ready"
// on the standard output tells that they ran. With --hold the commit waits
// until another connection waits for one of the station's locks, or until
// the standard input is closed, so that a test can have its own station
// meet the other one's work in the middle. A failure is told on the
// standard error and ends the program with status 1.

#include <poll.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/db/postgres/pgdriver.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: registry_station DATABASE [--hold] STATEMENT...\n";
        return 2;
    }
    int first = 2;
    const bool hold = std::string(argv[2]) == "--hold";
    if (hold) ++first;
    try {
        rtl::TStringList params;
        params.Add(std::string("SERVER NAME=") + argv[1]);
        params.Add("USER NAME=POSTGRES");
        auto connection = db::postgres::Connect(params);
        const char* password = std::getenv("TOREL_ROLE_PASSWORD");
        if (!password) throw rtl::Exception("TOREL_ROLE_PASSWORD is not set");
        connection->Execute(std::string("SET ROLE TOREL_USER IDENTIFIED BY ") + password, {});
        connection->StartTransaction();
        for (int i = first; i < argc; ++i) connection->Execute(argv[i], {});
        std::cout << "ready" << std::endl;
        while (hold) {
            auto waiting = connection->Execute(
                "SELECT COUNT(*) FROM pg_locks l WHERE NOT l.granted AND pg_backend_pid() = ANY(pg_blocking_pids(l.pid))", {});
            if (waiting->Value(0, 0).AsInteger() > 0) break;
            pollfd input{0, POLLIN, 0};
            if (poll(&input, 1, 20) > 0) break;
        }
        connection->Commit();
    } catch (const rtl::Exception& e) {
        std::cerr << e.Message << "\n";
        return 1;
    }
    return 0;
}
