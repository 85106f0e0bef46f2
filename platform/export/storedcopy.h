#pragma once
// Opens a file that the database or a folder of the plant keeps (a
// technical-sheet picture, the sheet's document) in the desktop's viewer.
// What is stored came from other workstations, so neither its name nor its
// content is trusted: only the base name is kept, the copy is made in the
// user's private folder (never a predictable name in a shared one), and it
// is handed on only when its first bytes say it is of the kind asked for,
// under a name ending in that kind's extension, so the desktop picks the
// viewer and never a program that would run it.

#include <cstddef>
#include <string_view>

#include "platform/rtl/rtl.h"

namespace exporting {

using rtl::String;

enum class TViewable { Png, Pdf };

// The largest file copied for the viewer.
constexpr size_t kLargestStoredCopy = size_t(256) << 20;

// The file-name part of PATH: what follows its last "/" or "\" (a path
// chosen here or stored by a Windows workstation).
String BaseName(const String& path);

// Writes BYTES as the base name of NAME (any folder part, "/" or "\",
// dropped; the kind's extension added when the name lacks it) into the
// private folder, replacing an earlier copy of that name, and hands it to
// DocumentOpener. rtl::Exception, with nothing written and nothing run, when
// the bytes are not of KIND or the name has no base name; a failed write or
// launch is raised too. Returns the copy's path.
String OpenStoredCopy(const String& name, std::string_view bytes, TViewable kind);

// A copy written piece by piece into the private folder (a document that
// arrives from an address): Write appends, from any one thread at a time;
// Open checks its kind by its first bytes and hands it to DocumentOpener.
// A copy never opened (refused, failed, abandoned) is removed when it goes.
class TStoredCopy {
public:
    // Creates the file: the base name of NAME as OpenStoredCopy makes it,
    // replacing an earlier copy of that name.
    TStoredCopy(const String& name, TViewable kind);
    ~TStoredCopy();
    TStoredCopy(const TStoredCopy&) = delete;
    TStoredCopy& operator=(const TStoredCopy&) = delete;

    void Write(std::string_view bytes);
    // rtl::Exception, with the copy removed and nothing run, when its bytes
    // are not of the kind; a failed close or launch is raised too. Returns
    // the copy's path.
    String Open();
    const String& Path() const { return path_; }

private:
    void Remove();
    TViewable kind_;
    String base_;  // the name's base, as the refusal tells it
    String path_;
    int fd_ = -1;
    bool opened_ = false;
};

// The bytes of a file of this machine. rtl::Exception when the path does
// not exist here (a drive or network path of another workstation), or names
// no regular file, or a file too large to be a picture or a document.
String ReadRegularFile(const String& path);

// The first COUNT bytes (all of a shorter file) of a file that
// ReadRegularFile would read, with its refusals: a choice can be judged by
// its content without waiting on a pipe or reading a device.
String ReadFileStart(const String& path, size_t count);

// OpenStoredCopy of a file of this machine, read by ReadRegularFile.
String OpenCopyOfFile(const String& path, TViewable kind);

}  // namespace exporting
