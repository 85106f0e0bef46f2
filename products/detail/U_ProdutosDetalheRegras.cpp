/*
 * Creates the movement, receiving and shipping controls of the product detail window and keeps
 * them consistent by rules that enable, disable and set the product row's fields. The free helpers
 * bind check boxes and radio groups to product columns. They also write a value chosen by a rule
 * without firing the control's own click handler. TRegrasMovimentacao builds the controls and
 * lists, wires their clicks to handlers, and runs Regras. inicializaRegrasMovimentacao runs it
 * with inicial true, which only enables and disables; aplicaRegrasMovimentacao runs it with
 * inicial false, which also writes the chosen forms. Each handler adjusts the controls that depend
 * on the one changed, and refused changes end in Abort.
 */
#include "products/detail/U_ProdutosDetalheRegras.h"

#include <memory>
#include <utility>

#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "products/consulta.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"

namespace products {

using namespace ui;

bool ProdutoEditavel(const IProdutosDetalhe& janela) {
    const db::TQuery* linha = janela.Produto();
    // Needs a product row in edit or insert. Without a row, or with a row that is only browsed,
    // the rules write nothing.
    return linha && (linha->State() == db::dsEdit || linha->State() == db::dsInsert);
}

TDBCheckBox* CaixaProduto(IProdutosDetalhe& janela, TWinControl* pai, const char* nome, const char* caption,
                          const char* coluna) {
    auto* caixa = ControleProduto<TDBCheckBox>(janela, pai, nome, caption, coluna);
    // The column holds "1" or "0", the same values that Marca writes through GravaPelaRegra.
    caixa->ValueChecked = "1";
    caixa->ValueUnchecked = "0";
    return caixa;
}

TDBRadioGroup* GrupoProduto(IProdutosDetalhe& janela, TWinControl* pai, const char* nome, const char* caption,
                            const char* coluna, std::initializer_list<std::pair<const char*, const char*>> itens) {
    auto* grupo = ControleProduto<TDBRadioGroup>(janela, pai, nome, caption, coluna);
    // Items are added only when the group has none, so a group that already has items does not get
    // them twice. Values and Items are filled in step, so an item's index finds its stored code.
    if (grupo->Items.Count() == 0) {
        for (const auto& [valor, texto] : itens) {
            grupo->Values.Add(valor);
            grupo->Items.Add(texto);
        }
    }
    return grupo;
}

void GravaPelaRegra(const IProdutosDetalhe& janela, TWinControl& controle, const String& valor) {
    auto* ligacao = dynamic_cast<TFieldBinding*>(&controle);
    db::TField* campo = ligacao ? ligacao->Field() : nullptr;
    // Only a control bound to a field is written. Any other control, or a product not in edit or
    // insert, is left alone.
    if (!campo || !ProdutoEditavel(janela)) return;
    struct TDevolve {
        TControl& controle;
        TNotifyEvent handler;
        ~TDevolve() { controle.OnClick = std::move(handler); }
    } devolve{controle, std::exchange(controle.OnClick, nullptr)};
    // A value already there is not written again, so that a product
    // consistent with its rules opens without a change; the control still
    // shows it again, since what it shows (a click the user just made) may
    // not be in the field yet.
    if (!campo->IsNull() && campo->AsString() == valor)
        ligacao->Reset();
    else
        campo->SetAsString(valor);
}

namespace {

// A lookup combo box choosing a CODIGO of LISTA by its DESCRICAO.
TDBLookupComboBox* ComboLista(IProdutosDetalhe& janela, TWinControl* pai, const char* nome, const char* caption,
                              const char* coluna, db::TQuery* lista) {
    auto* combo = ControleProduto<TDBLookupComboBox>(janela, pai, nome, caption, coluna);
    auto* fonte = new db::TDataSource(&janela.Janela());
    // The data source is owned by the window and named after the list, e.g. DSQ_TipoPeca.
    fonte->SetName(String("DS") + lista->Name());
    fonte->SetDataSet(lista);
    combo->KeyField = "CODIGO";
    combo->ListField = "DESCRICAO";
    combo->SetListSource(fonte);
    return combo;
}

}  // namespace

TRegrasMovimentacao::TRegrasMovimentacao(IProdutosDetalhe& janela)
    : rtl::TComponent(&janela.Janela()), janela_(janela) {
    SetName("RegrasMovimentacao");
    TWinControl* movimentacao = janela.Folha("TabMovimentacao");
    TWinControl* expedicao = janela.Folha("tabExpedicao");

    Q_movimentacao = NovaConsulta(&janela.Janela(), "Q_movimentacao",
                                  "SELECT 'M' CODIGO, 'Manual' DESCRICAO FROM DUAL\n"
                                  "UNION ALL\n"
                                  "SELECT 'A' CODIGO, 'Automático' DESCRICAO FROM DUAL");
    // Fixed lists built from DUAL and read by AbreListas. The first row of Q_TipoPeca is NULL, so
    // an empty piece type can be chosen.
    Q_TipoPeca = NovaConsulta(&janela.Janela(), "Q_TipoPeca",
                              "SELECT NULL CODIGO, NULL DESCRICAO FROM DUAL\n"
                              "UNION ALL SELECT 1, 'Traseiro' FROM DUAL\n"
                              "UNION ALL SELECT 2, 'PA' FROM DUAL\n"
                              "UNION ALL SELECT 3, 'Dianteiro' FROM DUAL\n"
                              "UNION ALL SELECT 4, 'TR+PA' FROM DUAL\n"
                              "UNION ALL SELECT 5, 'Corte Menor' FROM DUAL\n"
                              "UNION ALL SELECT 6, 'DI+TR+PA' FROM DUAL");
    Q_SugestaoRegraSaidaManual =
        NovaConsulta(&janela.Janela(), "Q_SugestaoRegraSaidaManual",
                     "SELECT 0 CODIGO, 'Sugerir quantidade e permitir alterar' DESCRICAO FROM DUAL\n"
                     "UNION ALL SELECT 1, 'Sugerir quantidade e NÃO permitir alterar' FROM DUAL\n"
                     "UNION ALL SELECT 2, 'Não sugerir quantidade' FROM DUAL");

    DBRGTipoClassificacao = GrupoProduto(janela, janela.Folha("TabInformacoesBasica"), "DBRGTipoClassificacao",
                                         "Tipo Classificação", "TIPO_CLASSIFICACAO",
                                         {{"CCO", "Tendal"}, {"CSO", "Desossa"}, {"MIU", "Miúdos"}, {"SUB", "Sub - Produto"}});
    cmbTipoPeca = ComboLista(janela, janela.Folha("TabInformacoesBasica"), "cmbTipoPeca", "Tipo Peça", "TIPO_PECA", Q_TipoPeca);
    DBLookupComboBoxmoviment = ComboLista(janela, movimentacao, "DBLookupComboBoxmoviment",
                                          "Movimentação Produção", "MOVIMENTACAO_PRODUCAO", Q_movimentacao);
    grbMovimentacaoProduto = GrupoProduto(
        janela, movimentacao, "grbMovimentacaoProduto", "Forma Movimentação", "FORMA_MOVIMENTACAO",
        {{"C", "Com Código de Barras"}, {"S", "Sem Código de Barras"}, {"L", "Agrupar por Lote"}});
    rgFormaRecebimento = GrupoProduto(janela, movimentacao, "rgFormaRecebimento", "Regras de Entrada",
                                      "FORMA_RECEBIMENTO",
                                      {{"EP", " Etiqueta Pallet"},
                                       {"EL", " Etiqueta Lote"},
                                       {"SE", " Sem Etiqueta"},
                                       {"EI", " Etiqueta Individual (Serial)"},
                                       {"BA", " Balança"}});
    rgFormaExpedicao = GrupoProduto(janela, movimentacao, "rgFormaExpedicao", "Regras de Saída", "REGRA_SAIDA",
                                    {{"EL", " Etiqueta Lote"},
                                     {"EP", " Etiqueta Pallet"},
                                     {"E2", " Etiqueta Prefixo2"},
                                     {"CB", " Código de Barras"},
                                     {"MA", " Manual"},
                                     {"CI", " Codigo de Barras Individual (Serial)"},
                                     {"BA", " Balança"}});
    // The barcode combo already exists in the window; only its drop-down event is wired here.
    comboCodigoBarras = janela.Componente<ui::TDBLookupComboBox>("comboCodigoBarras");
    comboSugestaoManual = ComboLista(janela, movimentacao, "comboSugestaoManual", "Sugestão Saída Manual",
                                     "SUGESTAO_REGRA_SAIDA_MANUAL", Q_SugestaoRegraSaidaManual);
    cbPaletizacaoObrigatoria = CaixaProduto(janela, movimentacao, "cbPaletizacaoObrigatoria",
                                            "Paletização Obrigatória", "PALETIZACAO_OBRIGATORIA");
    cbImprimirEtiquetaProduto = CaixaProduto(janela, movimentacao, "cbImprimirEtiquetaProduto",
                                             "Imprimir Etiqueta do Produto", "IMPRIMIR_ETIQUETA_PRODUTO");
    cbCompletarDadosEtqAposRecepcao =
        CaixaProduto(janela, movimentacao, "cbCompletarDadosEtqAposRecepcao",
                     "Completar dados da etiqueta após recepção", "UTILIZA_ATUALIZACAO_ETQ_RECP");
    rgApuracaoExpedicao = GrupoProduto(janela, expedicao, "rgApuracaoExpedicao", "Apuração do Estoque",
                                       "APURACAO_QUANTIDADE_EXPEDIDA",
                                       {{"0", "Por Etiqueta"}, {"1", "Por Peças da Etiqueta"}});
    DBCheckBox10 = CaixaProduto(janela, expedicao, "DBCheckBox10", "Permite Pedido Manual", "PERMITE_PEDIDO_SEM_LEITOR");
    cxDBRadioGroupFormaPadrao = GrupoProduto(janela, expedicao, "cxDBRadioGroupFormaPadrao", "Forma Padrão",
                                             "FORMA_EXPEDICAO_PADRAO", {{"L", "Leitor"}, {"B", "Manual"}});
    chkMultiplasEtiquetas = CaixaProduto(janela, expedicao, "chkMultiplasEtiquetas",
                                         "Utiliza Leitura de Múltiplas Etiquetas", "MULTIPLAS_ETQ_EXPEDICAO");
    chkMultiplasEtiquetasImrprime =
        CaixaProduto(janela, expedicao, "chkMultiplasEtiquetasImrprime", "Imprimir uma Etiqueta para cada Peça Expedida",
                     "MULTIPLAS_ETQ_EXPEDICAO_IMP");

    // liga points a control's click at a member handler of this object, passing the sender
    // through.
    auto liga = [this](TControl* controle, void (TRegrasMovimentacao::*handler)(rtl::TComponent*)) {
        controle->OnClick = [this, handler](rtl::TComponent* s) { (this->*handler)(s); };
    };
    liga(DBRGTipoClassificacao, &TRegrasMovimentacao::DBRGTipoClassificacaoPropertiesChange);
    liga(DBLookupComboBoxmoviment, &TRegrasMovimentacao::DBLookupComboBoxmovimentCloseUp);
    liga(grbMovimentacaoProduto, &TRegrasMovimentacao::grbMovimentacaoProdutoPropertiesEditValueChanged);
    liga(rgFormaRecebimento, &TRegrasMovimentacao::rgFormaRecebimentoPropertiesChange);
    liga(rgFormaExpedicao, &TRegrasMovimentacao::rgFormaExpedicaoPropertiesChange);
    liga(cbPaletizacaoObrigatoria, &TRegrasMovimentacao::cbPaletizacaoObrigatoriaClick);
    liga(rgApuracaoExpedicao, &TRegrasMovimentacao::rgApuracaoExpedicaoClick);
    liga(chkMultiplasEtiquetas, &TRegrasMovimentacao::chkMultiplasEtiquetasClick);
    janela.Componente<ui::TPageControl>("pgMovimentacao")->OnChange = [this](rtl::TComponent* s) { pgMovimentacaoChange(s); };
    comboCodigoBarras->OnDropDown = [this](rtl::TComponent* s) { comboCodigoBarrasPropertiesInitPopup(s); };
}

void TRegrasMovimentacao::AbreListas() {
    for (db::TQuery* q : {Q_TipoPeca, Q_movimentacao, Q_SugestaoRegraSaidaManual}) {
        // Closing before opening makes each list be read again even when it is already open.
        q->Close();
        q->Open();
    }
}

String TRegrasMovimentacao::Coluna(const char* nome) const {
    // Gives an empty string without a product row, so the comparisons against codes below come out
    // false instead of reaching a missing row.
    return janela_.Produto() ? janela_.Produto()->FieldByName(nome)->AsString() : String();
}

bool TRegrasMovimentacao::Tendal() const { return DBRGTipoClassificacao->Value() == "CCO"; }

void TRegrasMovimentacao::Item(TDBRadioGroup* grupo, const char* valor, bool habilitado) {
    const int indice = grupo->Values.IndexOf(valor);
    // A value the group does not hold is ignored.
    if (indice >= 0) grupo->SetItemEnabled(indice, habilitado);
}

void TRegrasMovimentacao::Habilita(TControl* controle, bool habilitado) {
    HabilitaPelaRegra(janela_, controle, habilitado);
}

void TRegrasMovimentacao::Escolhe(TDBRadioGroup* grupo, const char* valor) {
    // In the initial pass nothing is written, so merely showing a product does not change it.
    if (inicial_) return;
    // GravaPelaRegra silences the group's click handler, so the follow-ups that handler would run
    // are called here instead.
    GravaPelaRegra(janela_, *grupo, valor);
    // The combos follow the shipping form, and receiving by pallet label
    // makes palletization mandatory, whoever chose the form.
    if (grupo == rgFormaExpedicao) Combos();
    if (grupo == rgFormaRecebimento && String(valor) == "EP") ExigePaletizacao();
}

void TRegrasMovimentacao::Marca(TDBCheckBox* caixa, bool marcada) {
    if (!inicial_) GravaPelaRegra(janela_, *caixa, marcada ? "1" : "0");
}

void TRegrasMovimentacao::Desliga(TDBCheckBox* caixa) {
    Marca(caixa, false);
    Habilita(caixa, false);
}

void TRegrasMovimentacao::ExigePaletizacao() {
    Marca(cbPaletizacaoObrigatoria, true);
    Habilita(cbPaletizacaoObrigatoria, false);
}

void TRegrasMovimentacao::Regras(bool inicial) {
    struct TModo {
        bool& inicial;
        ~TModo() { inicial = false; }
    } modo{inicial_};
    inicial_ = inicial;

    // Every control and radio item is enabled first, so restrictions from the previous pass do not
    // linger. The branches below disable again only what the current movement needs.
    for (TWinControl* c : std::initializer_list<TWinControl*>{rgFormaRecebimento, rgFormaExpedicao,
                                                              cbImprimirEtiquetaProduto, cbPaletizacaoObrigatoria,
                                                              cbCompletarDadosEtqAposRecepcao, comboCodigoBarras,
                                                              comboSugestaoManual})
        Habilita(c, true);
    for (TDBRadioGroup* g : {rgFormaRecebimento, rgFormaExpedicao})
        for (int i = 0; i < g->Items.Count(); ++i) g->SetItemEnabled(i, true);

    const String fm = FormaMovimentacao();
    const bool automatico = Coluna("MOVIMENTACAO_PRODUCAO") == "A";
    const bool porCodigo = automatico && fm == "C";
    const bool porLote = automatico && fm == "L";
    // Manual production counts as without labels whatever the form. With a movement other than "A"
    // or "M", none of the three movement cases holds.
    const bool semEtiqueta = Coluna("MOVIMENTACAO_PRODUCAO") == "M" || (automatico && fm == "S");
    // Without labels: the forms fixed, no label option at all.
    auto semOpcoes = [&](const char* recebimento, const char* expedicao) {
        Escolhe(rgFormaRecebimento, recebimento);
        Escolhe(rgFormaExpedicao, expedicao);
        for (TDBCheckBox* c : {cbImprimirEtiquetaProduto, cbPaletizacaoObrigatoria, cbCompletarDadosEtqAposRecepcao})
            Desliga(c);
        TravaFormas();
    };
    // Grouped by batch: received and shipped by pallet label.
    auto agrupado = [&] {
        Escolhe(rgFormaRecebimento, "EP");
        Escolhe(rgFormaExpedicao, "EP");
        Marca(cbCompletarDadosEtqAposRecepcao, false);
        Habilita(cbCompletarDadosEtqAposRecepcao, false);
    };

    // Example: automatic, form "C", not Tendal. Receiving EI and shipping CI are chosen, and both
    // groups and both combos are disabled. Fecho then keeps both combos disabled, since the
    // shipping group is disabled.
    if (!Tendal()) {
        // The scale is a Tendal's.
        Item(rgFormaRecebimento, "BA", false);
        Item(rgFormaExpedicao, "BA", false);
        if (porCodigo) {
            Escolhe(rgFormaRecebimento, "EI");
            Escolhe(rgFormaExpedicao, "CI");
            TravaFormas();
        } else if (porLote) {
            agrupado();
            // In the initial pass agrupado writes nothing, so the saved forms remain and the block
            // below sets the label options from them.
            if (inicial) {
                // The forms saved may have moved on from the pallet labels
                // the grouping chose; the label options follow them.
                const String r = Recebimento(), e = Expedicao();
                if (r == "EL" && (e == "EL" || e == "EP")) {
                    Habilita(cbPaletizacaoObrigatoria, e == "EL");
                    Habilita(cbImprimirEtiquetaProduto, false);
                } else if (r == "EP" || r == "SE") {
                    Habilita(cbPaletizacaoObrigatoria, false);
                    Habilita(cbImprimirEtiquetaProduto, false);
                }
            }
            Item(rgFormaRecebimento, "EI", false);
            Item(rgFormaExpedicao, "CI", false);
        } else if (semEtiqueta) {
            semOpcoes("SE", "MA");
        } else if (Recebimento() == "SE") {
            for (const char* v : {"EL", "EP", "CI"}) Item(rgFormaExpedicao, v, false);
            Desliga(cbPaletizacaoObrigatoria);
            Desliga(cbCompletarDadosEtqAposRecepcao);
            Escolhe(rgFormaExpedicao, "MA");
        } else if (cbPaletizacaoObrigatoria->Checked() && fm == "L") {
            Item(rgFormaRecebimento, "SE", false);
            Escolhe(rgFormaRecebimento, "EP");
        }
    } else if (porCodigo) {
        Escolhe(rgFormaRecebimento, "BA");
        Escolhe(rgFormaExpedicao, "BA");
        TravaFormas();
        Desliga(cbCompletarDadosEtqAposRecepcao);
    } else if (porLote) {
        agrupado();
        Item(rgFormaRecebimento, "EI", false);
        Item(rgFormaRecebimento, "BA", false);
        Item(rgFormaExpedicao, "CI", false);
        Item(rgFormaExpedicao, "BA", false);
    } else if (semEtiqueta) {
        semOpcoes("BA", "BA");
    }
    // Fecho runs after every branch. The combos follow the shipping form, and receiving by pallet
    // label disables the palletization box; in the initial pass that box is not also checked.
    Fecho();
}

void TRegrasMovimentacao::TravaFormas() {
    for (TWinControl* c :
         std::initializer_list<TWinControl*>{rgFormaRecebimento, rgFormaExpedicao, comboCodigoBarras, comboSugestaoManual})
        Habilita(c, false);
}

void TRegrasMovimentacao::Combos() {
    // A combo is usable only while the shipping group is enabled and holds the combo's value: CB
    // for the barcode combo, MA for the manual suggestion. TravaFormas therefore leaves both
    // combos disabled.
    Habilita(comboCodigoBarras, rgFormaExpedicao->Enabled() && Expedicao() == "CB");
    Habilita(comboSugestaoManual, rgFormaExpedicao->Enabled() && Expedicao() == "MA");
}

void TRegrasMovimentacao::Fecho() {
    Combos();
    if (Recebimento() == "EP") ExigePaletizacao();
}

void TRegrasMovimentacao::aplicaRegrasMovimentacao() { Regras(false); }

void TRegrasMovimentacao::inicializaRegrasMovimentacao() {
    // The movement type stays while labels of the product are in stock.
    bool emEstoque = false;
    if (janela_.Produto()) {
        // Looks for labels of the product that are neither shipped nor cancelled. Any such row
        // keeps the movement combo and the form group disabled.
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_EtiquetasEstoque",
                                                   "SELECT 1\n"
                                                   "  FROM torel.v_posicao_etiqueta v\n"
                                                   " WHERE v.sequencial_produto = :sequencial_produto\n"
                                                   "   AND v.expedido = 0\n"
                                                   "   AND v.cancelado = 0"));
        q->ParamByName("sequencial_produto")->SetAsFloat(janela_.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
        q->Open();
        emEstoque = !q->IsEmpty();
    }
    Habilita(DBLookupComboBoxmoviment, !emEstoque);
    // For example, automatic movement with no labels in stock enables both controls; manual
    // movement leaves only the combo enabled.
    Habilita(grbMovimentacaoProduto, !emEstoque && Coluna("MOVIMENTACAO_PRODUCAO") == "A");
    // The piece type applies only to the Tendal (CCO) classification.
    Habilita(cmbTipoPeca, Tendal());
    Regras(true);
}

