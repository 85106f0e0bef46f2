#pragma once
// Runs a program of the tree as a user would, through the shell, and
// catches what it says.

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    std::string out;  // standard output
    std::string err;  // standard error
    int status;       // exit status; 128 + the signal that ended it
};

// COMMAND is shell text; INPUT its standard input; DIR the folder it runs
// in (the test's own when empty).
ProgramRun RunProgram(const std::string& command, const std::string& input = "", const std::string& dir = "");

// The text of a file ("" when there is none).
std::string FileText(const std::string& path);

// The text as a single-quoted shell word.
std::string ShellQuoted(const std::string& text);

// The print exports (ex_*) the shared object LIBRARY really exports, as
// readelf sees them.
std::vector<std::string> PrintExportsOf(const std::string& library);

}  // namespace testsupport
