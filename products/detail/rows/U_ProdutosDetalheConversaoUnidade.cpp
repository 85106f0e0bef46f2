/*
 * Edits one unit conversion of the product's material: the unit it is bought in, its factor and
 * whether it is the material's default unit. kConversaoUnidade binds the rows to
 * TOREL_MAT.CONVERSAO_UNIDADE and attaches ValidaConversao, which checks the factor on every row.
 * The window checks the default flag itself. FormShow locks the row that converts the product's
 * own unit. B_GravaClick and B_NovoClick run ValidaUnidadeDefault before the base save, so a
 * second default unit stops the save before anything is written.
 */
#include "products/detail/rows/U_ProdutosDetalheConversaoUnidade.h"

#include <cmath>
#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"

namespace products {

using namespace ui;

TF_ProdutosDetalheConversaoUnidade* F_ProdutosDetalheConversaoUnidade = nullptr;

namespace {

// The places of TOREL_MAT.CONVERSAO_UNIDADE.FATOR_CONVERSAO, as a scale.
constexpr double kCasasFator = 10000;

// Fills DESCRICAO_DEFAULT, so the grid shows the same "Sim"/"Não" text the SELECT would give,
// without reloading. Example: a factor of 0.00004 scales to 0.4 and rounds to 0, so it is refused.
// A factor of 0.00005 scales to 0.5, rounds away from zero to 1 and becomes 0.0001, so it is
// accepted.
void ValidaConversao(IProdutosDetalhe&, db::TDataSet* linha) {
    linha->FieldByName("DESCRICAO_DEFAULT")
        ->SetAsString(linha->FieldByName("UNIDADE_DEFAULT")->AsInteger() == 1 ? "Sim" : "Não");
    // The factor is judged as its column keeps it, to four places: a factor
    // that rounds to nothing there would be stored as 0.
    if (std::round(linha->FieldByName("FATOR_CONVERSAO")->AsFloat() * kCasasFator) / kCasasFator <= 0) {
        Application->MessageBox("Atenção! O Fator de Conversão tem que ser maior que zero", "Atenção",
                                MB_ICONWARNING | MB_OK);
        // Ends the operation after the warning, so the row is not written.
        rtl::Abort();
    }
}

}  // namespace

// Insert and update turn an empty factor or flag into 0. The update and the delete find the row by
// its OLD_ keys, so changing the unit rewrites the same row instead of adding one. The display
// format shows the same four places that kCasasFator checks. The last hook puts 0 in
// UNIDADE_DEFAULT on the row it is given, which leaves the check box unchecked.
const TTabelaFilha kConversaoUnidade = {
    "Q_Conversao_Unidade",
    "DS_Conversao_Unidade",
    "SELECT V.*, DECODE(V.UNIDADE_DEFAULT, 0, 'Não', 'Sim') DESCRICAO_DEFAULT\n"
    "  FROM TOREL_MAT.V_CONVERSAO_UNIDADE V\n"
    " WHERE V.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY V.UNIDADE_MEDIDA_CONVERSAO",
    "INSERT /*PRG# 1733*/ INTO TOREL_MAT.CONVERSAO_UNIDADE\n"
    "  (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)\n"
    "VALUES (:CODIGO_MATERIAL, :UNIDADE_MEDIDA_CONVERSAO, NVL(:FATOR_CONVERSAO, 0), NVL(:UNIDADE_DEFAULT, 0))",
    "UPDATE /*PRG# 1733*/ TOREL_MAT.CONVERSAO_UNIDADE\n"
    "   SET CODIGO_MATERIAL = :CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO,\n"
    "       FATOR_CONVERSAO = NVL(:FATOR_CONVERSAO, 0), UNIDADE_DEFAULT = NVL(:UNIDADE_DEFAULT, 0)\n"
    " WHERE CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL\n"
    "   AND UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO",
    "DELETE /*PRG# 1733*/ FROM TOREL_MAT.CONVERSAO_UNIDADE\n"
    " WHERE CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL\n"
    "   AND UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO",
    nullptr,
    "UNIDADE_MEDIDA_CONVERSAO",
    "CODIGO_MATERIAL",
    "tabConversaoUnidades",
    "Conversão Unidades",
    "cxGridConversaoUnidades",
    {"btnAdicionaConversaoUnidades", "btnModificaConversaoUnidades", "btnExcluiConversaoUnidades"},
    {TProdutoPrimeiro::GravaAlterandoEstoque, TProdutoPrimeiro::GravaAlterandoEstoque,
     TProdutoPrimeiro::GravaAlterandoEstoque},
    false,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheConversaoUnidade; },
    false,
    ValidaConversao,
    [](db::TDataSet* linhas) { linhas->FieldByName("FATOR_CONVERSAO")->DisplayFormat = "##,##0.0000"; },
    [](IProdutosDetalhe&, db::TDataSet* linha) { linha->FieldByName("UNIDADE_DEFAULT")->SetAsInteger(0); },
};

