/*
 * Holds the supplier table of a product's material, kFornecimento, and the window that edits one
 * supplier row. Rows are read from the view V_MATERIAL_FORNECEDOR, written to MATERIAL_FORNECEDOR
 * and keyed by a sequential number from SQ_MATERIAL_FORNECEDOR. Before a save, ValidaFornecimento
 * rejects a second row with the same supplier and supplier's code. A new row starts with the
 * material's code as the supplier's. The window's unit choice reads its own unit query, opened
 * again on each show.
 */
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"

#include <memory>

#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_TOREL.h"
#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;

// Starts null and nothing here assigns it; kFornecimento's window hook returns it as it stands.
TF_ProdutosDetalheFornecimento* F_ProdutosDetalheFornecimento = nullptr;

namespace {

// A material has one row per supplier and supplier's code.
void ValidaFornecimento(IProdutosDetalhe&, db::TDataSet* linha) {
    // Looks for another row of this material with the same supplier and supplier's code.
    std::unique_ptr<db::TQuery> q(
        NovaConsulta(nullptr, "Q_MaterialFornecedor",
                     " select 1   "
                     "   from torel_mat.material_fornecedor "
                     "  where codigo_material = :codigo_material "
                     "    and codigo_fornecedor = :codigo_fornecedor "
                     "    and codigo_material_fornecedor = :codigo_material_fornecedor "
                     "    and sequencial_material_fornecedor <> :sequencial_material_fornecedor"));
    // Parameter and field names are the same. The sequential excludes the row being saved, so
    // saving an existing row unchanged does not find itself.
    for (const char* c : {"codigo_material", "codigo_fornecedor", "sequencial_material_fornecedor"})
        q->ParamByName(c)->SetValue(linha->FieldByName(c)->Value());
    // The supplier's code is bound as text, so e.g. '0123' is matched with its leading zero.
    q->ParamByName("codigo_material_fornecedor")
        ->SetAsString(linha->FieldByName("codigo_material_fornecedor")->AsString());
    q->Open();
    // With no other row the save goes on; otherwise the message is shown and rtl::Abort stops the
    // save.
    if (q->IsEmpty()) return;
    MessageDlg("Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!", mtError,
               TMsgDlgButtons{mbOK}, 0);
    rtl::Abort();
}

}  // namespace

// UPDATE and DELETE find the row by its old sequential alone; the material is written but not used
// to find it.
const TTabelaFilha kFornecimento = {
    "Q_Fornecimento",
    "DS_Fornecimento",
    "SELECT V.*\n"
    "  FROM TOREL_MAT.V_MATERIAL_FORNECEDOR V\n"
    " WHERE V.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY V.SEQUENCIAL_MATERIAL_FORNECEDOR",
    "INSERT /*PRG# 1733*/ INTO TOREL_MAT.MATERIAL_FORNECEDOR\n"
    "  (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA,\n"
    "   CODIGO_MATERIAL_FORNECEDOR, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO)\n"
    "VALUES (:SEQUENCIAL_MATERIAL_FORNECEDOR, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :DESCRICAO, "
    ":CODIGO_UNIDADE_MEDIDA,\n"
    "        :CODIGO_MATERIAL_FORNECEDOR, :CATEGORIA, :SUBCATEGORIA, :GRUPO, :SUBGRUPO)",
    "UPDATE /*PRG# 1733*/ TOREL_MAT.MATERIAL_FORNECEDOR\n"
    "   SET CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, CODIGO_MATERIAL = :CODIGO_MATERIAL, DESCRICAO = :DESCRICAO,\n"
    "       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR,\n"
    "       CATEGORIA = :CATEGORIA, SUBCATEGORIA = :SUBCATEGORIA, GRUPO = :GRUPO, SUBGRUPO = :SUBGRUPO\n"
    " WHERE SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR",
    "DELETE /*PRG# 1733*/ FROM TOREL_MAT.MATERIAL_FORNECEDOR\n"
    " WHERE SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR",
    "TOREL_MAT.SQ_MATERIAL_FORNECEDOR",
    "SEQUENCIAL_MATERIAL_FORNECEDOR",
    "CODIGO_MATERIAL",
    "tabCompra",
    "Compra",
    "cxGridFornecimento",
    {"btnAdicionaMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"},
    {TProdutoPrimeiro::GravaAlterandoEstoque, TProdutoPrimeiro::GravaAlterandoEstoque,
     TProdutoPrimeiro::GravaAlterandoEstoque},
    false,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheFornecimento; },
    false,
    ValidaFornecimento,
    nullptr,
    // The supplier's code starts as the material's own.
    [](IProdutosDetalhe& produto, db::TDataSet* linha) {
        // Copied as text, e.g. material code 1050 gives '1050', which the user may then overwrite.
        linha->FieldByName("CODIGO_MATERIAL_FORNECEDOR")
            ->SetAsString(produto.Produto()->FieldByName("CODIGO_MATERIAL")->AsString());
    },
};

