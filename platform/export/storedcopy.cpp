/*
 * Turns a stored name and its bytes into a viewer launch. OpenStoredCopy keeps only the trimmed
 * base name and refuses bytes whose start is not the kind's signature. It adds the kind's
 * extension when the name lacks it, writes a fresh file in PrivateFolder through WriteNew, and
 * only then calls OpenDocument. ReadRegular supplies bytes from local paths, capped at
 * kLargestStoredCopy.
 */
#include "platform/export/storedcopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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

// Lowercases only TEXT's characters, so END must already be lowercase: ".png" matches "FOTO.PNG".
// The unsigned char cast keeps tolower defined for bytes above 127.
bool EndsWithNoCase(const String& text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

void WriteNew(const String& path, std::string_view bytes) {
    // An earlier copy of the same name is replaced by a new file: the old
    // one may still be open in a viewer.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw rtl::Exception("Não foi possível substituir o arquivo " + path + ": " + rtl::CausaDoSistema(errno));
    // With O_EXCL and O_NOFOLLOW, creation fails rather than writing through a file or link that
    // reappeared after the unlink; 0600 leaves it readable by the user alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw rtl::Exception("Não foi possível criar o arquivo " + path + ": " + rtl::CausaDoSistema(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A short write just advances DONE; a zero or failed write closes and removes the partial
        // file, so no truncated copy is left behind.
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            throw rtl::Exception("Não foi possível gravar o arquivo " + path + ": " + rtl::CausaDoSistema(error));
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw rtl::Exception("Não foi possível gravar o arquivo " + path + ": " + rtl::CausaDoSistema(error));
    }
}

}  // namespace

String BaseName(const String& path) {
    // Both separators count: "C:\fotos\a.png" and "/x/a.png" both give "a.png", and a path ending
    // in a separator gives an empty name.
    const size_t barra = path.find_last_of("/\\");
    return barra == String::npos ? path : path.substr(barra + 1);
}

String OpenStoredCopy(const String& name, std::string_view bytes, TViewable kind) {
    const TKind& k = Kind(kind);
    String base = BaseName(rtl::Trim(name));
    if (base.empty() || base == "." || base == "..") throw rtl::Exception("Nome de arquivo inválido: " + name);
    if (bytes.substr(0, k.signature.size()) != k.signature) throw rtl::Exception(k.refusal + base);
    if (!EndsWithNoCase(base, k.extension)) base += k.extension;
    const String path = PrivateFolder() + base;
    WriteNew(path, bytes);
    OpenDocument(path);
    return path;
}

namespace {

// A path may name anything: a pipe would hold the window forever and a
// device or a huge file would fill the memory. Reads at most LIMIT bytes of
// the regular file at PATH, never waiting on what is not one.
String ReadRegular(const String& path, size_t limit) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the fstat check right after
    // refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw rtl::Exception("O arquivo não foi encontrado neste computador: " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw rtl::Exception("Não é um arquivo que possa ser aberto: " + path);
    }
    // The size cap applies even when LIMIT is smaller, so ReadFileStart refuses the same oversize
    // files that ReadRegularFile would.
    if (st.st_size > off_t(kLargestStoredCopy)) {
        ::close(fd);
        throw rtl::Exception("O arquivo é grande demais para ser aberto: " + path);
    }
    std::string bytes(std::min(static_cast<size_t>(st.st_size), limit), '\0');
    size_t lidos = 0;
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0 && errno == EINTR) continue;
        // Reaching end of file before the size fstat reported ends the loop, and the resize below
        // drops the unfilled tail.
        if (n <= 0) break;
        lidos += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(lidos);
    return bytes;
}

}  // namespace

String ReadRegularFile(const String& path) { return ReadRegular(path, kLargestStoredCopy); }

String ReadFileStart(const String& path, size_t count) { return ReadRegular(path, count); }

String OpenCopyOfFile(const String& path, TViewable kind) { return OpenStoredCopy(path, ReadRegularFile(path), kind); }

}  // namespace exporting
