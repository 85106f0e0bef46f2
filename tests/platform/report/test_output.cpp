// The written files, read back with the poppler tools as a person's viewer
// would read them.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
// clang-format on

#include <cctype>
#include <cstdlib>
#include <optional>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "platform/report/output.h"
#include "platform/report/picture.h"
#include "tests/platform/report/listing.h"

using namespace reporttest;

namespace {

// Each written file is kept in the directory named by REPORT_TEST_OUTPUT_DIR, so it can still be
// opened and looked at after the run.
std::string OutPath(const std::string& name) { return std::string(REPORT_TEST_OUTPUT_DIR) + "/" + name; }

// Runs the command through the shell and returns everything it wrote to standard output, ignoring
// its exit status. If popen fails the result is empty, so a missing tool shows up as failed
// searches in the text.
std::string Output(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    // fread returns 0 at end of output, which ends the loop; each chunk of up to 4096 bytes is
    // appended as it arrives.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // After each match the search resumes past its end, so matches never overlap: "aaaa" holds
    // "aa" twice, not three times.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The rows of `pdfimages -list`, as columns: page num type width height
// color comp bpc enc interp object ID ...
std::vector<std::vector<std::string>> Images(const std::string& pdf) {
    // The path is single-quoted for the shell, so a path with spaces reaches pdfimages as one
    // argument.
    std::istringstream list(Output("pdfimages -list '" + pdf + "'"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(list, line);) {
        std::istringstream f(line);
        std::vector<std::string> cols{std::istream_iterator<std::string>(f), {}};
        // The header line and the dashed rule under it do not start with a digit, so only the data
        // rows, whose first column is the page number, are kept. Requiring 12 columns makes
        // cols[8] (enc) and cols[10] (object) safe to read.
        if (cols.size() >= 12 && std::isdigit(static_cast<unsigned char>(cols[0][0]))) rows.push_back(cols);
    }
    return rows;
}

// A W x H JPEG in one colour.
std::string JpegPicture(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // With libjpeg's standard error manager, a fatal error prints a message and exits the process
    // rather than returning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and sets mem and size when compression finishes;
    // the buffer is released with free below.
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults picks the JPEG colour space from in_color_space, so it must come after
    // that field is set.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // A single row of RGB triples serves for every scanline because the picture has only one
    // colour.
    std::vector<unsigned char> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[size_t(x) * 3] = r;
        row[size_t(x) * 3 + 1] = g;
        row[size_t(x) * 3 + 2] = b;
    }
    // next_scanline grows by one on each write, so the same row is written h times.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the libjpeg buffer is freed.
    std::string out(reinterpret_cast<char*>(mem), size);
    free(mem);
    return out;
}

// The pixels of a PNG file.
class Png {
public:
    // The surface is owned by this object and destroyed with it, so copying is deleted to keep it
    // from being destroyed twice.
    explicit Png(const std::string& path) : s_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(s_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    int Width() const { return cairo_image_surface_get_width(s_); }
    int Height() const { return cairo_image_surface_get_height(s_); }
    unsigned Rgb(int x, int y) const {
        // Rows are stepped by cairo's stride, which may be wider than 4 × width. Each pixel is a
        // native 32-bit word with red in bits 16–23, so masking off the top byte yields 0xRRGGBB.
        const unsigned char* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* s_;
};

// Each of the colour's channels within Tolerance of the wanted one.
bool Near(unsigned rgb, unsigned want, int tolerance) {
    // Compares the blue, green and red bytes in turn. With tolerance 8, 0xF8 against 0xFF passes
    // (a difference of 7), while 0xF0 fails (15).
    for (int shift : {0, 8, 16})
        if (std::abs(int((rgb >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetClock([] { return rtl::TDateTime(rtl::EncodeDate(2024, 3, 15) + rtl::EncodeTime(10, 30, 0, 0)); });
    }
    // Restores the real clock and clears the printer setting that the print test sets, so later
    // tests start without one.
    void TearDown() override {
        rtl::SetClock(nullptr);
        unsetenv("TOREL_REPORT_PRINTER");
    }
};

}  // namespace

TEST_F(ReportOutput, ListingPdfReadsBackWithHeaderRowsAndPageNumbers) {
    // Five hundred rows are enough to make the listing run over more than one page.
    auto data = Products(500);
    Listing listing(data.get());
    const std::string path = OutPath("listagem.pdf");
    listing.report.ExportToPdf(path);
    const size_t pageCount = listing.report.Pages().size();
    ASSERT_GT(pageCount, 1u);

    std::string text = Output("pdftotext -layout '" + path + "' -");
    std::vector<std::string> pages;
    // pdftotext ends each page with a form feed, so splitting at form feeds yields one string per
    // page.
    for (size_t start = 0, ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    ASSERT_EQ(pages.size(), pageCount);
    const std::regex pageNumber("Página:\\s+(\\d+)");
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // The title, the column headings and the footer must each appear exactly once on every
        // page; a repeated or dropped header or footer fails here.
        for (const char* t : {"Listagem de Produtos", "Código", "Descrição", "Preço", "TOREL - Sistemas Corporativos"})
            EXPECT_EQ(Count(pages[p], t), 1u) << t;
        EXPECT_NE(pages[p].find("Emissão: 15/03/2024 10:30:00"), std::string::npos);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(pages[p], m, pageNumber));
        EXPECT_EQ(m[1].str(), std::to_string(p + 1));
    }
    // Each description must occur exactly once in the whole text, so no row is lost or printed
    // twice across a page break.
    for (int i = 1; i <= 500; ++i) EXPECT_EQ(Count(text, Description(i)), 1u) << Description(i);

    const std::string info = Output("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Title:           Listagem"), std::string::npos) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    const std::string fonts = Output("pdffonts '" + path + "'");
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans-Bold "), std::string::npos) << fonts;
    // The logo of every page is one picture in the file.
    const auto images = Images(path);
    std::set<std::string> objects;
    // Column 10 is the PDF object number. A single object across one image row per page means the
    // logo is stored once and referenced from every page.
    for (const auto& cols : images) objects.insert(cols[10]);
    EXPECT_EQ(images.size(), pageCount);
    EXPECT_EQ(objects.size(), 1u);

    // A page for the preview window, kept for a look.
    const std::string png = OutPath("listagem-pagina-1.png");
    SavePagePng(listing.report.Pages()[0], png);
    Png page(png);
    // 210 mm / 25.4 × 96 ≈ 793.7 rounds to 794, and 297 mm gives about 1122.5, which rounds to
    // 1123.
    EXPECT_EQ(page.Width(), 794);  // A4 at 96 pixels an inch
    EXPECT_EQ(page.Height(), 1123);
    EXPECT_EQ(page.Rgb(38 + 60, 38 + 25), 0x1F4E79u);  // inside the stretched logo
    // The corner lies in the margin, so it shows plain white paper.
    EXPECT_EQ(page.Rgb(5, 5), 0xFFFFFFu);
}

TEST_F(ReportOutput, PicturesAreDrawnAndJpegEmbeddedAsItIs) {
    auto photos = std::make_unique<TMemDataSet>();
    photos->Columns = {{"ARQUIVO", db::ftBlob}};
    // Two detail rows: an 8 × 8 blue JPEG, and bytes that are no picture at all.
    photos->Rows = {{Variant(JpegPicture(8, 8, 0, 0, 255))}, {Variant(std::string("corrompida"))}};
    photos->Open();
    TReport r;
    r.DataSet = photos.get();
    auto* title = r.AddBand(rbTitle, Px(60));
    title->AddImage({0, 0, Px(40), Px(40)})->SetPicture(JpegPicture(16, 16, 255, 0, 0));  // own size
    auto* stretched = title->AddImage({Px(50), 0, Px(40), Px(40)});
    stretched->SetPicture(PngPicture(2, 2, 0x00FF00));
    stretched->Stretch = true;
    // The photo's bytes come from the ARQUIVO blob field of each detail row and are stretched to
    // the 20-pixel box.
    auto* photo = r.AddBand(rbDetail, Px(30))->AddImage({0, 0, Px(20), Px(20)});
    photo->DataField = "ARQUIVO";
    photo->Stretch = true;
    const TPages& pages = r.Prepare();

    const std::string pdf = OutPath("imagens.pdf");
    SavePdf(pages, pdf);
    std::vector<std::string> encodings;
    for (const auto& cols : Images(pdf)) encodings.push_back(cols[8]);
    // pdfimages reports a JPEG passed through unchanged as "jpeg" and decoded pixels as "image".
    // The title's JPEG and the PNG come first, then the first row's JPEG; the unreadable row adds
    // no image.
    EXPECT_EQ(encodings, (std::vector<std::string>{"jpeg", "image", "jpeg"}));

    const std::string png = OutPath("imagens.png");
    SavePagePng(pages[0], png);
    Png page(png);
    const int left = 38, top = 38;  // the 10 mm margins
    auto near = [](unsigned rgb, unsigned want) { return Near(rgb, want, 8); };
    EXPECT_TRUE(near(page.Rgb(left + 8, top + 8), 0xFF0000));         // the JPEG, 16 pixels across
    // Twenty-four pixels in is past the JPEG's 16 pixels, since it is drawn at its own size rather
    // than filling the 40-pixel box.
    EXPECT_EQ(page.Rgb(left + 24, top + 8), 0xFFFFFFu);               // and no more
    // The stretched box spans 50 to 90, so x = 88 near its right edge is green only if the 2-pixel
    // PNG was scaled to the full 40.
    EXPECT_TRUE(near(page.Rgb(left + 50 + 38, top + 38), 0x00FF00));  // the PNG, stretched to 40
    // The first detail band starts below the 60-pixel title band; this samples 10 pixels into its
    // 20-pixel picture.
    EXPECT_TRUE(near(page.Rgb(left + 10, top + 60 + 10), 0x0000FF));  // the field's picture
    // The second detail band starts at 60 + 30 = 90. Its unreadable bytes draw nothing, and
    // preparing the report did not throw.
    EXPECT_EQ(page.Rgb(left + 10, top + 90 + 10), 0xFFFFFFu);         // what cannot be read stays empty
}

// A Windows bitmap of 2 x 2 pixels, 24 bits a pixel, rows bottom-up unless
// topDown: the top row red and blue, the bottom row green and white.
std::string BmpPicture(bool topDown, size_t cut = 0) {
    // Appends v as `bytes` little-endian bytes.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    std::string b = "BM";
    // File size: 54 bytes of headers plus 16 bytes of pixels, that is two rows of 6 bytes each
    // padded to 8.
    le(b, 54 + 16, 4);
    le(b, 0, 4);
    le(b, 54, 4);
    le(b, 40, 4);
    le(b, 2, 4);
    // A negative height marks rows stored top row first.
    le(b, topDown ? uint32_t(-2) : 2u, 4);
    le(b, 1, 2);
    le(b, 24, 2);
    // The compression field sits at byte 30; 0 means uncompressed.
    le(b, 0, 4);
    // The rest of the 40-byte info header (image size, resolutions, colour counts) is left as
    // zeros.
    b += std::string(20, '\0');
    const std::string top = std::string("\x00\x00\xff\xff\x00\x00", 6) + std::string(2, '\0');  // B, G, R
    const std::string bottom = std::string("\x00\xff\x00\xff\xff\xff", 6) + std::string(2, '\0');
    b += topDown ? top + bottom : bottom + top;
    // cut drops bytes from the end; a cut of 3 leaves the last stored row short.
    return b.substr(0, b.size() - cut);
}

TEST_F(ReportOutput, BitmapsAreReadByTheirBytesAndABrokenOneIsRefused) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        const std::string bytes = BmpPicture(topDown);
        EXPECT_EQ(PictureSize(bytes).Width, 2);
        TReport r;
        auto* image = r.AddBand(rbTitle, Px(40))->AddImage({0, 0, Px(20), Px(20)});
        image->SetPicture(bytes);
        // Stretching the 2 × 2 picture into the 20-pixel box gives each source pixel a block of
        // about 10 × 10.
        image->Stretch = true;
        const std::string png = OutPath("bitmap.png");
        SavePagePng(r.Prepare()[0], png);
        Png page(png);
        const int left = 38, top = 38;
        // Stretching blends the pixels' edges a little.
        auto near = [](unsigned rgb, unsigned want) { return Near(rgb, want, 16); };
        // One sample is taken well inside each quadrant, so the check passes only if both row
        // orders put red and blue on top.
        EXPECT_TRUE(near(page.Rgb(left + 4, top + 4), 0xFF0000u));
        EXPECT_TRUE(near(page.Rgb(left + 15, top + 4), 0x0000FFu));
        EXPECT_TRUE(near(page.Rgb(left + 4, top + 15), 0x00FF00u));
        EXPECT_TRUE(near(page.Rgb(left + 15, top + 15), 0xFFFFFFu));
    }
    // With 3 bytes cut, the file holds fewer pixel bytes than its header promises.
    EXPECT_THROW(PictureSize(BmpPicture(false, 3)), rtl::Exception);  // rows missing
    std::string compressed = BmpPicture(false);
    // A nonzero compression field is refused even though the rest of the header is the same.
    compressed[30] = 1;
    EXPECT_THROW(PictureSize(compressed), rtl::Exception);
}

// A GIF of 8 x 32 pixels written interlaced, in bands of 8 rows: red,
// green, blue, and black with its right half transparent.
std::string GifPicture() {
    std::string out;
    int error = 0;
    // The write callback appends each chunk to the string passed as UserData, so the GIF is built
    // in memory.
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int n) {
            static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
            return n;
        },
        &error);
    // The map has eight entries; only the first four are given, and the rest are zero.
    const GifColorType colours[8] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    // Version 89a is needed for the graphics control extension that carries the transparent
    // colour.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 8, 32, 8, 0, map);
    // The first byte's low bit turns transparency on, and the last byte names colour index 5.
    const GifByteType control[4] = {0x01, 0, 0, 5};  // colour 5 is transparent
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, 8, 32, true, nullptr);
    // The four passes of an interlaced picture.
    for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < 32; y += step) {
            GifPixelType row[8];
            // y / 8 picks the band 0 to 3, which is also the colour index. In band 3, columns 4 to
            // 7 take index 5, the transparent one.
            for (int x = 0; x < 8; ++x) row[x] = GifPixelType(y / 8 == 3 && x >= 4 ? 5 : y / 8);
            EGifPutLine(gif, row, 8);
        }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST_F(ReportOutput, GifPicturesAreReadByTheirBytesWithTheirTransparentColour) {
    const std::string bytes = GifPicture();
    ASSERT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(PictureSize(bytes).Width, 8);
    EXPECT_EQ(PictureSize(bytes).Height, 32);
    TReport r;
    // The picture is not stretched, so it is drawn at its own 8 × 32 pixels inside the 20 × 40
    // box.
    r.AddBand(rbTitle, Px(60))->AddImage({0, 0, Px(20), Px(40)})->SetPicture(bytes);
    const std::string png = OutPath("gif.png");
    SavePagePng(r.Prepare()[0], png);
    Png page(png);
    const int left = 38, top = 38;
    // The expected colours of each band's left and right halves.
    const unsigned faixas[4][2] = {{0xFF0000, 0xFF0000}, {0x00FF00, 0x00FF00}, {0x0000FF, 0x0000FF}, {0x000000, 0xFFFFFF}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // The paper shows through the transparent half.
            EXPECT_TRUE(Near(page.Rgb(left + 2 + 4 * x, top + 4 + 8 * y), faixas[y][x], 8));
        }
    // A GIF cut short is no picture.
    EXPECT_EQ(DecodePicture(std::make_shared<const std::string>(bytes.substr(0, 20))), nullptr);
}