TF_ProdutosDetalheFornecimento::TF_ProdutosDetalheFornecimento(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheFornecimento");
    Caption = "Detalhes Fornecimento";
    DBEdit1 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit1", "Fornecedor", "CODIGO_FORNECEDOR", "b_fornecedor",
        [this](rtl::TComponent* s) { b_fornecedorClick(s); }, [this](rtl::TComponent* s) { DBEdit1Exit(s); });
    b_fornecedor = static_cast<TSpeedButton*>(FindComponent("b_fornecedor"));
    DBText_RazaoSocial = CriaTextoFilha(this, dados, "DBText_RazaoSocial", "RAZAO_SOCIAL_FORNECEDOR");
    DBEdit2 = CriaCampoFilha(this, dados, "DBEdit2", "Descrição Material ", "DESCRICAO");
    // Q_Unidade and DS_Unidade are owned by the window; the lookup stores CODIGO_UNIDADE_MEDIDA in
    // the row while showing each unit's DESCRICAO.
    Q_Unidade = NovaConsulta(
        this, "Q_Unidade",
        "SELECT U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO FROM TOREL_MAT.UNIDADE_MEDIDA U ORDER BY U.DESCRICAO");
    DS_Unidade = new db::TDataSource(this);
    DS_Unidade->SetName("DS_Unidade");
    DS_Unidade->SetDataSet(Q_Unidade);
    DBLookupComboBox1 =
        CriaCampoFilha<TDBLookupComboBox>(this, dados, "DBLookupComboBox1", "Unidade", "CODIGO_UNIDADE_MEDIDA");
    DBLookupComboBox1->KeyField = "CODIGO_UNIDADE_MEDIDA";
    DBLookupComboBox1->ListField = "DESCRICAO";
    DBLookupComboBox1->SetListSource(DS_Unidade);
    DBEdit3 = CriaCampoFilha(this, dados, "DBEdit3", "Código do Fabricante", "CODIGO_MATERIAL_FORNECEDOR");
    DBEdit4 = CriaCampoFilha(this, dados, "DBEdit4", "Categoria", "CATEGORIA");
    DBEdit5 = CriaCampoFilha(this, dados, "DBEdit5", "SubCategoría", "SUBCATEGORIA");
    DBEdit6 = CriaCampoFilha(this, dados, "DBEdit6", "Grupo", "GRUPO");
    DBEdit7 = CriaCampoFilha(this, dados, "DBEdit7", "SubGrupo", "SUBGRUPO");
    FirstTabField = DBEdit1;
}

void TF_ProdutosDetalheFornecimento::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit1;
    // Reopening reads the unit list again on every show, so the combo offers the units as they
    // stand then.
    Q_Unidade->Close();
    Q_Unidade->Open();
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheFornecimento::b_fornecedorClick(rtl::TComponent*) {
    framework::TF_PesquisaGlobal2* pesquisa = framework::F_PesquisaGlobal2;
    // Without the global search window the click does nothing; the row's state is checked only
    // after the search returns.
    if (!pesquisa) return;
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    const Variant escolhido = pesquisa->Open(
        "SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", nome_fantasia \"Fantasia\" "
        "FROM TOREL_MAT.Fornecedor",
        2, 1, 1, framework::pgWordSearch);
    // A null result means nothing was chosen.
    if (escolhido.IsNull() || !Editando()) return;
    MainTable->FieldByName("CODIGO_FORNECEDOR")->SetValue(escolhido);
    // Focus stays in the field, so its exit is called here to fill the supplier's name.
    DBEdit1Exit(DBEdit1);
}

void TF_ProdutosDetalheFornecimento::DBEdit1Exit(rtl::TComponent*) {
    if (!Editando()) return;
    // Fills the name DBText_RazaoSocial shows, only while a row is edited or entered.
    MainTable->FieldByName("RAZAO_SOCIAL_FORNECEDOR")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Fornecedor", "Razao_Social", "codigo_fornecedor", "",
                                                MainTable->FieldByName("CODIGO_FORNECEDOR")->Value()));
}

}  // namespace products
