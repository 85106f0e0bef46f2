/*
 * Builds the nutrition table and quality standards parts of the product detail window, and
 * numbers, edits and copies their lines. kTabelaNutricional describes the nutrition lines to the
 * shared child-row code and gives it NumeraLinhaNutricional and NumeraPendentes for numbering new
 * lines. kPadraoProduto describes the single standards dataset that both standards grids show; its
 * TIPO_PADRAO parameter picks which type it holds. The constructor makes that dataset, the
 * buttons, grids and menus, and wires every click to EditaPadrao or to one of the two copy
 * methods. Edits and copies save the product first, and each copy runs a database block that
 * commits its own inserted lines before the affected dataset is reopened.
 */
#include "products/detail/U_ProdutosDetalheNutricaoPadrao.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/rows/U_ProdutosDetalheTabelaNutricional.h"

namespace products {

using namespace ui;
using P = TProdutoPrimeiro;

namespace {

// "Q" while the quality standards' tab shows, else "M" (the nutrition table).
String TipoDaAba(const IProdutosDetalhe& produto) {
    // The page control must exist in the window. Any tab other than the quality characteristics
    // one, including the microbiological tab, gives "M".
    auto* paginas = produto.Componente<ui::TPageControl>("pgFichaTecnica");
    return paginas->ActivePage() == produto.Folha("tabCaracteristicasQualidade") ? "Q" : "M";
}

// The number after the highest of the product's stored lines.
double ProximoCodigo(IProdutosDetalhe& produto) {
    // Only stored rows are counted. nvl turns a product without lines into 1, so its first line
    // gets 1. Unsaved lines in the grid are not seen, so two new lines both show the same number
    // until they are saved.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Codigo",
                                               "select nvl(max(codigo),0) + 1 codigo\n"
                                               "  from torel_ven.tabela_nutricional\n"
                                               " where sequencial_produto = :sequencial_produto"));
    q->ParamByName("sequencial_produto")->SetAsFloat(SequencialDoProduto(produto));
    q->Open();
    return q->FieldByName("CODIGO")->AsFloat();
}

// What a new line shows until it is saved.
void NumeraLinhaNutricional(IProdutosDetalhe& produto, db::TDataSet* linha) {
    linha->FieldByName("CODIGO")->SetAsFloat(ProximoCodigo(produto));
}

// The new lines are numbered again when they are saved, after the highest
// stored one in the order they stand, with the product's row locked until
// the save's unit ends: of two stations adding lines at once the second
// waits and takes the numbers after the first's, and lines typed in the
// grid and saved together take one number each.
void NumeraPendentes(IProdutosDetalhe& produto, db::TDataSet* linhas) {
    framework::TravaRegistro("TOREL_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", SequencialDoProduto(produto));
    double proximo = ProximoCodigo(produto);
    // Controls are disabled so the grid does not follow each cursor move. Only rows still marked
    // as inserted are renumbered, so stored lines keep their numbers even after they are edited.
    db::WithControlsDisabled(*linhas, [&] {
        const int volta = linhas->RecNo();
        for (linhas->First(); !linhas->Eof(); linhas->Next()) {
            if (linhas->UpdateStatus() != db::usInserted) continue;
            linhas->Edit();
            linhas->FieldByName("CODIGO")->SetAsFloat(proximo++);
            linhas->Post();
        }
        // Puts the cursor back on the row it was on. With no current row (RecNo 0 or less), the
        // cursor stays where the loop ended.
        if (volta > 0) linhas->SetRecNo(volta);
    });
}

