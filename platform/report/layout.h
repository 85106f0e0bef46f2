#pragma once
// Lays a report out into pages: runs the report's BeforePrint, walks its
// dataset and those of its sub-reports, starts a new page when the next
// band does not fit above the page footer (a band holding a sub-report may
// be split between the sub-report's bands), and fills in the page numbers
// and page counts once every page is known.

#include "platform/report/report.h"

namespace report {

TPages Layout(TReport& report);

}  // namespace report
