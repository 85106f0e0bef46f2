// The listings the list windows print: columns taken from the grid, the
// turn to landscape, the logo, and the written PDF and PNG pages.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "platform/db/datasource.h"
#include "platform/report/output.h"
#include "platform/report/picture.h"
#include "platform/ui/forms.h"
#include "tests/platform/report/listing.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace framework;
using report::Px;
using rtl::String;
using rtl::Variant;
using reporttest::FindRun;
using reporttest::Lines;
using testsupport::TestDatabase;
using uitest::TMemDataSet;

// For the sanitizer runs: cairo keeps the fontconfig patterns of the faces
// it resolved until the process ends. Weak, so that another file of this
// program may give the same lines.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Tolerance for comparing report positions and widths, which are doubles produced through Px
// rather than whole grid units.
constexpr double kEps = 1e-6;

// A list window's grids over one dataset: a data grid, a table view and a
// banded view of the grid pack.
class TF_Grades : public ui::TForm {
public:
    // One dataset reaches every grid through the single data source DS_Lista: the data grid, the
    // table view and the banded view. Only the table view is put on a level of the grid pack. The
    // dataset is opened last, after each consumer has been attached.
    TF_Grades(rtl::TComponent* owner, std::vector<db::ColumnDesc> campos, std::vector<std::vector<Variant>> linhas)
        : TForm(owner) {
        SetName("F_Grades");
        Q_Lista = new TMemDataSet(this, std::move(campos), std::move(linhas), false);
        DS_Lista = new db::TDataSource(this);
        DS_Lista->SetDataSet(Q_Lista);
        Grid = ui::NewControl<ui::TDBGrid>(this, this, "Grid");
        Grid->SetDataSource(DS_Lista);
        cxGrid = ui::NewControl<ui::TcxGrid>(this, this, "cxGrid");
        cxGridTV = new ui::TcxGridDBTableView(this);
        cxGridTV->DataController.SetDataSource(DS_Lista);
        cxGridBDTV = new ui::TcxGridDBBandedTableView(this);
        cxGridBDTV->DataController.SetDataSource(DS_Lista);
        cxGridBDTV->AddBand()->Caption = "Produto";
        cxGrid->AddLevel()->SetGridView(cxGridTV);
        Q_Lista->Open();
    }
    const char* ClassName() const override { return "TF_Grades"; }

    // A column of every grid.
    void Coluna(const String& campo, const String& titulo, int largura, bool visivel = true) {
        // One call adds the same column to the data grid and to both views, so the three grids
        // stay in step. The Visible flag is copied to all of them, which lets a test compare how
        // each listing treats a hidden column.
        ui::TColumn* c = Grid->Columns.Add();
        c->FieldName = campo;
        c->Title.SetCaption(titulo);
        c->Width = largura;
        c->Visible = visivel;
        // The banded view goes through the table-view pointer so one loop body sets both views.
        // The static_cast compiles only because the banded class derives from the table-view
        // class.
        for (ui::TcxGridDBTableView* view : {cxGridTV, static_cast<ui::TcxGridDBTableView*>(cxGridBDTV)}) {
            ui::TcxGridDBColumn* v = view->CreateColumn();
            v->DataBinding.FieldName = campo;
            v->Caption = titulo;
            v->Width = largura;
            v->Visible = visivel;
        }
    }

    TMemDataSet* Q_Lista;
    db::TDataSource* DS_Lista;
    ui::TDBGrid* Grid;
    ui::TcxGrid* cxGrid;
    ui::TcxGridDBTableView* cxGridTV;
    ui::TcxGridDBBandedTableView* cxGridBDTV;
};

