/*
 * Keeps three lists of products related to a product: its similar products, the products whose
 * traceability it carries, and its similar pallet products. The lists are described by
 * kGrupoProduto, kComposicaoRastreabilidade and kSimilarPallet, and CriaSimilares builds their
 * datasets, grids, buttons and menus. A similar product is appended in the grid and gets its
 * product from a search or a typed code. ValidaGrupoProduto checks the row, and AfterPost hands it
 * to GravaJa. Traceability rows go through their dataset and GravaJa, then the dataset is
 * reopened. Similar pallet rows are written by their own statements in RunCommitted, and their
 * dataset is reopened. Similar products and a composition exclude each other, and
 * controlaBotoesComposicao sets the buttons after each change.
 */
#include "products/detail/U_ProdutosDetalheSimilares.h"

#include <memory>

#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_DetailGrid.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"

namespace products {

using namespace ui;
using P = TProdutoPrimeiro;

namespace {

// Finds a control by its component name through the window; the names used here are those
// CriaSimilares creates.
TControl* Botao(IProdutosDetalhe& produto, const char* nome) {
    return produto.Componente<TControl>(nome);
}

// Asks RetornaValorCampo for the literal "1" from torel_ven.composicao keyed by the product's
// sequence, so the answer is non-null only when the lookup finds a composition row of this
// product.
bool TemComposicao(const IProdutosDetalhe& produto) {
    return !framework::RetornaValorCampo("torel_ven.composicao", "1", "sequencial_produto", "",
                                         Variant(SequencialDoProduto(produto)))
                .IsNull();
}

// The table view CriaSimilares registers under this name; the handlers switch its
// OptionsData.Editing on for an appended row and off after post or cancel.
TcxGridDBTableView* VisaoSimilares(IProdutosDetalhe& produto) {
    return produto.Componente<TcxGridDBTableView>("cxGridSimilaresDBTableView");
}

// True when SUBSTITUIDO is the product itself or is already one of its similar products. For
// example, with product key 10, a substituted value of 10 returns true at once, and 12 returns
// true only if a grupo_produto row links 10 to 12.
bool JaSimilar(const IProdutosDetalhe& produto, const Variant& substituido) {
    const double chave = SequencialDoProduto(produto);
    // The self-check comes first, so no query runs for that case.
    if (substituido.AsDouble() == chave) return true;
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_JaSimilar",
                                               "SELECT 1 FROM torel_ven.grupo_produto g\n"
                                               " WHERE g.sequencial_produto = :sequencial_produto\n"
                                               "   AND g.produto_substituido = :produto_substituido"));
    q->ParamByName("sequencial_produto")->SetAsFloat(chave);
    q->ParamByName("produto_substituido")->SetValue(substituido);
    q->Open();
    // Any row found means the pair is already stored.
    return !q->IsEmpty();
}

// The code and description of the product of key CHAVE, into a row of
// similar products; a key that finds no product leaves them as they are.
void ProdutoDaChave(db::TDataSet* linha, const Variant& chave) {
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_ProdutoSimilar",
                                               "SELECT /*PRG# 1737*/ codigo_produto, descricao FROM torel_ven.produto "
                                               " WHERE sequencial_produto = :sequencial_produto "));
    q->ParamByName("sequencial_produto")->SetValue(chave);
    q->Open();
    // A key that finds no product leaves the code and description as they were, so the row keeps
    // whatever was typed.
    if (q->IsEmpty()) return;
    linha->FieldByName("CODIGO_PRODUTO")->SetValue(q->FieldByName("CODIGO_PRODUTO")->Value());
    // The product's DESCRICAO goes into DESCRICAO_PRODUTO, the alias the grid's select gives it.
    linha->FieldByName("DESCRICAO_PRODUTO")->SetValue(q->FieldByName("DESCRICAO")->Value());
}