void TRegrasMovimentacao::controlaFormaMovimentacao() {
    // Unlike inicializaRegrasMovimentacao, this does not check for labels in stock.
    Habilita(grbMovimentacaoProduto, Coluna("MOVIMENTACAO_PRODUCAO") == "A");
}

void TRegrasMovimentacao::controlaPedidoManual() {
    if (!DBCheckBox10->Checked()) {
        Habilita(cxDBRadioGroupFormaPadrao, false);
        // A product stored without a default form reads as "L" (what a new
        // product gets); only a stored manual default is put back, so that
        // merely opening a product changes nothing.
        if (!Coluna("FORMA_EXPEDICAO_PADRAO").empty()) Escolhe(cxDBRadioGroupFormaPadrao, "L");
    } else {
        Habilita(cxDBRadioGroupFormaPadrao, true);
    }
    const String forma = Coluna("FORMA_MOVIMENTACAO");
    // This last call decides the group's final state. It is disabled while the product moves
    // automatically by barcode (C) or by batch (L); for example, "A" with "S" leaves it enabled.
    Habilita(cxDBRadioGroupFormaPadrao, !(Coluna("MOVIMENTACAO_PRODUCAO") == "A" && (forma == "C" || forma == "L")));
}

void TRegrasMovimentacao::controlaMultiplasEtiquetas() {
    // The printing option is shown only while multiple-label reading is checked. Hiding it does
    // not change its stored value.
    chkMultiplasEtiquetasImrprime->SetVisible(chkMultiplasEtiquetas->Checked());
}

