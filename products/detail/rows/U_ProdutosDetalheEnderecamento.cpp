/*
 * Holds the stock table of a product's material, kEstoque, and the window that edits one of its
 * rows. kEstoque bundles the row's statements and its grid and button names with three hooks:
 * ValidaEstoque checks warehouse permission and address before a save, DefaultsEstoque fills a new
 * row, and BotoesEstoque enables changing or deleting row by row. While a row is edited, the
 * window's exit handlers fill the joined names (warehouse, company, unit, identification) and the
 * address key from the codes typed. That way they show before the save reads the rows again.
 * LeEndereco serves both the address field's exit and ValidaEstoque.
 */
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"

#include <memory>
#include <optional>

#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_TOREL.h"
#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;

// Starts null and nothing here assigns it; ValidaEstoque and kEstoque's window hook both read it,
// and ValidaEstoque copes with null by focusing no field.
TF_ProdutosDetalheEnderecamento* F_ProdutosDetalheEnderecamento = nullptr;

// Lists every unit by description and code, with no filter; the header shares it with the
// material's other child-row windows.
const char* const kPesquisaUnidade =
    "select descricao \"Descrição\", codigo_unidade_medida \"Código\" from torel_mat.unidade_medida ";

// Does nothing unless the window has a row being edited or entered. Otherwise it looks up the
// description of the unit whose code is in the CODIGO field and writes it into FIELD, e.g.
// CODIGO_UNIDADE_MEDIDA to DESCRICAO_UNIDADE_MEDIDA as DBEdit3Exit does.
void DescricaoUnidade(framework::TF_DetailGrid2* janela, const char* codigo, const char* field) {
    db::TQuery* linha = janela->MainTable;
    if (!linha || (linha->State() != db::dsEdit && linha->State() != db::dsInsert)) return;
    linha->FieldByName(field)->SetValue(framework::RetornaValorCampo(
        "Torel_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida", "", linha->FieldByName(codigo)->Value()));
}

namespace {

// The address of that description in the warehouse, with its state: 1
// active, 0 not (a null state counts as active). The description is
// compared as typed, letter case included.
struct TEndereco {
    Variant id;
    // Read through nvl(ativo,1) and AsInteger; callers refuse only 0, so any other value counts as
    // active.
    int status;
};

// Runs one query per call, freed by unique_ptr on both returns. No match gives nullopt; if several
// addresses match, the values come from the first row read after Open.
std::optional<TEndereco> LeEndereco(const String& descricao, const Variant& almoxarifado) {
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Endereco",
                                               "select Descricao, id_endereco_almoxarifado, nvl(ativo,1) Status "
                                               "  from torel_mat.endereco_almoxarifado "
                                               " where descricao = :enderecamento "
                                               "   and codigo_almoxarifado = :codigo"));
    q->ParamByName("enderecamento")->SetAsString(descricao);
    q->ParamByName("codigo")->SetValue(almoxarifado);
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    return TEndereco{q->FieldByName("ID_ENDERECO_ALMOXARIFADO")->Value(), q->FieldByName("STATUS")->AsInteger()};
}

// Shows the error and moves focus to CAMPO when it exists and can take it. It then calls
// rtl::Abort, so the save or exit that called it stops there.
[[noreturn]] void RecusaEnderecoInativo(const String& descricao, TWinControl* campo) {
    MessageDlg("ATENÇÃO: Endereçamento " + descricao + ", não está ativo no Sistema. Por favor verifique!", mtError,
               TMsgDlgButtons{mbOK}, 0);
    if (campo && campo->CanFocus()) campo->SetFocus();
    rtl::Abort();
}

