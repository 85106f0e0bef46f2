// The listing of a list window over 500 rows: the report built from the
// grid (its columns, the company logo read from the database), laid out and
// written as a PDF file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/U_Listagem.h"
#include "platform/db/datasource.h"
#include "tests/platform/report/listing.h"
#include "tests/support/testdb.h"

namespace {

// kRows is both the number of generated product rows and the multiplier for the items-processed
// counter.
constexpr int kRows = 500;

// The log-on's company, with a logo.
void Company() {
    // Company and user rows are inserted once per process.
    static bool made = false;
    if (made) return;
    made = true;
    // The logo is a 40 x 16 PNG in one colour. Its bytes are sent as hex so they fit inside the
    // SQL text for decode(..., 'hex').
    const std::string logo = reporttest::PngPicture(40, 16, 0x1F4E79);
    std::string hex;
    // Each byte becomes two digits, the high nibble first: for example, byte 0x4E becomes "4e".
    for (unsigned char c : logo) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // Company 1 holds the logo, and user POSTGRES has company 1 as its default. This gives the
    // listing a logo to read from the database.
    testsupport::TestDatabase::Get().Exec(
        "INSERT INTO torel_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (1, 'Frigorífico', decode('" +
        hex + "', 'hex'));"
        "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador)"
        " VALUES ('POSTGRES', 'Administrador', 1, 'S')");
}

void BM_Listagem500ToPdfFile(benchmark::State& state) {
    Company();
    testsupport::TestConnection connection;

    auto data = reporttest::Products(kRows);
    rtl::TComponent owner;
    db::TDataSource source(&owner);
    source.SetDataSet(data.get());
    ui::TDBGrid grid(&owner);
    grid.SetDataSource(&source);
    // Each tuple is a field name, a title caption and a width, giving three grid columns for the
    // report to build from.
    for (auto [field, caption, width] : {std::tuple{"CODIGO", "Código", 80}, std::tuple{"DESCRICAO", "Descrição", 400},
                                         std::tuple{"PRECO", "Preço", 100}}) {
        ui::TColumn* c = grid.Columns.Add();
        c->FieldName = field;
        c->Title.SetCaption(caption);
        c->Width = width;
    }

    // One path is reused: each export overwrites the previous file, and the file is removed once
    // after the loop.
    const std::string path = "/tmp/bench_listagem_" + std::to_string(::getpid()) + ".pdf";
    size_t pages = 0, images = 0;
    for (auto _ : state) {
        // The window is created inside the loop, so every iteration times the whole report build,
        // not only the export.
        framework::TF_Listagem listing(nullptr);
        listing.CriaRelatorio(&grid);
        listing.QRLabel1->Caption = "Listagem Produtos";
        listing.ExportToPdf(path);
        pages = listing.Pages().size();
        // logo reads 1 only when the report's image received a picture, which shows that the
        // company logo was loaded.
        images = listing.QRImage1->Picture() ? 1 : 0;
    }
    std::remove(path.c_str());
    state.counters["pages"] = double(pages);
    state.counters["logo"] = double(images);
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// No iteration count is fixed, so the library chooses how many runs to make.
BENCHMARK(BM_Listagem500ToPdfFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