TEST_F(ReportOutput, PrintGoesToTheQueueOfTheInstallation) {
    auto data = Products(3);
    Listing listing(data.get());
    const std::string target = OutPath("impresso.pdf");
    // A printer's device file is written where it is, never replaced by a
    // new file: first, so that no file device below (/dev/full) is ever
    // replaced.
    std::ofstream(target) << "antes";
    // Comparing inode numbers before and after printing shows whether the file was written in
    // place or replaced by a new one.
    struct stat before {}, after {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    setenv("TOREL_REPORT_PRINTER", ("file:" + target).c_str(), 1);
    listing.report.Print();
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "the device file was replaced";
    EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-");
    struct Case {
        std::optional<std::string> setting;  // none: not set
        std::string error;                   // part of the message; empty: printed
    } cases[] = {
        {std::nullopt, "Nenhuma impressora de relatórios configurada (TOREL_REPORT_PRINTER)"},
        {"command:exec 2>/dev/null; cat > /work/none/x/y.pdf", "falhou: o comando terminou com o código "},
        {"command:exit 3", "falhou: o comando terminou com o código 3"},
        {"command:cat > /dev/null; kill -9 $$", "falhou: o comando terminou pelo sinal 9"},
        {"file:/dev/full", "A impressão do relatório em file:/dev/full falhou: o disco está cheio"},
        {"file:" + OutPath("sem_pasta/x.pdf"), "falhou: a pasta não existe"},
        {"", "TOREL_REPORT_PRINTER"},
        {"lp", "TOREL_REPORT_PRINTER"},
    };
    // Every setting in the table must make Print throw with a message containing the expected
    // text; a print that succeeds is itself a failure.
    for (const auto& c : cases) {
        if (c.setting)
            setenv("TOREL_REPORT_PRINTER", c.setting->c_str(), 1);
        else
            unsetenv("TOREL_REPORT_PRINTER");
        try {
            listing.report.Print();
            ADD_FAILURE() << "printed with " << c.setting.value_or("(unset)");
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find(c.error), std::string::npos) << e.Message;
        }
    }
    // Both the command form and the file form must produce a PDF holding the third product's
    // description.
    for (std::string setting : {"command:cat > '" + target + "'", "file:" + target}) {
        // Removing the file first means the PDF found afterwards was written by this print.
        std::remove(target.c_str());
        setenv("TOREL_REPORT_PRINTER", setting.c_str(), 1);
        listing.report.Print();
        EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-") << setting;
        EXPECT_NE(Output("pdftotext '" + target + "' -").find(Description(3)), std::string::npos) << setting;
    }
    // The installation's settings file names it as well as the environment.
    std::remove(target.c_str());
    // With the environment variable unset, the printer can only come from the settings file named
    // by TOREL_SETTINGS.
    unsetenv("TOREL_REPORT_PRINTER");
    const std::string settings = OutPath("torel.conf");
    std::ofstream(settings) << "TOREL_REPORT_PRINTER=file:" << target << "\n";
    setenv("TOREL_SETTINGS", settings.c_str(), 1);
    listing.report.Print();
    // TOREL_SETTINGS is cleared here because TearDown only clears the printer variable.
    unsetenv("TOREL_SETTINGS");
    EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-");
}
