#include "platform/export/storedcopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/export/opener.h"
#include "platform/export/privatefolder.h"
#include "platform/rtl/files.h"

namespace exporting {

namespace {

struct TKind {
    std::string_view signature;
    const char* extension;
    const char* refusal;
};

const TKind& Kind(TViewable kind) {
    static const TKind kPng{std::string_view("\x89PNG\r\n\x1a\n", 8), ".png", "O arquivo não é uma imagem PNG: "};
    static const TKind kPdf{"%PDF-", ".pdf", "O arquivo não é um documento PDF: "};
    return kind == TViewable::Png ? kPng : kPdf;
}

bool EndsWithNoCase(const String& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

// Writes all of BYTES to FD; the error text, empty when every byte went.
String WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return rtl::CausaDoSistema(errno);
        done += static_cast<size_t>(n);
    }
    return {};
}

}  // namespace

String BaseName(const String& path) {
    const size_t barra = path.find_last_of("/\\");
    return barra == String::npos ? path : path.substr(barra + 1);
}

TStoredCopy::TStoredCopy(const String& name, TViewable kind) : kind_(kind) {
    const TKind& k = Kind(kind);
    base_ = BaseName(rtl::Trim(name));
    if (base_.empty() || base_ == "." || base_ == "..") throw rtl::Exception("Nome de arquivo inválido: " + name);
    path_ = PrivateFolder() + base_ + (EndsWithNoCase(base_, k.extension) ? "" : k.extension);
    // An earlier copy of the same name is replaced by a new file: the old
    // one may still be open in a viewer.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        throw rtl::Exception("Não foi possível substituir o arquivo " + path_ + ": " + rtl::CausaDoSistema(errno));
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) throw rtl::Exception("Não foi possível criar o arquivo " + path_ + ": " + rtl::CausaDoSistema(errno));
}

TStoredCopy::~TStoredCopy() {
    if (!opened_) Remove();
}

void TStoredCopy::Remove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

void TStoredCopy::Write(std::string_view bytes) {
    if (fd_ < 0) throw rtl::Exception("Não foi possível gravar o arquivo " + path_);
    const String erro = WriteAll(fd_, bytes);
    if (!erro.empty()) throw rtl::Exception("Não foi possível gravar o arquivo " + path_ + ": " + erro);
}

String TStoredCopy::Open() {
    const TKind& k = Kind(kind_);
    std::string start(k.signature.size(), '\0');
    const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, start.data(), start.size(), 0);
    if (n != ssize_t(start.size()) || start != k.signature) {
        Remove();
        throw rtl::Exception(k.refusal + base_);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        Remove();
        throw rtl::Exception("Não foi possível gravar o arquivo " + path_ + ": " + rtl::CausaDoSistema(error));
    }
    opened_ = true;
    OpenDocument(path_);
    return path_;
}

String OpenStoredCopy(const String& name, std::string_view bytes, TViewable kind) {
    const TKind& k = Kind(kind);
    // Refused before anything is written.
    if (bytes.substr(0, k.signature.size()) != k.signature) {
        const String base = BaseName(rtl::Trim(name));
        if (base.empty() || base == "." || base == "..") throw rtl::Exception("Nome de arquivo inválido: " + name);
        throw rtl::Exception(k.refusal + base);
    }
    TStoredCopy copy(name, kind);
    copy.Write(bytes);
    return copy.Open();
}

namespace {

// A path may name anything: a pipe would hold the window forever and a
// device or a huge file would fill the memory. Reads at most LIMIT bytes of
// the regular file at PATH, never waiting on what is not one.
String ReadRegular(const String& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw rtl::Exception("O arquivo não foi encontrado neste computador: " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw rtl::Exception("Não é um arquivo que possa ser aberto: " + path);
    }
    if (st.st_size > off_t(kLargestStoredCopy)) {
        ::close(fd);
        throw rtl::Exception("O arquivo é grande demais para ser aberto: " + path);
    }
    // A file that fails or ends early while it is read is not taken for a
    // whole one: what was read of it is no copy of it.
    std::string bytes(std::min(static_cast<size_t>(st.st_size), limit), '\0');
    size_t lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw rtl::Exception("Não foi possível ler o arquivo " + path + ": " + rtl::CausaDoSistema(error));
        }
        if (n == 0) {
            ::close(fd);
            throw rtl::Exception("O arquivo " + path + " diminuiu enquanto era lido: tinha " +
                                 std::to_string(st.st_size) + " bytes e só " + std::to_string(lidos) + " puderam ser lidos.");
        }
        lidos += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

String ReadRegularFile(const String& path) { return ReadRegular(path, kLargestStoredCopy); }

String ReadFileStart(const String& path, size_t count) { return ReadRegular(path, count); }

String OpenCopyOfFile(const String& path, TViewable kind) { return OpenStoredCopy(path, ReadRegularFile(path), kind); }

}  // namespace exporting