// A row of similar products takes the product of the typed code, whatever
// the grid reports as its selected column, unless a search already chose
// one (and gave the row its description); a row left without its product,
// or with the product itself or one of its similar products, is refused
// silently. A product with a composition takes no similar products.
void ValidaGrupoProduto(IProdutosDetalhe& produto, db::TDataSet* linha) {
    db::TField* substituido = linha->FieldByName("PRODUTO_SUBSTITUIDO");
    db::TField* codigo = linha->FieldByName("CODIGO_PRODUTO");
    // A row with neither a key nor a code is dropped with no message.
    if (substituido->IsNull() && codigo->IsNull()) rtl::Abort();
    // An empty description means no search filled the row, so the typed code is turned into the
    // product's key. For example, a code whose product has key 25 sets PRODUTO_SUBSTITUIDO to 25.
    if (linha->FieldByName("DESCRICAO_PRODUTO")->AsString().empty())
        substituido->SetValue(framework::RetornaValorCampo("TOREL_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO",
                                                           "", codigo->Value()));
    // Takes the code and description from the key just set, so the row shows the stored product's
    // own code.
    ProdutoDaChave(linha, substituido->Value());
    // The product itself, or one it already has, is refused like a code
    // that finds no product: the search offers neither.
    if (substituido->IsNull() || JaSimilar(produto, substituido->Value())) rtl::Abort();
    // Checked last, so the message is shown only for a row that is otherwise acceptable.
    if (TemComposicao(produto)) {
        MessageDlg("Atneção! Ja existe composição cadastrada para este produto, não é possivel cadastrar produtos "
                   "similares.",
                   mtError, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
}

// A group box at the bottom of a tab, with its buttons on the panel
// PAINEL at its top (an editing area of its own) and its grid below.
TDBGrid* Grupo(IProdutosDetalhe& produto, TWinControl* aba, const char* nome, const char* caption,
               const char* painel, std::initializer_list<std::pair<const char*, TOperacaoFilha>> botoes,
               const char* grade,
               const TTabelaFilha& tabela) {
    // The group is aligned to the bottom of the tab. It is owned by the window, so it goes when
    // the window goes.
    auto* grupo = NewControl<TGroupBox>(&produto.Janela(), aba, nome);
    grupo->Caption = caption;
    grupo->Align = alBottom;
    auto* barra = NewControl<TPanel>(&produto.Janela(), grupo, painel);
    barra->Align = alTop;
    barra->BevelOuter = bvNone;
    // Each button gets the look of its operation from MostraOperacao.
    for (auto [b, operacao] : botoes) MostraOperacao(NewControl<TSpeedButton>(&produto.Janela(), barra, b), operacao);
    auto* g = NewControl<TDBGrid>(&produto.Janela(), grupo, grade);
    g->Align = alClient;
    // The data source is found by name, so the table's CriaTabelaFilha must have run before this;
    // CriaSimilares keeps that order.
    g->SetDataSource(produto.Componente<db::TDataSource>(tabela.fonte));
    // Rows change only through the group's buttons and menu, never in the grid.
    g->ReadOnly = true;
    return g;
}

void Liga(IProdutosDetalhe& produto, const char* botao, void (*acao)(IProdutosDetalhe&)) {
    // The handler keeps a pointer to the window, because it is called long after this function
    // returns.
    IProdutosDetalhe* janela = &produto;
    Botao(produto, botao)->OnClick = [janela, acao](rtl::TComponent*) { acao(*janela); };
}

}  // namespace

// The select's inner join with PRODUTO hides any row whose PRODUTO_SUBSTITUIDO finds no product.
// The empty update statement and the BeforeEdit abort in CriaSimilares keep stored rows unchanged.
// New keys come from sq_grupo_produto, and rows are tied to the product through
// SEQUENCIAL_PRODUTO. {Grava, Grava, NaoGrava} are the product-first modes of add, modify and
// delete, in that order. ValidaGrupoProduto is the row rule.
const TTabelaFilha kGrupoProduto = {
    "Q_Grupo_Produto",
    "DS_Grupo_Produto",
    "SELECT G.*, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
    "  FROM TOREL_VEN.GRUPO_PRODUTO G, TOREL_VEN.PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = G.PRODUTO_SUBSTITUIDO\n"
    "   AND G.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY G.ID_GRUPO_PRODUTO",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO)\n"
    "VALUES (:ID_GRUPO_PRODUTO, :SEQUENCIAL_PRODUTO, :PRODUTO_SUBSTITUIDO)",
    // A similar product is never changed in place.
    "",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.GRUPO_PRODUTO WHERE ID_GRUPO_PRODUTO = :OLD_ID_GRUPO_PRODUTO",
    "torel_ven.sq_grupo_produto",
    "ID_GRUPO_PRODUTO",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::Grava, P::Grava, P::NaoGrava},
    false,
    nullptr,
    false,
    ValidaGrupoProduto,
    nullptr,
};