// Grid-edited: no tab of the pattern, no window; the type of a new line is
// the visible tab's.
const TTabelaFilha kPadraoProduto = {
    "Q_PadraoProduto",
    "DS_PadraoProduto",
    "SELECT P.*\n"
    "  FROM TOREL_PCP.PADRAO_PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "   AND P.TIPO_PADRAO = :TIPO_PADRAO\n"
    " ORDER BY P.ID_PADRAO_PRODUTO",
    "INSERT /*PRG# 1737*/ INTO TOREL_PCP.PADRAO_PRODUTO\n"
    "  (ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO, TIPO_PADRAO, DESCRICAO, REFERENCIA)\n"
    "VALUES (:ID_PADRAO_PRODUTO, :SEQUENCIAL_PRODUTO, :TIPO_PADRAO, :DESCRICAO, :REFERENCIA)",
    "UPDATE /*PRG# 1737*/ TOREL_PCP.PADRAO_PRODUTO\n"
    "   SET ID_PADRAO_PRODUTO = :ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,\n"
    "       TIPO_PADRAO = :TIPO_PADRAO, DESCRICAO = :DESCRICAO, REFERENCIA = :REFERENCIA\n"
    " WHERE ID_PADRAO_PRODUTO = :OLD_ID_PADRAO_PRODUTO",
    "DELETE /*PRG# 1737*/ FROM TOREL_PCP.PADRAO_PRODUTO WHERE ID_PADRAO_PRODUTO = :OLD_ID_PADRAO_PRODUTO",
    "TOREL_PCP.SQ_PADRAO_PRODUTO",
    "ID_PADRAO_PRODUTO",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::Grava, P::Grava, P::Grava},
    false,
    nullptr,
    false,
    nullptr,
    nullptr,
    [](IProdutosDetalhe& produto, db::TDataSet* linha) {
        // A line added while the quality tab shows is stored as "Q", so it stays in that tab's
        // list after a reopen.
        linha->FieldByName("TIPO_PADRAO")->SetAsString(TipoDaAba(produto));
    },
};

}  // namespace

const TTabelaFilha kTabelaNutricional = {
    "Q_Tabela_Nutricional",
    "DS_Tabela_Nutricional",
    "SELECT T.ID_TABELA_NUTRICIONAL, T.SEQUENCIAL_PRODUTO, T.CODIGO, T.DESCRICAO, T.QUANTIDADE, T.PERCENTUAL_DIARIO\n"
    "  FROM TOREL_VEN.TABELA_NUTRICIONAL T\n"
    " WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY T.CODIGO, T.ID_TABELA_NUTRICIONAL",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.TABELA_NUTRICIONAL\n"
    "  (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, CODIGO, DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO)\n"
    "VALUES (:ID_TABELA_NUTRICIONAL, :SEQUENCIAL_PRODUTO, :CODIGO, :DESCRICAO, :QUANTIDADE, :PERCENTUAL_DIARIO)",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.TABELA_NUTRICIONAL\n"
    "   SET ID_TABELA_NUTRICIONAL = :ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,\n"
    "       CODIGO = :CODIGO, DESCRICAO = :DESCRICAO, QUANTIDADE = :QUANTIDADE, PERCENTUAL_DIARIO = :PERCENTUAL_DIARIO\n"
    " WHERE ID_TABELA_NUTRICIONAL = :OLD_ID_TABELA_NUTRICIONAL",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.TABELA_NUTRICIONAL WHERE ID_TABELA_NUTRICIONAL = :OLD_ID_TABELA_NUTRICIONAL",
    "TOREL_VEN.SQ_TABELA_NUTRICIONAL",
    "ID_TABELA_NUTRICIONAL",
    "SEQUENCIAL_PRODUTO",
    "TabSheet19",
    "Tabela Nutricional",
    "cxGridTabelaNutricional",
    {"b_adiciona_tabela", "b_Modifica_tabela", "b_Exclui_tabela"},
    {P::Grava, P::Grava, P::Grava},
    true,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheTabelaNutricional; },
    false,
    nullptr,
    nullptr,
    NumeraLinhaNutricional,
    {"Adiciona5", "Modifica2", "Exclui5"},
    false,
    nullptr,
    NumeraPendentes,
};

