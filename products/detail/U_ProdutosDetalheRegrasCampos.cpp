/*
 * Builds the weight, tare, shipping, storage, billing, yield and composition controls of the
 * product window, reusing any the window already has, binds them to product columns and wires
 * their click and exit handlers to the members below. Most handlers only set the enabling or
 * visibility of dependent controls through HabilitaPelaRegra, so the lock and permission modes
 * still apply. Others write a product column, but only while the row is editable. The piece-weight
 * edits and two composition checks can refuse a change: they show a message, and the weight checks
 * and the composed-yield check then Abort.
 */
#include "products/detail/U_ProdutosDetalheRegrasCampos.h"

#include <memory>

#include "platform/ui/dialogs.h"
#include "products/consulta.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"
#include "products/detail/U_ProdutosDetalheRegras.h"

namespace products {

using namespace ui;

namespace {

// The one value of a query with one text parameter.
int Conta(const char* sql, const char* parametro, const String& valor) {
    // The query is owned here and freed on return, even when Open throws; an empty result counts
    // as 0, so a COUNT query yields its count directly.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Conta", sql));
    q->ParamByName(parametro)->SetAsString(valor);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
}

}  // namespace

// The component is owned by the window's form. The component named RegrasMovimentacao must already
// exist, since its label-completion box is wired here and the lookup's result is used without a
// null test.
TRegrasCampos::TRegrasCampos(IProdutosDetalhe& janela) : rtl::TComponent(&janela.Janela()), janela_(janela) {
    SetName("RegrasCampos");
    TWinControl* taras = janela.Folha("tabTaras");
    TWinControl* peso = janela.Folha("tabPeso");
    TWinControl* expedicao = janela.Folha("tabExpedicao");
    TWinControl* estocagem = janela.Folha("tabEstocagem");
    TWinControl* faturamento = janela.Folha("tabFaturamento");

    dbCkGancheira = CaixaProduto(janela, taras, "dbCkGancheira", "Gancheira", "UTILIZA_GANCHEIRA");
    dbTaraGancheira = ControleProduto<TDBEdit>(janela, taras, "dbTaraGancheira", "Tara Gancheira", "TARA_GANCHEIRA");
    DBCheckBox13 = CaixaProduto(janela, janela.Folha("TabGeral"), "DBCheckBox13", "Utiliza Pré-Pesagem", "UTILIZA_PRE_PESAGEM");
    chkUtilizaRecipienteIndustrial = CaixaProduto(janela, taras, "chkUtilizaRecipienteIndustrial",
                                                  "Utiliza Recipiente Industrial", "UTILIZA_RECIPIENTE_INDUSTRIAL");

    // The two weights of a piece side by side.
    auto* pesoPeca = ControleProduto<TGroupBox>(janela, janela.Folha("tabEmbalagem"), "grpClassificacaoPesoPeca",
                                                "Classificação de Peso por Peça");
    DBEdit15 = ControleProduto<TDBEdit>(janela, pesoPeca, "DBEdit15", "Peso Mínimo", "PESO_PECA_MINIMO");
    DBEdit17 = ControleProduto<TDBEdit>(janela, pesoPeca, "DBEdit17", "Peso Máximo", "PESO_PECA_MAXIMO");
    // DBEdit17 and its label are moved into the group box even when they already existed on
    // another parent; a label not found gives null, which the cast skips.
    for (rtl::TComponent* c : {static_cast<rtl::TComponent*>(DBEdit17), janela.Janela().FindComponent("lbl_DBEdit17")})
        if (auto* controle = dynamic_cast<TControl*>(c)) controle->SetParent(pesoPeca);

    cbxPesoPadrao = CaixaProduto(janela, peso, "cbxPesoPadrao", "Permite Peso Padrão", "PERMITE_PESO_PADRAO");
    cxgTipoPeso = GrupoProduto(janela, peso, "cxgTipoPeso", "Tipo Peso", "TIPO_PESO_PADRAO",
                               {{"A", "Peso Automático"}, {"V", "Peso Variável"}});
    dbeVariacaoMin = ControleProduto<TDBEdit>(janela, peso, "dbeVariacaoMin", "Variação Mínima",
                                              "VARIACAO_PESO_PADRAO_MINIMO");
    dbeVariacaoMax = ControleProduto<TDBEdit>(janela, peso, "dbeVariacaoMax", "Variação Máxima",
                                              "VARIACAO_PESO_PADRAO_MAXIMO");

    chkValidarFaixaPeso = CaixaProduto(janela, expedicao, "chkValidarFaixaPeso", "Validar Faixa Peso", "VALIDAR_LIMITE_PESO");
    rdgTipoLimitePeso = GrupoProduto(janela, expedicao, "rdgTipoLimitePeso", "Tipo Limite Peso", "TIPO_LIMITE_PESO",
                                     {{"L", "Líquido"}, {"B", "Bruto"}});
    pnlMinMax = ControleProduto<TPanel>(janela, expedicao, "pnlMinMax", "");
    DBCheckBox1 = CaixaProduto(janela, expedicao, "DBCheckBox1", "Por Composição Produto", "ROMANEIO_COMPOSICAO");
    dbCkRendComposto = CaixaProduto(janela, janela.Folha("tabRend"), "dbCkRendComposto", "Rendimento Composto",
                                    "RENDIMENTO_COMPOSTO");

    chkEnderecar = CaixaProduto(janela, estocagem, "chkEnderecar", "Endereçar Automaticamente", "ENDERECAR_AUTOMATICAMENTE");
    edtCamara = ControleProduto<TDBEdit>(janela, estocagem, "edtCamara", "Câmara", "CODIGO_CAMARA");
    btnCamara = ControleProduto<TSpeedButton>(janela, estocagem, "btnCamara", "...");
    edtEnderecoAlmoxarifado =
        ControleProduto<TDBEdit>(janela, estocagem, "edtEnderecoAlmoxarifado", "Endereço", "CODIGO_ENDERECO");
    btnEnderecoAlmoxarifado = ControleProduto<TSpeedButton>(janela, estocagem, "btnEnderecoAlmoxarifado", "...");

    DBCheckBox4 = CaixaProduto(janela, faturamento, "DBCheckBox4", "Sustituição Tributária Retenção ",
                               "SUBSTITUICAO_RETENCAO");
    DBCheckBox5 = CaixaProduto(janela, faturamento, "DBCheckBox5", "Permite Desconto Diferença ICMS ",
                               "DESCONTA_DIFERENCA_ICMS");
    Label15 = ControleProduto<TLabel>(janela, faturamento, "Label15", "Valor Unitário");
    // With no caption, ControleProduto makes no automatic label, so the named label made just
    // above is tied to the edit by hand; DBCheckBox4Click shows or hides all five together.
    DBEdit10 = ControleProduto<TDBEdit>(janela, faturamento, "DBEdit10", nullptr, "VALOR_UNITARIO_RETENCAO");
    Label15->SetFocusControl(DBEdit10);
    Label17 = ControleProduto<TLabel>(janela, faturamento, "Label17", "Alíquota");
    DBEdit11 = ControleProduto<TDBEdit>(janela, faturamento, "DBEdit11", nullptr, "ALIQUOTA_RETENCAO");
    Label17->SetFocusControl(DBEdit11);
    Label18 = ControleProduto<TLabel>(janela, faturamento, "Label18", "%");

    AdrockDBRadioGroup3 = GrupoProduto(janela, janela.Folha("tabComposicao"), "AdrockDBRadioGroup3", "Converte Caixa",
                                       "CONVERTE_CAIXA", {{"C", "Cotas"}, {"V", "Vendas"}, {"A", "Ambos"}});

    // Assigns one member handler to the OnClick of each control given, replacing any handler the
    // control had before.
    auto liga = [this](std::initializer_list<TControl*> controles, void (TRegrasCampos::*handler)(rtl::TComponent*)) {
        for (TControl* c : controles) c->OnClick = [this, handler](rtl::TComponent* s) { (this->*handler)(s); };
    };
    liga({dbCkGancheira, DBCheckBox13, chkUtilizaRecipienteIndustrial}, &TRegrasCampos::dbCkGancheiraClick);
    liga({cbxPesoPadrao}, &TRegrasCampos::cbxPesoPadraoClick);
    liga({cxgTipoPeso}, &TRegrasCampos::cxgTipoPesoClick);
    liga({chkValidarFaixaPeso}, &TRegrasCampos::chkValidarFaixaPesoClick);
    // Completing the label after receiving runs the composed-yield check too.
    liga({dbCkRendComposto, janela.Componente<TRegrasMovimentacao>("RegrasMovimentacao")->cbCompletarDadosEtqAposRecepcao},
         &TRegrasCampos::dbCkRendCompostoClick);
    liga({DBCheckBox1}, &TRegrasCampos::DBCheckBox1Click);
    liga({chkEnderecar}, &TRegrasCampos::chkEnderecarClick);
    liga({DBCheckBox4, DBCheckBox5}, &TRegrasCampos::DBCheckBox4Click);
    liga({AdrockDBRadioGroup3}, &TRegrasCampos::AdrockDBRadioGroup3Click);
    DBEdit15->OnExit = [this](rtl::TComponent* s) { DBEdit15Exit(s); };
    DBEdit17->OnExit = [this](rtl::TComponent* s) { DBEdit17Exit(s); };
}

// Looks the column up by name on every call; the handlers that may run without a product dataset
// test Produto() before calling this.
db::TField* TRegrasCampos::Coluna(const char* nome) const { return janela_.Produto()->FieldByName(nome); }

void TRegrasCampos::controlaTaraGancheira() {
    // Nothing happens while the product dataset is missing or closed; UTILIZA_GANCHEIRA 1 enables
    // the tare edit, while 0 or any other value disables it.
    if (janela_.Produto() && janela_.Produto()->Active())
        HabilitaPelaRegra(janela_, dbTaraGancheira, Coluna("UTILIZA_GANCHEIRA")->AsInteger() == 1);
}

// All three boxes wired in the constructor land here, and in each case the column is written from
// dbCkGancheira's state, not from the sender's.
void TRegrasCampos::dbCkGancheiraClick(rtl::TComponent*) {
    if (ProdutoEditavel(janela_)) Coluna("UTILIZA_GANCHEIRA")->SetAsInteger(dbCkGancheira->Checked() ? 1 : 0);
    controlaTaraGancheira();
}

void TRegrasCampos::RecusaPeso(TDBEdit* edit, const char* texto) {
    // Focus goes back to the refused edit before Abort ends the handling, so the user stays on the
    // field to correct it.
    MessageDlg(texto, mtInformation, TMsgDlgButtons{mbOK}, 0);
    if (edit->CanFocus()) edit->SetFocus();
    rtl::Abort();
}

void TRegrasCampos::DBEdit15Exit(rtl::TComponent*) {
    if (!janela_.Produto()) return;
    const db::TField* maximo = Coluna("PESO_PECA_MAXIMO");
    // The pair is tested only once a maximum is set: minimum 5 with maximum 3 is refused, and
    // minimum 5 with an empty maximum passes.
    if (!maximo->IsNull() && maximo->AsFloat() < Coluna("PESO_PECA_MINIMO")->AsFloat())
        RecusaPeso(DBEdit15, "O Peso mínimo deverá ser menor que o Peso máximo!");
}

void TRegrasCampos::DBEdit17Exit(rtl::TComponent*) {
    // Example: with minimum 1.5 and an empty maximum, 0 < 1.5, so leaving this edit empty is
    // refused once a minimum exists.
    if (!janela_.Produto()) return;
    // An empty maximum counts as 0 here.
    if (Coluna("PESO_PECA_MAXIMO")->AsFloat() < Coluna("PESO_PECA_MINIMO")->AsFloat())
        RecusaPeso(DBEdit17, "O Peso máximo deverá ser maior que o Peso mínino!");
}

void TRegrasCampos::cbxPesoPadraoClick(rtl::TComponent*) {
    // Rerunning the type handler makes the variation edits follow the type already chosen instead
    // of keeping their previous enabling.
    if (cbxPesoPadrao->Checked()) {
        HabilitaPelaRegra(janela_, cxgTipoPeso, true);
        cxgTipoPesoClick(cxgTipoPeso);
        return;
    }
    // Unchecking disables the type and both variations but leaves their stored values as they are.
    for (TWinControl* c : std::initializer_list<TWinControl*>{cxgTipoPeso, dbeVariacaoMin, dbeVariacaoMax})
        HabilitaPelaRegra(janela_, c, false);
}

void TRegrasCampos::cxgTipoPesoClick(rtl::TComponent*) {
    // Index 1 is the second item added in the constructor, "V"; "A" (index 0) or no choice (-1)
    // disables both variation edits.
    const bool variavel = cxgTipoPeso->ItemIndex() == 1;
    HabilitaPelaRegra(janela_, dbeVariacaoMin, variavel);
    HabilitaPelaRegra(janela_, dbeVariacaoMax, variavel);
}

void TRegrasCampos::chkValidarFaixaPesoClick(rtl::TComponent*) {
    HabilitaPelaRegra(janela_, rdgTipoLimitePeso, chkValidarFaixaPeso->Checked());
    HabilitaPelaRegra(janela_, pnlMinMax, chkValidarFaixaPeso->Checked());
}

void TRegrasCampos::dbCkRendCompostoClick(rtl::TComponent*) {
    if (!janela_.Janela().Visible() || alterandoRendimentoComposicao || !janela_.Produto()) return;
    // The guard clears the flag on every way out, the Abort below included, so a refused click
    // does not block later ones; while the flag is set, any click raised by the write below
    // returns at once.
    struct TGuarda {
        bool& alterando;
        ~TGuarda() { alterando = false; }
    } guarda{alterandoRendimentoComposicao};
    alterandoRendimentoComposicao = true;
    const int composicoes = Conta("SELECT COUNT(*) qtd_composicao\n"
                                  "  FROM TOREL_PCP.FAMILIA_COMPOSICAO_PRODUTO F\n"
                                  " WHERE F.SEQUENCIAL_PRODUTO = :sequencial_produto",
                                  "sequencial_produto", Coluna("SEQUENCIAL_PRODUTO")->AsString());
    // Only unchecking is policed: with no yield composition, or with the box still checked,
    // nothing is done. The test reads dbCkRendComposto even when the label-completion box was the
    // one clicked.
    if (composicoes == 0 || dbCkRendComposto->Checked()) return;
    // Unlike the other rules, this one puts a browsing row into edit mode itself so that the
    // column can be forced back to 1.
    if (!ProdutoEditavel(janela_)) janela_.Produto()->Edit();
    Coluna("RENDIMENTO_COMPOSTO")->SetAsInteger(1);
    MessageDlg("Este Produto possui \"Rendimento Composto\" cadastrado nos parâmetros de Rendimentos.\r\n"
               "Exclua a composição de rendimento para poder desmarcá-lo!",
               mtError, TMsgDlgButtons{mbOK}, 0);
    rtl::Abort();
}

void TRegrasCampos::DBCheckBox1Click(rtl::TComponent*) {
    if (!janela_.Janela().Visible() || !DBCheckBox1->Checked() || !janela_.Produto()) return;
    // Counts the compositions of every product sharing this one's material code, not only this
    // product's; a count of 0 refuses the check.
    const int composicoes = Conta("SELECT COUNT(*) QTD\n"
                                  "  FROM TOREL_VEN.COMPOSICAO C, TOREL_VEN.PRODUTO P\n"
                                  " WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
                                  "   AND P.CODIGO_MATERIAL = :codigo_material",
                                  "codigo_material", Coluna("CODIGO_MATERIAL")->AsString());
    if (composicoes > 0) return;
    MessageDlg("ATENÇÃO: Não é possível ativar este parametro pois não há Composições cadastradas para o produto!",
               mtError, TMsgDlgButtons{mbOK}, 0);
    // Unchecks through the rule path, so the change does not run this handler again.
    GravaPelaRegra(janela_, *DBCheckBox1, "0");
}

void TRegrasCampos::chkEnderecarClick(rtl::TComponent*) {
    const bool enderecar = chkEnderecar->Checked();
    for (TDBEdit* e : {edtCamara, edtEnderecoAlmoxarifado}) {
        HabilitaPelaRegra(janela_, e, enderecar);
        e->Color = enderecar ? clWindow : clBtnFace;
    }
    HabilitaPelaRegra(janela_, btnCamara, enderecar);
    HabilitaPelaRegra(janela_, btnEnderecoAlmoxarifado, enderecar);
    // Columns are cleared only when unchecking during an edit; checking, or unchecking while
    // browsing, changes only the enabling and colours. Only columns that hold a value are cleared.
    if (enderecar || !ProdutoEditavel(janela_)) return;
    // The chamber's key goes too: left behind, it would bring the chamber
    // back the next time the product is read.
    for (const char* c : {"CODIGO_CAMARA", "DESCRICAO_CAMARA", "ID_CAMARA", "ID_ENDERECO_ALMOXARIFADO",
                          "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"})
        if (!Coluna(c)->IsNull()) Coluna(c)->Clear();
}

void TRegrasCampos::DBCheckBox4Click(rtl::TComponent*) {
    // Clicking DBCheckBox5 also lands here, but the visibility follows DBCheckBox4 alone.
    for (TControl* c : std::initializer_list<TControl*>{Label15, DBEdit10, Label17, DBEdit11, Label18})
        c->SetVisible(DBCheckBox4->Checked());
}

void TRegrasCampos::AdrockDBRadioGroup3Click(rtl::TComponent*) {
    // The chosen item's value ("C", "V" or "A") is written only while the row is editable and an
    // item is chosen; an ItemIndex of -1 writes nothing.
    if (ProdutoEditavel(janela_) && AdrockDBRadioGroup3->ItemIndex() >= 0)
        Coluna("CONVERTE_CAIXA")->SetAsString(AdrockDBRadioGroup3->Value());
}

}  // namespace products
