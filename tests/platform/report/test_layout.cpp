/*
 * Checks how TReport::Prepare turns bands, items and datasets into pages of text, image and check
 * runs. Covered are pagination with page headers and footers, text measure and wrapping through
 * cairo, alignment and clipping, and memos and sub-reports that grow and push down what follows.
 * Also covered are groups, items shifted relative to one another, preparing a report again, shared
 * pictures, landscape pages, field formatting, error messages and the preview hook. Pages are read
 * back as lines or runs through the listing helpers, so most expectations compare texts in reading
 * order or baselines worked out from the Mm(10) margin, band heights and font ascent. The fixture
 * fixes the clock so printed date and time texts can be compared literally.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/report/fonts.h"
#include "platform/rtl/formats.h"
#include "tests/platform/report/listing.h"

using namespace reporttest;

namespace {

// The tolerance for positions built from sums of doubles. It is also added before a floor, so a
// quotient that lands a hair below a whole number is not cut down by one.
constexpr double kEps = 1e-6;

class ReportLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Every TEST_F here sees the same fixed moment, so the footer's date and time text is
        // predictable.
        rtl::SetClock([] { return rtl::TDateTime(rtl::EncodeDate(2024, 3, 15) + rtl::EncodeTime(10, 30, 0, 0)); });
    }
    // Clears the clock set in SetUp so it does not reach tests outside this fixture.
    void TearDown() override { rtl::SetClock(nullptr); }
};

// Unlike Products, the dataset gets no name. It is opened here so a report can walk it at once.
std::unique_ptr<TMemDataSet> Table(std::vector<db::ColumnDesc> columns, std::vector<std::vector<Variant>> rows) {
    auto ds = std::make_unique<TMemDataSet>();
    ds->Columns = std::move(columns);
    ds->Rows = std::move(rows);
    ds->Open();
    return ds;
}

// Joins the lines of every page in page order, dropping page boundaries, so a test can compare the
// whole flow of a report.
std::vector<std::string> AllLines(const TPages& pages) {
    std::vector<std::string> out;
    for (const auto& p : pages)
        for (auto& l : Lines(p)) out.push_back(l);
    return out;
}

// A text placed at the top of its box has its baseline at top plus ascent, which is how the tests
// below work out expected baselines.
double Ascent(const TFontStyle& f = {}) { return FontMetrics(f).Ascent; }

}  // namespace

TEST_F(ReportLayout, ListingPaginatesWithHeaderAndFooterOnEveryPageAndEachRowOnce) {
    auto data = Products(500);
    // The dataset is moved to record 42 before printing, so the check at the end can show that the
    // walk puts the cursor back.
    data->SetRecNo(42);
    Listing listing(data.get());
    const TPages& pages = listing.report.Prepare();

    // A page holds as many rows as fit between the column titles and the footer.
    const double body = kA4Height - 2 * Mm(10) - Px(60) - Px(20) - Px(24);
    // Each detail row is Px(18) high, so a page holds the whole number of rows that fit in the
    // body.
    const size_t perPage = size_t(std::floor(body / Px(18) + kEps));
    // This is a rounded-up division: 500 rows need ceil(500 / perPage) pages.
    ASSERT_EQ(pages.size(), (500 + perPage - 1) / perPage);

    std::vector<std::string> rows;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const TPage& page = pages[p];
        EXPECT_NEAR(page.Width, kA4Width, kEps);
        EXPECT_EQ(page.Number, int(p + 1));
        auto lines = Lines(page);
        // Every page has at least the title, the column titles and the footer line.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Listagem de Produtos");
        EXPECT_EQ(lines[1], "Código Descrição Preço");
        EXPECT_EQ(lines.back(),
                  "TOREL - Sistemas Corporativos Emissão: 15/03/2024 10:30:00 Página: " + std::to_string(p + 1));
        // What remains once the title, column titles and footer are taken away are the detail rows
        // of this page.
        size_t onPage = lines.size() - 3;
        // Full pages hold perPage rows; the last page holds whatever remains.
        EXPECT_EQ(onPage, p + 1 < pages.size() ? perPage : 500 - perPage * (pages.size() - 1));
        // Only the detail lines are collected: the first two lines and the last one are skipped.
        rows.insert(rows.end(), lines.begin() + 2, lines.end() - 1);
        size_t images = 0;
        // The logo lives in the page header, so each page holds exactly one image.
        for (const auto& item : page.Items) images += std::holds_alternative<TImageRun>(item);
        EXPECT_EQ(images, 1u);
        // The page number ends at the right edge of its item.
        const TTextRun* number = Runs(page).back();
        ASSERT_EQ(number->Text, std::to_string(p + 1));
        // The page number item is right-justified at Left Px(660) with Width Px(58), so its text
        // ends at Px(718) from the left margin.
        EXPECT_NEAR(number->X + TextWidth(number->Font, number->Text), Mm(10) + Px(718), kEps);
    }
    ASSERT_EQ(rows.size(), 500u);
    // The price column shows i * 1.25 as FloatToStr formats it, and each row appears once and in
    // order across pages.
    for (int i = 1; i <= 500; ++i)
        EXPECT_EQ(rows[size_t(i - 1)], std::to_string(i) + " " + Description(i) + " " + rtl::FloatToStr(i * 1.25));
    EXPECT_EQ(data->RecNo(), 42);  // the walk leaves the dataset where it was
}

TEST(ReportText, WrapBreaksBetweenWordsAndInsideWordsTooLong) {
    const TFontStyle font;
    const double w = TextWidth(font, "alcatra picanha");
    // The cases check that an empty text gives one empty line and that a text fits at exactly its
    // own width. They also check that a blank line between two newlines is kept, that CRLF counts
    // as one break, and that a word wider than the width is cut by characters without splitting a
    // multibyte character. kEps keeps "abc" fitting despite rounding.
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 100, {""}},
        {"alcatra picanha", w, {"alcatra picanha"}},
        {"alcatra picanha cupim", w, {"alcatra picanha", "cupim"}},
        {"alcatra\n\npicanha", 1000, {"alcatra", "", "picanha"}},
        {"alcatra\r\npicanha", 1000, {"alcatra", "picanha"}},
        {"abcabcab", TextWidth(font, "abc") + kEps, {"abc", "abc", "ab"}},
        {"çãçã", TextWidth(font, "çã") + kEps, {"çã", "çã"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(font, c.text, c.width), c.lines) << c.text;
}

// A text named Arial takes Arial's room: 'a' and 'b' are 1139 and 'c' 1024
// units of Arial's 2048 to the em, and the reports' own face is wider.
TEST(ReportText, ArialIsSetInAFaceWithArialsWidths) {
    TFontStyle arial;
    arial.Name = "Arial";
    // A request for Arial resolves to Liberation Sans.
    EXPECT_STREQ(FamilyOf(arial), "Liberation Sans");
    // Worked number: "abc" is 1139 + 1139 + 1024 = 3302 units of 2048 to the em, which at the
    // default size of 10 gives about 16.12 points.
    EXPECT_NEAR(TextWidth(arial, "abc"), (1139 + 1139 + 1024) / 2048.0 * 10, 0.01);
    // The default face is more than one point wider on the same text.
    EXPECT_GT(TextWidth(TFontStyle{}, "abc"), TextWidth(arial, "abc") + 1);
    // The wrap and its height follow the face.
    const std::string texto(300, 'a');
    // The width fits exactly 100 letters 'a' plus 0.01, so 300 of them wrap into 3 lines.
    EXPECT_EQ(WrapText(arial, texto, 1139 / 2048.0 * 10 * 100 + 0.01).size(), 3u);
    // The wrapped height is the number of lines times the face's LineHeight.
    EXPECT_NEAR(WrappedHeight(arial, texto, 1139 / 2048.0 * 10 * 100 + 0.01), 3 * FontMetrics(arial).LineHeight, 1e-9);
}

// Widths are cairo's own measure of the whole text, to the last bit, in
// whichever font was asked before; a damaged byte is measured as the
// character of its value and leaves the font measuring the next texts.
TEST(ReportText, WidthIsCairosMeasureOfTheTextInEachFont) {
    // This lambda measures independently of TextWidth: it builds a cairo scaled font of the
    // requested size with an identity device matrix and the report's FontOptions, and takes the x
    // advance of the whole string.
    auto cairoWidth = [](const TFontStyle& f, const std::string& text) {
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, f.Size, f.Size);
        cairo_matrix_init_identity(&identity);
        cairo_scaled_font_t* font = cairo_scaled_font_create(FontFace(f), &size, &identity, FontOptions());
        cairo_text_extents_t e;
        cairo_scaled_font_text_extents(font, text.c_str(), &e);
        cairo_scaled_font_destroy(font);
        return e.x_advance;
    };
    // The fonts differ in size, weight and face, and one has a fractional size, so a cache keyed
    // on only some of these fields would fail the exact comparisons.
    TFontStyle bold{8, true}, arial{12, false, true}, small{7.5};
    arial.Name = small.Name = "Arial";
    const TFontStyle fonts[] = {TFontStyle{}, bold, arial, small};
    // The texts include accented Latin, symbols, CJK, an emoji, an empty string and a lone blank.
    const std::string texts[] = {"Código", "alcatra picanha 1.234,56", "AÇÃO ção ÉÊÍÓÚ àü ñ", "€ ≥ 日本 😀", "", " "};
    for (const std::string& t : texts)
        for (const TFontStyle& f : fonts)
            EXPECT_EQ(TextWidth(f, t), cairoWidth(f, t)) << t << " " << f.Size << (f.Bold ? " bold" : "");
    for (const TFontStyle& f : fonts) {
        // A stray 0xFF byte must measure as U+00FF, and a lead byte 0xC3 with nothing after it
        // must measure as U+00C3.
        EXPECT_EQ(TextWidth(f, "a\xFF" "b"), cairoWidth(f, "a\u00FF" "b"));
        EXPECT_EQ(TextWidth(f, "a\xC3"), cairoWidth(f, "a\u00C3"));
        // A clean text measured right after the damaged ones still matches cairo, so a bad byte
        // leaves no state behind.
        EXPECT_EQ(TextWidth(f, "Picanha"), cairoWidth(f, "Picanha"));
    }
}

TEST_F(ReportLayout, TextsArePlacedByAlignmentAndCutOnlyAtAFixedWidth) {
    const std::string longText = "uma descrição bem mais larga que o item";
    struct Case {
        TAlignment alignment;
        bool autoSize;
        std::string text;
        double x;  // where the text should start, from its width w
        bool clipped;
    };
    // The box spans 100 to 220 across, with its centre at 160.
    const TBox box{100, 0, 120, 14};
    TFontStyle font;
    auto w = [&](const std::string& t) { return TextWidth(font, t); };
    // Worked positions: right-justified "curto" starts at 220 minus its width, and centred starts
    // at 160 minus half of it. The long text at a fixed width is clipped to the box. With AutoSize
    // it overflows unclipped, and when right-justified it grows leftward, so its right edge stays
    // at 220.
    const Case cases[] = {
        {taLeftJustify, false, "curto", 100, false},
        {taRightJustify, false, "curto", 220 - w("curto"), false},
        {taCenter, false, "curto", 160 - w("curto") / 2, false},
        {taLeftJustify, false, longText, 100, true},
        {taLeftJustify, true, longText, 100, false},
        {taRightJustify, true, longText, 220 - w(longText), false},
    };
    for (const auto& c : cases) {
        TReport r;
        // A title band is the first thing on the page, so its top is the top margin.
        auto* label = r.AddBand(rbTitle, 20)->AddLabel(c.text, box);
        label->Alignment = c.alignment;
        label->AutoSize = c.autoSize;
        const TTextRun* run = FindRun(r.Prepare()[0], c.text);
        ASSERT_NE(run, nullptr);
        EXPECT_NEAR(run->X, Mm(10) + c.x, kEps) << c.text << " " << int(c.alignment);
        EXPECT_NEAR(run->Baseline, Mm(10) + Ascent(), kEps);
        EXPECT_EQ(run->Clip.has_value(), c.clipped) << c.text;
        if (c.clipped) {
            // The clip is the item's box moved by the left and top margins.
            EXPECT_EQ(*run->Clip, (TBox{Mm(10) + 100, Mm(10), 120, 14}));
        }
    }
}

TEST_F(ReportLayout, MemoGrowsAndPushesTheItemsBelowIt) {
    const std::string text = "Corte bovino resfriado, embalado a vácuo, sem osso, com capa de gordura uniforme.";
    TReport r;
    auto* band = r.AddBand(rbDetail, 40);
    // The memo is designed 12 high and 100 wide, and the text needs at least three lines at that
    // width.
    auto* memo = band->AddMemo(text, {0, 0, 100, 12});
    // An item to the right of the memo at the same top is not pushed down.
    band->AddLabel("ao lado", {110, 0, 80, 12});
    // An item below the memo moves down by exactly the memo's growth.
    band->AddLabel("abaixo", {0, 20, 80, 12});
    // The next band starts after the band's designed 40 plus the growth.
    r.AddBand(rbSummary, 10)->AddLabel("fim", {0, 0, 50, 10});
    const TPage& page = r.Prepare()[0];

    const auto lines = WrapText(memo->Font, text, 100);
    ASSERT_GE(lines.size(), 3u);
    // The growth is the wrapped height minus the designed 12.
    const double lh = FontMetrics(memo->Font).LineHeight, grow = double(lines.size()) * lh - 12;
    const double top = Mm(10), ascent = Ascent();
    EXPECT_NEAR(FindRun(page, "ao lado")->Baseline, top + ascent, kEps);
    EXPECT_NEAR(FindRun(page, "abaixo")->Baseline, top + 20 + grow + ascent, kEps);
    EXPECT_NEAR(FindRun(page, "fim")->Baseline, top + 40 + grow + ascent, kEps);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TTextRun* run = FindRun(page, lines[i]);
        ASSERT_NE(run, nullptr) << lines[i];
        // Line i of the memo sits i line heights below the top.
        EXPECT_NEAR(run->Baseline, top + double(i) * lh + ascent, kEps);
        EXPECT_LE(TextWidth(memo->Font, lines[i]), 100);
    }
}

TEST_F(ReportLayout, GroupsPrintHeadersAndFootersWhereTheirFieldChanges) {
    // The inner group restarts when the outer one does, even with the same family.
    auto data = Table({{"GRUPO", db::ftString}, {"FAMILIA", db::ftInteger}, {"DESCRICAO", db::ftString}},
                      {{"BOVINOS", 10, "ALCATRA"},
                       {"BOVINOS", 10, "PICANHA"},
                       {"BOVINOS", 20, "CUPIM"},
                       {"SUINOS", 20, "LOMBO"},
                       {"SUINOS", 20, "PERNIL"}});
    TReport r;
    r.DataSet = data.get();
    // Adds a group header and its footer; the footer's DESCRICAO prints the group's last row.
    auto group = [&](const std::string& field, const std::string& prefix) {
        auto* header = r.AddBand(rbGroupHeader, 12);
        header->GroupField = field;
        header->AddLabel(prefix, {0, 0, 40, 12});
        header->AddDataText(field, {50, 0, 100, 12});
        header->FooterBand = r.AddBand(rbGroupFooter, 12);
        header->FooterBand->AddLabel("fim " + prefix, {0, 0, 60, 12});
        header->FooterBand->AddDataText("DESCRICAO", {70, 0, 100, 12});  // the group's last row
    };
    // Bands are added outer group first, so GRUPO encloses FAMILIA.
    group("GRUPO", "grupo");
    group("FAMILIA", "família");
    r.AddBand(rbDetail, 12)->AddDataText("DESCRICAO", {10, 0, 100, 12});
    r.AddBand(rbSummary, 12)->AddLabel("total", {0, 0, 40, 12});

    // Family 20 prints a header under both BOVINOS and SUINOS, and at a break the inner footer
    // prints before the outer one. The summary prints once, after the last footer.
    EXPECT_EQ(
        AllLines(r.Prepare()),
        (std::vector<std::string>{"grupo BOVINOS", "família 10", "ALCATRA", "PICANHA", "fim família PICANHA",
                                  "família 20", "CUPIM", "fim família CUPIM", "fim grupo CUPIM", "grupo SUINOS",
                                  "família 20", "LOMBO", "PERNIL", "fim família PERNIL", "fim grupo PERNIL", "total"}));
}

TEST_F(ReportLayout, GroupOnANewPageRestartsPageNumbersAndCounts) {
    std::vector<std::vector<Variant>> rows;
    // The 80 rows of A fill more than one page; B and C each fit on one.
    for (int i = 0; i < 80; ++i) rows.push_back({"A", i});  // two pages
    for (int i = 0; i < 5; ++i) rows.push_back({"B", i});   // one page
    for (int i = 0; i < 5; ++i) rows.push_back({"C", i});   // one page
    auto data = Table({{"PRODUTO", db::ftString}, {"LINHA", db::ftInteger}}, rows);
    TReport r;
    r.DataSet = data.get();
    auto* header = r.AddBand(rbPageHeader, 14);
    header->AddLabel("Página", {0, 0, 40, 12});
    header->AddSysData(sdPageNumber, {50, 0, 20, 12});
    header->AddLabel("de", {80, 0, 20, 12});
    // sdPageCount counts the pages of the current numbering run, not the whole report.
    header->AddSysData(sdPageCount, {110, 0, 20, 12});
    auto* group = r.AddBand(rbGroupHeader, 12);
    group->GroupField = "PRODUTO";
    group->NewPage = true;
    // NewPage starts each group on a fresh page, and ResetPageNumber restarts numbering and
    // counting there, hence "1 de 1" for B and C.
    group->ResetPageNumber = true;
    group->AddDataText("PRODUTO", {0, 0, 40, 12});
    r.AddBand(rbDetail, 12)->AddDataText("LINHA", {0, 0, 40, 12});

    const TPages& pages = r.Prepare();
    std::vector<std::string> heads, groups;
    for (const auto& p : pages) {
        auto lines = Lines(p);
        // lines[1] is the group header on a group's first page; on A's second page it is the first
        // LINHA value.
        heads.push_back(lines[0]);
        groups.push_back(lines[1]);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"Página 1 de 2", "Página 2 de 2", "Página 1 de 1", "Página 1 de 1"}));
    // A's first page holds as many rows of 12 as fit below the page header of 14 and group header
    // of 12. Since LINHA starts at 0, the second page opens with LINHA equal to that count.
    const int firstPage = int((kA4Height - 2 * Mm(10) - 14 - 12) / 12 + kEps);
    EXPECT_EQ(groups, (std::vector<std::string>{"A", std::to_string(firstPage), "B", "C"}));
}

TEST_F(ReportLayout, FirstPageHeaderAndLastPageFooterOptions) {
    struct Case {
        bool firstHeader, lastFooter;
        std::vector<int> headers, footers;  // per page, how often each shows
    } cases[] = {
        {true, true, {1, 1}, {1, 1}},
        {false, true, {0, 1}, {1, 1}},
        {true, false, {1, 1}, {1, 0}},
    };
    // 70 products run onto two pages in every case, as asserted below.
    auto data = Products(70);
    for (const auto& c : cases) {
        TReport r;
        r.DataSet = data.get();
        r.FirstPageHeader = c.firstHeader;
        r.LastPageFooter = c.lastFooter;
        r.AddBand(rbPageHeader, 20)->AddLabel("cabeçalho", {0, 0, 100, 12});
        r.AddBand(rbTitle, 20)->AddLabel("título", {0, 0, 100, 12});
        r.AddBand(rbDetail, 12)->AddDataText("DESCRICAO", {0, 0, 200, 12});
        r.AddBand(rbPageFooter, 20)->AddLabel("rodapé", {0, 0, 100, 12});
        const TPages& pages = r.Prepare();
        ASSERT_EQ(pages.size(), 2u);
        std::vector<int> headers, footers;
        for (const auto& p : pages) {
            headers.push_back(FindRun(p, "cabeçalho") ? 1 : 0);
            footers.push_back(FindRun(p, "rodapé") ? 1 : 0);
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(footers, c.footers);
        auto first = Lines(pages[0]);
        // The title band prints on the first page only, right after the page header when that
        // header is shown.
        EXPECT_EQ(first[c.firstHeader ? 1 : 0], "título");  // the title follows the page header
        EXPECT_EQ(FindRun(pages[1], "título"), nullptr);
    }
}

TEST_F(ReportLayout, SubReportPrintsItsRowsInsideTheBandAndPushesWhatFollows) {
    auto orders = Table({{"PEDIDO", db::ftInteger}}, {{1}, {2}});
    // The items dataset starts empty; each order's BeforePrint fills it.
    TMemDataSet items;
    items.Columns = {{"ITEM", db::ftString}};
    TReport r;
    r.DataSet = orders.get();
    auto* detail = r.AddBand(rbDetail, 40);
    detail->AddDataText("PEDIDO", {0, 0, 40, 12});
    // The sub-report is designed 10 high at 14, so "total" at 26 sits 2 below it.
    auto* sub = detail->AddSubReport({20, 14, 300, 10});
    sub->DataSet = &items;
    sub->AddBand(rbTitle, 12)->AddLabel("Itens", {0, 0, 60, 12});
    sub->AddBand(rbDetail, 12)->AddDataText("ITEM", {10, 0, 100, 12});
    detail->AddLabel("total", {0, 26, 40, 12});
    // The items of the order being printed.
    detail->BeforePrint = [&](TReportBand*, bool&) {
        std::vector<std::vector<Variant>> rows;
        // Order 1 gets 2 items and order 2 gets 4, named after the master's RecNo.
        for (int i = 1; i <= orders->FieldByName("PEDIDO")->AsInteger() * 2; ++i)
            rows.push_back({std::to_string(orders->RecNo()) + "." + std::to_string(i)});
        // Reload closes and reopens the dataset, so the sub-report walks the new rows when the
        // band prints.
        items.Reload(rows);
    };
    const TPage& page = r.Prepare()[0];
    EXPECT_EQ(Lines(page), (std::vector<std::string>{"1", "Itens", "1.1", "1.2", "total", "2", "Itens", "2.1", "2.2",
                                                     "2.3", "2.4", "total"}));
    const double top = Mm(10), ascent = Ascent();
    // Order 1: three sub-report rows of 12 instead of the designed 10.
    EXPECT_NEAR(FindRun(page, "1.1")->X, Mm(10) + 30, kEps);
    // Order 1 prints a title and 2 rows, 3 × 12 = 36 against the designed 10, so the band grows by
    // 26 and "total" drops from 26 to 52.
    EXPECT_NEAR(FindRun(page, "total")->Baseline, top + 26 + 26 + ascent, kEps);
    // Order 2's band starts after the first band's 40 plus its growth of 26.
    EXPECT_NEAR(FindRun(page, "2")->Baseline, top + 40 + 26 + ascent, kEps);
}

TEST_F(ReportLayout, AnItemFollowsTheItemItShiftsRelativeToAndTakesTheRoomOfAHiddenOne) {
    // Three sections one below the other, 4 points apart: a memo that grows,
    // a section that may be hidden, and one that follows it.
    const std::string text = "Corte bovino resfriado, embalado a vácuo, sem osso, com capa de gordura uniforme.";
    struct Case {
        bool middleVisible;
        double middleTop;  // moved by the band's BeforePrint, as a layout does
    } cases[] = {{true, 16}, {false, 16}, {true, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.middleVisible) + " " + std::to_string(c.middleTop));
        TReport r;
        auto* band = r.AddBand(rbDetail, 48);
        auto* first = band->AddMemo(text, {0, 0, 100, 12});
        auto* middle = band->AddLabel("meio", {0, 16, 80, 12});
        auto* last = band->AddLabel("fim", {0, 32, 80, 12});
        middle->ShiftRelativeTo = first;
        last->ShiftRelativeTo = middle;
        // Runs before each print, so visibility and tops set here are what the layout sees.
        band->BeforePrint = [&](TReportBand*, bool&) {
            middle->Visible = c.middleVisible;
            middle->Top = c.middleTop;
            last->Top = c.middleTop + 16;
        };
        r.AddBand(rbSummary, 10)->AddLabel("resumo", {0, 0, 50, 10});
        const TPage& page = r.Prepare()[0];
        const double grow = double(WrapText(first->Font, text, 100).size()) * FontMetrics(first->Font).LineHeight - 12;
        const double top = Mm(10), ascent = Ascent();
        // The middle keeps its distance below the memo's end, the last its
        // distance below the middle's end, also below the memo's when the
        // middle is hidden; what follows the band moves with them.
        const double middleTop = 12 + grow + (c.middleTop - 12);
        // A visible middle ends 12 below its top, and last was set 16 below it, leaving a gap of
        // 4. A hidden middle leaves last 4 below the memo's end.
        const double lastTop = c.middleVisible ? middleTop + 12 + 4 : 12 + grow + 4;
        if (c.middleVisible) {
            EXPECT_NEAR(FindRun(page, "meio")->Baseline, top + middleTop + ascent, kEps);
        }
        EXPECT_EQ(FindRun(page, "meio") != nullptr, c.middleVisible);
        EXPECT_NEAR(FindRun(page, "fim")->Baseline, top + lastTop + ascent, kEps);
        // The band's room below its last item, none once that was moved
        // below the band's designed height.
        const double below = c.middleTop + 16 + 12 > 48 ? 0 : 4;
        // The summary follows the band's end: last top plus 12 plus the remaining room.
        EXPECT_NEAR(FindRun(page, "resumo")->Baseline, top + lastTop + 12 + below + ascent, kEps);
    }
}

TEST_F(ReportLayout, ItemsFollowingOnlyHiddenOnesTakeTheRoomOfTheFirstOfThem) {
    // Four sections one below the other, 4 points apart, each following
    // the one before it; the first ones hidden in turn.
    for (int ocultos = 0; ocultos <= 3; ++ocultos) {
        SCOPED_TRACE(ocultos);
        TReport r;
        auto* band = r.AddBand(rbDetail, 64);
        std::vector<TReportLabel*> secoes;
        for (int i = 0; i < 4; ++i) {
            // The sections sit at 0, 16, 32 and 48, each 12 high, so the band of 64 has 4 to spare
            // below the last.
            secoes.push_back(band->AddLabel("secao " + std::to_string(i), {0, 16.0 * i, 80, 12}));
            if (i > 0) secoes[size_t(i)]->ShiftRelativeTo = secoes[size_t(i) - 1];
        }
        // The first ocultos sections are hidden, and each later one follows only hidden ones.
        for (int i = 0; i < ocultos; ++i) secoes[size_t(i)]->Visible = false;
        r.AddBand(rbSummary, 10)->AddLabel("resumo", {0, 0, 50, 10});
        const TPage& page = r.Prepare()[0];
        const double top = Mm(10), ascent = Ascent();
        // The first shown stands where the first section would, as far
        // below it as it is designed below the one it follows; the others
        // below it, and what follows the band moves up with them.
        const double inicio = ocultos > 0 ? 4 : 0;
        for (int i = ocultos; i < 4; ++i)
            EXPECT_NEAR(FindRun(page, "secao " + std::to_string(i))->Baseline,
                        top + inicio + 16.0 * (i - ocultos) + ascent, kEps);
        // The summary follows the last section's end plus the band's spare room of 4.
        EXPECT_NEAR(FindRun(page, "resumo")->Baseline, top + inicio + 16.0 * (3 - ocultos) + 12 + 4 + ascent, kEps);
    }
}

TEST_F(ReportLayout, LongSubReportBreaksBetweenItsRowsOntoNewPages) {
    auto master = Table({{"PEDIDO", db::ftInteger}}, {{7}});
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= 150; ++i) rows.push_back({"item " + std::to_string(i)});
    auto items = Table({{"ITEM", db::ftString}}, rows);
    TReport r;
    r.DataSet = master.get();
    r.AddBand(rbPageHeader, 20)->AddLabel("cabeçalho", {0, 0, 100, 12});
    auto* detail = r.AddBand(rbDetail, 40);
    detail->AddLabel("pedido", {0, 0, 60, 12});
    // The sub-report sits at 14 inside the detail, with "fim do pedido" after it at 28.
    auto* sub = detail->AddSubReport({0, 14, 300, 12});
    sub->DataSet = items.get();
    sub->AddBand(rbDetail, 12)->AddDataText("ITEM", {0, 0, 100, 12});
    detail->AddLabel("fim do pedido", {0, 28, 100, 12});
    r.AddBand(rbPageFooter, 20)->AddSysData(sdPageNumber, {0, 4, 30, 12});

    const TPages& pages = r.Prepare();
    // 150 rows of 12 need three pages between the page header and the page footer.
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> seen;
    for (size_t p = 0; p < pages.size(); ++p) {
        auto lines = Lines(pages[p]);
        EXPECT_EQ(lines.front(), "cabeçalho");
        EXPECT_EQ(lines.back(), std::to_string(p + 1));
        for (const auto* run : Runs(pages[p])) {
            // Items are collected in run order, page after page, to check each is printed once and
            // in order.
            if (run->Text.rfind("item ", 0) == 0) seen.push_back(run->Text);
            // Nothing runs into the page footer.
            if (run->Text != std::to_string(p + 1)) {
                // The footer's top is the page height minus the bottom margin and the footer's 20.
                EXPECT_LT(run->Baseline, kA4Height - Mm(10) - 20);
            }
        }
    }
    ASSERT_EQ(seen.size(), 150u);
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(seen[size_t(i - 1)], "item " + std::to_string(i));
    // The text after the sub-report follows its last row, on the last page.
    EXPECT_NE(FindRun(pages[2], "fim do pedido"), nullptr);
    // end()[-2] is the last item above the page number on page one, and substr(5) strips "item ",
    // so page two continues with the next number.
    EXPECT_EQ(Lines(pages[1])[1], "item " + std::to_string(std::stoi(Lines(pages[0]).end()[-2].substr(5)) + 1));
}

// What a layout leaves for the next holds nothing of it: a report prepared
// again, after a longer print or after a layout that failed halfway,
// prints its current rows alone, as a report made afresh prints them.
TEST_F(ReportLayout, AReportPreparedAgainPrintsOnlyItsCurrentRows) {
    // The dataset starts empty; each case reloads it.
    auto items = Table({{"ITEM", db::ftString}}, {});
    bool fail = false;
    auto make = [&](TReport& r) {
        r.DataSet = items.get();
        r.AddBand(rbPageHeader, 20)->AddLabel("cabeçalho", {0, 0, 100, 12});
        auto* detail = r.AddBand(rbDetail, 12);
        detail->AddDataText("ITEM", {0, 0, 100, 12});
        // When fail is set, the second row throws halfway through the layout.
        detail->BeforePrint = [&](TReportBand*, bool&) {
            if (fail && items->RecNo() == 2) throw rtl::Exception("falha no meio");
        };
        r.AddBand(rbPageFooter, 20)->AddSysData(sdPageNumber, {0, 4, 30, 12});
    };
    TReport r;
    // The same report is prepared again in every case.
    make(r);
    struct Case {
        int count;
        bool fails;
    };
    // The cases move from a long print to a short one, then a failing one, then a single row after
    // the failure.
    for (const Case& c : {Case{150, false}, Case{3, false}, Case{5, true}, Case{1, false}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.fails ? " failing" : ""));
        std::vector<std::vector<Variant>> rows;
        for (int i = 1; i <= c.count; ++i) rows.push_back({"item " + std::to_string(i)});
        items->Reload(rows);
        fail = c.fails;
        if (c.fails) {
            // After the exception, the next case checks that the failed layout left nothing
            // behind.
            EXPECT_THROW(r.Prepare(), rtl::Exception);
            continue;
        }
        const std::vector<std::string> again = AllLines(r.Prepare());
        TReport fresh;
        make(fresh);
        // A report built afresh is the reference.
        EXPECT_EQ(again, AllLines(fresh.Prepare()));
        // Each page adds its header and page number lines to one line per row.
        EXPECT_EQ(again.size(), size_t(c.count) + 2 * fresh.Pages().size());
    }
}

// A line that sets its picture for every row prints one copy of each
// picture, which all its rows share; another picture is a copy of its own.
TEST_F(ReportLayout, APictureSetAgainForEachRowIsOneCopySharedByTheRows) {
    // The colour column picks pictures 1, 1, 2, 1 in turn.
    auto items = Table({{"COR", db::ftInteger}}, {{1}, {1}, {2}, {1}});
    const std::string pictures[] = {PngPicture(2, 2, 0xFF0000), PngPicture(2, 2, 0x00FF00)};
    TReport r;
    r.DataSet = items.get();
    auto* detail = r.AddBand(rbDetail, 12);
    auto* image = detail->AddImage({0, 0, 10, 10});
    detail->BeforePrint = [&](TReportBand*, bool&) {
        // The same bytes are set again on each row, not a shared object.
        image->SetPicture(pictures[items->FieldByName("COR")->AsInteger() - 1]);
    };
    std::vector<const std::string*> copies;
    for (const TPrimitive& p : r.Prepare()[0].Items)
        if (auto* run = std::get_if<TImageRun>(&p)) copies.push_back(run->Data.get());
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(*copies[0], pictures[0]);
    EXPECT_EQ(*copies[2], pictures[1]);
    // Rows 1 and 2 set equal pictures in a row and share one copy.
    EXPECT_EQ(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);
    // Only the content of the fourth copy is checked, not whether it shares the first's storage.
    EXPECT_EQ(*copies[3], pictures[0]);
}

// A sub-report whose title (or group header) fits at a page's foot while
// its first row does not: the heading goes over with the row.
// Side by side, the rows of two sub-reports are cut onto the same pages:
// each row once, in order, beside its neighbour, and a page number in a row
// is the number of the page the row went onto.
TEST_F(ReportLayout, SubReportsSideBySideBreakTogetherWithTheirRowsPageNumbers) {
    auto master = Table({{"PEDIDO", db::ftInteger}}, {{7}});
    std::vector<std::vector<Variant>> left, right;
    // The left sub-report has 150 rows and the right one 100, so the right ends first.
    for (int i = 1; i <= 150; ++i) left.push_back({"esq " + std::to_string(i)});
    for (int i = 1; i <= 100; ++i) right.push_back({"dir " + std::to_string(i)});
    auto leftRows = Table({{"ITEM", db::ftString}}, left);
    auto rightRows = Table({{"ITEM", db::ftString}}, right);
    TReport r;
    r.DataSet = master.get();
    auto* detail = r.AddBand(rbDetail, 40);
    auto* esquerda = detail->AddSubReport({0, 0, 200, 12});
    esquerda->DataSet = leftRows.get();
    esquerda->AddBand(rbDetail, 12)->AddDataText("ITEM", {0, 0, 100, 12});
    auto* direita = detail->AddSubReport({250, 0, 200, 12});
    direita->DataSet = rightRows.get();
    auto* linha = direita->AddBand(rbDetail, 12);
    linha->AddDataText("ITEM", {0, 0, 100, 12});
    // The right row carries the page number, which must be that of the page the row lands on.
    linha->AddSysData(sdPageNumber, {120, 0, 40, 12});

    const TPages& pages = r.Prepare();
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> seenLeft, seenRight;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::map<long, std::vector<std::string>> byLine;  // by baseline, in hundredths of a point
        for (const auto* run : Runs(pages[p])) {
            // No run crosses the bottom margin.
            EXPECT_LT(run->Baseline, kA4Height - Mm(10));
            byLine[std::lround(run->Baseline * 100)].push_back(run->Text);
            if (run->Text.rfind("esq ", 0) == 0) seenLeft.push_back(run->Text);
            if (run->Text.rfind("dir ", 0) == 0) seenRight.push_back(run->Text);
        }
        for (const auto& [baseline, texts] : byLine) {
            // The first text on a baseline is the left item; substr(4) strips "esq ".
            const std::string n = texts[0].substr(4);
            const std::vector<std::string> both = {"esq " + n, "dir " + n, std::to_string(p + 1)};
            // Rows n ≤ 100 share a baseline with their right neighbour and the page number; later
            // rows are left-only.
            EXPECT_EQ(texts, std::stoi(n) <= 100 ? both : std::vector<std::string>{"esq " + n}) << baseline;
        }
    }
    ASSERT_EQ(seenLeft.size(), 150u);
    ASSERT_EQ(seenRight.size(), 100u);
    for (int i = 1; i <= 150; ++i) EXPECT_EQ(seenLeft[size_t(i - 1)], "esq " + std::to_string(i));
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(seenRight[size_t(i - 1)], "dir " + std::to_string(i));
}

TEST_F(ReportLayout, AHeadingIsNeverLeftAloneAtAPagesFoot) {
    auto photos = Table({{"FOTO", db::ftString}, {"GRUPO", db::ftString}}, {{"foto 1", "A"}, {"foto 2", "A"}});
    for (bool porGrupo : {false, true}) {
        TReport r;
        r.AddBand(rbPageFooter, 20)->AddLabel("rodapé", {0, 4, 60, 12});
        auto* detail = r.AddBand(rbDetail, 40);
        // Room is left below the filler for the heading, not for a row.
        const double livre = kA4Height - 2 * Mm(10) - 20 - 30;
        detail->AddLabel("enchimento", {0, 0, 100, 12});
        auto* sub = detail->AddSubReport({0, livre, 300, 12});
        sub->DataSet = photos.get();
        TReportBand* cabeca = sub->AddBand(porGrupo ? rbGroupHeader : rbTitle, 16);
        // The title case uses no group field.
        cabeca->GroupField = porGrupo ? "GRUPO" : "";
        cabeca->AddLabel("FOTO", {0, 0, 60, 12});
        // Each row is 500 high, so the rows take a page each: foto 1 on page two, foto 2 on page
        // three.
        sub->AddBand(rbDetail, 500)->AddDataText("FOTO", {0, 0, 100, 12});

        const TPages& pages = r.Prepare();
        ASSERT_EQ(pages.size(), 3u) << porGrupo;
        // The heading is not left alone on page one; it moves over with foto 1.
        EXPECT_EQ(FindRun(pages[0], "FOTO"), nullptr) << porGrupo;
        EXPECT_NE(FindRun(pages[1], "FOTO"), nullptr) << porGrupo;
        EXPECT_NE(FindRun(pages[1], "foto 1"), nullptr) << porGrupo;
        EXPECT_NE(FindRun(pages[2], "foto 2"), nullptr) << porGrupo;
    }
}

TEST_F(ReportLayout, LandscapeTurnsThePageAndWidensTheBands) {
    auto data = Products(3);
    Listing listing(data.get());
    // 718 listing units across in portrait, 328 more in landscape.
    EXPECT_GE(listing.detail->Width(), Px(718));
    EXPECT_LT(listing.detail->Width(), Px(719));
    // A 300-wide column placed after the others ends beyond the portrait band.
    auto [label, text] = listing.AddColumn("Observação", "DESCRICAO", 300, taLeftJustify);
    EXPECT_GT(text->Right(), listing.detail->Width());  // ends beyond the portrait band
    // The orientation is set after the bands exist, and their width follows it.
    listing.report.Page.Orientation = poLandscape;
    EXPECT_GE(listing.detail->Width(), Px(718 + 328));
    EXPECT_LT(listing.detail->Width(), Px(718 + 329));
    EXPECT_LE(text->Right(), listing.detail->Width());

    const TPage& page = listing.report.Prepare()[0];
    // In landscape the page's width and height are swapped.
    EXPECT_NEAR(page.Width, kA4Height, kEps);
    EXPECT_NEAR(page.Height, kA4Width, kEps);
    EXPECT_EQ(Lines(page)[1], "Código Descrição Preço Observação");
    // The column prints at its Left from the left margin.
    EXPECT_NEAR(FindRun(page, "Observação")->X, Mm(10) + label->Left, kEps);
}

TEST_F(ReportLayout, ItemsPlacedToTheRightAndRemovedLeaveNoTrace) {
    auto data = Products(2);
    Listing listing(data.get());
    EXPECT_NEAR(listing.columns->Items()[0]->Left, 0, kEps);  // the first column starts at the edge
    // PlaceRight leaves Px(10) between columns: Px(80) plus Px(10).
    EXPECT_NEAR(listing.columns->Items()[1]->Left, Px(80 + 10), kEps);
    // Where the next column would go, read before adding one.
    const double next = listing.columns->NextLeft(nullptr, Px(10));

    auto [label, text] = listing.AddColumn("Peso", "PRECO", 60, taRightJustify);
    EXPECT_NEAR(label->Left, next, kEps);
    // Deleting the label and data text takes them out of their bands; neither prints.
    delete label;
    delete text;
    // With the title hidden, the column titles are the first line, as the logo is no text.
    listing.title->Visible = false;

    const TPages& pages = listing.report.Prepare();
    EXPECT_EQ(FindRun(pages[0], "Peso"), nullptr);
    EXPECT_EQ(FindRun(pages[0], "Listagem de Produtos"), nullptr);
    EXPECT_EQ(Lines(pages[0])[0], "Código Descrição Preço");
    EXPECT_EQ(Lines(pages[0])[1], "1 " + Description(1) + " 1,25");
    // After the removal, the next column lands at the same place, so the deleted items left no
    // trace.
    EXPECT_NEAR(listing.AddColumn("Peso", "PRECO", 60, taRightJustify).first->Left, next, kEps);
}

TEST_F(ReportLayout, DataItemsShowTheValuesOfTheirFields) {
    auto data = Table({{"ATIVO", db::ftString}, {"PRECO", db::ftFloat}, {"DATA", db::ftDateTime}},
                      {{"1", 1234.5, rtl::EncodeDate(2024, 1, 31)},
                       {"0", Variant::Null(), Variant::Null()},
                       {Variant::Null(), 7.0, rtl::EncodeDate(2023, 12, 1)}});
    auto other = Table({{"NOME", db::ftString}}, {{"OUTRO DATASET"}});
    TReport r;
    r.DataSet = data.get();
    auto* band = r.AddBand(rbDetail, 14);
    // The box is checked when ATIVO equals "1"; "0" and null both leave it unchecked.
    band->AddCheckBox("ATIVO", "1", {0, 0, 10, 10});
    // Worked example: 1234.5 prints as "1.234,50", with '.' grouping thousands and ',' before the
    // decimals.
    band->AddDataText("PRECO", {20, 0, 60, 12})->DisplayFormat = "#,##0.00";
    band->AddDataText("DATA", {90, 0, 60, 12})->DisplayFormat = "dd/mm/yy";
    // This text reads another dataset's current record, so it repeats on every row.
    band->AddDataText("NOME", {160, 0, 100, 12})->DataSet = other.get();
    const TPage& page = r.Prepare()[0];

    std::vector<bool> checks;
    for (const auto& item : page.Items)
        if (auto* c = std::get_if<TCheckRun>(&item)) checks.push_back(c->Checked);
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false}));
    // Row 2 has a null price and date, which print nothing.
    EXPECT_EQ(Lines(page), (std::vector<std::string>{"1.234,50 31/01/24 OUTRO DATASET", "OUTRO DATASET",
                                                     "7,00 01/12/23 OUTRO DATASET"}));

    // Once its dataset is closed, the item prints no text at all.
    other->Close();  // a closed dataset prints nothing
    EXPECT_EQ(Lines(r.Prepare()[0]).front(), "1.234,50 31/01/24");
}

TEST_F(ReportLayout, ErrorsNameTheItemOrField) {
    {
        TReport r;
        // With no dataset, the error names both the item and its field.
        r.AddBand(rbDetail, 14)->AddDataText("CODIGO", {0, 0, 60, 12}, "TextoCodigo");
        try {
            r.Prepare();
            FAIL() << "no dataset";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find("TextoCodigo"), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("CODIGO"), std::string::npos) << e.Message;
        }
    }
    {
        auto data = Products(1);
        TReport r;
        r.DataSet = data.get();
        // An unknown field raises EDatabaseError.
        r.AddBand(rbDetail, 14)->AddDataText("NAO_EXISTE", {0, 0, 60, 12});
        EXPECT_THROW(r.Prepare(), rtl::EDatabaseError);
    }
    TReport r;
    auto* image = r.AddBand(rbTitle, 20)->AddImage({0, 0, 20, 20});
    image->SetPicture(PngPicture(2, 2, 0xFF0000));
    auto before = image->Picture();
    // Bytes that are not a picture are refused, and the previous picture stays.
    EXPECT_THROW(image->SetPicture("não é uma imagem"), rtl::Exception);
    EXPECT_EQ(image->Picture(), before);
    auto* band = r.AddBand(rbDetail, 20, "Banda");
    // A name starting with a digit is refused with EComponentError.
    EXPECT_THROW(band->AddLabel("x", {}, "1nome"), rtl::EComponentError);
    EXPECT_TRUE(band->Items().empty());  // the refused item is gone
}

TEST_F(ReportLayout, EventsAndPreviewHook) {
    auto data = Products(4);
    TReport r;
    r.DataSet = data.get();
    auto* detail = r.AddBand(rbDetail, 12);
    detail->AddDataText("DESCRICAO", {0, 0, 200, 12});
    auto* logo = r.AddBand(rbTitle, 20)->AddImage({0, 0, 20, 20});
    // Loaded once, before the report prints; odd rows are left out.
    r.BeforePrint = [&](TReport*) {
        // The Tag guard loads the logo once across both previews.
        if (logo->Tag == 0) logo->SetPicture(PngPicture(4, 4, 0x00FF00));
        logo->Tag = 1;
    };
    // Setting print to false skips the band for that row; only even records print.
    detail->BeforePrint = [&](TReportBand*, bool& print) { print = data->RecNo() % 2 == 0; };

    // With no hook set, the pages are kept in LastPreview.
    r.Preview();
    ASSERT_EQ(TReport::LastPreview.size(), 1u);  // without a preview window the pages are kept
    EXPECT_EQ(Lines(TReport::LastPreview[0]), (std::vector<std::string>{Description(2), Description(4)}));
    // The title band's image comes before any text on the page.
    EXPECT_TRUE(std::holds_alternative<TImageRun>(TReport::LastPreview[0].Items[0]));

    int shown = 0;
    // The hook is saved and put back, so later tests get the default.
    auto saved = TReport::ShowPreview;
    TReport::ShowPreview = [&](TReport& report, const TPages& pages) {
        EXPECT_EQ(&report, &r);
        // The hook receives the report's own pages, not a copy.
        EXPECT_EQ(&pages, &r.Pages());
        ++shown;
    };
    r.Preview();
    TReport::ShowPreview = saved;
    EXPECT_EQ(shown, 1);
    // The second preview did not reload the logo.
    EXPECT_EQ(logo->Tag, 1);
}
