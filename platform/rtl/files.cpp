/*
 * Turns errno values into causes worded for the user, and replaces files whole through a temporary
 * file made beside them. ReplaceFile creates that file with mkstemp and lets the caller fill it.
 * It then gives the file the old file's permissions, or those of a new file, and renames it over
 * the path. Any failure on the way removes the temporary file.
 */
#include "platform/rtl/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// The permissions a new file gets from the process's file mask.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so it is set to 0 here and put back on the next
    // line.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0644.
    return 0666 & ~mask;
}

}  // namespace

String CausaDoSistema(int erro) {
    switch (erro) {
        case ENOSPC: return "o disco está cheio";
        case EDQUOT: return "a cota de disco do usuário acabou";
        case EFBIG: return "o arquivo passa do tamanho que o disco aceita";
        case EACCES: case EPERM: return "sem permissão para gravar nesta pasta ou neste arquivo";
        case EROFS: return "a pasta está num disco somente para leitura";
        case ENOENT: return "a pasta não existe";
        case ENOTDIR: return "uma parte do caminho não é uma pasta";
        case EISDIR: return "o caminho é uma pasta, não um arquivo";
        case ENAMETOOLONG: return "o nome do arquivo é longo demais";
        case EIO: return "erro de leitura ou gravação no disco";
        case ETXTBSY: case EBUSY: return "o arquivo está em uso";
        case EMFILE: case ENFILE: return "arquivos abertos demais no sistema";
        case ENOMEM: return "memória insuficiente";
        case EPIPE: return "o comando parou de ler antes do fim";
        // With no errno set, the cause is unknown, and the detailed form adds no system text.
        case 0: return "causa desconhecida";
        default: return "erro " + std::to_string(erro) + " do sistema";
    }
}

String CausaDoSistemaDetalhada(int erro) {
    String causa = CausaDoSistema(erro);
    if (erro != 0) causa += String(" (") + std::strerror(erro) + ")";
    return causa;
}

String CausaDaLeitura(int erro) {
    if (erro == ENOENT) return String("o arquivo não existe (") + std::strerror(erro) + ")";
    if (erro == EACCES || erro == EPERM)
        return String("sem permissão para ler o arquivo (") + std::strerror(erro) + ")";
    return CausaDoSistemaDetalhada(erro);
}

void ReplaceFile(const String& path, const std::function<void(const String& temp)>& write,
                 const std::function<String(const String& cause)>& failure) {
    if (path.empty()) throw Exception(failure("nenhum nome de arquivo foi informado"));
    const auto slash = path.rfind('/');
    // For "a/b.txt" the temporary file is "a/.b.txt.XXXXXX"; for "b.txt" it is "./.b.txt.XXXXXX".
    // It sits in the same folder, so the rename stays on one disk.
    const String dir = slash == String::npos ? "." : path.substr(0, slash + 1);
    const String name = slash == String::npos ? path : path.substr(slash + 1);
    String temp = dir + (slash == String::npos ? "/." : ".") + name + ".XXXXXX";
    // mkstemp rewrites the six X's in place, which is why temp is a mutable String.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Exception(failure(CausaDoSistema(errno)));
    ::close(fd);
    try {
        errno = 0;
        write(temp);
        struct stat old {};
        // When stat fails (no old file), the new-file permissions apply. Masking with 07777 drops
        // the file-type bits from st_mode.
        const mode_t mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
        if (::chmod(temp.c_str(), mode) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            throw Exception(failure(CausaDoSistema(errno)));
    } catch (...) {
        ::unlink(temp.c_str());
        // The rethrow lets both the routine's own exceptions and write's reach the caller
        // unchanged.
        throw;
    }
}

}  // namespace rtl
