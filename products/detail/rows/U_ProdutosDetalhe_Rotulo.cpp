/*
 * Edits a product's label registration with one company. A company code, whether typed or picked
 * in a search, is resolved to its company name when the edit is left. Saving refuses an empty
 * company or an empty registration. It also refuses a company that already has a registration for
 * the product, checked only when the company is new to the row or the product itself is new. The
 * search lists only companies that have no registration for the open product yet.
 */
#include "products/detail/rows/U_ProdutosDetalhe_Rotulo.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

TF_ProdutosDetalhe_Rotulo* F_ProdutosDetalhe_Rotulo = nullptr;

namespace {

// Returns the sequence of the open product, or 0 when no product detail is open; the duplicate
// check then queries with sequence 0.
double SequencialDoProduto() { return DetalheAberto() ? products::SequencialDoProduto(*DetalheAberto()) : 0; }

}  // namespace

TF_ProdutosDetalhe_Rotulo::TF_ProdutosDetalhe_Rotulo(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalhe_Rotulo");
    Caption = "Detalhes Registro Rótulo";
    edtEmpresa = CriaCampoPesquisaFilha(
        this, dados, "edtEmpresa", "Empresa", "CODIGO_EMPRESA", "btnEmpresa",
        [this](rtl::TComponent* s) { btnEmpresaClick(s); }, [this](rtl::TComponent* s) { edtEmpresaExit(s); });
    btnEmpresa = static_cast<TSpeedButton*>(FindComponent("btnEmpresa"));
    DBText_RazaoSocial = NewControl<TDBText>(this, this, "DBText_RazaoSocial");
    DBText_RazaoSocial->SetDataSource(dados);
    DBText_RazaoSocial->SetDataField("RAZAO_SOCIAL");
    edtRotulo = CriaCampoFilha(this, dados, "edtRotulo", "Registro Rótulo", "REGISTRO_ROTULO");
    FirstTabField = edtEmpresa;
}

void TF_ProdutosDetalhe_Rotulo::FormShow(rtl::TComponent* Sender) {
    FirstTabField = edtEmpresa;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalhe_Rotulo::edtEmpresaExit(rtl::TComponent*) {
    // A blank code skips the lookup and leaves RAZAO_SOCIAL as it was.
    if (rtl::Trim(edtEmpresa->Text()).empty()) return;
    const Variant nome = framework::RetornaValorCampo("TOREL_FIS.Empresa", "Razao_Social", "Codigo_empresa", "",
                                                      MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    // For an unknown code the field is cleared and Abort ends the handler, so RAZAO_SOCIAL is
    // never set from the null name.
    if (nome.IsNull()) {
        MessageDlg("Código Empresa não encontrado!", mtError, TMsgDlgButtons{mbOK}, 0);
        if (edtEmpresa->CanFocus()) edtEmpresa->SetFocus();
        MainTable->FieldByName("CODIGO_EMPRESA")->Clear();
        rtl::Abort();
    }
    MainTable->FieldByName("RAZAO_SOCIAL")->SetValue(nome);
}

bool TF_ProdutosDetalhe_Rotulo::ValidaEmpresaRotulo(double sequencialProduto, double empresa) const {
    // A new query is made on each call and is owned by unique_ptr, so it is freed on return and
    // when Open fails.
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT 1 FROM TOREL_VEN.PRODUTO_REGISTRO_ROTULO P "
        "WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO "
        "  AND P.CODIGO_EMPRESA = :EMPRESA");
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencialProduto);
    q->ParamByName("EMPRESA")->SetAsFloat(empresa);
    q->Open();
    return !q->IsEmpty();
}

void TF_ProdutosDetalhe_Rotulo::B_GravaClick(rtl::TComponent* Sender) {
    ExecutaOnExit();
    db::TField* empresa = MainTable->FieldByName("CODIGO_EMPRESA");
    if (empresa->IsNull())
        Recusa("Código Empresa não encontrado. Por favor, verifique!", edtEmpresa, mtWarning);
    if (rtl::Trim(MainTable->FieldByName("REGISTRO_ROTULO")->AsString()).empty())
        Recusa("Registro Rótulo não encontrado. Por favor, verifique!", edtRotulo, mtWarning);
    const bool produtoNovo = DetalheAberto() && ProdutoNovo(DetalheAberto()->Produto());
    // Covers a new row, a row with no old company, and a change of company. For example, editing a
    // row from company 3 to company 5 compares 3 with 5 and runs the check; keeping 3 skips it, so
    // the row's own registration cannot refuse itself.
    const bool outraEmpresa = MainTable->State() == db::dsInsert || empresa->OldValue().IsNull() ||
                              empresa->OldValue().AsDouble() != empresa->AsFloat();
    // A new product runs the check even when the company is unchanged.
    if ((outraEmpresa || produtoNovo) && ValidaEmpresaRotulo(SequencialDoProduto(), empresa->AsFloat()))
        Recusa("Já existe empresa cadastrada para esse produto. Por Favor, verifique!", edtEmpresa);
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_ProdutosDetalhe_Rotulo::btnEmpresaClick(rtl::TComponent*) {
    if (!DetalheAberto()) return;
    const Variant escolhido = PesquisaDoProduto(
        *DetalheAberto(),
        "SELECT E.CODIGO_EMPRESA \"Código\", E.RAZAO_SOCIAL \"Razão Social\" FROM TOREL_FIS.EMPRESA E WHERE NOT EXISTS "
        "(SELECT 1 FROM TOREL_VEN.PRODUTO_REGISTRO_ROTULO P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND "
        "P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)",
        1, 2, 1);
    // A cancelled search leaves the current code untouched.
    if (escolhido.IsNull()) return;
    MainTable->FieldByName("CODIGO_EMPRESA")->SetValue(escolhido);
    // The exit handler is called directly, so a picked company gets its name, or its refusal,
    // exactly as a typed one does.
    edtEmpresaExit(edtEmpresa);
}

}  // namespace products
