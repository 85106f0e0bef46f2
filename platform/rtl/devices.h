#pragma once
// The print devices that the installation's settings name: "file:PATH"
// (a printer's device file such as /dev/lp0, or a plain file) or
// "command:CMD" (a print queue command reading the pages on its input).
// Every print and report printer writes through here, so a print that did
// not wholly reach its device is never taken as done.

#include <cstdio>

#include "platform/rtl/strings.h"

namespace rtl {

// Whether SETTING has the form of a device.
bool NamesDevice(const String& setting);

// Writes BYTES to the device. A file is written where it is (a device file
// is no file to replace); a command is the installation's own setting, run
// as given through the shell. A command that stops reading fails the
// write, never the program: SIGPIPE is held back on the calling thread
// alone, the process's handling of it is left as it was. Returns the cause
// in the user's words, the system's own text behind it, when not every
// byte reached the device (a write or close failing, a full disk, the
// command ending with an error or killed); empty when all did.
String WriteToDevice(const String& device, const String& bytes);

// The same to a stream the caller holds open (the standard output):
// written and flushed, not closed.
String WriteToStream(FILE* out, const String& bytes);

}  // namespace rtl