// Same shape as kGrupoProduto, but with no row rule and with the product saved first only on add.
// The join on SEQUENCIAL_PRODUTO_FILHO supplies the code and description that the traceability
// grid shows.
const TTabelaFilha kComposicaoRastreabilidade = {
    "Q_ComposicaoRastreabilidade",
    "DS_ComposicaoRastreabilidade",
    "SELECT R.*, P.CODIGO_PRODUTO, P.DESCRICAO\n"
    "  FROM TOREL_VEN.COMPOSICAO_RASTREABILIDADE R, TOREL_VEN.PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO_FILHO\n"
    "   AND R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY R.ID_COMPOSICAO_RASTREABILIDADE",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.COMPOSICAO_RASTREABILIDADE\n"
    "  (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)\n"
    "VALUES (:ID_COMPOSICAO_RASTREABILIDADE, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_PRODUTO_FILHO)",
    "",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.COMPOSICAO_RASTREABILIDADE\n"
    " WHERE ID_COMPOSICAO_RASTREABILIDADE = :OLD_ID_COMPOSICAO_RASTREABILIDADE",
    "TOREL_VEN.SQ_COMPOSICAO_RASTREABILIDADE",
    "ID_COMPOSICAO_RASTREABILIDADE",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::Grava, P::NaoGrava, P::NaoGrava},
    false,
    nullptr,
    false,
    nullptr,
    nullptr,
};

// Written by the tab's own statements; the dataset only shows the rows.
const TTabelaFilha kSimilarPallet = {
    "Q_Similar_Pallet",
    "DS_Similar_Pallet",
    "SELECT S.ID_PRODUTO_SIMILAR_PALLET, S.SEQUENCIAL_PRODUTO, S.SEQUENCIAL_PRODUTO_FILHO,\n"
    "       P.DESCRICAO PRODUTO_FILHO, P.CODIGO_PRODUTO CODIGO_PRODUTO_FILHO\n"
    "  FROM TOREL_VEN.PRODUTO_SIMILAR_PALLET S, TOREL_VEN.PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO_FILHO\n"
    "   AND S.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY S.ID_PRODUTO_SIMILAR_PALLET",
    nullptr,
    nullptr,
    nullptr,
    "TOREL_VEN.SQ_PRODUTO_SIMILAR_PALLET",
    "ID_PRODUTO_SIMILAR_PALLET",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::Grava, P::NaoGrava, P::NaoGrava},
    false,
    nullptr,
    false,
    nullptr,
    nullptr,
};

// ---------------------------------------------------------------- the tabs