TF_ProdutosDetalheConversaoUnidade::TF_ProdutosDetalheConversaoUnidade(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheConversaoUnidade");
    Caption = "Detalhes Conversão Unidade Medida";
    // CriaCampoPesquisaFilha creates the search button under the name "b_unidade", and the next
    // line fetches it back by that name.
    DBEdit11 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit11", "Unidade Compra", "UNIDADE_MEDIDA_CONVERSAO", "b_unidade",
        [this](rtl::TComponent* s) { b_unidadeClick(s); }, [this](rtl::TComponent* s) { DBEdit11Exit(s); });
    b_unidade = static_cast<TSpeedButton*>(FindComponent("b_unidade"));
    DBText_Unidade = CriaTextoFilha(this, dados, "DBText_Unidade", "UNIDADE_MEDIDA");
    DBEdit12 = CriaCampoFilha(this, dados, "DBEdit12", "Fator Conversão", "FATOR_CONVERSAO");
    DBCheckBox1 = CriaCampoFilha<TDBCheckBox>(this, dados, "DBCheckBox1", "Padrão", "UNIDADE_DEFAULT");
    DBCheckBox1->Caption = "Padrão";
    // "1"/"0" match the integer flag that ValidaConversao and the default-unit query test.
    DBCheckBox1->ValueChecked = "1";
    DBCheckBox1->ValueUnchecked = "0";
    FirstTabField = DBEdit11;
}

void TF_ProdutosDetalheConversaoUnidade::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit11;
    // The product's own unit converts to itself.
    const db::TQuery* produto = DetalheAberto() ? DetalheAberto()->Produto() : nullptr;
    // A row being inserted never counts as the product's own unit. Example: the product's unit is
    // "KG" and the row's unit is "KG". The unit, the factor and the search button are then
    // disabled and greyed, and the default check box stays editable.
    const bool propria = MainTable && produto && MainTable->State() != db::dsInsert &&
                         MainTable->FieldByName("UNIDADE_MEDIDA_CONVERSAO")->AsString() ==
                             produto->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString();
    for (TDBEdit* e : {DBEdit12, DBEdit11}) {
        e->SetEnabled(!propria);
        e->Color = propria ? clMenu : clWindow;
    }
    b_unidade->SetEnabled(!propria);
    // The controls are set before the base FormShow runs.
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::ValidaUnidadeDefault() {
    // Runs the pending exit handler first, so a unit that was just typed is in
    // UNIDADE_MEDIDA_CONVERSAO before it is read.
    ExecutaOnExit();
    if (!DBCheckBox1->Checked() || !DetalheAberto() || !DetalheAberto()->Produto()) return;
    // The row's own unit is left out, so saving the current default again passes. Any other row of
    // the material with UNIDADE_DEFAULT = 1 refuses the save. The check reads only rows already in
    // the table.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_UnidadeDefault",
                                               "SELECT *  FROM TOREL_MAT.Conversao_Unidade "
                                               " WHERE (codigo_material = :material"
                                               "   AND  unidade_medida_conversao <> :unidade "
                                               "   AND  unidade_default = 1)"));
    q->ParamByName("material")->SetAsFloat(DetalheAberto()->Produto()->FieldByName("CODIGO_MATERIAL")->AsFloat());
    q->ParamByName("unidade")->SetAsString(MainTable->FieldByName("UNIDADE_MEDIDA_CONVERSAO")->AsString());
    q->Open();
    if (q->IsEmpty()) return;
    MessageDlg("Já existe uma outra unidade conversão marcada como default !", mtError, TMsgDlgButtons{mbOK}, 0);
    if (DBCheckBox1->CanFocus()) DBCheckBox1->SetFocus();
    rtl::Abort();
}

void TF_ProdutosDetalheConversaoUnidade::B_GravaClick(rtl::TComponent* Sender) {
    ValidaUnidadeDefault();
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::B_NovoClick(rtl::TComponent* Sender) {
    ValidaUnidadeDefault();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::b_unidadeClick(rtl::TComponent*) {
    PesquisaCampoFilha(DBEdit11, kPesquisaUnidade, nullptr, false);
}

void TF_ProdutosDetalheConversaoUnidade::DBEdit11Exit(rtl::TComponent*) {
    DescricaoUnidade(this, "UNIDADE_MEDIDA_CONVERSAO", "UNIDADE_MEDIDA");
}

}  // namespace products
