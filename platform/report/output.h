#pragma once
// Prepared pages as PDF (texts stay text, in the report's type family,
// pictures embedded), as PNG pages for the preview window, and on the
// print queue of the installation.

#include "platform/report/pages.h"

namespace report {

// rtl::Exception when there is no page or the file cannot be written.
String PdfBytes(const TPages& pages, const String& title = "");
void SavePdf(const TPages& pages, const String& path, const String& title = "");

// The page on white at the given resolution (96: one pixel a listing unit).
String PagePng(const TPage& page, double dpi = 96);
void SavePagePng(const TPage& page, const String& path, double dpi = 96);

// Sends the pages as PDF to the installation's report printer, the setting
// TOREL_REPORT_PRINTER (from the environment or the settings file):
// "command:CMD" runs CMD (a print queue command such as "lp") with the PDF
// on its standard input; "file:PATH" writes the PDF to PATH where it is (a
// printer's device file, or a file). Without the setting nothing is
// printed: rtl::Exception says that no printer is set up, as it says why
// when the PDF did not wholly reach the printer.
void PrintToDevice(const TPages& pages, const String& title = "");

}  // namespace report
