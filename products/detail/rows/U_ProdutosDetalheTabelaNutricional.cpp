/*
 * Builds the detail window for one nutrition-table line: a read-only text shows the line's CODIGO,
 * and three labelled edits hold the description, the quantity and the daily percentage. Every
 * control is bound to the data source the caller passes in. FormShow resets the first tab field
 * and then runs the base show.
 */
#include "products/detail/rows/U_ProdutosDetalheTabelaNutricional.h"

#include "platform/ui/stdctrls.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

// Stays null until a caller assigns the window; nothing in this file sets it.
TF_ProdutosDetalheTabelaNutricional* F_ProdutosDetalheTabelaNutricional = nullptr;

TF_ProdutosDetalheTabelaNutricional::TF_ProdutosDetalheTabelaNutricional(rtl::TComponent* owner,
                                                                         db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheTabelaNutricional");
    Caption = "Detalhes da Tabela Nutricional";
    DBText_Codigo = NewControl<TDBText>(this, this, "DBText_Codigo");
    DBText_Codigo->SetDataSource(dados);
    DBText_Codigo->SetDataField("CODIGO");
    NewControl<TLabel>(this, this, "lbl_DBText_Codigo")->Caption = "Código";
    DBEdit1 = CriaCampoFilha(this, dados, "DBEdit1", "Descrição", "DESCRICAO");
    DBEdit2 = CriaCampoFilha(this, dados, "DBEdit2", "Quantidade", "QUANTIDADE");
    DBEdit3 = CriaCampoFilha(this, dados, "DBEdit3", "Percentual Diário", "PERCENTUAL_DIARIO");
    // Set here and again in FormShow, so each showing, the first one included, starts on the
    // description.
    FirstTabField = DBEdit1;
}

void TF_ProdutosDetalheTabelaNutricional::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
}

}  // namespace products
