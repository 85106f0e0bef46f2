// A build without Qt drives the windows headless only.

#include "tests/platform/ui_qt/driver.h"

namespace windowtest {

std::vector<TDriverKind> Drivers() { return {{"Headless", HeadlessDriver}}; }

}  // namespace windowtest