void TRegrasMovimentacao::chkMultiplasEtiquetasClick(rtl::TComponent*) { controlaMultiplasEtiquetas(); }

void TRegrasMovimentacao::DBLookupComboBoxmovimentCloseUp(rtl::TComponent*) {
    // A browsed row ignores the close-up; only a product in edit or insert is checked.
    if (!ProdutoEditavel(janela_)) return;
    double almoxarifado = 0;
    // Switching to manual is refused while EstoqueComEtiquetas reports labels in stock; that call
    // also fills in the warehouse number used in the message.
    if (Coluna("MOVIMENTACAO_PRODUCAO") == "M" && janela_.EstoqueComEtiquetas(almoxarifado)) {
        // The column is set back to "A" before the message, so the row does not keep the refused
        // value.
        janela_.Produto()->FieldByName("MOVIMENTACAO_PRODUCAO")->SetAsString("A");
        MessageDlg("Não foi possível alterar o tipo de movimentação da produção para \"Manual\" pois existem etiquetas "
                   "ativas no estoque(Almoxarifado " +
                       rtl::FormatFloat("0", almoxarifado) +
                       "). Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a alteração!",
                   mtError, TMsgDlgButtons{mbOK}, 0);
        // Abort stops the handler here, so the rules below do not run for the refused value.
        rtl::Abort();
    }
    // The rules run with writing, then the form group is enabled or disabled by the resulting
    // movement.
    aplicaRegrasMovimentacao();
    controlaFormaMovimentacao();
}

