#include "framework/U_Listagem.h"

namespace framework {

using namespace report;

TF_Listagem* F_Listagem = nullptr;

namespace {

constexpr double kFolga = 1e-6;
// A column is as many pixels wide as the grid shows it, fitted to its texts
// in the desktop's grid type of at least the platform's usual 8 points; set
// in 8 points, what the screen shows whole fits the paper whole.
constexpr double kTamanhoColunas = 8;
// How much wider a landscape page is than a portrait one, in listing units.
constexpr double kAcrescimoPaisagem = 328;

bool Cabe(const TReportItem* item, const TReportBand* banda) { return item->Right() <= banda->Width() + kFolga; }

}  // namespace

void MontaListagem(const TBandasListagem& bandas, db::TDataSet* dataSet, const std::vector<TColunaListagem>& colunas) {
    TReport& relatorio = *bandas.Relatorio;
    relatorio.DataSet = dataSet;
    if (!dataSet) return;
    for (const TColunaListagem& coluna : colunas) {
        auto* titulo = bandas.Cabecalho->AddLabel(coluna.Titulo, {0, Px(2), Px(coluna.Largura), Px(16)});
        bandas.Cabecalho->PlaceRight(titulo);
        titulo->AutoSize = false;
        titulo->Font.Size = kTamanhoColunas;
        titulo->Font.Bold = true;
        titulo->Alignment = coluna.AlinhamentoTitulo;
        titulo->Transparent = true;

        auto* valor = bandas.Detalhe->AddDataText(coluna.Campo, {titulo->Left, Px(1), titulo->Width, Px(16)});
        valor->AutoSize = false;
        valor->Font.Size = kTamanhoColunas;
        valor->DataSet = dataSet;
        valor->Alignment = coluna.AlinhamentoValor;

        if (!Cabe(valor, bandas.Detalhe) && relatorio.Page.Orientation == poPortrait) {
            relatorio.Page.Orientation = poLandscape;
            for (TReportItem* item : bandas.Rodape) item->Left += Px(kAcrescimoPaisagem);
        }
        if (!Cabe(valor, bandas.Detalhe)) {
            delete titulo;
            delete valor;
        }
    }
}

TF_Listagem::TF_Listagem(rtl::TComponent* owner) : TF_Relatorio_Default(owner) {
    ColumnHeaderBand1 = AddBand(rbColumnHeader, Px(20), "ColumnHeaderBand1");
    DetailBand1 = AddBand(rbDetail, Px(18), "DetailBand1");
    QRShape1->Visible = false;
    QRShape2->Visible = false;
}

TF_Listagem::~TF_Listagem() {
    if (F_Listagem == this) F_Listagem = nullptr;
}

void TF_Listagem::CriaRelatorio(ui::TDBGrid* Grid) {
    std::vector<TColunaListagem> colunas;
    if (Grid)
        for (int i = 0; i < Grid->Columns.Count(); ++i) {
            ui::TColumn* c = Grid->Columns[i];
            if (c->Visible)
                colunas.push_back({c->Title.Caption(), c->FieldName, c->Width, c->Title.Alignment, c->Alignment()});
        }
    MontaListagem({this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                  Grid ? Grid->DataSet() : nullptr, colunas);
}

}  // namespace framework
