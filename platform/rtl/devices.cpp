#include "platform/rtl/devices.h"

#include <pthread.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/rtl/files.h"

namespace rtl {

namespace {

bool Starts(const String& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Writes and flushes; the cause when a byte did not go out.
String Write(FILE* out, const String& bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
        return CausaDoSistemaDetalhada(errno);
    return {};
}

String WriteToFile(const String& path, const String& bytes) {
    // In place, truncated: no temporary file beside it, no rename over it.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return CausaDoSistemaDetalhada(errno);
    String erro = Write(out, bytes);
    if (std::fclose(out) != 0 && erro.empty()) erro = CausaDoSistemaDetalhada(errno);
    return erro;
}

String WriteToCommand(const String& command, const String& bytes) {
    sigset_t pipe, previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    String erro;
    if (FILE* out = popen(command.c_str(), "w")) {
        erro = Write(out, bytes);
        const int status = pclose(out);
        if (status == -1) {
            if (erro.empty()) erro = CausaDoSistemaDetalhada(errno);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            erro = "o comando terminou com o código " + std::to_string(WEXITSTATUS(status));
        } else if (WIFSIGNALED(status)) {
            erro = "o comando terminou pelo sinal " + std::to_string(WTERMSIG(status));
        }
    } else {
        erro = CausaDoSistemaDetalhada(errno);
    }
    // The SIGPIPE that a write to a command that stopped reading raised on
    // this thread is taken away before the thread's mask is restored.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
        const timespec now{0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return erro;
}

}  // namespace

bool NamesDevice(const String& setting) {
    // A prefix alone names nothing: an empty command is a shell that prints
    // nowhere and succeeds.
    const size_t prefix = Starts(setting, "file:") ? 5 : Starts(setting, "command:") ? 8 : 0;
    return prefix > 0 && setting.find_first_not_of(" \t", prefix) != String::npos;
}

String WriteToDevice(const String& device, const String& bytes) {
    if (!NamesDevice(device)) return "o dispositivo não tem a forma file:CAMINHO nem command:COMANDO";
    if (Starts(device, "file:")) return WriteToFile(device.substr(5), bytes);
    return WriteToCommand(device.substr(8), bytes);
}

String WriteToStream(FILE* out, const String& bytes) { return Write(out, bytes); }

}  // namespace rtl
