#pragma once
// The user's private folder for files the system writes for the user alone
// (a technical sheet as PDF, a stored picture or document to be opened):
// "torel-" + the user id inside the temporary folder ($TMPDIR, else /tmp),
// made with access for the user only. A folder of that name that is not
// the user's own private directory (a link, another owner, open to others)
// is refused rather than written into.

#include "platform/rtl/rtl.h"

namespace exporting {

using rtl::String;

// The folder's path with a trailing "/"; rtl::Exception when there is no
// temporary folder or the private folder cannot be made or trusted.
String PrivateFolder();

}  // namespace exporting
