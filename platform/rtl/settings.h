#pragma once
// The installation's settings (passwords, credentials, devices): never in
// the program text. A setting is read from the environment, else from the
// settings file the installation provides: the file named by TOREL_SETTINGS,
// or /etc/torel/torel.conf, of name=value lines ('#' starts a comment).
// Exception, naming the file and the cause, when the file is named or there
// and cannot be read; only an absent /etc/torel/torel.conf means no file.

#include <optional>

#include "platform/rtl/exceptions.h"

namespace rtl {

std::optional<String> InstallationSetting(const String& name);

}  // namespace rtl
