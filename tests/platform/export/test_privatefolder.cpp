// The user's private folder: made for the user alone, and refused when the
// name is taken by something the user cannot trust.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/export/privatefolder.h"

namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder made for this process under gtest's temporary directory, so every
// PrivateFolder call in these tests works inside it. TearDown puts the environment back as it was.
class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::path(::testing::TempDir()) / ("private_folder_" + std::to_string(::getpid()));
        fs::create_directories(base_);
        // The optional tells an unset TMPDIR apart from an empty one, so TearDown can unset the
        // variable rather than set it empty.
        if (const char* t = std::getenv("TMPDIR")) previous_ = t;
        ::setenv("TMPDIR", base_.c_str(), 1);
    }
    void TearDown() override {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(base_);
    }
    // The folder the tests expect: "torel-" followed by the numeric user id, directly under the
    // temporary folder.
    fs::path Folder() const { return base_ / ("torel-" + std::to_string(::getuid())); }

    fs::path base_;
    std::optional<std::string> previous_;
};

TEST_F(PrivateFolder, IsMadeForTheUserAloneAndFoundAgain) {
    const std::string folder = exporting::PrivateFolder();
    // The returned path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(folder, Folder().string() + "/");
    struct stat st {};
    ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second call finds the folder it already made and returns the same string without throwing.
    EXPECT_EQ(exporting::PrivateFolder(), folder);
}

TEST_F(PrivateFolder, ANameTakenByALinkOrAFolderOpenToOthersIsRefused) {
    const fs::path elsewhere = base_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    // The link points to a folder that only the owner may use, so the refusal comes from the link
    // itself.
    fs::create_directory_symlink(elsewhere, Folder());
    EXPECT_THROW(exporting::PrivateFolder(), rtl::Exception);
    fs::remove(Folder());

    fs::create_directories(Folder());
    // Here the folder is a real directory, but its group and others bits are set, including write
    // for others.
    fs::permissions(Folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec | fs::perms::others_write);
    EXPECT_THROW(exporting::PrivateFolder(), rtl::Exception);
}

TEST_F(PrivateFolder, WithoutATemporaryFolderThereIsNone) {
    ::setenv("TMPDIR", (base_ / "missing").c_str(), 1);
    try {
        exporting::PrivateFolder();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        // Only the Portuguese message text is searched for, so any added detail in the message
        // does not matter.
        EXPECT_NE(std::string(e.what()).find("Pasta temporária não encontrada"), std::string::npos) << e.what();
    }
}

}  // namespace