// The warehouse must be one of a company the user may work in; the address
// typed, when there is one of that description in the warehouse, must be
// active, and the row takes its key (none when there is no such address).
void ValidaEstoque(IProdutosDetalhe&, db::TDataSet* linha) {
    // A warehouse counts only when torel.permissao_empresa gives 1 for its company, the same
    // filter used by the warehouse search and by DBEdit1Exit's name lookup.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Almoxarifado",
                                               "select Nome \"Nome\", codigo_almoxarifado \"Código\"  "
                                               "from torel_mat.v_almoxarifado  "
                                               " WHERE torel.permissao_empresa(codigo_empresa) = 1 "
                                               "   and codigo_almoxarifado   = :codigo "));
    const Variant almoxarifado = linha->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    q->ParamByName("codigo")->SetValue(almoxarifado);
    q->Open();
    // For an unknown warehouse, or one of a company the user may not work in, the save is aborted
    // before the address is looked at.
    if (q->IsEmpty()) {
        MessageDlg("ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !", mtError, TMsgDlgButtons{mbOK},
                   0);
        rtl::Abort();
    }
    const String descricao = linha->FieldByName("ENDERECAMENTO")->AsString();
    // A description matching no address gives nullopt here and passes; only DBEdit2Exit rejects an
    // unregistered one.
    const std::optional<TEndereco> endereco = LeEndereco(descricao, almoxarifado);
    if (endereco && endereco->status == 0)
        RecusaEnderecoInativo(descricao,
                              F_ProdutosDetalheEnderecamento ? F_ProdutosDetalheEnderecamento->DBEdit2 : nullptr);
    // The key is taken from this lookup rather than left as DBEdit2Exit set it, so it follows the
    // description being saved. With no address it is cleared, and the SELECT's outer join on EA
    // still lists the row.
    db::TField* id = linha->FieldByName("ID_ENDERECO_ALMOXARIFADO");
    if (endereco)
        id->SetValue(endereco->id);
    else
        id->Clear();
}

// Starts a new stock row with limits of 0, active, class X (one of the combo's X, Y, Z) and the
// product's identification. Code and description are copied together so the grid shows the
// description before the rows are read again.
void DefaultsEstoque(IProdutosDetalhe& produto, db::TDataSet* linha) {
    linha->FieldByName("ESTOQUE_MINIMO")->SetAsFloat(0);
    linha->FieldByName("ESTOQUE_MAXIMO")->SetAsFloat(0);
    linha->FieldByName("ATIVO")->SetAsInteger(1);
    linha->FieldByName("XYZ")->SetAsString("X");
    for (const char* c : {"CODIGO_IDENTIFICACAO", "DESCRICAO_IDENTIFICACAO"})
        linha->FieldByName(c)->SetValue(produto.Produto()->FieldByName(c)->Value());
}

// A stock row of a company the user may not work in can be seen, not
// changed or deleted. Where the user may not edit the product at all, or
// its approval is pending, the window's own locks hold instead; a row
// being entered leaves the buttons as they are.
void BotoesEstoque(IProdutosDetalhe& produto, db::TDataSet* linhas) {
    if (!produto.PermissaoProdutoPD() || produto.SituacaoAprovacao() == "P") return;
    if (linhas->State() == db::dsInsert) return;
    // PERMISSAO is the SELECT's TOREL.PERMISSAO_EMPRESA column for the warehouse's company; only 1
    // enables the buttons.
    const bool permitido = linhas->FieldByName("PERMISSAO")->AsInteger() == 1;
    // A null result is skipped.
    for (const char* nome : {"btnModificaAlmoxarifado", "btnExcluiAlmoxarifado"})
        if (auto* botao = produto.Componente<TControl>(nome)) botao->SetEnabled(permitido);
}

}  // namespace