void CriaSimilares(IProdutosDetalhe& produto) {
    // The dataset handlers below keep this pointer to reach the window.
    IProdutosDetalhe* janela = &produto;
    // All three datasets are created before any grid, because the grids and the view find their
    // data sources by name.
    CriaTabelaFilha(produto, kGrupoProduto);
    TitulosFilha(CriaTabelaFilha(produto, kComposicaoRastreabilidade),
                 {{"CODIGO_PRODUTO", "Código"}, {"DESCRICAO", "Descrição"}});
    TitulosFilha(CriaTabelaFilha(produto, kSimilarPallet),
                 {{"PRODUTO_FILHO", "Produto"}, {"CODIGO_PRODUTO_FILHO", "Código"}});
    // Only the row being added is typed in the grid: a stored similar
    // product is never changed in place (there is nothing to write it with).
    produto.Componente<db::TQuery>("Q_Grupo_Produto")->BeforeEdit = [](db::TDataSet*) { rtl::Abort(); };
    // After a post the grid goes back to read-only and the row is written at once. The buttons are
    // then reset, because a similar product now disables the composition buttons.
    produto.Componente<db::TQuery>("Q_Grupo_Produto")->AfterPost = [janela](db::TDataSet*) {
        VisaoSimilares(*janela)->OptionsData.Editing = false;
        GravaJa(janela->Componente<db::TQuery>("Q_Grupo_Produto"));
        controlaBotoesComposicao(*janela);
    };
    // An abandoned append leaves the grid read-only again, as it was before b_add_grupo_Click.
    produto.Componente<db::TQuery>("Q_Grupo_Produto")->AfterCancel = [janela](db::TDataSet*) {
        VisaoSimilares(*janela)->OptionsData.Editing = false;
    };

    // "Similares": the grid where similar products are typed or searched.
    TTabSheet* similares = produto.Folha("tabSimilares");
    // These two buttons sit directly on the tab, not in a group.
    for (auto [b, operacao] : {std::pair{"b_add_grupo", opAdiciona}, std::pair{"b_exclui_grupo", opExclui}})
        MostraOperacao(NewControl<TSpeedButton>(&produto.Janela(), similares, b), operacao);
    Liga(produto, "b_add_grupo", b_add_grupo_Click);
    Liga(produto, "b_exclui_grupo", b_exclui_grupo_Click);
    auto* grade = NewControl<TcxGrid>(&produto.Janela(), similares, "cxGridSimilares");
    // Owned by the window and attached to the grid's level further down.
    auto* visao = new TcxGridDBTableView(&produto.Janela());
    visao->SetName("cxGridSimilaresDBTableView");
    visao->DataController.SetDataSource(produto.Componente<db::TDataSource>(kGrupoProduto.fonte));
    // Off until b_add_grupo_Click appends a row. Inserting and deleting stay off, so rows come and
    // go only through the buttons and the menu.
    visao->OptionsData.Editing = false;
    visao->OptionsData.Inserting = false;
    visao->OptionsData.Deleting = false;
    visao->OptionsView.GroupByBox = false;
    TcxGridDBColumn* codigo = visao->CreateColumn();
    codigo->SetName("cxGridDBColumn5");
    codigo->Caption = "Produto";
    codigo->DataBinding.FieldName = "CODIGO_PRODUTO";
    // The column's button opens the product search for the row being inserted.
    codigo->OnButtonClick = [janela](TcxGridDBColumn*) { cxGridDBColumn5PropertiesButtonClick(*janela); };
    TcxGridDBColumn* descricao = visao->CreateColumn();
    descricao->SetName("cxGridDBColumn6");
    descricao->Caption = "Descrição";
    descricao->DataBinding.FieldName = "DESCRICAO_PRODUTO";
    // The description always comes from the chosen product, so it is never typed.
    descricao->Options.Editing = false;
    grade->AddLevel()->SetGridView(visao);
    // Each menu item is tied to the button of the same name.
    CriaMenuFilha(produto, grade, "pmSimilares",
                  {{"Adiciona2", "&Adiciona", ShortCut(VK_INSERT, {}), "b_add_grupo"},
                   {"Exclui2", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}), "b_exclui_grupo"}});

    TDBGrid* pallets = Grupo(produto, similares, "gbSimilaresPallet", "Similares Pallet", "pnlBotaoSimilaresPallet",
                             {{"btnAddSimilaresPallet", opAdiciona},
                              {"btnModificaSimilaresPallet", opModifica},
                              {"btnExcluiSimilaresPallet", opExclui}},
                             "cxGridSimilaresPallet", kSimilarPallet);
    // Pallet rows have no update statement, so modify stays off; its menu item is tied to no
    // button.
    Botao(produto, "btnModificaSimilaresPallet")->SetEnabled(false);
    Liga(produto, "btnAddSimilaresPallet", btnAddSimilaresPalletClick);
    Liga(produto, "btnExcluiSimilaresPallet", btnExcluiSimilaresPalletClick);
    CriaMenuFilha(produto, pallets, "pmSimilaresPallet",
                  {{"MenuItem10", "&Adiciona", ShortCut(VK_INSERT, {}), "btnAddSimilaresPallet"},
                   {"MenuItem11", "&Modifica", ShortCut(VK_RETURN, {}), nullptr},
                   {"MenuItem12", "&Exclui", ShortCut('D', {ssCtrl}), "btnExcluiSimilaresPallet"}});

    // "Composição", at the bottom: the products whose traceability the
    // product carries, with the window's own child-grid menu.
    TDBGrid* rastreabilidade =
        Grupo(produto, produto.Folha("tabComposicao"), "gbComposicaoRastreabilidade", "Composição Rastreabilidade", "Panel7",
              {{"btnAddComposicaoRast", opAdiciona}, {"btnExcluiComposicaoRast", opExclui}},
              "cxGridComposicaoRastreabilidade",
              kComposicaoRastreabilidade);
    Liga(produto, "btnAddComposicaoRast", btnAddComposicaoRastClick);
    Liga(produto, "btnExcluiComposicaoRast", btnExcluiComposicaoRastClick);
    LigaItemAoBotao(produto.Janela().Adiciona1, Botao(produto, "btnAddComposicaoRast"));
    LigaItemAoBotao(produto.Janela().Exclui1, Botao(produto, "btnExcluiComposicaoRast"));
    // The traceability grid uses the window's PopupMenu2, whose Adiciona1 and Exclui1 items were
    // just tied to this group's buttons.
    rastreabilidade->SetPopupMenu(produto.Janela().PopupMenu2);
}

