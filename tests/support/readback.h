#pragma once
// Reads what the program wrote back with readers that are not ours: a
// command's standard output (pdftotext for PDF files), and a spreadsheet
// through openpyxl of the distribution's Python (read_xlsx.py beside this
// file), as its lines "sheet NAME", "width COLUMN WIDTH" and
// "cell A1 TYPE VALUE FORMAT", tab-separated.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string Output(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return "cannot run " + command;
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    return out;
}

inline std::vector<std::string> ReadXlsx(const std::string& path) {
    std::istringstream text(Output("/usr/bin/python3 '" TOREL_TEST_SUPPORT_DIR "/read_xlsx.py' '" + path + "' 2>&1"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