// Each slot's meaning is fixed by TTabelaFilha's member order. The SELECT inner-joins warehouse
// and unit but outer-joins address and identification, so a row without them still lists. It also
// derives ATIVADO, NOME, ENDERECAMENTO and PERMISSAO, which the INSERT and UPDATE never write.
// Rows are found by warehouse and material through the OLD_ parameters, and where kFornecimento
// names a sequence this passes nullptr.
const TTabelaFilha kEstoque = {
    "Q_Enderecamento",
    "DS_Enderecamento",
    "SELECT E.*, DECODE(E.ATIVO, 1, 'Sim', 'Não') ATIVADO,\n"
    "       A.NOME, A.CODIGO_EMPRESA,\n"
    "       EA.DESCRICAO ENDERECAMENTO,\n"
    "       U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,\n"
    "       I.DESCRICAO DESCRICAO_IDENTIFICACAO,\n"
    "       TOREL.PERMISSAO_EMPRESA(A.CODIGO_EMPRESA) PERMISSAO\n"
    "  FROM TOREL_MAT.ESTOQUE E, TOREL_MAT.ALMOXARIFADO A, TOREL_MAT.ENDERECO_ALMOXARIFADO EA,\n"
    "       TOREL_MAT.UNIDADE_MEDIDA U, TOREL_MAT.IDENTIFICACAO I\n"
    " WHERE A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
    "   AND EA.ID_ENDERECO_ALMOXARIFADO(+) = E.ID_ENDERECO_ALMOXARIFADO\n"
    "   AND U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA\n"
    "   AND I.CODIGO_IDENTIFICACAO(+) = E.CODIGO_IDENTIFICACAO\n"
    "   AND E.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    " ORDER BY E.CODIGO_ALMOXARIFADO",
    "INSERT /*PRG# 1733*/ INTO TOREL_MAT.ESTOQUE\n"
    "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,\n"
    "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)\n"
    "VALUES (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO, :CODIGO_UNIDADE_MEDIDA,\n"
    "        :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)",
    "UPDATE /*PRG# 1733*/ TOREL_MAT.ESTOQUE\n"
    "   SET CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, CODIGO_MATERIAL = :CODIGO_MATERIAL,\n"
    "       ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO, ATIVO = :ATIVO,\n"
    "       CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO = :ESTOQUE_MINIMO,\n"
    "       ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO, XYZ = :XYZ\n"
    " WHERE CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO\n"
    "   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    "DELETE /*PRG# 1733*/ FROM TOREL_MAT.ESTOQUE\n"
    " WHERE CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO\n"
    "   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    nullptr,
    "CODIGO_ALMOXARIFADO",
    "CODIGO_MATERIAL",
    "tabEstoque",
    "Estoque",
    "cxGridEstoque",
    {"btnAdicionaAlmoxarifado", "btnModificaAlmoxarifado", "btnExcluiAlmoxarifado"},
    {TProdutoPrimeiro::GravaAlterandoEstoque, TProdutoPrimeiro::GravaAlterandoEstoque,
     TProdutoPrimeiro::GravaAlterandoEstoque},
    false,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheEnderecamento; },
    false,
    ValidaEstoque,
    [](db::TDataSet* linhas) {
        // Formats both limits with two decimals and grouped thousands, e.g. 1234.5 shows as
        // 1,234.50 with comma grouping.
        for (const char* c : {"ESTOQUE_MINIMO", "ESTOQUE_MAXIMO"})
            linhas->FieldByName(c)->DisplayFormat = "##,###,##0.00";
    },
    DefaultsEstoque,
    {nullptr, nullptr, nullptr},
    false,
    BotoesEstoque,
};

