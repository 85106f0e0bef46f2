/*
 * Binds the product code field's enter and exit handlers and builds the product's barcode from
 * them. Entering the field passes the current code to the window's CodigoProdutoAnterior. Leaving
 * it checks the code with the window's ValidaCodigoProduto while the row is edited, then calls
 * GeraCodigoBarras. GeraCodigoBarras finds the EAN contract whose range in EAN_HOMOLOGADO holds
 * the code and writes contract, the code's last three digits and a check digit into CODIGO_BARRA.
 * The check digit comes from a database function through retornaDigitoBarcode. A missing contract
 * stops the exit with an abort, and a missing digit stops it with an exception.
 */
#include "products/detail/U_ProdutosDetalheCodigoBarras.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;

void LigaCodigoProduto(IProdutosDetalhe& janela) {
    // Both lambdas hold the window by reference, so the window must outlive the edit it binds.
    janela.Componente<ui::TDBEdit>("DBEdit1")->OnEnter = [&janela](rtl::TComponent*) { DBEdit1Enter(janela); };
    janela.Componente<ui::TDBEdit>("DBEdit1")->OnExit = [&janela](rtl::TComponent*) { DBEdit1Exit(janela); };
}

void DBEdit1Enter(IProdutosDetalhe& janela) {
    // Without a product row nothing is remembered, and the value passed on is the one held before
    // the user types.
    if (janela.Produto()) janela.CodigoProdutoAnterior(janela.Produto()->FieldByName("CODIGO_PRODUTO")->AsFloat());
}

void DBEdit1Exit(IProdutosDetalhe& janela) {
    db::TDataSet* produto = janela.Produto();
    if (!produto) return;
    // The check refuses with its own message and abort, which keeps the
    // focus here and makes no barcode for a code that is taken.
    if (janela.Componente<ui::TDBEdit>("DBEdit1")->CanFocus() &&
        (produto->State() == db::dsEdit || produto->State() == db::dsInsert))
        janela.ValidaCodigoProduto(produto->FieldByName("CODIGO_PRODUTO")->AsFloat(),
                                   produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    // The barcode step runs even when the check was skipped because the field could not take focus
    // or the row was not being edited.
    GeraCodigoBarras(janela);
}

void GeraCodigoBarras(IProdutosDetalhe& janela) {
    // The setting is compared as text, so a null or any value other than "1" turns the barcode
    // off.
    if (rtl::VarToStr(framework::RetornaConfiguracao("VALIDAR_EAN_PRODUTO")) != "1") return;
    db::TDataSet* produto = janela.Produto();
    if (!produto) return;
    // A new product follows every change of its code; a saved one keeps the
    // barcode it has.
    if (!produto->FieldByName("CODIGO_BARRA")->IsNull() && !ProdutoNovo(produto)) return;

    const double codigo = produto->FieldByName("CODIGO_PRODUTO")->AsFloat();
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Contrato",
                                               "SELECT /*PRG# 1737*/ * FROM TOREL_MAT.EAN_HOMOLOGADO EH\n"
                                               " WHERE EH.FAIXA_PRODUTO_INICIAL <= :CODIGO_PRODUTO\n"
                                               "   AND EH.FAIXA_PRODUTO_FINAL   >= :CODIGO_PRODUTO\n"
                                               // Ranges that overlap: the one starting lowest.
                                               " ORDER BY EH.FAIXA_PRODUTO_INICIAL, EH.CONTRATO"));
    // The parameter takes the field's Variant rather than the double read above, and appears twice
    // in the range test.
    q->ParamByName("CODIGO_PRODUTO")->SetValue(produto->FieldByName("CODIGO_PRODUTO")->Value());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Contrato EAN não encontrado para o código do produto!", mtInformation, TMsgDlgButtons{mbOK}, 0);
        auto* codigo = janela.Componente<ui::TDBEdit>("DBEdit1");
        // With the code field disabled, the focus goes to the description edit so the user is
        // still placed on the row.
        TWinControl* foco = codigo->Enabled() ? codigo : janela.Componente<ui::TDBEdit>("DBEdit_Descricao");
        if (foco->CanFocus()) foco->SetFocus();
        rtl::Abort();
    }
    // The "000" format pads short codes, so code 7 gives "007" and code 12345 gives "12345", of
    // which the next line keeps "345".
    const String parte = rtl::FormatFloat("000", codigo);
    const String corpo = q->FieldByName("CONTRATO")->AsString() + parte.substr(parte.size() - 3);
    // Type 13 asks the database for the EAN-13 digit of the contract plus suffix.
    produto->FieldByName("CODIGO_BARRA")->SetAsString(corpo + retornaDigitoBarcode(13, corpo));
}

String retornaDigitoBarcode(int Tipo, const String& Codigo) {
    std::unique_ptr<db::TQuery> q(NovaConsulta(
        nullptr, "Q_Digito", " SELECT /*PRG# 1737*/ TOREL.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) DIGITO FROM DUAL"));
    q->ParamByName("P_TIPO")->SetAsInteger(Tipo);
    q->ParamByName("P_BARCODE")->SetAsString(Codigo);
    q->Open();
    // A null result reads as an empty string, which the next check turns into an exception.
    const String digito = q->FieldByName("DIGITO")->AsString();
    // A barcode without its check digit is never stored.
    if (digito.empty()) throw rtl::Exception("O dígito verificador do código de barras " + Codigo + " não foi gerado.");
    return digito;
}

}  // namespace products
