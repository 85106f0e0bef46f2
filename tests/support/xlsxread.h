#pragma once
// Reads a spreadsheet back with a reader that is not ours (openpyxl of the
// distribution's Python, through read_xlsx.py beside this file): its lines
// "sheet NAME", "width COLUMN WIDTH" and "cell A1 TYPE VALUE FORMAT",
// tab-separated.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> ReadXlsx(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" TOREL_TEST_SUPPORT_DIR "/read_xlsx.py' '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<std::string> lines;
    if (!pipe) return {"cannot run " + command};
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