// ---------------------------------------------------------------- similar products

void b_add_grupo_Click(IProdutosDetalhe& produto) {
    // A disabled button ignores its menu shortcut as well; controlaBotoesComposicao disables it
    // while a composition exists.
    if (!Botao(produto, "b_add_grupo")->Enabled()) return;
    // The product goes through GravaProdutoPrimeiro with Grava before a row for it is appended.
    GravaProdutoPrimeiro(produto, P::Grava);
    TcxGridDBTableView* visao = VisaoSimilares(produto);
    // Refused before any row is appended. ValidaGrupoProduto checks the same thing again at post.
    if (TemComposicao(produto)) {
        MessageDlg("Atenção! Não é possivel cadastrar Produtos Similares para este produto pois o mesmo é um produto "
                   "composto.",
                   mtError, TMsgDlgButtons{mbOK}, 0);
        visao->OptionsData.Editing = false;
        return;
    }
    produto.Componente<db::TQuery>("Q_Grupo_Produto")->Append();
    // Editing is switched on only now, for the appended row; AfterPost and AfterCancel switch it
    // off.
    visao->OptionsData.Editing = true;
}

void b_exclui_grupo_Click(IProdutosDetalhe& produto) {
    db::TQuery* q = produto.Componente<db::TQuery>("Q_Grupo_Produto");
    // A closed or empty dataset has no current row to delete.
    if (!Botao(produto, "b_exclui_grupo")->Enabled() || !q->Active() || q->IsEmpty()) return;
    // A product with a composition keeps its similar products, with no message.
    if (TemComposicao(produto)) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
    // The delete runs inside GravaJa, so it is written at once.
    GravaJa(q, [q] { q->Delete(); });
    // Deleting the last similar product enables the composition buttons again.
    controlaBotoesComposicao(produto);
}

void cxGridDBColumn5PropertiesButtonClick(IProdutosDetalhe& produto) {
    db::TQuery* q = produto.Componente<db::TQuery>("Q_Grupo_Produto");
    // Only a new row takes a product: a similar product is never changed.
    if (!framework::F_PesquisaGlobal2 || q->State() != db::dsInsert) return;
    // The product is saved before the search, whose query filters by the product's own sequence.
    GravaProdutoPrimeiro(produto, P::Grava);
    // The search leaves out products already similar to this one and the product itself, and its
    // result is stored as the row's key.
    const Variant escolhido = PesquisaDoProduto(
        produto,
        "SELECT /*PRG# 1737*/ p.codigo_produto \"Código\", p.descricao \"Descrição\", p.sequencial_produto "
        "\"Sequencial\" FROM torel_ven.produto p WHERE not exists (select 1 from torel_ven.grupo_produto g  where "
        "g.produto_substituido = p.sequencial_produto     and g.sequencial_produto  = :sequencial_produto)"
        " AND p.sequencial_produto <> :sequencial_produto",
        3, 2, 1);
    // A cancelled search leaves the row in insert, waiting for a code or a cancel.
    if (escolhido.IsNull()) return;
    q->FieldByName("PRODUTO_SUBSTITUIDO")->SetValue(escolhido);
    // Fills the description, so ValidaGrupoProduto keeps the chosen key and does not look up the
    // code again.
    ProdutoDaChave(q, escolhido);
    // Post runs ValidaGrupoProduto, and then AfterPost writes the row.
    q->Post();
}

// ---------------------------------------------------------------- traceability