void TRegrasMovimentacao::grbMovimentacaoProdutoPropertiesEditValueChanged(rtl::TComponent*) {
    aplicaRegrasMovimentacao();
}

void TRegrasMovimentacao::DBRGTipoClassificacaoPropertiesChange(rtl::TComponent*) {
    if (!Tendal()) {
        Habilita(cmbTipoPeca, false);
        // Leaving Tendal clears TIPO_PECA when the product can be written, since the piece type
        // applies only to a Tendal.
        if (ProdutoEditavel(janela_)) janela_.Produto()->FieldByName("TIPO_PECA")->Clear();
        return;
    }
    Habilita(cmbTipoPeca, true);
    // Becoming Tendal with automatic movement locks both forms on the scale, whatever the movement
    // form is.
    if (Coluna("MOVIMENTACAO_PRODUCAO") != "A") return;
    Escolhe(rgFormaRecebimento, "BA");
    Escolhe(rgFormaExpedicao, "BA");
    TravaFormas();
}

void TRegrasMovimentacao::rgFormaRecebimentoPropertiesChange(rtl::TComponent*) {
    // Both forms are read once, so all the branches work on the values as the user left them.
    const String r = Recebimento(), e = Expedicao();
    if (r == "SE") {
        for (const char* v : {"EL", "EP", "CI"}) Item(rgFormaExpedicao, v, false);
        Desliga(cbPaletizacaoObrigatoria);
        Desliga(cbImprimirEtiquetaProduto);
        if (e != "MA") Escolhe(rgFormaExpedicao, "MA");
    } else if (r == "EL" && (e == "EL" || e == "EP")) {
        Item(rgFormaExpedicao, "CI", false);
        Item(rgFormaExpedicao, "BA", false);
        // Shipped by pallet label, the pallets are mandatory.
        if (e == "EP") Marca(cbPaletizacaoObrigatoria, true);
        // Palletization stays a free choice only when shipping by lot label. For example,
        // receiving EL and shipping EP leaves it checked and disabled.
        Habilita(cbPaletizacaoObrigatoria, e == "EL");
        Desliga(cbImprimirEtiquetaProduto);
        Desliga(cbCompletarDadosEtqAposRecepcao);
    } else {
        // Any other receiving form opens the lot and pallet shipping options again, keeps serial
        // shipping off, and frees the label options.
        Item(rgFormaExpedicao, "EL", true);
        Item(rgFormaExpedicao, "EP", true);
        Item(rgFormaExpedicao, "CI", false);
        Habilita(cbPaletizacaoObrigatoria, true);
        Habilita(cbImprimirEtiquetaProduto, true);
    }
    // Runs after the branches, so receiving by pallet label ends with palletization checked and
    // disabled even though the last branch had enabled it.
    if (r == "EP") ExigePaletizacao();
}

