// Workbooks written by us, read back by a reader that is not ours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/export/xlsx.h"
#include "tests/support/readback.h"

using exporting::TXlsxWorkbook;
using testsupport::ReadXlsx;
using Lines = std::vector<std::string>;

namespace {

// Each test gets its own folder, named after the process id and removed with everything in it by
// TearDown.
class Xlsx : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("test_xlsx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

// Reads the raw bytes, so a file that is not a workbook can be compared as written.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// ReadXlsx gives one line per sheet, then column widths, then cells with reference, type, value
// and number format. Rows and columns are zero-based: (0,0) is A1 and (1,4) is E2.
TEST_F(Xlsx, CellsKeepTheirKindsAndSheetsTheirNames) {
    TXlsxWorkbook book;
    auto& first = book.Sheet(0);
    first.Name = "Relatório";
    first.SetText(0, 0, "Peso");
    first.SetText(0, 1, "Código");
    first.SetText(0, 2, "Abate");
    first.SetText(0, 3, "Entrada");
    first.SetNumber(1, 0, 2.5);
    first.SetInteger(1, 1, 1234567);
    // A whole date reads back with the dd/mm/yyyy format, and a date with a time with dd/mm/yyyy
    // hh:mm:ss.
    first.SetDateTime(1, 2, rtl::EncodeDate(2026, 12, 16));
    first.SetDateTime(1, 3, rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(14, 30, 5, 0));
    // Quotes, angle brackets and the ampersand must come back as the same literal text.
    first.SetText(1, 4, "Alcatra \"maturada\" <1> & 2");
    first.SetText(2, 0, "replaced");
    first.SetNumber(2, 0, -0.125);  // the second write wins
    // Column index 4 is E, which appears as the line "width E 30".
    first.SetColumnWidth(4, 30);
    book.AddSheet();
    // The added sheet takes a default name from its position: the second sheet is Sheet2.
    EXPECT_EQ(book.Sheet(1).Name, "Sheet2");
    book.SaveToFile(Path("a.xlsx"));

    EXPECT_EQ(ReadXlsx(Path("a.xlsx")), (Lines{
                                            "sheet\tRelatório",
                                            "width\tE\t30",
                                            "cell\tA1\tstr\tPeso\tGeneral",
                                            "cell\tB1\tstr\tCódigo\tGeneral",
                                            "cell\tC1\tstr\tAbate\tGeneral",
                                            "cell\tD1\tstr\tEntrada\tGeneral",
                                            "cell\tA2\tfloat\t2.5\tGeneral",
                                            "cell\tB2\tint\t1234567\tGeneral",
                                            "cell\tC2\tdatetime\t2026-12-16 00:00:00\tdd/mm/yyyy",
                                            "cell\tD2\tdatetime\t2026-12-16 14:30:05\tdd/mm/yyyy hh:mm:ss",
                                            "cell\tE2\tstr\tAlcatra \"maturada\" <1> & 2\tGeneral",
                                            "cell\tA3\tfloat\t-0.125\tGeneral",
                                            "sheet\tSheet2",
                                        }));
}

// Two saves that fail for different reasons, a bad sheet name and an oversized cell, must both
// leave the earlier file's bytes in place.
TEST_F(Xlsx, AFailedSaveLeavesTheFileThatWasThere) {
    const std::string path = Path("old.xlsx");
    { std::ofstream(path) << "the old export"; }

    TXlsxWorkbook badName;
    badName.Sheet(0).Name = "Jan/Fev";  // a slash is not allowed in a sheet name
    try {
        badName.SaveToFile(path);
        FAIL() << "saved";
    } catch (const rtl::Exception& e) {
        // The error message must name the offending sheet.
        EXPECT_NE(e.Message.find("Jan/Fev"), std::string::npos) << e.Message;
    }
    TXlsxWorkbook tooLong;
    tooLong.Sheet(0).SetText(0, 0, std::string(40000, 'x'));  // over a cell's 32767 characters
    EXPECT_THROW(tooLong.SaveToFile(path), rtl::Exception);

    EXPECT_EQ(Contents(path), "the old export");
    // Exactly one entry in the folder means that neither failed save left a partial or temporary
    // file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "a temporary file was left";

    TXlsxWorkbook good;
    // The parameterless SaveToFile writes to FileName, and an untouched workbook reads back as the
    // single empty sheet Sheet1.
    good.FileName = path;
    good.SaveToFile();
    EXPECT_EQ(ReadXlsx(path), (Lines{"sheet\tSheet1"}));
}

TEST_F(Xlsx, AFolderThatCannotBeWrittenGivesTheCause) {
    TXlsxWorkbook book;
    // The empty path must fail too, but only the missing-folder case has its message checked.
    for (const std::string& path : {Path("missing/a.xlsx"), std::string("")}) {
        try {
            book.SaveToFile(path);
            FAIL() << "saved " << path;
        } catch (const rtl::Exception& e) {
            if (!path.empty()) {
                EXPECT_EQ(e.Message, "Não foi possível gravar o arquivo " + path + ": a pasta não existe.");
            }
        }
    }
}
