/*
 * Builds second-generation listings from a data grid or a grid-pack view. Each CriaRelatorio turns
 * its columns into TColunaListagem entries (caption, field name, width and one alignment used for
 * both title and value) and hands them, with the dataset, to MontaListagem, which places them in
 * the header and detail bands. The data grid path aligns by AlinhamentoGrade; the two view paths
 * go through Monta and align by AlinhamentoVisao.
 */
#include "framework/U_Listagem5.h"

#include "framework/U_Listagem.h"

namespace framework {

using namespace report;
using enum db::TFieldType;

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

// The field types counted as numbers; every type not named here counts as not numeric.
bool Numerico(db::TFieldType tipo) {
    switch (tipo) {
        case ftSmallint: case ftInteger: case ftWord: case ftFloat:
        case ftCurrency: case ftBCD: case ftLargeint:
            return true;
        default:
            return false;
    }
}

// The data grid's rule: numbers to the right.
TAlignment AlinhamentoGrade(const db::TField* campo) {
    return campo && Numerico(campo->DataType()) ? taRightJustify : taLeftJustify;
}

// The grid views' rule: texts, numbers and date-times to the right.
TAlignment AlinhamentoVisao(const db::TField* campo) {
    // A column with no bound field is left-aligned.
    if (!campo) return taLeftJustify;
    const db::TFieldType tipo = campo->DataType();
    // Only ftDateTime counts among dates: any type not named here, and not numeric, stays
    // left-aligned.
    return Numerico(tipo) || tipo == ftString || tipo == ftDateTime ? taRightJustify : taLeftJustify;
}

}  // namespace

TF_Listagem5::TF_Listagem5(rtl::TComponent* owner) : TF_Relatorio_Default5(owner) {
    ColumnHeaderBand1 = AddBand(rbColumnHeader, Px(20), "ColumnHeaderBand1");
    DetailBand1 = AddBand(rbDetail, Px(18), "DetailBand1");
    QRShape2->Visible = false;
    ShapeRodape->Visible = false;
}

TF_Listagem5::~TF_Listagem5() {
    // The global is cleared only when it points at this window, so freeing any other instance
    // leaves it alone.
    if (F_Listagem5 == this) F_Listagem5 = nullptr;
}

void TF_Listagem5::CriaRelatorio(ui::TDBGrid* Grid) {
    std::vector<TColunaListagem> colunas;
    if (Grid)
        for (int i = 0; i < Grid->Columns.Count(); ++i) {
            ui::TColumn* c = Grid->Columns[i];
            // No Visible check, so hidden grid columns are listed too; a column whose Field() is
            // null gets left alignment.
            const TAlignment alinhamento = AlinhamentoGrade(c->Field());
            colunas.push_back({c->Title.Caption(), c->FieldName, c->Width, alinhamento, alinhamento});
        }
    MontaListagem({this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                  Grid ? Grid->DataSet() : nullptr, colunas);
}

void TF_Listagem5::CriaRelatorio(ui::TcxGridDBTableView* cxGridTV) {
    std::vector<ui::TcxGridDBColumn*> colunas;
    if (cxGridTV)
        for (int i = 0; i < cxGridTV->ColumnCount(); ++i) colunas.push_back(cxGridTV->Columns(i));
    // Without a view the dataset is null, and MontaListagem then only clears the report's dataset,
    // placing no columns.
    Monta(cxGridTV ? cxGridTV->DataController.DataSet() : nullptr, colunas);
}

void TF_Listagem5::CriaRelatorio(ui::TcxGridDBBandedTableView* cxGridBDTV) {
    // The banded view lists only ShownColumns, while the table view above takes every column by
    // index.
    Monta(cxGridBDTV ? cxGridBDTV->DataController.DataSet() : nullptr,
          cxGridBDTV ? cxGridBDTV->ShownColumns() : std::vector<ui::TcxGridDBColumn*>{});
}

void TF_Listagem5::Monta(db::TDataSet* dataSet, const std::vector<ui::TcxGridDBColumn*>& colunas) {
    std::vector<TColunaListagem> lista;
    for (ui::TcxGridDBColumn* c : colunas) {
        // Title and value share the field-based alignment; the title text is the column's
        // DisplayCaption.
        const TAlignment alinhamento = AlinhamentoVisao(c->DataBinding.Field());
        lista.push_back({c->DisplayCaption(), c->DataBinding.FieldName, c->Width, alinhamento, alinhamento});
    }
    MontaListagem({this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}}, dataSet,
                  lista);
}

}  // namespace framework