void TRegrasMovimentacao::rgFormaExpedicaoPropertiesChange(rtl::TComponent*) {
    // With mandatory palletization and form L, receiving without a label is not allowed, and
    // receiving by pallet label is chosen.
    if (cbPaletizacaoObrigatoria->Checked() && FormaMovimentacao() == "L") {
        Item(rgFormaRecebimento, "SE", false);
        Escolhe(rgFormaRecebimento, "EP");
    } else {
        Item(rgFormaRecebimento, "SE", true);
    }
    Combos();
    // Receiving by pallet label with shipping by lot label turns off serial and scale shipping,
    // requires palletization, and switches off product label printing and completing label data
    // after receipt.
    if (Recebimento() == "EP" && Expedicao() == "EL") {
        Item(rgFormaExpedicao, "CI", false);
        Item(rgFormaExpedicao, "BA", false);
        ExigePaletizacao();
        Desliga(cbImprimirEtiquetaProduto);
        Desliga(cbCompletarDadosEtqAposRecepcao);
    }
}

void TRegrasMovimentacao::cbPaletizacaoObrigatoriaClick(rtl::TComponent*) {
    // Applies only to products whose movement form is L.
    if (FormaMovimentacao() != "L") return;
    if (cbPaletizacaoObrigatoria->Checked()) {
        Item(rgFormaRecebimento, "SE", false);
        if (Recebimento() != "EP") Escolhe(rgFormaRecebimento, "EP");
    } else {
        Item(rgFormaRecebimento, "SE", true);
    }
}

