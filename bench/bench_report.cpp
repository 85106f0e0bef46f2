// The 500-row product listing of the list windows: building the report,
// laying it out and writing it as a PDF file, in the same iterations as the
// same pages drawn with cairo directly (the least any report engine on
// cairo can cost: the ratio of the first to it is the engine's overhead),
// and the layout alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "bench/pares.h"
#include "platform/report/fonts.h"
#include "platform/report/layout.h"
#include "tests/platform/report/listing.h"

namespace {

constexpr int kRows = 500;

void BM_ListingLayoutOnly(benchmark::State& state) {
    auto data = reporttest::Products(kRows);
    reporttest::Listing listing(data.get());
    for (auto _ : state) benchmark::DoNotOptimize(report::Layout(listing.report));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The listing's pages by hand: per page the logo, the title at the right,
// the rule, the bold column titles, 52 rows of code, description and price
// (the numbers right-aligned), the footer with the date and the page
// number; the same texts in the same type family and sizes.
void DrawListingDirectly(const std::string& path, const reporttest::TMemDataSet& data, const std::string& logoPng) {
    using report::Px;
    constexpr double kWidth = report::kA4Width, kHeight = report::kA4Height, kMargin = report::Mm(10);
    constexpr int kRowsPerPage = 52;
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(pdf);
    struct Reader {
        const std::string& png;
        size_t at = 0;
    } reader{logoPng};
    cairo_surface_t* logo = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->png.size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->png.data() + r->at, length, out);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    report::TFontStyle plain, bold, title;
    bold.Bold = true;
    title.Size = 14;
    title.Bold = true;
    auto text = [&](const report::TFontStyle& font, const std::string& s, double x, double baseline, double rightEdge) {
        cairo_set_font_face(cr, report::FontFace(font));
        cairo_set_font_size(cr, font.Size);
        cairo_set_font_options(cr, report::FontOptions());
        if (rightEdge > 0) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, s.c_str(), &e);
            x = rightEdge - e.x_advance;
        }
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, s.c_str());
    };
    const std::string emissao = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now());
    const auto& rows = data.Rows;
    for (size_t first = 0, page = 1; first < rows.size(); first += kRowsPerPage, ++page) {
        double y = kMargin;
        cairo_save(cr);
        cairo_translate(cr, kMargin, y);
        cairo_scale(cr, Px(120) / cairo_image_surface_get_width(logo), Px(50) / cairo_image_surface_get_height(logo));
        cairo_set_source_surface(cr, logo, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(title, "Listagem de Produtos", 0, y + Px(10) + 14, kMargin + Px(718));
        cairo_set_line_width(cr, Px(1));
        cairo_move_to(cr, kMargin, y + Px(56));
        cairo_line_to(cr, kMargin + Px(718), y + Px(56));
        cairo_stroke(cr);
        y += Px(60);
        text(bold, "Código", 0, y + 10, kMargin + Px(80));
        text(bold, "Descrição", kMargin + Px(90), y + 10, 0);
        text(bold, "Preço", 0, y + 10, kMargin + Px(600));
        y += Px(20);
        for (size_t i = first; i < std::min(rows.size(), first + kRowsPerPage); ++i, y += Px(18)) {
            text(plain, rows[i][0].AsString(), 0, y + 10, kMargin + Px(80));
            text(plain, rows[i][1].AsString(), kMargin + Px(90), y + 10, 0);
            text(plain, rtl::FloatToStr(rows[i][2].AsDouble()), 0, y + 10, kMargin + Px(600));
        }
        const double footer = kHeight - kMargin - Px(24) + Px(4) + 10;
        text(plain, "TOREL - Sistemas Corporativos", kMargin, footer, 0);
        text(plain, "Emissão:", kMargin + Px(330), footer, 0);
        text(plain, emissao, kMargin + Px(392), footer, 0);
        text(plain, "Página:", kMargin + Px(600), footer, 0);
        text(plain, std::to_string(page), 0, footer, kMargin + Px(718));
        cairo_show_page(cr);
    }
    cairo_surface_destroy(logo);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
}

void BM_ListingToPdfFileBesideCairo(benchmark::State& state) {
    auto data = reporttest::Products(kRows);
    const std::string logo = reporttest::PngPicture(40, 16, 0x1F4E79);
    const std::string path = "/tmp/bench_report_" + std::to_string(::getpid()) + ".pdf";
    const std::string cairoPath = "/tmp/bench_report_cairo_" + std::to_string(::getpid()) + ".pdf";
    bench::Par par;
    size_t pages = 0;
    for (auto _ : state) {
        par.Sujeito([&] {
            reporttest::Listing listing(data.get());
            listing.report.ExportToPdf(path);
            pages = listing.report.Pages().size();
        });
        par.Pareado([&] { DrawListingDirectly(cairoPath, *data, logo); });
    }
    std::remove(path.c_str());
    std::remove(cairoPath.c_str());
    par.Relata(state, "listagem", "cairo", {1.2, 0});
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_ListingToPdfFileBesideCairo)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_ListingLayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
