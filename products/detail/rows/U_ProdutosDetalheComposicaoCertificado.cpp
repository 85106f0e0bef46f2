/*
 * Edits one line of the composition that a product's certificate and transit guide declare, and
 * keeps the product's percentages to 100 at most. The window builds three fields, and FormShow
 * keeps the line's stored percentage in porcentagem_anterior. ValidaComposicaoCertificado reads
 * that value through the global window pointer, so the window must be shown before a changed line
 * is checked. For example, with 60 stored, of which this line holds 20, changing the line to 50
 * totals 90 and passes, while 70 totals 110 and is refused.
 */
#include "products/detail/rows/U_ProdutosDetalheComposicaoCertificado.h"

#include <memory>

#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

// While this pointer is null, a changed line is checked without subtracting its old percentage.
TF_ProdutosDetalheComposicaoCertificado* F_ProdutosDetalheComposicaoCertificado = nullptr;

TF_ProdutosDetalheComposicaoCertificado::TF_ProdutosDetalheComposicaoCertificado(rtl::TComponent* owner,
                                                                                 db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheComposicaoCertificado");
    Caption = "Detalhes da Composição do Certificado e Guia de Trânsito";
    DBEdit1 = CriaCampoFilha(this, dados, "DBEdit1", "Descrição", "DESCRICAO");
    DBEdit2 = CriaCampoFilha(this, dados, "DBEdit2", "Quantidade", "QUANTIDADE");
    DBEdit3 = CriaCampoFilha(this, dados, "DBEdit3", "%", "PERCENTUAL");
    FirstTabField = DBEdit1;
}

void TF_ProdutosDetalheComposicaoCertificado::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit1;
    // A new line is not yet in the stored sum, so it subtracts nothing.
    porcentagem_anterior =
        MainTable && MainTable->State() != db::dsInsert ? MainTable->FieldByName("PERCENTUAL")->AsFloat() : 0;
    TF_DetailGrid2::FormShow(Sender);
}

void ValidaComposicaoCertificado(db::TDataSet* linha, double sequencialProduto) {
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT SUM(PERCENTUAL) SOMA FROM TOREL_VEN.COMPOSICAO_CERTIFICADO WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencialProduto);
    q->Open();
    double soma = q->FieldByName("SOMA")->AsFloat();  // a null sum reads as 0
    // A changed line is still in the stored sum with its old percentage.
    if (linha->State() != db::dsInsert && F_ProdutosDetalheComposicaoCertificado)
        soma -= F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior;
    // Rounded to two places, so a total of exactly 100 passes.
    const double total = IProdutosDetalhe::arredondaValor(2, soma + linha->FieldByName("PERCENTUAL")->AsFloat());
    if (total > 100) {
        MessageDlg("Porcentagem não deve ultrapassar a 100% !", mtInformation, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
}

}  // namespace products