// Builds the controls in code over DADOS. Each search field's button is created under the name
// passed and fetched back by FindComponent with that name, so the two must match. The check box
// stores 1 and 0 as ATIVO, matching DefaultsEstoque's 1 and the SELECT's DECODE, and the list-only
// combo keeps XYZ to X, Y or Z.
TF_ProdutosDetalheEnderecamento::TF_ProdutosDetalheEnderecamento(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheEnderecamento");
    Caption = "Detalhes Endereçamento";
    DBEdit1 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit1", "Almoxarifado", "CODIGO_ALMOXARIFADO", "b_almoxarifado",
        [this](rtl::TComponent* s) { b_almoxarifadoClick(s); }, [this](rtl::TComponent* s) { DBEdit1Exit(s); });
    b_almoxarifado = static_cast<TSpeedButton*>(FindComponent("b_almoxarifado"));
    DBText_Nome = CriaTextoFilha(this, dados, "DBText_Nome", "NOME");
    DBEdit2 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit2", "Endereçamento", "ENDERECAMENTO", "b_endereco",
        [this](rtl::TComponent* s) { b_enderecoClick(s); }, [this](rtl::TComponent* s) { DBEdit2Exit(s); });
    b_endereco = static_cast<TSpeedButton*>(FindComponent("b_endereco"));
    DBEdit3 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit3", "Unidade Medida", "CODIGO_UNIDADE_MEDIDA", "b_unidade",
        [this](rtl::TComponent* s) { b_unidadeClick(s); }, [this](rtl::TComponent* s) { DBEdit3Exit(s); });
    b_unidade = static_cast<TSpeedButton*>(FindComponent("b_unidade"));
    DBText_Unidade = CriaTextoFilha(this, dados, "DBText_Unidade", "DESCRICAO_UNIDADE_MEDIDA");
    DBEdit4 = CriaCampoFilha(this, dados, "DBEdit4", "Estoque Mínimo", "ESTOQUE_MINIMO");
    DBEdit5 = CriaCampoFilha(this, dados, "DBEdit5", "Estoque Máximo", "ESTOQUE_MAXIMO");
    DBCheckBox1 = CriaCampoFilha<TDBCheckBox>(this, dados, "DBCheckBox1", "Ativo", "ATIVO");
    DBCheckBox1->Caption = "Ativo";
    DBCheckBox1->ValueChecked = "1";
    DBCheckBox1->ValueUnchecked = "0";
    DBEdit6 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit6", "Identificação", "CODIGO_IDENTIFICACAO", "b_identificacao",
        [this](rtl::TComponent* s) { b_identificacaoClick(s); }, [this](rtl::TComponent* s) { DBEdit6Exit(s); });
    b_identificacao = static_cast<TSpeedButton*>(FindComponent("b_identificacao"));
    DBText_Identificacao = CriaTextoFilha(this, dados, "DBText_Identificacao", "DESCRICAO_IDENTIFICACAO");
    DBComboBox1 = CriaCampoFilha<TDBComboBox>(this, dados, "DBComboBox1", "Classificação", "XYZ");
    DBComboBox1->Style = csDropDownList;
    for (const char* classe : {"X", "Y", "Z"}) DBComboBox1->Items.Add(classe);
    FirstTabField = DBEdit1;
}

void TF_ProdutosDetalheEnderecamento::FormShow(rtl::TComponent* Sender) {
    // The warehouse is part of the key the UPDATE and DELETE use through OLD_CODIGO_ALMOXARIFADO,
    // so it can be typed or searched only while the row is new.
    const bool novo = MainTable && MainTable->State() == db::dsInsert;
    DBEdit1->SetEnabled(novo);
    b_almoxarifado->SetEnabled(novo);
    // Set ahead of the base FormShow, which runs last.
    FirstTabField = novo ? DBEdit1 : DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheEnderecamento::B_GravaClick(rtl::TComponent* Sender) {
    // If the base save aborts, the exception skips the reread below.
    TF_DetailGrid2::B_GravaClick(Sender);
    // Closing and reopening runs the SELECT again, which recomputes ATIVADO, PERMISSAO and the
    // joined names the statements do not write.
    MainTable->Close();
    MainTable->Open();
}

void TF_ProdutosDetalheEnderecamento::b_almoxarifadoClick(rtl::TComponent*) {
    // Offers only warehouses of companies the user may work in, as ValidaEstoque requires on save.
    PesquisaCampoFilha(DBEdit1,
                       "select Nome \"Nome\", codigo_almoxarifado \"Código\" from torel_mat.v_almoxarifado \n"
                       " where Nome like :wordsearch and torel.permissao_empresa(codigo_empresa) = 1 order by Nome");
}

void TF_ProdutosDetalheEnderecamento::DBEdit1Exit(rtl::TComponent*) {
    if (!Editando()) return;
    const Variant almoxarifado = MainTable->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    // Two lookups from the same code: the name only among warehouses of permitted companies, the
    // company code from the warehouse table without that filter.
    MainTable->FieldByName("NOME")->SetValue(
        framework::RetornaValorCampo("Torel_Mat.v_Almoxarifado", "nome", "codigo_almoxarifado",
                                     "torel.permissao_empresa(codigo_empresa) = 1", almoxarifado));
    MainTable->FieldByName("CODIGO_EMPRESA")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Almoxarifado", "codigo_empresa", "codigo_almoxarifado", "",
                                                almoxarifado));
}