void btnAddComposicaoRastClick(IProdutosDetalhe& produto) {
    // The search returns a product code, turned into the key below, and leaves out products
    // already traced by this one.
    const Variant codigo = PesquisaDoProduto(produto,
                                             "SELECT /*PRG #7877 */ p.codigo_produto \"Código\", p.descricao \"Descrição\"\n"
                                             "  FROM torel_ven.produto p\n"
                                             " WHERE NOT EXISTS (SELECT 1 FROM torel_ven.composicao_rastreabilidade r\n"
                                             "                    WHERE r.sequencial_produto_filho = p.sequencial_produto\n"
                                             "                      AND r.sequencial_produto = :sequencial_produto)\n"
                                             " ORDER BY p.descricao",
                                             1, 2, 2);
    if (codigo.IsNull()) return;
    // Here the product is saved only after a product was chosen.
    GravaProdutoPrimeiro(produto, P::Grava);
    db::TQuery* q = produto.Componente<db::TQuery>("Q_ComposicaoRastreabilidade");
    q->Insert();
    q->FieldByName("SEQUENCIAL_PRODUTO_FILHO")
        ->SetValue(framework::RetornaValorCampo("torel_ven.produto", "sequencial_produto", "codigo_produto", "", codigo));
    q->Post();
    GravaJa(q);
    // The inserted row lacks the joined code and description, so reopening shows them.
    Reabre(q);
}

void btnExcluiComposicaoRastClick(IProdutosDetalhe& produto) {
    db::TQuery* q = produto.Componente<db::TQuery>("Q_ComposicaoRastreabilidade");
    // A disabled button, or a closed or empty dataset, deletes nothing.
    if (!Botao(produto, "btnExcluiComposicaoRast")->Enabled() || !q->Active() || q->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
    // A delete: the product's publication sends nothing for it.
    GravaJa(q, [&produto, q] {
        q->Delete();
        // OnCommit is called only if the window has one set, and it receives true.
        if (produto.Janela().OnCommit) produto.Janela().OnCommit(true);
    });
}

// ---------------------------------------------------------------- similar pallets

void btnAddSimilaresPalletClick(IProdutosDetalhe& produto) {
    // The search offers every other product not yet a similar pallet of this one; its result is a
    // code, converted to a key below.
    const Variant codigo = PesquisaDoProduto(produto,
                                             "SELECT /*PRG# 1737*/ p.descricao \"Produto\", p.codigo_produto \"Código\"\n"
                                             "  FROM torel_ven.produto p\n"
                                             " WHERE p.sequencial_produto <> :sequencial_produto\n"
                                             "   AND NOT EXISTS (SELECT 1 FROM torel_ven.produto_similar_pallet s\n"
                                             "                    WHERE s.sequencial_produto_filho = p.sequencial_produto\n"
                                             "                      AND s.sequencial_produto = :sequencial_produto)",
                                             2, 1, 1);
    if (codigo.IsNull()) return;
    GravaProdutoPrimeiro(produto, P::Grava);
    // The dataset has no insert statement, so the row is written here, with its key taken from the
    // sequence's nextval.
    std::unique_ptr<db::TQuery> insere(NovaConsulta(
        nullptr, "Q_InsereSimilarPallet",
        "  INSERT /*PRG# 1737*/ INTO torel_ven.produto_similar_pallet\n"
        "    (id_produto_similar_pallet, sequencial_produto, sequencial_produto_filho)\n"
        "  VALUES (torel_ven.sq_Produto_similar_pallet.nextval, :sequencial_produto, :sequencial_produto_filho)"));
    insere->ParamByName("sequencial_produto")->SetAsFloat(SequencialDoProduto(produto));
    insere->ParamByName("sequencial_produto_filho")
        ->SetValue(framework::RetornaValorCampo("TOREL_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", codigo));
    // The statement runs inside RunCommitted, so the row is written at once.
    insere->Database()->RunCommitted([&] { insere->ExecSQL(); });
    // Reopened so the grid shows the new row with its joined description and code.
    Reabre(produto.Componente<db::TQuery>("Q_Similar_Pallet"));
}

void btnExcluiSimilaresPalletClick(IProdutosDetalhe& produto) {
    db::TQuery* q = produto.Componente<db::TQuery>("Q_Similar_Pallet");
    // A closed or empty dataset has no current row to delete.
    if (!q->Active() || q->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o Registro? ", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
    std::unique_ptr<db::TQuery> exclui(NovaConsulta(
        nullptr, "Q_ExcluiSimilarPallet",
        "DELETE /*PRG# 1737*/ FROM torel_ven.produto_similar_pallet WHERE id_produto_similar_pallet = "
        ":id_produto_similar_pallet"));
    // The current row's id chooses the single row to delete.
    exclui->ParamByName("id_produto_similar_pallet")->SetValue(q->FieldByName("ID_PRODUTO_SIMILAR_PALLET")->Value());
    exclui->Database()->RunCommitted([&] { exclui->ExecSQL(); });
    // Reopened so the deleted row leaves the grid.
    Reabre(q);
}

}  // namespace products
