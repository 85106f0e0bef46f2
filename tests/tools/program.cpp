/*
 * Runs shell commands for tests by writing the input to a per-process temporary file, sending the
 * command's output and error streams to sibling files, and reading them back. ShellQuoted guards
 * paths placed inside that shell text. PrintExportsOf builds on RunProgram to list the ex_
 * functions that a shared library defines.
 */
#include "tests/tools/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    // Each quote closes the word, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ProgramRun RunProgram(const std::string& command, const std::string& input, const std::string& dir) {
    // Each test runs alone in its own process, and several at once.
    std::string base = testing::TempDir() + "/program_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    std::string line = "cd " + ShellQuoted(dir.empty() ? "." : dir) + " && " + command + " <" + base + ".in >" +
                       base + ".out 2>" + base + ".err";
    int status = std::system(line.c_str());
    ProgramRun run{FileText(base + ".out"), FileText(base + ".err"),
                   WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    for (const char* ext : {".in", ".out", ".err"}) std::remove((base + ext).c_str());
    return run;
}

std::vector<std::string> PrintExportsOf(const std::string& library) {
    auto r = RunProgram("readelf -W --dyn-syms " + ShellQuoted(library));
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string num, value, size, type, bind, vis, ndx, name;
        // Fields follow readelf's Num Value Size Type Bind Vis Ndx Name columns; UND marks symbols
        // that are imported rather than defined here.
        if (fields >> num >> value >> size >> type >> bind >> vis >> ndx >> name && ndx != "UND" &&
            type == "FUNC" && name.starts_with("ex_"))
            names.push_back(name);
    }
    return names;
}

}  // namespace testsupport
