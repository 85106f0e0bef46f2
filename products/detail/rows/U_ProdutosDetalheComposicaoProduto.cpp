/*
 * Manages a product's composition: its component products, each with a warehouse, a quantity and
 * financial and weight shares. kComposicao describes the dataset. CriaComposicao builds the tab,
 * grid and menu, and TF_ProdutosDetalheComposicaoProduto edits one row, filling the description,
 * component key and warehouse name as fields are left. ValidaComposicao checks each row at post.
 * controlaBotoesComposicao lets a product have either components or similar products: it turns
 * each set of buttons off while the other list has rows, and runs through OnCommit after each
 * write. Deleting the last component clears the product's ROMANEIO_COMPOSICAO flag.
 */
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "platform/rtl/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/dialogs.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"

namespace products {

using namespace ui;

// While this pointer is null, a refused warehouse focuses no field.
TF_ProdutosDetalheComposicaoProduto* F_ProdutosDetalheComposicaoProduto = nullptr;

namespace {

// The warehouses a product's components may come from: the default
// warehouse of the product's material and those in which the material has a
// stock row, each kept by CONDICAO on the warehouse view "a".
String AlmoxarifadosPermitidos(const String& condicao) {
    // The condition is spliced into both halves of the UNION, which also removes a warehouse found
    // by both. It is used as an exact code match in the row check and as a name search in the
    // window. Both halves bind the same :sequencial_produto.
    return "SELECT /*PRG# 1836*/ a.nome \"Descrição\", a.codigo_almoxarifado \"Código\"\n"
           "  FROM torel_ven.produto p, torel_mat.material m, TOREL_Mat.v_Almoxarifado a\n"
           " WHERE p.sequencial_produto = :sequencial_produto\n"
           "   AND m.codigo_material = p.codigo_material\n"
           "   AND a.codigo_almoxarifado = m.codigo_almoxarifado\n"
           "   AND " + condicao + "\n"
           "UNION\n"
           "SELECT a.nome, a.codigo_almoxarifado\n"
           "  FROM torel_ven.produto p, TOREL_MAT.ESTOQUE e, TOREL_Mat.v_Almoxarifado a\n"
           " WHERE p.sequencial_produto = :sequencial_produto\n"
           "   AND e.codigo_material = p.codigo_material\n"
           "   AND a.codigo_almoxarifado = e.codigo_almoxarifado\n"
           "   AND " + condicao;
}

// A null dataset counts as not editing.
bool Editando(const db::TDataSet* d) { return d && (d->State() == db::dsEdit || d->State() == db::dsInsert); }

// The rules of a composition row, in this order: the warehouse is one the
// product may take components from; the component exists; a product not
// shipped by composition gives each component a weight share; and, last,
// under the lock that is held until the write, the weight shares of its
// warehouse add up to at most 100 (rounded to two places).
void ValidaComposicao(IProdutosDetalhe& produto, db::TDataSet* linha) {
    // Read once and used by both the permission check and the weight sum.
    const Variant almoxarifado = linha->FieldByName("CODIGO_ALMOXARIFADO")->Value();
    {
        std::unique_ptr<db::TQuery> q(
            NovaConsulta(nullptr, "Q_AlmoxarifadoPermitido", AlmoxarifadosPermitidos("a.codigo_almoxarifado = :codigo_almoxarifado")));
        q->ParamByName("sequencial_produto")->SetValue(linha->FieldByName("SEQUENCIAL_PRODUTO")->Value());
        q->ParamByName("codigo_almoxarifado")->SetValue(almoxarifado);
        q->Open();
        // The refusal focuses the warehouse field when the window exists.
        if (q->IsEmpty())
            Recusa("ATENÇÃO: Almoxarifado inexistente ou não permitido ! É necessário informar o Almoxarifado Padrão ou "
                   "algum pertencente aos Depósitos!",
                   F_ProdutosDetalheComposicaoProduto ? F_ProdutosDetalheComposicaoProduto->DBEdit1 : nullptr);
    }
    {
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Componente",
                                                   "SELECT /*PRG# 1737*/ Codigo_Produto, Descricao, apuracao_quantidade_expedida,\n"
                                                   "       sequencial_produto\n"
                                                   "  FROM torel_ven.produto\n"
                                                   " WHERE codigo_produto = :codigo_produto_filho"));
        q->ParamByName("codigo_produto_filho")->SetAsString(linha->FieldByName("CODIGO_PRODUTO")->AsString());
        q->Open();
        // A missing component is refused with an exception that carries the message, not a silent
        // abort.
        if (q->IsEmpty()) throw rtl::Exception("Produto não encontrado!");
        // The stored component is the product of the code as posted, whatever
        // the code's exit left behind.
        db::TField* filho = linha->FieldByName("SEQUENCIAL_PRODUTO_FILHO");
        const Variant sequencial = q->FieldByName("SEQUENCIAL_PRODUTO")->Value();
        // Compared as text, so a null and a value differ. The field is written only when it
        // differs.
        if (rtl::VarToStr(filho->Value()) != rtl::VarToStr(sequencial)) filho->SetValue(sequencial);
    }
    db::TField* campoPeso = linha->FieldByName("PERCENTUAL_PESO");
    const double peso = campoPeso->AsFloat();
    // An insert, a null old value or a changed value counts as a change. For example, an edited
    // row stored with 0 and left at 0 skips the zero check below.
    const bool pesoMudou = linha->State() == db::dsInsert || campoPeso->OldValue().IsNull() ||
                           campoPeso->OldValue().AsDouble() != peso;
    const bool porComposicao =
        produto.Produto() && produto.Produto()->FieldByName("ROMANEIO_COMPOSICAO")->AsInteger() != 0;
    if (pesoMudou && peso == 0 && !porComposicao) {
        Application->MessageBox("ATENÇÃO: É Necessário informar o Percentual de Peso para a Composição",
                                ".:: Advertência ::.", MB_ICONWARNING | MB_OK);
        rtl::Abort();
    }
    {
        // The rows of another station's composition save, under way, are
        // in no sum yet: saves of one product's composition wait for each
        // other here (the post runs inside the unit that writes the row).
        framework::TravaRegistro("TOREL_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", SequencialDoProduto(produto));
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_SomaPeso",
                                                   "SELECT /*PRG# 1737*/ SUM(nvl(c.percentual_peso,0)) SOMA\n"
                                                   "  FROM torel_ven.composicao c\n"
                                                   " WHERE c.sequencial_produto = :sequencial_produto\n"
                                                   "   AND c.codigo_almoxarifado = :codigo_almoxarifado\n"
                                                   "   AND c.sequencial_composicao <> :sequencial_composicao"));
        q->ParamByName("sequencial_produto")->SetAsFloat(SequencialDoProduto(produto));
        q->ParamByName("codigo_almoxarifado")->SetValue(almoxarifado);
        q->ParamByName("sequencial_composicao")->SetValue(linha->FieldByName("SEQUENCIAL_COMPOSICAO")->Value());
        q->Open();
        const double soma = q->FieldByName("SOMA")->AsFloat();
        // Both sides are rounded. For example, 66.667 plus 33.334 gives 100.001, which rounds to
        // 100.00 and passes.
        if (IProdutosDetalhe::arredondaValor(2, peso + soma) > IProdutosDetalhe::arredondaValor(2, 100))
            Recusa("A soma dos Percentuais para este produto e almoxarifado " + rtl::VarToStr(almoxarifado) +
                   " não pode ultrapassar 100%!");
    }
}

}  // namespace