void TRegrasMovimentacao::rgApuracaoExpedicaoClick(rtl::TComponent*) {
    // Only choosing item 0 ("Por Etiqueta", value "0") is checked; the other item, and a missing
    // product row, pass without a check.
    if (rgApuracaoExpedicao->ItemIndex() != 0 || !janela_.Produto()) return;
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_ComposicaoProduto",
                                               "SELECT COUNT(*) QTD\n"
                                               "  FROM TOREL_VEN.COMPOSICAO C\n"
                                               " WHERE C.SEQUENCIAL_PRODUTO = :sequencial_produto\n"
                                               "    OR C.SEQUENCIAL_PRODUTO_FILHO = :sequencial_produto"));
    // The product counts whether it is the parent or a child in a composition; its key is bound as
    // text.
    q->ParamByName("sequencial_produto")->SetAsString(Coluna("SEQUENCIAL_PRODUTO"));
    q->Open();
    // With no composition, the choice stands.
    if (q->Fields(0)->AsInteger() == 0) return;
    // The refused choice never reaches the product row.
    rgApuracaoExpedicao->Reset();
    MessageDlg("Este Produto possui \"Composição Produto\" cadastrada. Para Apurar Expedição \"Por etiquetas\" lidas o "
               "produto não deve fazer parte de nenhuma composição.",
               mtError, TMsgDlgButtons{mbOK}, 0);
    // After the message, Abort ends the click without further handling.
    rtl::Abort();
}

void TRegrasMovimentacao::RecarregaPadroes() {
    db::TQuery* padroes = janela_.Componente<db::TQuery>("Q_PadraoCodBar");
    padroes->Close();
    // The window's barcode pattern list is read again for the current product, or with key 0 when
    // there is no product row.
    padroes->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(
        janela_.Produto() ? janela_.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat() : 0);
    padroes->Open();
}

void TRegrasMovimentacao::pgMovimentacaoChange(rtl::TComponent*) {
    RecarregaPadroes();
    Combos();
}

void TRegrasMovimentacao::comboCodigoBarrasPropertiesInitPopup(rtl::TComponent*) {
    // The pattern list is read again only while shipping is by barcode, which is the only form
    // under which this combo is enabled.
    if (Expedicao() == "CB") RecarregaPadroes();
}

}  // namespace products