TNutricaoPadrao::TNutricaoPadrao(IProdutosDetalhe& produto) : rtl::TComponent(&produto.Janela()), produto_(produto) {
    SetName("NutricaoPadrao");
    Q_PadraoProduto = CriaTabelaFilha(produto, kPadraoProduto);
    TitulosFilha(Q_PadraoProduto, {{"DESCRICAO", "Descrição"}});
    // Every posted standards line is written to the database at once, not with the product's save.
    // GravaJa is also given a callback that puts the dataset back into edit.
    Q_PadraoProduto->AfterPost = [this](db::TDataSet*) { GravaJa(Q_PadraoProduto, nullptr, [this] { Q_PadraoProduto->Edit(); }); };
    auto* fonte = produto.Componente<db::TDataSource>(kPadraoProduto.fonte);
    auto botao = [&produto](const char* aba, const char* nome, const char* dica) {
        auto* b = NewControl<TSpeedButton>(&produto.Janela(), produto.Folha(aba), nome);
        b->Hint = dica;
        b->ShowHint = true;
        return b;
    };
    // Both grids get the same data source, so they show one dataset. Its TIPO_PADRAO parameter
    // decides which type's lines that dataset holds.
    auto grade = [&produto, fonte](const char* aba, const char* nome) {
        auto* g = NewControl<TDBGrid>(&produto.Janela(), produto.Folha(aba), nome);
        g->SetDataSource(fonte);
        return g;
    };
    const char* const micro = "tabPadraoMicrobiologico";
    const char* const qualidade = "tabCaracteristicasQualidade";
    btnAddMicrobiologico = botao(micro, "btnAddMicrobiologico", "Adiciona");
    btnAlteraMicrobiologico = botao(micro, "btnAlteraMicrobiologico", "Modifica");
    btnExcluiMicrobiologico = botao(micro, "btnExcluiMicrobiologico", "Exclui");
    btnCopiaMicrobiologico = botao(micro, "btnCopiaMicrobiologico", "Copiar Tabela Padrão Microbiológico");
    cxGridPadraoMicrobiologico = grade(micro, "cxGridPadraoMicrobiologico");
    btnAddCaracteristicasQualidade = botao(qualidade, "btnAddCaracteristicasQualidade", "Adiciona");
    btnAlteraCaracteristicasQualidade = botao(qualidade, "btnAlteraCaracteristicasQualidade", "Modifica");
    btnExcluiCaracteristicasQualidade = botao(qualidade, "btnExcluiCaracteristicasQualidade", "Exclui");
    btnCopiaCaracteristicasQualidade = botao(qualidade, "btnCopiaCaracteristicasQualidade", "Copiar Tabela");
    cxGridCaracteristicasQualidade = grade(qualidade, "cxGridCaracteristicasQualidade");
    const std::pair<TSpeedButton*, TOperacaoFilha> edicoes[] = {
        {btnAddMicrobiologico, opAdiciona},           {btnAlteraMicrobiologico, opModifica},
        {btnExcluiMicrobiologico, opExclui},          {btnAddCaracteristicasQualidade, opAdiciona},
        {btnAlteraCaracteristicasQualidade, opModifica}, {btnExcluiCaracteristicasQualidade, opExclui}};
    for (auto [b, op] : edicoes) {
        MostraOperacao(b, op);
        // The click captures its own button, so EditaPadrao checks that exact button's Enabled
        // state and applies that button's operation.
        b->OnClick = [this, b, op](rtl::TComponent*) { EditaPadrao(b, op); };
    }
    b_copiar = botao(kTabelaNutricional.aba, "b_copiar", "Copiar Tabela");
    for (TSpeedButton* b : {btnCopiaMicrobiologico, btnCopiaCaracteristicasQualidade, b_copiar}) b->Glyph = bgCopy;
    for (TSpeedButton* b : {btnCopiaMicrobiologico, btnCopiaCaracteristicasQualidade})
        b->OnClick = [this](rtl::TComponent* s) { btnCopiaMicrobiologicoClick(s); };
    b_copiar->OnClick = [this](rtl::TComponent* s) { b_copiar_Click(s); };
    auto* menuNutricao = produto.Componente<TPopupMenu>(String("Popup_") + kTabelaNutricional.grade);
    ItemMenuBotao(&produto.Janela(), menuNutricao, "Copiar1", "Copiar", ShortCut('C', {ssCtrl}), [this] { return b_copiar; });
    // One menu for the two standards grids: only the visible one is reached.
    PopupPadrao = new TPopupMenu(&produto.Janela());
    PopupPadrao->SetName("PopupPadrao");
    auto visivel = [this](TSpeedButton* micro, TSpeedButton* qualidade) {
        // Each item gets a function that reads the visible tab when it is called. The same menu
        // item therefore reaches the microbiological button or the quality button, depending on
        // the tab shown at that moment.
        return [this, micro, qualidade]() -> TControl* { return TipoVisivel() == "Q" ? qualidade : micro; };
    };
    ItemMenuBotao(&produto.Janela(), PopupPadrao, "MenuItem7", "Adiciona", ShortCut(VK_INSERT, {}),
                  visivel(btnAddMicrobiologico, btnAddCaracteristicasQualidade));
    ItemMenuBotao(&produto.Janela(), PopupPadrao, "MenuItem8", "Modifica", ShortCut(VK_RETURN, {}),
                  visivel(btnAlteraMicrobiologico, btnAlteraCaracteristicasQualidade));
    ItemMenuBotao(&produto.Janela(), PopupPadrao, "MenuItem9", "Exclui", ShortCut(VK_DELETE, {ssCtrl}),
                  visivel(btnExcluiMicrobiologico, btnExcluiCaracteristicasQualidade));
    // Both copy buttons copy the visible type while the first is enabled.
    ItemMenuBotao(&produto.Janela(), PopupPadrao, "Copiar2", "Copiar", scNone, [this] { return btnCopiaMicrobiologico; });
    for (TDBGrid* g : {cxGridPadraoMicrobiologico, cxGridCaracteristicasQualidade}) g->SetPopupMenu(PopupPadrao);
    DBMemoIngredientes = NewControl<TDBMemo>(&produto.Janela(), produto.Folha(kTabelaNutricional.aba), "DBMemoIngredientes");
    // The memo shares DBEdit1's data source, so INGREDIENTES is edited on that dataset's row
    // rather than on the nutrition lines.
    DBMemoIngredientes->SetDataSource(produto.Componente<ui::TDBEdit>("DBEdit1")->DataSource());
    DBMemoIngredientes->SetDataField("INGREDIENTES");
    auto* ingredientes = NewControl<TLabel>(&produto.Janela(), produto.Folha(kTabelaNutricional.aba), "lbl_DBMemoIngredientes");
    ingredientes->Caption = "Ingredientes";
    ingredientes->SetFocusControl(DBMemoIngredientes);
}