// The inner joins with PRODUTO and ALMOXARIFADO hide any row whose component or warehouse is gone.
// Unlike the related-product lists, rows can be modified through the update statement. The tab,
// caption, grid and button names name the controls CriaAbaFilha builds, and the lambda gives the
// row window from the global pointer. ValidaComposicao is the row rule.
const TTabelaFilha kComposicao = {
    "Q_Composicao",
    "DS_Composicao",
    "SELECT C.*, P.CODIGO_PRODUTO, P.DESCRICAO, A.NOME\n"
    "  FROM TOREL_VEN.COMPOSICAO C, TOREL_VEN.PRODUTO P, TOREL_MAT.ALMOXARIFADO A\n"
    " WHERE P.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO\n"
    "   AND A.CODIGO_ALMOXARIFADO = C.CODIGO_ALMOXARIFADO\n"
    "   AND C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY C.SEQUENCIAL_COMPOSICAO",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.COMPOSICAO\n"
    "  (SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE,\n"
    "   BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO)\n"
    "VALUES (:SEQUENCIAL_COMPOSICAO, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_PRODUTO_FILHO, :QUANTIDADE,\n"
    "   :BAIXA_ESTOQUE, :BONIFICADO, :PERCENTUAL_FINANCEIRO, :PERCENTUAL_PESO)",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.COMPOSICAO\n"
    "   SET CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO_FILHO,\n"
    "       QUANTIDADE = :QUANTIDADE, BAIXA_ESTOQUE = :BAIXA_ESTOQUE, BONIFICADO = :BONIFICADO,\n"
    "       PERCENTUAL_FINANCEIRO = :PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO = :PERCENTUAL_PESO\n"
    " WHERE SEQUENCIAL_COMPOSICAO = :OLD_SEQUENCIAL_COMPOSICAO",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.COMPOSICAO WHERE SEQUENCIAL_COMPOSICAO = :OLD_SEQUENCIAL_COMPOSICAO",
    "TOREL_VEN.SQ_COMPOSICAO",
    "SEQUENCIAL_COMPOSICAO",
    "SEQUENCIAL_PRODUTO",
    "tabComposicao",
    "Composição",
    "cxGridComposicao",
    {"b_add_composicao", "b_modifica_composicao", "b_exclui_composicao"},
    {TProdutoPrimeiro::Grava, TProdutoPrimeiro::Grava, TProdutoPrimeiro::NaoGrava},
    true,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheComposicaoProduto; },
    false,
    ValidaComposicao,
    [](db::TDataSet* linhas) {
        // Display formats only; the stored values keep their precision.
        linhas->FieldByName("QUANTIDADE")->DisplayFormat = "##,###,##0.00";
        linhas->FieldByName("PERCENTUAL_FINANCEIRO")->DisplayFormat = "##0.00";
        linhas->FieldByName("PERCENTUAL_PESO")->DisplayFormat = "##0.00";
    },
};

