// Copies of stored files for the desktop's viewer: whatever the stored name
// and content, nothing is written outside the user's private folder and
// nothing but a file of the kind asked for, named as that kind, is handed on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/export/opener.h"
#include "platform/export/storedcopy.h"

namespace {

namespace fs = std::filesystem;
using exporting::TViewable;

const std::string kPng("\x89PNG\r\n\x1a\nIHDR-pixels", 19);
const std::string kPdf("%PDF-1.4\n%...\n");

class StoredCopy : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::path(::testing::TempDir()) / ("stored_copy_" + std::to_string(::getpid()));
        fs::create_directories(base_);
        if (const char* t = std::getenv("TMPDIR")) previous_ = t;
        ::setenv("TMPDIR", base_.c_str(), 1);
        exporting::DocumentOpener = [this](const rtl::String& path) { opened_.push_back(path); };
    }
    void TearDown() override {
        exporting::DocumentOpener = exporting::OpenWithDesktop;
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(base_);
    }
    fs::path Folder() const { return base_ / ("torel-" + std::to_string(::getuid())); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every file under the test's temporary folder, the private one included.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(base_))
            if (!e.is_directory()) files.push_back(e.path());
        return files;
    }

    fs::path base_;
    std::optional<std::string> previous_;
    std::vector<rtl::String> opened_;
};

TEST_F(StoredCopy, OnlyTheBaseNameIsKeptAndTheKindsExtensionEndsIt) {
    const struct {
        const char* stored;
        const char* copy;
    } cases[] = {
        {"foto.png", "foto.png"},
        {"FOTO.PNG", "FOTO.PNG"},
        {"../../../home/x/.bashrc.png", ".bashrc.png"},
        {"C:\\Fotos\\Embalagem\\caixa.png", "caixa.png"},
        {"/etc/cron.d/job", "job.png"},
        {"atalho.desktop", "atalho.desktop.png"},
        {"foto.jpg", "foto.jpg.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        opened_.clear();
        const rtl::String path = exporting::OpenStoredCopy(c.stored, kPng, TViewable::Png);
        EXPECT_EQ(path, (Folder() / c.copy).string());
        EXPECT_EQ(opened_, std::vector<rtl::String>{path});
        EXPECT_EQ(Read(path), kPng);
    }
    // Nothing was written anywhere else.
    for (const fs::path& f : Files()) EXPECT_EQ(f.parent_path(), Folder()) << f;
}

TEST_F(StoredCopy, AFileThatIsNotWhatIsAskedForIsNeitherWrittenNorOpened) {
    const struct {
        const char* name;
        std::string bytes;
        TViewable kind;
        const char* message;
    } cases[] = {
        {"foto.png", kPdf, TViewable::Png, "O arquivo não é uma imagem PNG: foto.png"},
        {"foto.png", "texto qualquer", TViewable::Png, "O arquivo não é uma imagem PNG: foto.png"},
        {"vazio.png", "", TViewable::Png, "O arquivo não é uma imagem PNG: vazio.png"},
        {"ficha.pdf", kPng, TViewable::Pdf, "O arquivo não é um documento PDF: ficha.pdf"},
        {"script.pdf", "#!/bin/sh\nrm -rf ~\n", TViewable::Pdf, "O arquivo não é um documento PDF: script.pdf"},
        {"", kPng, TViewable::Png, "Nome de arquivo inválido: "},
        {"C:\\Fotos\\", kPng, TViewable::Png, "Nome de arquivo inválido: C:\\Fotos\\"},
        {"..", kPng, TViewable::Png, "Nome de arquivo inválido: .."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            exporting::OpenStoredCopy(c.name, c.bytes, c.kind);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(StoredCopy, ALaterCopyOfTheSameNameReplacesTheEarlierOneAndALinkPlantedThere) {
    exporting::OpenStoredCopy("foto.png", kPng, TViewable::Png);
    const std::string segunda = kPng + "-outra";
    exporting::OpenStoredCopy("foto.png", segunda, TViewable::Png);
    EXPECT_EQ(Read(Folder() / "foto.png"), segunda);

    // A link where the copy goes is replaced, never written through.
    const fs::path alvo = base_ / "alvo.txt";
    std::ofstream(alvo) << "intacto";
    fs::create_symlink(alvo, Folder() / "ficha.pdf");
    exporting::OpenStoredCopy("ficha.pdf", kPdf, TViewable::Pdf);
    EXPECT_EQ(Read(alvo), "intacto");
    EXPECT_FALSE(fs::is_symlink(Folder() / "ficha.pdf"));
    EXPECT_EQ(Read(Folder() / "ficha.pdf"), kPdf);
}

TEST_F(StoredCopy, AFileOfThisMachineIsCopiedAndAPathOfAnotherOneSaysSo) {
    const fs::path origem = base_ / "docs" / "Ficha 12.pdf";
    fs::create_directories(origem.parent_path());
    std::ofstream(origem, std::ios::binary) << kPdf;
    const rtl::String copia = exporting::OpenCopyOfFile(origem.string(), TViewable::Pdf);
    EXPECT_EQ(copia, (Folder() / "Ficha 12.pdf").string());
    EXPECT_EQ(Read(copia), kPdf);
    EXPECT_EQ(opened_, std::vector<rtl::String>{copia});

    for (const char* outro : {"\\\\servidor\\fichas\\12.pdf", "Z:\\fichas\\12.pdf", "/nao/existe/12.pdf"}) {
        SCOPED_TRACE(outro);
        try {
            exporting::OpenCopyOfFile(outro, TViewable::Pdf);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, rtl::String("O arquivo não foi encontrado neste computador: ") + outro);
        }
    }
    EXPECT_EQ(opened_.size(), 1u);

    // A pipe or a folder is no file to copy, and never holds the window.
    const fs::path tubo = base_ / "tubo.pdf";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    for (const fs::path& p : {tubo, base_ / "docs"}) {
        SCOPED_TRACE(p.string());
        try {
            exporting::OpenCopyOfFile(p.string(), TViewable::Pdf);
            ADD_FAILURE() << "opened";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, "Não é um arquivo que possa ser aberto: " + p.string());
        }
    }
    EXPECT_EQ(opened_.size(), 1u);
}

// A file that ends before the length it had when it was opened is no whole
// copy, and the reader says so rather than hand on what it got. The kernel's
// own files are such: a page long by their size, a line by their content.
TEST_F(StoredCopy, AFileThatEndsBeforeItsLengthIsRefusedSayingSo) {
    const fs::path encolhe = "/sys/kernel/profiling";
    if (!fs::is_regular_file(encolhe) || fs::file_size(encolhe) == 0) GTEST_SKIP() << "no file of the kernel to read";
    try {
        exporting::ReadRegularFile(encolhe.string());
        ADD_FAILURE() << "read";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message.rfind("O arquivo " + encolhe.string() + " diminuiu enquanto era lido: tinha " +
                                      std::to_string(fs::file_size(encolhe)) + " bytes e só ",
                                  0),
                  0u)
            << e.Message;
    }
    // Its first bytes are there: a look at the start reads them.
    EXPECT_EQ(exporting::ReadFileStart(encolhe.string(), 1).size(), 1u);
}

}  // namespace
