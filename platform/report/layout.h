#pragma once
// Lays a report out into pages: runs the report's BeforePrint, walks its
// dataset and those of its sub-reports, starts a new page when the next
// band does not fit above the page footer (a band holding a sub-report may
// be split between the sub-report's bands), and fills in the page numbers
// and page counts once every page is known.

#include "platform/report/report.h"

namespace report {

// ROOM holds the primitives while they are laid out (what it held before
// is dropped). Its capacity stays, so that a layout given it again grows
// without moving its primitives to larger room.
TPages Layout(TReport& report, std::vector<TPrimitive>& room);
TPages Layout(TReport& report);  // in room of its own

}  // namespace report
