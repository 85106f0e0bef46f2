#include "platform/export/opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/rtl/files.h"

extern char** environ;

namespace exporting {

std::function<void(const String& path)> DocumentOpener = OpenWithDesktop;

void OpenDocument(const String& path) { DocumentOpener(path); }

void OpenWithDesktop(const String& path) {
    // A path that starts with "-" would read as an option.
    const String argument = !path.empty() && path[0] == '-' ? "./" + path : path;
    String program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
        throw rtl::Exception("Não foi possível abrir o visualizador de documentos: " +
                             (error == ENOENT ? String("o programa xdg-open não está instalado")
                                              : rtl::CausaDoSistema(error)));

    // xdg-open hands the file on and ends; a desktop without a launcher of
    // its own runs the application in its place, which must not hold the
    // window up: after a moment it is left to run and reaped when it ends.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(3);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return;
        if (steady_clock::now() >= deadline) {
            std::thread([pid] {
                int ignored = 0;
                while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            return;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw rtl::Exception("O visualizador de documentos não abriu " + path + " (código de saída " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")");
}

}  // namespace exporting