// ---------------------------------------------------------------- the tab

void CriaComposicao(IProdutosDetalhe& produto) {
    // The dataset must exist before the tab, because its grid binds to it by name.
    db::TQuery* q = CriaTabelaFilha(produto, kComposicao);
    // After the key and the product: neither written off nor a bonus, no
    // weight share yet.
    q->AfterInsert = [chave = q->AfterInsert](db::TDataSet* d) {
        // The handler set by CriaTabelaFilha is captured by value and runs first, before the zero
        // defaults.
        chave(d);
        for (const char* c : {"BAIXA_ESTOQUE", "BONIFICADO", "PERCENTUAL_PESO"}) d->FieldByName(c)->SetAsInteger(0);
    };
    IProdutosDetalhe* janela = &produto;
    CriaAbaFilha(produto, produto.Componente<ui::TPageControl>("pgProdutosComercial"), kComposicao);
    // Found by the name CriaAbaFilha gave the grid.
    auto* grade = produto.Componente<TDBGrid>(kComposicao.grade);
    // The components fill the tab between its top and the traceability
    // group, in an editing area of their own.
    auto* cortes = NewControl<TPanel>(&produto.Janela(), grade->Parent(), "F_Produto_Detalhe_Cortes");
    cortes->Align = alClient;
    cortes->BevelOuter = bvNone;
    grade->SetParent(cortes);
    grade->Align = alClient;
    struct {
        const char* campo;
        const char* titulo;
    } const colunas[] = {{"NOME", "Almoxarifado"},        {"CODIGO_PRODUTO", "Produto"},
                         {"DESCRICAO", "Descrição"},      {"QUANTIDADE", "Quantidade"},
                         {"PERCENTUAL_FINANCEIRO", "%Financeiro"}, {"PERCENTUAL_PESO", "% Peso"}};
    for (const auto& c : colunas) {
        // Columns are added in display order, with warehouse name first and weight share last.
        TColumn* coluna = grade->Columns.Add();
        coluna->FieldName = c.campo;
        coluna->Title.SetCaption(c.titulo);
    }
    // Rows change only through the buttons, menu and row window.
    grade->ReadOnly = true;
    // This file's handler replaces the button's click, adding the shipped-order check and the flag
    // reset.
    produto.Componente<TControl>("b_exclui_composicao")->OnClick =
        [janela](rtl::TComponent*) { b_exclui_composicao_Click(*janela); };
    CriaMenuFilha(produto, grade, "pmComposicao",
                  {{"Adiciona3", "&Adiciona", ShortCut(VK_INSERT, {}), "b_add_composicao"},
                   {"Modifica3", "&Modifica", ShortCut(VK_RETURN, {}), "b_modifica_composicao"},
                   {"Exclui3", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}), "b_exclui_composicao"}});
}