void TF_ProdutosDetalheEnderecamento::b_enderecoClick(rtl::TComponent*) {
    framework::TF_PesquisaGlobal2* pesquisa = framework::F_PesquisaGlobal2;
    // Without the global search window or a row being edited, the click does nothing.
    if (!pesquisa || !Editando()) return;
    // A warehouse typed counts once the focus has left it.
    if (DBEdit2->CanFocus()) DBEdit2->SetFocus();
    const Variant almoxarifado = MainTable->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    // The address search is bound to the row's warehouse, so a null warehouse stops here with
    // focus on the warehouse field.
    if (almoxarifado.IsNull()) {
        MessageDlg("Informe o almoxarifado antes de pesquisar o endereçamento.", mtWarning, TMsgDlgButtons{mbOK}, 0);
        if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
        rtl::Abort();
    }
    db::TParams valores;
    // The warehouse code goes to :codigo_almoxarifado as a float parameter; only active addresses
    // are listed, though DBEdit2Exit checks the state again.
    valores.CreateParam(db::ftFloat, "codigo_almoxarifado")->SetValue(almoxarifado);
    const Variant escolhido = pesquisa->Open(
        "select Descricao \"Descrição\" from torel_mat.endereco_almoxarifado "
        "where codigo_almoxarifado = :codigo_almoxarifado  and ativo = 1 ",
        1, 1, 1, framework::pgSingle, &valores);
    // A null result means nothing was chosen; the row's state is checked again after the search
    // returns.
    if (escolhido.IsNull() || !Editando()) return;
    MainTable->FieldByName("ENDERECAMENTO")->SetValue(escolhido);
    // Focus stays in the address field, so its exit is called here to resolve the key at once.
    DBEdit2Exit(DBEdit2);
}

void TF_ProdutosDetalheEnderecamento::DBEdit2Exit(rtl::TComponent*) {
    if (!Editando()) return;
    db::TField* descricao = MainTable->FieldByName("ENDERECAMENTO");
    // A blank description leaves the key as it is; ValidaEstoque settles it on save.
    if (rtl::Trim(descricao->AsString()).empty()) return;
    const std::optional<TEndereco> endereco =
        LeEndereco(descricao->AsString(), MainTable->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    // An unregistered description is cleared together with its key, without aborting, so focus
    // still leaves the field.
    if (!endereco) {
        MessageDlg("Endereçamento não cadastrado no Sistema!", mtError, TMsgDlgButtons{mbOK}, 0);
        MainTable->FieldByName("ID_ENDERECO_ALMOXARIFADO")->Clear();
        descricao->Clear();
        return;
    }
    // An inactive address aborts with the description kept, so the key below is set only for a
    // registered active address.
    if (endereco->status == 0) RecusaEnderecoInativo(descricao->AsString(), DBEdit2);
    MainTable->FieldByName("ID_ENDERECO_ALMOXARIFADO")->SetValue(endereco->id);
}

void TF_ProdutosDetalheEnderecamento::b_unidadeClick(rtl::TComponent*) {
    // Uses the shared unit search.
    PesquisaCampoFilha(DBEdit3, kPesquisaUnidade, nullptr, false);
}

void TF_ProdutosDetalheEnderecamento::DBEdit3Exit(rtl::TComponent*) {
    // DescricaoUnidade checks the row's state itself, which is why no Editando check comes first.
    DescricaoUnidade(this, "CODIGO_UNIDADE_MEDIDA", "DESCRICAO_UNIDADE_MEDIDA");
}

void TF_ProdutosDetalheEnderecamento::b_identificacaoClick(rtl::TComponent*) {
    // Lists every identification, with no filter.
    PesquisaCampoFilha(DBEdit6,
                       "select descricao \"Descrição\", codigo_identificacao \"Código\" from torel_mat.identificacao ",
                       nullptr, false);
}

void TF_ProdutosDetalheEnderecamento::DBEdit6Exit(rtl::TComponent*) {
    if (!Editando()) return;
    // Fills the identification's description, the same column DefaultsEstoque copies from the
    // product.
    MainTable->FieldByName("DESCRICAO_IDENTIFICACAO")
        ->SetValue(framework::RetornaValorCampo("Torel_Mat.Identificacao", "descricao", "codigo_identificacao", "",
                                                MainTable->FieldByName("CODIGO_IDENTIFICACAO")->Value()));
}

}  // namespace products
