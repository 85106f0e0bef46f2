#pragma once
// Reports on the desktop's printers: Qt's print dialog chooses the printer
// (or a PDF file), the copies and the pages, and the pages are drawn on it
// as the preview shows them.

#include "platform/report/pages.h"

namespace ui::qt {

// Cancelling the dialog prints nothing and says nothing; a printer that
// cannot be started is an rtl::Exception.
void PrintReportPages(const report::TPages& pages, const report::String& title);

}  // namespace ui::qt