void b_exclui_composicao_Click(IProdutosDetalhe& produto) {
    auto* botao = produto.Componente<TControl>("b_exclui_composicao");
    db::TQuery* q = produto.Componente<db::TQuery>("Q_Composicao");
    if (!botao->Enabled() || !q->Active() || q->IsEmpty()) return;
    // The company of the current row's warehouse, needed for the shipped-order check.
    const Variant empresa = framework::RetornaValorCampo("TOREL_MAT.almoxarifado", "codigo_empresa",
                                                         "Codigo_Almoxarifado", "",
                                                         q->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    // A product with shipped orders for that company keeps its component. A company that is not a
    // number reads as 0.
    if (produto.existePedidoExpedido(SequencialDoProduto(produto),
                                     rtl::StrToFloatDef(rtl::VarToStr(empresa), 0)))
        return;
    EditaLinhaFilha(produto, kComposicao, opExclui);
    // Only the last row's delete, once written, clears the flag: a refused
    // or failed one leaves the product as it was.
    if (!q->IsEmpty()) return;
    db::TField* flag = produto.Produto() ? produto.Produto()->FieldByName("ROMANEIO_COMPOSICAO") : nullptr;
    if (!flag || flag->AsInteger() == 0) return;
    // The product is put in edit only if it is not already, and the cleared flag is left for the
    // product's own save.
    if (!Editando(produto.Produto())) produto.Produto()->Edit();
    flag->SetAsInteger(0);
}

void controlaBotoesComposicao(IProdutosDetalhe& produto) {
    // Nothing changes while editing is not allowed or no product is open.
    if (!PermiteEdicaoPD(produto) || !produto.Produto()) return;
    std::unique_ptr<db::TQuery> q(
        NovaConsulta(nullptr, "Q_ComposicaoOuSimilar",
                     "SELECT (SELECT COUNT(*) FROM TOREL_VEN.GRUPO_PRODUTO G\n"
                     "         WHERE G.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) SIMILARES,\n"
                     "       (SELECT COUNT(*) FROM TOREL_VEN.COMPOSICAO C\n"
                     "         WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) COMPOSICOES\n"
                     "  FROM DUAL"));
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialDoProduto(produto));
    q->Open();
    const bool similares = q->FieldByName("SIMILARES")->AsInteger() > 0;
    const bool composicoes = q->FieldByName("COMPOSICOES")->AsInteger() > 0;
    auto habilita = [&produto](std::initializer_list<const char*> nomes, bool sim) {
        for (const char* nome : nomes)
            if (auto* b = produto.Componente<TControl>(nome)) b->SetEnabled(sim);
    };
    // For example, 2 similar products and 0 components turn the composition buttons off and leave
    // the similar-product buttons on; when both counts are 0, all buttons are on.
    habilita({"b_add_composicao", "b_modifica_composicao", "b_exclui_composicao"}, !similares);
    habilita({"b_add_grupo", "b_exclui_grupo"}, !composicoes);
}

// ---------------------------------------------------------------- the window

TF_ProdutosDetalheComposicaoProduto::TF_ProdutosDetalheComposicaoProduto(rtl::TComponent* owner,
                                                                         db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheComposicaoProduto");
    Caption = "Detalhes Composição Produto";
    // The code field with its search button; the button is looked up afterwards by the name given
    // here.
    DBEdit2 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit2", "Produto", "CODIGO_PRODUTO", "b_material",
        [this](rtl::TComponent* s) { b_materialClick(s); }, [this](rtl::TComponent* s) { DBEdit2Exit(s); });
    b_material = static_cast<TSpeedButton*>(FindComponent("b_material"));
    auto texto = [this, dados](const char* nome, const char* field) {
        auto* t = NewControl<TDBText>(this, this, nome);
        t->SetDataSource(dados);
        t->SetDataField(field);
        return t;
    };
    auto marca = [this, dados](const char* nome, const char* caption, const char* field) {
        auto* c = NewControl<TDBCheckBox>(this, this, nome);
        c->Caption = caption;
        c->SetDataSource(dados);
        c->SetDataField(field);
        // The check boxes store "1" and "0", the values the AfterInsert default of 0 matches.
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
        return c;
    };
    DBText_Descricao = texto("DBText_Descricao", "DESCRICAO");
    DBEdit3 = CriaCampoFilha(this, dados, "DBEdit3", "Quantidade", "QUANTIDADE");
    DBCheckBox_Bonificado = marca("DBCheckBox_Bonificado", "Bonificado", "BONIFICADO");
    DBEdit4 = CriaCampoFilha(this, dados, "DBEdit4", "Participação Financeira", "PERCENTUAL_FINANCEIRO");
    DBEdit5 = CriaCampoFilha(this, dados, "DBEdit5", "Percentual Peso", "PERCENTUAL_PESO");
    DBCheckBox_BaixaEstoque = marca("DBCheckBox_BaixaEstoque", "Baixa Estoque", "BAIXA_ESTOQUE");
    DBEdit1 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit1", "Almoxarifado", "CODIGO_ALMOXARIFADO", "b_almoxarifado",
        [this](rtl::TComponent* s) { b_almoxarifadoClick(s); }, [this](rtl::TComponent* s) { DBEdit1Exit(s); });
    b_almoxarifado = static_cast<TSpeedButton*>(FindComponent("b_almoxarifado"));
    DBText_Almoxarifado = texto("DBText_Almoxarifado", "NOME");
    // The row window opens on the product code, not the warehouse.
    FirstTabField = DBEdit2;
}

