#pragma once
// What the report tests and the benchmark share: a dataset held in memory,
// a product listing built the way the list windows build theirs, a small
// PNG logo, and the texts of a page read back in lines.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace reporttest {

using namespace report;
using rtl::Variant;

// Rows given as values, one column description per field.
class TMemDataSet : public db::TDataSet {
public:
    std::vector<db::ColumnDesc> Columns;
    std::vector<std::vector<Variant>> Rows;

    // Replaces the rows and opens the dataset again.
    void Reload(std::vector<std::vector<Variant>> rows) {
        Close();
        Rows = std::move(rows);
        Open();
    }

protected:
    class Result : public db::DriverResult {
    public:
        explicit Result(const TMemDataSet& d) : d_(d) {}
        int ColumnCount() const override { return int(d_.Columns.size()); }
        const db::ColumnDesc& Column(int col) const override { return d_.Columns[size_t(col)]; }
        int RowCount() const override { return int(d_.Rows.size()); }
        bool IsNull(int row, int col) const override { return Value(row, col).IsNull(); }
        Variant Value(int row, int col) const override { return d_.Rows[size_t(row)][size_t(col)]; }
        int64_t RowsAffected() const override { return -1; }
        bool HasRows() const override { return true; }

    private:
        const TMemDataSet& d_;
    };
    std::unique_ptr<db::DriverResult> OpenCursor() override { return std::make_unique<Result>(*this); }
};

inline std::string Description(int i) {
    std::string code = std::to_string(i);
    return "PRODUTO CÁRNEO Nº " + std::string(code.size() < 4 ? 4 - code.size() : 0, '0') + code;
}

// CODIGO, DESCRICAO, PRECO for rows 1..N.
inline std::unique_ptr<TMemDataSet> Products(int n) {
    auto ds = std::make_unique<TMemDataSet>();
    ds->SetName("Q_Produto");
    ds->Columns = {{"CODIGO", db::ftInteger}, {"DESCRICAO", db::ftString, 60}, {"PRECO", db::ftFloat}};
    for (int i = 1; i <= n; ++i) ds->Rows.push_back({Variant(i), Variant(Description(i)), Variant(i * 1.25)});
    ds->Open();
    return ds;
}

// A picture of W x H pixels in one colour (0xRRGGBB).
inline std::string PngPicture(int w, int h, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// A listing as the list windows build it: logo and title in the page
// header, bold column titles placed one after the other, a data text under
// each, the printing date and page number in the page footer.
struct Listing {
    TReport report;
    TReportBand *header, *columns, *detail, *footer;
    TReportLabel* title;

    explicit Listing(db::TDataSet* data) {
        report.ReportTitle = "Listagem";
        report.DataSet = data;
        header = report.AddBand(rbPageHeader, Px(60), "Cabecalho");
        auto* logo = header->AddImage({0, 0, Px(120), Px(50)}, "Logotipo");
        logo->Stretch = true;
        logo->SetPicture(PngPicture(40, 16, 0x1F4E79));
        title = header->AddLabel("Listagem de Produtos", {Px(130), Px(10), Px(588), Px(24)}, "Titulo");
        title->Alignment = taRightJustify;
        title->AutoSize = false;
        title->Font.Size = 14;
        title->Font.Bold = true;
        auto* rule = header->AddShape({0, Px(54), Px(718), Px(4)}, "Linha");
        rule->Shape = stHorLine;

        columns = report.AddBand(rbColumnHeader, Px(20), "ColumnHeaderBand1");
        detail = report.AddBand(rbDetail, Px(18), "DetailBand1");
        AddColumn("Código", "CODIGO", 80, taRightJustify);
        AddColumn("Descrição", "DESCRICAO", 400, taLeftJustify);
        AddColumn("Preço", "PRECO", 100, taRightJustify);

        footer = report.AddBand(rbPageFooter, Px(24), "Rodape");
        footer->AddLabel("TOREL - Sistemas Corporativos", {0, Px(4), Px(300), Px(16)}, "Sistema");
        footer->AddLabel("Emissão:", {Px(330), Px(4), Px(60), Px(16)}, "RotuloEmissao");
        footer->AddSysData(sdDateTime, {Px(392), Px(4), Px(150), Px(16)}, "Emissao");
        footer->AddLabel("Página:", {Px(600), Px(4), Px(60), Px(16)}, "RotuloPagina");
        auto* page = footer->AddSysData(sdPageNumber, {Px(660), Px(4), Px(58), Px(16)}, "Pagina");
        page->Alignment = taRightJustify;
    }

    // The title and the data text of one column, to the right of the others.
    std::pair<TReportLabel*, TReportDBText*> AddColumn(const std::string& caption, const std::string& field, int width,
                                                       TAlignment alignment) {
        auto* label = columns->PlaceRight(columns->AddLabel(caption, {0, 0, Px(width), Px(17)}));
        label->AutoSize = false;
        label->Font.Bold = true;
        label->Alignment = alignment;
        auto* text = detail->AddDataText(field, {label->Left, 0, label->Width, Px(17)});
        text->AutoSize = false;
        text->Alignment = alignment;
        return {label, text};
    }
};

// The texts of a page in reading order: runs on one baseline make a line,
// joined by one blank.
inline std::vector<std::string> Lines(const TPage& page) {
    std::map<long, std::vector<const TTextRun*>> rows;
    for (const auto& item : page.Items)
        if (auto* run = std::get_if<TTextRun>(&item)) rows[std::lround(run->Baseline * 10)].push_back(run);
    std::vector<std::string> lines;
    for (auto& [y, runs] : rows) {
        std::sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->X < b->X; });
        std::string line;
        for (auto* r : runs) line += (line.empty() ? "" : " ") + r->Text;
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<const TTextRun*> Runs(const TPage& page) {
    std::vector<const TTextRun*> runs;
    for (const auto& item : page.Items)
        if (auto* run = std::get_if<TTextRun>(&item)) runs.push_back(run);
    return runs;
}

inline const TTextRun* FindRun(const TPage& page, const std::string& text) {
    for (auto* r : Runs(page))
        if (r->Text == text) return r;
    return nullptr;
}

}  // namespace reporttest
