#include "platform/rtl/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// The permissions a new file gets from the process's file mask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void ReplaceFile(const String& path, const std::function<void(const String& temp)>& write,
                 const std::function<String(const String& cause)>& failure) {
    if (path.empty()) throw Exception(failure("no file name"));
    const auto slash = path.rfind('/');
    const String dir = slash == String::npos ? "." : path.substr(0, slash + 1);
    const String name = slash == String::npos ? path : path.substr(slash + 1);
    String temp = dir + (slash == String::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Exception(failure(std::strerror(errno)));
    ::close(fd);
    try {
        errno = 0;
        write(temp);
        struct stat old {};
        const mode_t mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
        if (::chmod(temp.c_str(), mode) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            throw Exception(failure(std::strerror(errno)));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace rtl