// The four listings a list window prints from its grids: from the data
// grid in both generations, then from the grid-pack views.
struct TListagens {
    // Each report builds its bands from a different grid of the same form. r1 (first generation)
    // and r2 (second) read the data grid, r3 the table view and r4 the banded view.
    explicit TListagens(TF_Grades& f) {
        r1.CriaRelatorio(f.Grid);
        r2.CriaRelatorio(f.Grid);
        r3.CriaRelatorio(f.cxGridTV);
        r4.CriaRelatorio(f.cxGridBDTV);
    }
    // Pointers into this object, returned as the common base so a test can loop over all four;
    // they are valid only while the TListagens lives.
    std::array<report::TReport*, 4> Todas() { return {&r1, &r2, &r3, &r4}; }
    TF_Listagem r1{nullptr};
    TF_Listagem5 r2{nullptr}, r3{nullptr}, r4{nullptr};
};

// Row i holds code i, the shared description for i and price i * 1.25, so n = 3 gives prices 1.25,
// 2.5 and 3.75. Codes start at 1, matching the description numbers the tests search for.
std::vector<std::vector<Variant>> Produtos(int n) {
    std::vector<std::vector<Variant>> linhas;
    for (int i = 1; i <= n; ++i) linhas.push_back({i, reporttest::Description(i), i * 1.25});
    return linhas;
}

// The three columns in the order Produtos fills each row; the description field is 60 wide.
const std::vector<db::ColumnDesc> kCamposProduto = {
    {"CODIGO", db::ftInteger}, {"DESCRICAO", db::ftString, 60}, {"PRECO", db::ftFloat}};

struct Captions {
    std::vector<String> titulos, campos;
};

// The titles of the column header band and the fields of the detail band,
// checking that each value sits under its title.
Captions ColunasDe(const report::TReportBand* cabecalho, const report::TReportBand* detalhe) {
    Captions out;
    auto titulos = cabecalho->Items();
    auto valores = detalhe->Items();
    EXPECT_EQ(titulos.size(), valores.size());
    for (size_t i = 0; i < std::min(titulos.size(), valores.size()); ++i) {
        auto* t = dynamic_cast<report::TReportLabel*>(titulos[i]);
        auto* v = dynamic_cast<report::TReportDBText*>(valores[i]);
        EXPECT_TRUE(t && v);
        if (!t || !v) continue;
        EXPECT_NEAR(t->Left, v->Left, kEps);
        EXPECT_NEAR(t->Width, v->Width, kEps);
        out.titulos.push_back(t->Caption);
        out.campos.push_back(v->DataField);
    }
    return out;
}

// Returns everything the command writes to standard output, read in 4 KB chunks until end of file;
// the exit status is not looked at. If the process cannot be started the result is empty, which
// callers then see as failed counts.
String Saida(const String& comando) {
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return "";
    String out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

size_t Ocorrencias(const String& texto, const String& que) {
    size_t n = 0;
    // The search resumes after the end of each match, so matches never overlap: "aa" in "aaa"
    // counts once.
    for (size_t at = texto.find(que); at != String::npos; at = texto.find(que, at + que.size())) ++n;
    return n;
}

// Stores the logo of company 1 as PostgreSQL hex text for decode(..., 'hex'). Each byte becomes
// two lowercase digits, so the byte 0x1F gives "1f". Empty bytes set the column to NULL instead of
// storing zero bytes.
void GravaLogotipo(const String& bytes) {
    String hex;
    static const char* digitos = "0123456789abcdef";
    for (unsigned char c : bytes) {
        hex += digitos[c >> 4];
        hex += digitos[c & 15];
    }
    TestDatabase::Get().Exec("UPDATE torel_fis.empresa SET logotipo = " +
                             (bytes.empty() ? String("NULL") : "decode('" + hex + "', 'hex')") +
                             " WHERE codigo_empresa = 1");
}

size_t Imagens(const report::TPage& pagina) {
    size_t n = 0;
    // A bool adds as 0 or 1, so this counts the image runs among the page's items.
    for (const auto& item : pagina.Items) n += std::holds_alternative<report::TImageRun>(item);
    return n;
}

class Listagem : public ::testing::Test {
protected:
    // The log-on's company, whose logo the listings print.
    static void SetUpTestSuite() {
        // Runs once for the whole suite. The upsert on usuario lets the tests run again against
        // the same database, and it resets the default company to 1 even when the user already
        // exists.
        testsupport::DefineEmpresas("(1, 'Frigorífico Serra do Cedro')");
        TestDatabase::Get().Exec(
            "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador)"
            " VALUES ('POSTGRES', 'Administrador', 1, 'S') ON CONFLICT (usuario) DO UPDATE"
            " SET nome = excluded.nome, codigo_empresa_padrao = 1, administrador = 'S'");
    }
    // Each test gets its own connection, and an owner component that is handed to the forms and
    // reports it creates.
    testsupport::TestConnection conexao;
    rtl::TComponent dono;
};

}  // namespace

