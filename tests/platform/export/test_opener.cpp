// The desktop opener runs xdg-open with the file as its own argument: a
// stand-in xdg-open on the PATH records what it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/export/opener.h"

namespace {

class Opener : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("test_opener_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    // An xdg-open that writes each argument on a line of args.txt and
    // exits with Status.
    void FakeXdgOpen(int status) {
        const auto script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << Args()
                              << "'\nexit " << status << "\n";
        ::chmod(script.c_str(), 0755);
    }
    std::string Args() const { return (dir_ / "args.txt").string(); }
    std::string Recorded() const {
        std::ifstream in(Args());
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir_;
    std::string oldPath_;
};

}  // namespace

TEST_F(Opener, TheFileNameReachesXdgOpenAsOneArgumentUntouched) {
    FakeXdgOpen(0);
    const std::string name = "/tmp/Relatório de abate; rm -rf ~ $(id) `id` 'x'.xlsx";
    exporting::OpenWithDesktop(name);
    EXPECT_EQ(Recorded(), name + "\n");

    exporting::OpenWithDesktop("-rel.xlsx");  // not taken for an option
    EXPECT_EQ(Recorded(), "./-rel.xlsx\n");
}

TEST_F(Opener, NoDesktopApplicationIsAnError) {
    FakeXdgOpen(3);  // xdg-open's "no application for the file"
    EXPECT_THROW(exporting::OpenWithDesktop("/tmp/a.xlsx"), rtl::Exception);
    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_THROW(exporting::OpenWithDesktop("/tmp/a.xlsx"), rtl::Exception);
}