void TF_ProdutosDetalheComposicaoProduto::FormCreate(rtl::TComponent* Sender) {
    // The base FormCreate runs first, so the OnCommit set here is the one that stays.
    TF_DetailGrid2::FormCreate(Sender);
    // Inside the row's save or delete, once the row is applied: the buttons
    // then count it.
    OnCommit = [](bool) {
        // Reached inside a row's save or delete. With no product detail open, nothing is
        // refreshed.
        if (DetalheAberto()) controlaBotoesComposicao(*DetalheAberto());
    };
}

void TF_ProdutosDetalheComposicaoProduto::FormShow(rtl::TComponent* Sender) {
    // Set again on each show, before the base FormShow uses it.
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheComposicaoProduto::b_materialClick(rtl::TComponent*) {
    // Searches products by description and returns the code into DBEdit2.
    PesquisaCampoFilha(DBEdit2,
                       "SELECT /*PRG# 1836*/ descricao \"Descrição\", Codigo_produto \"Código\" \n"
                       "FROM TOREL_ven.produto \n"
                       "WHERE descricao like :wordsearch ");
}

void TF_ProdutosDetalheComposicaoProduto::DBEdit2Exit(rtl::TComponent*) {
    // Leaving the field outside edit or insert changes nothing.
    if (!Editando()) return;
    const Variant codigo = MainTable->FieldByName("CODIGO_PRODUTO")->Value();
    const Variant descricao = framework::RetornaValorCampo("TOREL_ven.Produto", "Descricao", "Codigo_Produto", "", codigo);
    // Written even when empty, so an unknown code clears the previous description.
    MainTable->FieldByName("DESCRICAO")->SetValue(descricao);
    // An unknown code leaves SEQUENCIAL_PRODUTO_FILHO as it was; ValidaComposicao fixes it at
    // post.
    if (rtl::VarToStr(descricao).empty()) return;
    // The typed code is a parameter: whatever the user types stays a value.
    std::unique_ptr<db::TQuery> q(NovaConsulta(
        nullptr, "Q_Componente",
        "Select /*PRG# 1836*/ sequencial_produto from torel_ven.produto where  codigo_produto = :codigo_produto"));
    q->ParamByName("codigo_produto")->SetAsString(rtl::VarToStr(codigo));
    q->Open();
    if (q->IsEmpty()) {
        // The row stays in edit with the typed code.
        MessageDlg("Produto não encontrado! ", mtError, TMsgDlgButtons{mbOK}, 0);
        return;
    }
    MainTable->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->SetValue(q->FieldByName("SEQUENCIAL_PRODUTO")->Value());
}

void TF_ProdutosDetalheComposicaoProduto::b_almoxarifadoClick(rtl::TComponent*) {
    // With no product detail open the key is 0.
    const double sequencial = DetalheAberto() ? SequencialDoProduto(*DetalheAberto()) : 0;
    PesquisaCampoFilha(DBEdit1, AlmoxarifadosPermitidos("a.nome like :wordsearch"), [sequencial](db::TQuery* q) {
        // Binds the product's key to both halves of the UNION, which share the parameter name.
        q->ParamByName("sequencial_produto")->SetAsFloat(sequencial);
    });
}

void TF_ProdutosDetalheComposicaoProduto::DBEdit1Exit(rtl::TComponent*) {
    if (!Editando()) return;
    // Fills the name that DBText_Almoxarifado and the grid show; an unknown code yields whatever
    // RetornaValorCampo returns for no row.
    MainTable->FieldByName("NOME")->SetValue(framework::RetornaValorCampo(
        "TOREL_MAT.v_almoxarifado", "Nome", "Codigo_Almoxarifado", "",
        MainTable->FieldByName("CODIGO_ALMOXARIFADO")->Value()));
}

}  // namespace products
