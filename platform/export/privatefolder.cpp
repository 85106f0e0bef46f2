/*
 * Resolves the temporary base folder, makes the per-user folder there with mode 0700, and accepts
 * it, whether new or already present, only after checking what the path itself is.
 */
#include "platform/export/privatefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/files.h"

namespace exporting {

String PrivateFolder() {
    const char* env = std::getenv("TMPDIR");
    String base = env && *env ? env : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw rtl::Exception("Pasta temporária não encontrada: " + base);
    const uid_t uid = ::getuid();
    const String folder = base + "/torel-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw rtl::Exception("Não foi possível criar a pasta " + folder + ": " + rtl::CausaDoSistema(errno));
    // lstat rather than stat, so a symbolic link fails S_ISDIR; the 077 mask covers group and
    // other bits, so a folder with mode 0750 is refused.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0)
        throw rtl::Exception("A pasta " + folder + " não é uma pasta privada do usuário");
    return folder + "/";
}

}  // namespace exporting
