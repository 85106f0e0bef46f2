#pragma once
// Hands a file to the desktop: the application the user has for its kind
// opens it (a spreadsheet, a PDF), as a double click on the file would.

#include <functional>

#include "platform/rtl/rtl.h"

namespace exporting {

using rtl::String;

// Opens the file through DocumentOpener.
void OpenDocument(const String& path);

// Runs "xdg-open" with the path as its own argument (no shell reads it).
// rtl::Exception when it cannot be run or reports that it could not open
// the file; an application that is still starting after a moment counts as
// opened.
void OpenWithDesktop(const String& path);

// OpenWithDesktop, unless replaced (tests record the files instead).
extern std::function<void(const String& path)> DocumentOpener;

}  // namespace exporting