TEST_F(Listagem, WideGridTurnsToLandscapeOnceAndLeavesOutWhatDoesNotFit) {
    // Columns are laid out left to right with a 10-unit gap. A column that does not fit is
    // skipped, and later columns are still tried. In the fourth case C1 and C2 end at 610; C3
    // would end at 1120 and is dropped; C4 ends at 820; C5 would end at 1130 and is dropped; C6
    // ends at 930.
    struct Caso {
        const char* nome;
        std::vector<int> larguras;
        bool paisagem;
        std::vector<String> ficam;
    } casos[] = {
        {"fits in portrait", {100, 200, 100}, false, {"C1", "C2", "C3"}},
        {"ends exactly at the portrait edge", {354, 354}, false, {"C1", "C2"}},
        {"first column overflows portrait", {800, 200, 100}, true, {"C1", "C2"}},
        {"wider in total than landscape", {300, 300, 500, 200, 300, 100}, true, {"C1", "C2", "C4", "C6"}},
        {"first column wider than landscape", {1100, 50}, true, {"C2"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<db::ColumnDesc> campos;
        for (size_t i = 0; i < caso.larguras.size(); ++i)
            campos.push_back({"C" + std::to_string(i + 1), db::ftString, 20});
        // No rows: only the layout and the printed title line are checked.
        auto* f = ui::CreateForm<TF_Grades>(&dono, campos, std::vector<std::vector<Variant>>{});
        for (size_t i = 0; i < caso.larguras.size(); ++i)
            f->Coluna("C" + std::to_string(i + 1), "C" + std::to_string(i + 1), caso.larguras[i]);
        // This hidden copy of C1 is 10 wide and would fit in every case. So its absence from the
        // kept titles shows it is left out for being hidden, not for its width.
        f->Coluna("C1", "escondida", 10, false);  // the first generation leaves hidden columns out

        auto* r = new TF_Listagem(&dono);
        // The footer positions are read before CriaRelatorio, so the move caused by turning the
        // page can be measured against them.
        const double rodape = r->QRLabel5->Left, pagina = r->QRSysData2->Left, sistema = r->QRLabel4->Left;
        r->CriaRelatorio(f->Grid);

        EXPECT_EQ(r->Page.Orientation, caso.paisagem ? report::poLandscape : report::poPortrait);
        // On landscape the footer label and the page number move right by Px(328); in portrait
        // they stay where they were.
        const double desloca = caso.paisagem ? Px(328) : 0;
        EXPECT_NEAR(r->QRLabel5->Left, rodape + desloca, kEps);
        EXPECT_NEAR(r->QRSysData2->Left, pagina + desloca, kEps);
        EXPECT_NEAR(r->QRLabel4->Left, sistema, kEps);  // the system's name stays at the left
        // Even after the move, the page number must still end inside the footer band.
        EXPECT_LE(r->QRSysData2->Right(), r->QRBand4->Width() + kEps);

        const Captions c = ColunasDe(r->ColumnHeaderBand1, r->DetailBand1);
        EXPECT_EQ(c.titulos, caso.ficam);
        EXPECT_EQ(c.campos, caso.ficam);
        // Each header item must start Px(10) after the previous one ends, starting at 0, so
        // skipped columns leave no holes.
        double esquerda = 0;  // one after the other, 10 units apart
        for (report::TReportItem* t : r->ColumnHeaderBand1->Items()) {
            EXPECT_NEAR(t->Left, esquerda, kEps);
            esquerda = t->Right() + Px(10);
        }
        // The page as printed: turned, with every kept title on one line.
        const report::TPage& p = r->Prepare()[0];
        EXPECT_NEAR(p.Width, caso.paisagem ? report::kA4Height : report::kA4Width, kEps);
        String linha;
        // Joins the kept titles with single spaces, giving "C1 C2 C4 C6" for the fourth case; one
        // printed line must equal it.
        for (const String& t : caso.ficam) linha += (linha.empty() ? "" : " ") + t;
        EXPECT_NE(std::find(Lines(p).begin(), Lines(p).end(), linha), Lines(p).end()) << linha;
        // Both objects are released inside the loop, so each case starts from a fresh form and
        // report under the same owner.
        delete r;
        f->Free();
    }
}

TEST_F(Listagem, ColumnsAndAlignmentsTakenFromEachKindOfGrid) {
    using enum db::TFieldType;
    const std::vector<db::TFieldType> tipos = {ftString,   ftSmallint, ftInteger, ftLargeint, ftWord,
                                               ftBoolean,  ftFloat,    ftCurrency, ftBCD,     ftDate,
                                               ftTime,     ftDateTime, ftMemo};
    std::vector<db::ColumnDesc> campos;
    for (size_t i = 0; i < tipos.size(); ++i) campos.push_back({"F" + std::to_string(i), tipos[i], 0, 12, 2});
    auto* f = ui::CreateForm<TF_Grades>(&dono, campos, std::vector<std::vector<Variant>>{});
    for (size_t i = 0; i < tipos.size(); ++i) f->Coluna("F" + std::to_string(i), db::FieldTypeName(tipos[i]), 40);
    // A hidden repeat of F0 at the end. Listings that take every column print it with F0's
    // alignments; those that take only visible columns drop it.
    f->Coluna("F0", "Oculta", 40, false);
    // The first generation aligns as the grid column does.
    f->Grid->Columns[0]->Title.Alignment = report::taCenter;
    f->Grid->Columns[2]->SetAlignment(report::taLeftJustify);

    const auto L = report::taLeftJustify, R = report::taRightJustify, C = report::taCenter;
    // Per type: TDBGrid in the second generation, then the grid-pack views.
    const std::vector<report::TAlignment> grade = {L, R, R, R, R, L, R, R, R, L, L, L, L};
    const std::vector<report::TAlignment> visao = {R, R, R, R, R, L, R, R, R, L, L, R, L};

    // Compares each header and detail item with the expected alignments. When comOculta is set,
    // the hidden F0 column is expected last and reuses the alignments of index 0. Captions come
    // from FieldTypeName, and the last caption is "Oculta".
    auto confere = [&](report::TReport& r, report::TReportBand* cabecalho, report::TReportBand* detalhe,
                       std::vector<report::TAlignment> titulos, std::vector<report::TAlignment> valores,
                       bool comOculta) {
        EXPECT_EQ(r.DataSet, f->Q_Lista);
        auto t = cabecalho->Items();
        auto v = detalhe->Items();
        if (comOculta) {
            titulos.push_back(titulos[0]);
            valores.push_back(valores[0]);
        }
        ASSERT_EQ(t.size(), titulos.size());
        ASSERT_EQ(v.size(), valores.size());
        for (size_t i = 0; i < t.size(); ++i) {
            SCOPED_TRACE(i);
            auto* label = static_cast<report::TReportLabel*>(t[i]);
            auto* texto = static_cast<report::TReportDBText*>(v[i]);
            EXPECT_EQ(label->Caption, i < tipos.size() ? String(db::FieldTypeName(tipos[i])) : String("Oculta"));
            EXPECT_EQ(texto->DataField, "F" + std::to_string(i < tipos.size() ? i : 0));
            EXPECT_EQ(texto->DataSet, f->Q_Lista);
            EXPECT_NEAR(label->Width, Px(40), kEps);
            EXPECT_TRUE(label->Font.Bold);
            EXPECT_FALSE(label->AutoSize);
            EXPECT_FALSE(texto->AutoSize);
            EXPECT_TRUE(label->Transparent);
            EXPECT_EQ(label->Alignment, titulos[i]);
            EXPECT_EQ(texto->Alignment, valores[i]);
        }
    };

    {
        SCOPED_TRACE("TF_Listagem, TDBGrid: visible columns");
        TF_Listagem r(nullptr);
        r.CriaRelatorio(f->Grid);
        // Titles are all left except the centred first. Each value takes the grid column's
        // Alignment(), which for column 1 comes from the field and for column 2 is the value set
        // above.
        std::vector<report::TAlignment> titulos(tipos.size(), L), valores;
        titulos[0] = C;
        for (size_t i = 0; i < tipos.size(); ++i) valores.push_back(f->Grid->Columns[int(i)]->Alignment());
        EXPECT_EQ(valores[1], R);  // the field's own alignment
        EXPECT_EQ(valores[2], L);  // the column's
        confere(r, r.ColumnHeaderBand1, r.DetailBand1, titulos, valores, false);
    }
    {
        SCOPED_TRACE("TF_Listagem5, TDBGrid: every column");
        TF_Listagem5 r(nullptr);
        r.CriaRelatorio(f->Grid);
        confere(r, r.ColumnHeaderBand1, r.DetailBand1, grade, grade, true);
    }
    {
        SCOPED_TRACE("TF_Listagem5, table view: every column");
        TF_Listagem5 r(nullptr);
        r.CriaRelatorio(f->cxGridTV);
        confere(r, r.ColumnHeaderBand1, r.DetailBand1, visao, visao, true);
    }
    {
        // Among the grid-pack views only the banded one drops the hidden column; the table view
        // keeps it.
        SCOPED_TRACE("TF_Listagem5, banded view: visible columns");
        TF_Listagem5 r(nullptr);
        r.CriaRelatorio(f->cxGridBDTV);
        confere(r, r.ColumnHeaderBand1, r.DetailBand1, visao, visao, false);
    }
    f->Free();
}

TEST_F(Listagem, GridWithoutDataSetGivesAListingWithoutColumns) {
    auto* f = ui::CreateForm<TF_Grades>(&dono, kCamposProduto, Produtos(3));
    f->Coluna("CODIGO", "Código", 60);
    // The data grid and the table view lose their source. The banded view keeps DS_Lista, whose
    // dataset is then cleared, so every kind of grid meets a missing dataset.
    f->Grid->SetDataSource(nullptr);
    f->cxGridTV->DataController.SetDataSource(nullptr);
    f->DS_Lista->SetDataSet(nullptr);  // the banded view keeps a source without a dataset

    TListagens listagens(*f);
    TF_Listagem& r1 = listagens.r1;
    // The title is set after CriaRelatorio, and the page check below shows the new title is the
    // one printed.
    r1.QRLabel1->Caption = "Listagem Produtos";
    for (report::TReport* r : listagens.Todas()) {
        EXPECT_EQ(r->DataSet, nullptr);
        for (report::TReportBand* b : r->Bands()) {
            if (b->BandType() == report::rbColumnHeader || b->BandType() == report::rbDetail) {
                EXPECT_TRUE(b->Items().empty()) << b->Name();
            }
        }
    }
    // It still prints: the header and the footer on one page.
    const report::TPages& pages = r1.Prepare();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(FindRun(pages[0], "Listagem Produtos"), nullptr);
    EXPECT_NE(FindRun(pages[0], "Página:"), nullptr);
    // No column header items were made, so the column title never reaches the page.
    EXPECT_EQ(FindRun(pages[0], "Código"), nullptr);
    f->Free();
}

TEST_F(Listagem, AColumnWithoutAFieldPrintsEmpty) {
    auto* f = ui::CreateForm<TF_Grades>(&dono, kCamposProduto, Produtos(2));
    f->Coluna("CODIGO", "Código", 60);
    f->Coluna("", "Foto", 80);  // an unbound column, such as a picture
    f->Coluna("DESCRICAO", "Descrição", 300);
    TListagens listagens(*f);
    int n = 0;
    for (report::TReport* r : listagens.Todas()) {
        SCOPED_TRACE(++n);
        const report::TPages& pages = r->Prepare();
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<std::string> linhas = Lines(pages[0]);
        // The header line names the unbound column, and each row has nothing between the code and
        // the description, so the unbound column prints empty in all four listings.
        for (const std::string& esperada :
             {std::string("Código Foto Descrição"), "1 " + reporttest::Description(1), "2 " + reporttest::Description(2)})
            EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada;
    }
    f->Free();
}

TEST_F(Listagem, LogoIsReadOncePerReportAndACompanyWithoutOneStillPrints) {
    // With two columns, 120 rows fill three pages, and each page must show the logo once.
    auto* f = ui::CreateForm<TF_Grades>(&dono, kCamposProduto, Produtos(120));  // three pages
    f->Coluna("CODIGO", "Código", 60);
    f->Coluna("DESCRICAO", "Descrição", 300);
    const String logo = reporttest::PngPicture(40, 16, 0x1F4E79);

    // The logo is stored after CriaRelatorio but before Prepare, so it is read when printing. Tag
    // 1 marks that the read happened. Clearing the stored logo and printing again still gives one
    // image, so the picture already loaded is kept.
    auto verifica = [&](auto& r) {
        r.CriaRelatorio(f->Grid);
        GravaLogotipo(logo);
        const report::TPages& pages = r.Prepare();
        ASSERT_EQ(pages.size(), 3u);
        for (const auto& p : pages) EXPECT_EQ(Imagens(p), 1u);
        EXPECT_EQ(r.QRImage1->Tag, 1);
        ASSERT_TRUE(r.QRImage1->Picture());
        EXPECT_EQ(*r.QRImage1->Picture(), logo);
        // Read once: the report printed again keeps the logo it has.
        GravaLogotipo("");
        EXPECT_EQ(Imagens(r.Prepare()[0]), 1u);
    };
    // A NULL logo and bytes that are not a picture both give pages with no image, while the
    // columns still print. Tag is still 1, so the read took place and only the picture is empty.
    auto semLogo = [&](auto& r, const String& bytes) {
        r.CriaRelatorio(f->Grid);
        GravaLogotipo(bytes);
        const report::TPages& pages = r.Prepare();
        ASSERT_EQ(pages.size(), 3u);
        for (const auto& p : pages) {
            EXPECT_EQ(Imagens(p), 0u);
            EXPECT_NE(FindRun(p, "Código"), nullptr);
        }
        EXPECT_EQ(r.QRImage1->Tag, 1);
        EXPECT_FALSE(r.QRImage1->Picture());
    };
    {
        TF_Listagem r(nullptr);
        verifica(r);
    }
    {
        TF_Listagem5 r(nullptr);
        verifica(r);
    }
    // String() stores NULL through GravaLogotipo; the second value is text that is not an image.
    for (const String& bytes : {String(), String("não é uma imagem")}) {
        SCOPED_TRACE(bytes);
        TF_Listagem r1(nullptr);
        semLogo(r1, bytes);
        TF_Listagem5 r2(nullptr);
        semLogo(r2, bytes);
    }
    {
        // A disabled logo is not read at all.
        TF_Listagem5 r(nullptr);
        // The logo is hidden before CriaRelatorio. Tag stays 0 and no picture is loaded, even
        // though a logo is stored.
        r.QRImage1->Visible = false;
        r.CriaRelatorio(f->Grid);
        GravaLogotipo(logo);
        r.Prepare();
        EXPECT_EQ(r.QRImage1->Tag, 0);
        EXPECT_FALSE(r.QRImage1->Picture());
    }
    f->Free();
}

TEST_F(Listagem, FiveHundredRowsWrittenAsPdfAndPngPages) {
    auto* f = ui::CreateForm<TF_Grades>(&dono, kCamposProduto, Produtos(500));
    f->Coluna("CODIGO", "Código", 80);
    f->Coluna("DESCRICAO", "Descrição", 400);
    f->Coluna("PRECO", "Preço", 100);
    f->Grid->Columns[0]->Title.Alignment = report::taRightJustify;
    // A stored logo gives each PDF page one image, which the pdfimages count below relies on.
    GravaLogotipo(reporttest::PngPicture(40, 16, 0x1F4E79));

    // F_Listagem is the global the listing uses. After delete it is expected to be null, so the
    // destructor clears it.
    F_Listagem = new TF_Listagem(&dono);
    F_Listagem->CriaRelatorio(f->Grid);
    F_Listagem->QRLabel1->Caption = "Listagem Produtos";
    // Absolute paths in the working directory. Both files are removed first, so files left from an
    // earlier run cannot make the checks pass.
    const String pdf = std::filesystem::absolute("listagem_500.pdf").string();
    const String png = std::filesystem::absolute("listagem_500_pagina1.png").string();
    std::filesystem::remove(pdf);
    std::filesystem::remove(png);
    F_Listagem->ExportToPdf(pdf);
    const size_t nPaginas = F_Listagem->Pages().size();
    // 500 rows must span at least five pages, so page breaks are exercised several times.
    ASSERT_GE(nPaginas, 5u);
    report::SavePagePng(F_Listagem->Pages()[0], png);
    delete F_Listagem;
    EXPECT_EQ(F_Listagem, nullptr);  // the global does not outlive its listing

    // The pages as a reader sees them.
    std::vector<String> paginas;
    {
        // With -layout, pdftotext keeps the columns on their lines and ends each page with a form
        // feed. The piece after the last form feed is blank and is dropped below.
        std::istringstream texto(Saida("pdftotext -layout '" + pdf + "' -"));
        for (String pagina; std::getline(texto, pagina, '\f');) paginas.push_back(pagina);
    }
    if (!paginas.empty() && paginas.back().find_first_not_of(" \n") == String::npos) paginas.pop_back();
    ASSERT_EQ(paginas.size(), nPaginas);
    String todas;
    for (size_t i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const String& p = paginas[i];
        EXPECT_EQ(Ocorrencias(p, "Listagem Produtos"), 1u);
        EXPECT_EQ(Ocorrencias(p, "Código"), 1u);
        EXPECT_EQ(Ocorrencias(p, "Descrição"), 1u);
        EXPECT_EQ(Ocorrencias(p, "Preço"), 1u);
        EXPECT_EQ(Ocorrencias(p, "TOREL - Sistemas Corporativos"), 1u);
        EXPECT_EQ(Ocorrencias(p, "Emissão:"), 1u);
        std::smatch m;
        // The page number must follow "Página:" after whitespace and end its line. So on page 10
        // the pattern for 1 cannot match, because "0" follows the "1".
        const std::string numero = "Página:\\s+" + std::to_string(i + 1) + "\\s*\n";
        EXPECT_TRUE(std::regex_search(p, m, std::regex(numero))) << p.substr(p.size() > 300 ? p.size() - 300 : 0);
        // The header comes before the rows, the footer after them.
        EXPECT_LT(p.find("Código"), p.find("PRODUTO"));
        todas += p;
    }
    // Each description must appear exactly once across all pages, so no row is lost or repeated at
    // a page break.
    for (int i = 1; i <= 500; ++i) EXPECT_EQ(Ocorrencias(todas, reporttest::Description(i)), 1u) << i;
    // One logo a page.
    const String imagens = Saida("pdfimages -list '" + pdf + "'");
    // pdfimages -list prints two heading lines and then one line per image, so five pages give
    // seven newlines.
    EXPECT_EQ(Ocorrencias(imagens, "\n"), nPaginas + 2) << imagens;  // two heading lines

    std::ifstream in(png, std::ios::binary);
    const String bytes{std::istreambuf_iterator<char>(in), {}};
    const report::TPictureSize tamanho = report::PictureSize(bytes);
    // A4 is 210 × 297 mm; at 96 dpi that is 210 / 25.4 × 96 ≈ 793.7 and 297 / 25.4 × 96 ≈ 1122.5,
    // rounded to 794 × 1123.
    EXPECT_EQ(tamanho.Width, 794);  // A4 at 96 dpi
    EXPECT_EQ(tamanho.Height, 1123);
    f->Free();
}