String TNutricaoPadrao::TipoVisivel() const {
    return TipoDaAba(produto_);
}

void TNutricaoPadrao::EditaPadrao(TSpeedButton* botao, TOperacaoFilha operacao) {
    // Nothing happens while the given button is disabled or there is no product row.
    if (!botao->Enabled() || !produto_.Produto()) return;
    // The product is saved before the standards line is touched. This also happens when a delete
    // then stops on an empty list or on a No.
    GravaProdutoPrimeiro(produto_, kPadraoProduto.primeiro[operacao]);
    db::TQuery* linhas = Q_PadraoProduto;
    switch (operacao) {
        // Append and Edit only open the line in the grid. It reaches the database when posted,
        // through the AfterPost handler set in the constructor.
        case opAdiciona: linhas->Append(); break;
        case opModifica: linhas->Edit(); break;
        case opExclui: {
            if (linhas->IsEmpty()) return;
            if (MessageDlg("Deseja excluir registro?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
            // The delete goes through GravaJa, so it reaches the database at once, like a posted
            // line.
            GravaJa(linhas, [linhas] { linhas->Delete(); });
            break;
        }
    }
}

Variant TNutricaoPadrao::EscolheOrigem(const String& sql) {
    const Variant origem = PesquisaDoProduto(produto_, sql, 3, 2, 1);
    // The save runs whatever the search returned, so a cancelled search (Null) still leaves the
    // product saved.
    GravaProdutoPrimeiro(produto_, P::Grava);
    return origem;
}

void TNutricaoPadrao::Copia(const char* bloco, const Variant& origem, const String& tipo) {
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Copia", bloco));
    q->ParamByName("SEQUENCIAL_PRODUTO_ORIGEM")->SetAsFloat(origem.AsDouble());
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialDoProduto(produto_));
    // The nutrition block has no :TIPO_PADRAO parameter, so an empty TIPO leaves it unbound. The
    // standards block needs it.
    if (!tipo.empty()) q->ParamByName("TIPO_PADRAO")->SetAsString(tipo);
    // Each block ends with its own commit, so the copied lines are stored apart from the product's
    // save.
    q->ExecSQL();
}

void TNutricaoPadrao::b_copiar_Click(rtl::TComponent*) {
    if (!b_copiar->Enabled() || !produto_.Produto()) return;
    // The search lists every product except this one. A cancelled search gives Null and ends the
    // copy.
    const Variant origem = EscolheOrigem(
        "SELECT /*PRG# 1737*/ p.codigo_produto \"Código\", p.descricao \"Descrição\", p.sequencial_produto "
        "\"Sequencial\"   FROM torel_ven.produto p  WHERE p.sequencial_produto <> :sequencial_produto");
    if (origem.IsNull()) return;
    Copia("BEGIN \n"
          "  insert into torel_ven.tabela_nutricional\n"
          "    (id_tabela_nutricional, sequencial_produto, codigo, descricao, quantidade, percentual_diario)\n"
          "  select torel_ven.sq_tabela_nutricional.nextval, :sequencial_produto, t.codigo, t.descricao,\n"
          "         t.quantidade, t.percentual_diario\n"
          "    from torel_ven.tabela_nutricional t\n"
          "   where t.sequencial_produto = :sequencial_produto_origem;\n"
          "  commit; \n"
          "END;",
          origem, "");
    // The nutrition dataset is reopened so it shows the committed copies.
    Reabre(produto_.Componente<db::TQuery>(kTabelaNutricional.dataset));
}

void TNutricaoPadrao::btnCopiaMicrobiologicoClick(rtl::TComponent*) {
    if (!btnCopiaMicrobiologico->Enabled() || !produto_.Produto()) return;
    // The type is read once, before the search. The search filter, the message and the copy
    // therefore all use the tab that was shown at the click.
    const String tipo = TipoVisivel();
    const Variant origem = EscolheOrigem(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", P.SEQUENCIAL_PRODUTO \"Sequencial\"   FROM "
        "TOREL_VEN.PRODUTO P  WHERE P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO"
        "   AND EXISTS (SELECT 1 "
        "                 FROM TOREL_PCP.PADRAO_PRODUTO PP "
        "                WHERE PP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
        "                  AND PP.TIPO_PADRAO  = " +
        rtl::QuotedStr(tipo) + ")");
    if (origem.IsNull()) return;
    // The origin's code and description, joined by " - ", name it in the confirmation.
    const String nome = rtl::VarToStr(framework::RetornaValorCampo(
        "TOREL_VEN.PRODUTO", "CODIGO_PRODUTO || ' - ' || DESCRICAO", "SEQUENCIAL_PRODUTO", "", origem));
    const String lista = tipo == "Q" ? "das Características de Qualidade do " : "do Padrão Microbiológico do ";
    if (MessageDlg("Confirma a cópia " + lista + nome + " ?", mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
        Copia("BEGIN \n"
              "  INSERT INTO TOREL_PCP.PADRAO_PRODUTO \n"
              "    (ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO, TIPO_PADRAO, DESCRICAO, REFERENCIA) \n"
              "    SELECT TOREL_PCP.SQ_PADRAO_PRODUTO.NEXTVAL \n"
              "          ,:SEQUENCIAL_PRODUTO \n"
              "          ,PP.TIPO_PADRAO \n"
              "          ,PP.DESCRICAO \n"
              "          ,PP.REFERENCIA \n"
              "      FROM TOREL_PCP.PADRAO_PRODUTO PP \n"
              "     WHERE PP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO_ORIGEM \n"
              "       AND PP.TIPO_PADRAO = :TIPO_PADRAO; \n"
              "  COMMIT; \n"
              "END;",
              origem, tipo);
    // The dataset is reopened on the copied type whether or not the user confirmed, so it shows
    // the visible tab's lines.
    Q_PadraoProduto->ParamByName("TIPO_PADRAO")->SetAsString(tipo);
    Reabre(Q_PadraoProduto);
}

}  // namespace products
