// The product window's rules on the real server: the forms each movement
// forces, the choices left to the user, the label options and the refusals
// of the stock and composition checks; then the single-field rules of
// weights, yield, composition, addressing and taxes.

#include <gtest/gtest.h>

#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheRegras.h"
#include "products/detail/U_ProdutosDetalheRegrasCampos.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// The state the rules leave, as the user sees it:
//   forms      receiving/shipping chosen ("EI/CI")
//   grupos     "RE": both radio groups enabled, lower case when disabled
//   off        the disabled items of each group, "receiving|shipping"
//   caixas     palletization, label printing, completing the label: x
//              checked, o unchecked, upper case when disabled
//   combos     "CM": barcode standard and manual suggestion enabled, lower
//              case when disabled
struct TEstado {
    String forms, grupos, off, caixas, combos;
};

String Desligados(TDBRadioGroup* g) {
    String s;
    for (int i = 0; i < g->Items.Count(); ++i)
        if (!g->ItemEnabled(i)) s += (s.empty() ? "" : " ") + g->Values[i];
    return s;
}

char Caixa(TDBCheckBox* c) {
    const char letra = c->Checked() ? 'x' : 'o';
    return c->Enabled() ? letra : char(letra - 'a' + 'A');
}

char Letra(bool ligado, char c) { return ligado ? c : char(c - 'A' + 'a'); }

TEstado Estado(const TRegrasMovimentacao& r) {
    return {r.rgFormaRecebimento->Value() + "/" + r.rgFormaExpedicao->Value(),
            String{Letra(r.rgFormaRecebimento->Enabled(), 'R'), Letra(r.rgFormaExpedicao->Enabled(), 'E')},
            Desligados(r.rgFormaRecebimento) + "|" + Desligados(r.rgFormaExpedicao),
            String{Caixa(r.cbPaletizacaoObrigatoria), Caixa(r.cbImprimirEtiquetaProduto),
                   Caixa(r.cbCompletarDadosEtqAposRecepcao)},
            String{Letra(r.comboCodigoBarras->Enabled(), 'C'), Letra(r.comboSugestaoManual->Enabled(), 'M')}};
}

void Compara(const TEstado& obtido, const TEstado& esperado) {
    EXPECT_EQ(obtido.forms, esperado.forms);
    EXPECT_EQ(obtido.grupos, esperado.grupos);
    EXPECT_EQ(obtido.off, esperado.off);
    EXPECT_EQ(obtido.caixas, esperado.caixas);
    EXPECT_EQ(obtido.combos, esperado.combos);
}

// Product 5 as saved: classification, movement type and form, receiving
// and shipping forms, palletization, label printing, completing the label.
struct TProduto {
    const char* classificacao;
    const char* mp;
    const char* fm;
    const char* recebe;
    const char* expede;
    int paletiza, imprime, completa;
};

// A product as saved and the state the rules leave it in.
struct TCaso {
    const char* nome;
    TProduto produto;
    TEstado esperado;
};

String Texto(const char* v) { return *v ? "'" + String(v) + "'" : String("NULL"); }

class RegrasProduto : public TRegistroAberto {
protected:
    RegrasProduto() : TRegistroAberto(
              "DELETE FROM torel_ven.composicao; DELETE FROM torel.etiqueta; DELETE FROM "
              "torel_pcp.familia_composicao_produto;"
              "INSERT INTO torel_mat.almoxarifado VALUES (1, 'CENTRAL') ON CONFLICT DO NOTHING;") {}
    void SetUp() override {
        TRegistroAberto::SetUp();
        regras = detalhe->RegrasMovimentacao;
        campos = detalhe->RegrasCampos;
        regras->AbreListas();
    }
    db::TQuery& Q() { return *lista->Q_Produto; }
    // Saves P as product 5 and opens it for a change, as the window shows it.
    void Abre(const TProduto& p) {
        Sql("UPDATE torel_ven.produto SET tipo_classificacao = " + Texto(p.classificacao) +
            ", movimentacao_producao = " + Texto(p.mp) + ", forma_movimentacao = " + Texto(p.fm) +
            ", forma_recebimento = " + Texto(p.recebe) + ", regra_saida = " + Texto(p.expede) +
            ", paletizacao_obrigatoria = " + std::to_string(p.paletiza) +
            ", imprimir_etiqueta_produto = " + std::to_string(p.imprime) +
            ", utiliza_atualizacao_etq_recp = " + std::to_string(p.completa) + " WHERE sequencial_produto = 5");
        Rele();
        detalhe->MainTable = &Q();
        Q().Edit();
    }
    // The list read again, on product 5 as stored.
    void Rele() {
        Q().Close();
        Q().Open();
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    }
    String Coluna(const char* nome) { return Q().FieldByName(nome)->AsString(); }
    // The columns the rules may force.
    String Colunas() {
        String s;
        for (const char* c : {"FORMA_RECEBIMENTO", "REGRA_SAIDA", "PALETIZACAO_OBRIGATORIA", "IMPRIMIR_ETIQUETA_PRODUTO",
                              "UTILIZA_ATUALIZACAO_ETQ_RECP"})
            s += Coluna(c) + ",";
        return s;
    }

    TRegrasMovimentacao* regras = nullptr;
    TRegrasCampos* campos = nullptr;
};

class RegrasMovimentacao : public RegrasProduto {};
class RegrasCampos : public RegrasProduto {};

}  // namespace

// Each movement of each kind of product, applied after a change: the forms
// forced, the choices left and the columns written.
TEST_F(RegrasMovimentacao, EachMovementForcesItsFormsAndLeavesTheChoicesThatFit) {
    const TCaso casos[] = {
        {"not Tendal, automatic, with barcode: individual labels, locked",
         {"CSO", "A", "C", "EL", "EL", 1, 0, 0},
         {"EI/CI", "re", "BA|BA", "xoo", "cm"}},
        {"not Tendal, automatic, grouped by batch: pallet labels",
         {"CSO", "A", "L", "SE", "MA", 0, 1, 1},
         {"EP/EP", "RE", "EI BA|CI BA", "XxO", "cm"}},
        {"not Tendal, manual: without labels, locked",
         {"CSO", "M", "C", "EP", "EP", 1, 1, 1},
         {"SE/MA", "re", "BA|BA", "OOO", "cm"}},
        {"not Tendal, automatic without barcode: as manual",
         {"CSO", "A", "S", "EL", "CB", 1, 1, 1},
         {"SE/MA", "re", "BA|BA", "OOO", "cm"}},
        {"not Tendal, no movement type, received without label: shipped by hand",
         {"CSO", "", "", "SE", "EL", 1, 1, 1},
         {"SE/MA", "RE", "BA|EL EP CI BA", "OxO", "cM"}},
        {"not Tendal, no movement type, batch form and mandatory pallets: received by pallet label",
         {"CSO", "", "L", "EL", "CB", 1, 0, 0},
         {"EP/CB", "RE", "SE BA|BA", "Xoo", "Cm"}},
        {"not Tendal, no movement type, batch form without mandatory pallets: nothing forced",
         {"CSO", "", "L", "EL", "CB", 0, 0, 0},
         {"EL/CB", "RE", "BA|BA", "ooo", "Cm"}},
        {"not Tendal, no movement type, received by pallet label: mandatory pallets",
         {"CSO", "", "", "EP", "MA", 0, 1, 0},
         {"EP/MA", "RE", "BA|BA", "Xxo", "cM"}},
        {"Tendal, automatic, with barcode: on the scale, locked",
         {"CCO", "A", "C", "EL", "EL", 0, 1, 1},
         {"BA/BA", "re", "|", "oxO", "cm"}},
        {"Tendal, automatic, grouped by batch: pallet labels, no serial nor scale",
         {"CCO", "A", "L", "SE", "MA", 0, 0, 1},
         {"EP/EP", "RE", "EI BA|CI BA", "XoO", "cm"}},
        {"Tendal, manual: on the scale without label options",
         {"CCO", "M", "L", "EP", "EP", 1, 1, 1},
         {"BA/BA", "re", "|", "OOO", "cm"}},
        {"Tendal, no movement type: nothing forced, the scale allowed",
         {"CCO", "", "", "BA", "CB", 0, 0, 0},
         {"BA/CB", "RE", "|", "ooo", "Cm"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Abre(c.produto);
        regras->aplicaRegrasMovimentacao();
        Compara(Estado(*regras), c.esperado);
        // What the window shows is what the product row holds.
        EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), c.esperado.forms);
        EXPECT_EQ(Coluna("PALETIZACAO_OBRIGATORIA"), regras->cbPaletizacaoObrigatoria->Checked() ? "1" : "0");
        EXPECT_EQ(Coluna("IMPRIMIR_ETIQUETA_PRODUTO"), regras->cbImprimirEtiquetaProduto->Checked() ? "1" : "0");
        EXPECT_EQ(Coluna("UTILIZA_ATUALIZACAO_ETQ_RECP"),
                  regras->cbCompletarDadosEtqAposRecepcao->Checked() ? "1" : "0");
        Q().Cancel();
    }
}

// Shown again, the product keeps what it holds: only the enabling follows
// the rules, and the label options follow the forms saved.
TEST_F(RegrasMovimentacao, TheOpeningSetsTheEnablingAndWritesNothing) {
    const TCaso casos[] = {
        {"batch form, received and shipped by batch label",
         {"CSO", "A", "L", "EL", "EL", 0, 1, 1},
         {"EL/EL", "RE", "EI BA|CI BA", "oXX", "cm"}},
        {"batch form, received by batch, shipped by pallet label",
         {"CSO", "A", "L", "EL", "EP", 1, 0, 0},
         {"EL/EP", "RE", "EI BA|CI BA", "XOO", "cm"}},
        {"batch form, received by pallet label",
         {"CSO", "A", "L", "EP", "EP", 1, 0, 0},
         {"EP/EP", "RE", "EI BA|CI BA", "XOO", "cm"}},
        {"batch form, received by batch, shipped by barcode",
         {"CSO", "A", "L", "EL", "CB", 0, 1, 0},
         {"EL/CB", "RE", "EI BA|CI BA", "oxO", "Cm"}},
        {"batch form, received without label",
         {"CSO", "A", "L", "SE", "MA", 0, 0, 1},
         {"SE/MA", "RE", "EI BA|CI BA", "OOX", "cM"}},
        {"no movement type, received without label: nothing unchecked, the shipping form kept",
         {"CSO", "", "", "SE", "EL", 1, 0, 1},
         {"SE/EL", "RE", "BA|EL EP CI BA", "XoX", "cm"}},
        {"no movement type, mandatory pallets with the batch form: the receiving form kept",
         {"CSO", "", "L", "EL", "MA", 1, 0, 0},
         {"EL/MA", "RE", "SE BA|BA", "xoo", "cM"}},
        {"Tendal, batch form: completing the label disabled, not unchecked",
         {"CCO", "A", "L", "EP", "EP", 1, 0, 1},
         {"EP/EP", "RE", "EI BA|CI BA", "XoX", "cm"}},
        {"Tendal, with barcode",
         {"CCO", "A", "C", "BA", "BA", 0, 0, 0},
         {"BA/BA", "re", "|", "ooO", "cm"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        Abre(c.produto);
        const String antes = Colunas();
        regras->inicializaRegrasMovimentacao();
        Compara(Estado(*regras), c.esperado);
        EXPECT_EQ(Colunas(), antes);
        EXPECT_FALSE(Q().Modified());
        Q().Cancel();
    }
}

// While labels of the product are in stock (not shipped, not cancelled)
// its movement type and form stay; the form is chosen only for automatic
// movement; the piece type only for a Tendal.
TEST_F(RegrasMovimentacao, LabelsInStockLockTheMovementTypeAndForm) {
    struct Caso {
        const char* nome;
        const char* etiquetas;
        const char* classificacao;
        const char* mp;
        bool tipo, forma, peca;
    } casos[] = {
        {"no label", "", "CCO", "A", true, true, true},
        {"shipped and cancelled labels only", "(1, 5, 1, 'E', 0, 1), (2, 5, 1, 'E', 1, 0)", "CSO", "A", true, true, false},
        {"manual movement", "", "CSO", "M", true, false, false},
        {"a label in stock", "(1, 5, 1, 'E', 0, 0)", "CCO", "A", false, false, true},
        {"a received label in stock", "(1, 5, 1, 'G', 0, 0)", "CSO", "M", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel.etiqueta;");
        if (*c.etiquetas)
            Sql(String("INSERT INTO torel.etiqueta (id_etiqueta, sequencial_produto, codigo_almoxarifado, tipo, cancelado,"
                       " expedido) VALUES ") +
                c.etiquetas);
        Abre({c.classificacao, c.mp, "C", "EI", "CI", 0, 0, 0});
        regras->inicializaRegrasMovimentacao();
        EXPECT_EQ(regras->DBLookupComboBoxmoviment->Enabled(), c.tipo);
        EXPECT_EQ(regras->grbMovimentacaoProduto->Enabled(), c.forma);
        EXPECT_EQ(regras->cmbTipoPeca->Enabled(), c.peca);
        Q().Cancel();
    }
}

// Manual movement is refused while labels are in stock: the type goes back
// to automatic and nothing else changes. Without labels it is taken and
// the rules follow.
TEST_F(RegrasMovimentacao, ManualMovementIsRefusedWhileLabelsAreInStock) {
    Sql("INSERT INTO torel.etiqueta (id_etiqueta, sequencial_produto, codigo_almoxarifado, tipo, cancelado, expedido)"
        " VALUES (1, 5, 3, 'G', 0, 0);"
        "UPDATE torel.etiqueta SET liberado_entrada = 1;");
    Abre({"CSO", "A", "C", "EI", "CI", 0, 0, 0});
    regras->inicializaRegrasMovimentacao();
    regras->DBLookupComboBoxmoviment->SetEnabled(true);
    {
        TScript script;
        script
            .Message("Não foi possível alterar o tipo de movimentação da produção para \"Manual\" pois existem etiquetas "
                     "ativas no estoque(Almoxarifado 3). Efetue um inventário para que as etiquetas sejam canceladas e "
                     "então proceda com a alteração!")
            .Answer(mrOk);
        EXPECT_THROW(regras->DBLookupComboBoxmoviment->SelectText("Manual"), rtl::EAbort);
    }
    EXPECT_EQ(Coluna("MOVIMENTACAO_PRODUCAO"), "A");
    EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), "EI/CI");

    Sql("DELETE FROM torel.etiqueta;");
    EXPECT_TRUE(regras->DBLookupComboBoxmoviment->SelectText("Manual"));
    EXPECT_EQ(Coluna("MOVIMENTACAO_PRODUCAO"), "M");
    EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), "SE/MA");
    EXPECT_FALSE(regras->grbMovimentacaoProduto->Enabled());
    EXPECT_TRUE(regras->DBLookupComboBoxmoviment->SelectText("Automático"));
    EXPECT_TRUE(regras->grbMovimentacaoProduto->Enabled());
    EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), "EI/CI");
}

// "Por Etiqueta" is refused for a product that is composed or is a
// component: the choice before it comes back and is what gets saved.
TEST_F(RegrasMovimentacao, CountingByLabelIsRefusedForAProductInAComposition) {
    struct Caso {
        const char* nome;
        const char* composicao;
        bool recusa;
    } casos[] = {
        {"no composition", "", false},
        {"another product's composition", "(1, 1, 2, 1)", false},
        {"a composed product", "(1, 5, 2, 1)", true},
        {"a component", "(1, 1, 5, 1)", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_ven.composicao; UPDATE torel_ven.produto SET apuracao_quantidade_expedida = 1"
            " WHERE sequencial_produto = 5;");
        if (*c.composicao)
            Sql(String("INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto,"
                       " sequencial_produto_filho, codigo_almoxarifado) VALUES ") +
                c.composicao);
        Abre({"CSO", "A", "C", "EI", "CI", 0, 0, 0});
        TDBRadioGroup* apuracao = regras->rgApuracaoExpedicao;
        EXPECT_EQ(apuracao->Value(), "1");
        TScript script;
        if (c.recusa) {
            script
                .Message("Este Produto possui \"Composição Produto\" cadastrada. Para Apurar Expedição \"Por "
                         "etiquetas\" lidas o produto não deve fazer parte de nenhuma composição.")
                .Answer(mrOk);
            EXPECT_THROW(apuracao->SelectItem(0), rtl::EAbort);
        } else {
            apuracao->SelectItem(0);
        }
        EXPECT_EQ(apuracao->Value(), c.recusa ? "1" : "0");
        Q().UpdateRecord();
        EXPECT_EQ(Coluna("APURACAO_QUANTIDADE_EXPEDIDA"), c.recusa ? "1" : "0");
        Q().Cancel();
    }
}

// The user's choice of a receiving or shipping form, or of mandatory
// palletization, moves the other choices and the label options.
TEST_F(RegrasMovimentacao, TheUsersChoicesMoveTheOtherFormsAndTheLabelOptions) {
    enum TControle { kRecebimento, kExpedicao, kPaletizacao };
    struct Caso {
        const char* nome;
        TProduto produto;
        TControle controle;
        const char* escolha;  // the item chosen; for palletization, none
        TEstado esperado;
    } casos[] = {
        {"received without label: shipped by hand, no pallets nor printing",
         {"CSO", "", "", "EL", "EL", 1, 1, 0}, kRecebimento, "SE",
         {"SE/MA", "RE", "BA|EL EP CI BA", "OOo", "cM"}},
        {"received by batch label, shipped by batch label: pallets left to the user",
         {"CSO", "", "", "EP", "EL", 1, 1, 1}, kRecebimento, "EL",
         {"EL/EL", "RE", "BA|CI BA", "xOO", "cm"}},
        {"received by batch label, shipped by pallet label: pallets mandatory",
         {"CSO", "", "", "EI", "EP", 0, 1, 1}, kRecebimento, "EL",
         {"EL/EP", "RE", "BA|CI BA", "XOO", "cm"}},
        {"received by serial label: the batch and pallet shipping come back",
         {"CSO", "", "", "SE", "MA", 0, 0, 0}, kRecebimento, "EI",
         {"EI/MA", "RE", "BA|CI BA", "ooO", "cM"}},
        {"received by pallet label: pallets mandatory",
         {"CSO", "", "", "EL", "CB", 0, 1, 0}, kRecebimento, "EP",
         {"EP/CB", "RE", "BA|CI BA", "Xxo", "Cm"}},
        {"shipped by barcode with mandatory pallets in batches: received by pallet label",
         {"CSO", "", "L", "EL", "EL", 1, 0, 0}, kExpedicao, "CB",
         {"EP/CB", "RE", "SE BA|BA", "Xoo", "Cm"}},
        {"shipped by hand without batches: receiving without label allowed again",
         {"CSO", "", "C", "EL", "EL", 1, 0, 0}, kExpedicao, "MA",
         {"EL/MA", "RE", "BA|BA", "xoo", "cM"}},
        {"received by pallet label, shipped by batch label",
         {"CSO", "", "", "EP", "CB", 1, 1, 1}, kExpedicao, "EL",
         {"EP/EL", "RE", "BA|CI BA", "XOO", "cm"}},
        {"mandatory pallets checked in batches: received by pallet label",
         {"CSO", "", "L", "EL", "CB", 0, 0, 0}, kPaletizacao, "",
         {"EP/CB", "RE", "SE BA|BA", "Xoo", "Cm"}},
        {"mandatory pallets unchecked in batches: receiving without label allowed again",
         {"CSO", "", "L", "EL", "CB", 1, 0, 0}, kPaletizacao, "",
         {"EL/CB", "RE", "BA|BA", "ooo", "Cm"}},
        {"mandatory pallets checked without batches: nothing follows",
         {"CSO", "", "C", "EL", "CB", 0, 0, 0}, kPaletizacao, "",
         {"EL/CB", "RE", "BA|BA", "xoo", "Cm"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Abre(c.produto);
        regras->inicializaRegrasMovimentacao();
        if (c.controle == kPaletizacao) {
            regras->cbPaletizacaoObrigatoria->Toggle();
        } else {
            TDBRadioGroup* grupo = c.controle == kRecebimento ? regras->rgFormaRecebimento : regras->rgFormaExpedicao;
            grupo->SelectItem(grupo->Values.IndexOf(c.escolha));
        }
        Compara(Estado(*regras), c.esperado);
        // The product row holds the forms the window shows, once written.
        Q().UpdateRecord();
        EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), c.esperado.forms);
        Q().Cancel();
    }
}

// Away from Tendal the piece type goes; a Tendal moved automatically is
// received and shipped on the scale.
TEST_F(RegrasMovimentacao, TheClassificationDecidesThePieceTypeAndTheScale) {
    Sql("UPDATE torel_ven.produto SET tipo_peca = 2 WHERE sequencial_produto = 5");
    Abre({"CCO", "A", "L", "EP", "EP", 1, 0, 0});
    regras->inicializaRegrasMovimentacao();
    regras->DBRGTipoClassificacao->ReadOnly = false;
    EXPECT_EQ(regras->cmbTipoPeca->Text(), "PA");
    regras->DBRGTipoClassificacao->SelectItem(1);
    EXPECT_FALSE(regras->cmbTipoPeca->Enabled());
    EXPECT_TRUE(Q().FieldByName("TIPO_PECA")->IsNull());
    EXPECT_EQ(Estado(*regras).forms, "EP/EP");

    regras->DBRGTipoClassificacao->SelectItem(0);
    EXPECT_TRUE(regras->cmbTipoPeca->Enabled());
    Compara(Estado(*regras), {"BA/BA", "re", "EI BA|CI BA", "XoO", "cm"});
    EXPECT_EQ(Coluna("FORMA_RECEBIMENTO") + "/" + Coluna("REGRA_SAIDA"), "BA/BA");
    Q().Cancel();

    // Moved by hand, the forms are not the classification's to set.
    Abre({"CSO", "M", "C", "SE", "MA", 0, 0, 0});
    regras->DBRGTipoClassificacao->SelectItem(0);
    EXPECT_EQ(Estado(*regras).forms, "SE/MA");
    Q().Cancel();
}

// Without manual orders the default shipping form is the reader; either
// way the form is chosen only where the movement does not fix it.
TEST_F(RegrasMovimentacao, ManualOrdersAndMultipleLabels) {
    struct Caso {
        int permite;
        const char* mp;
        const char* fm;
        bool habilitado;
        const char* forma;
    } casos[] = {
        {0, "A", "C", false, "L"}, {0, "M", "C", true, "L"}, {1, "A", "L", false, "B"}, {1, "A", "S", true, "B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.permite) + c.mp + c.fm);
        Sql("UPDATE torel_ven.produto SET forma_expedicao_padrao = 'B', permite_pedido_sem_leitor = " +
            std::to_string(c.permite) + " WHERE sequencial_produto = 5");
        Abre({"CSO", c.mp, c.fm, "SE", "MA", 0, 0, 0});
        regras->controlaPedidoManual();
        EXPECT_EQ(regras->cxDBRadioGroupFormaPadrao->Enabled(), c.habilitado);
        EXPECT_EQ(Coluna("FORMA_EXPEDICAO_PADRAO"), c.forma);
        Q().Cancel();
    }

    Abre({"CSO", "A", "C", "EI", "CI", 0, 0, 0});
    regras->controlaMultiplasEtiquetas();
    EXPECT_FALSE(regras->chkMultiplasEtiquetasImrprime->Visible());
    regras->chkMultiplasEtiquetas->Toggle();
    EXPECT_TRUE(regras->chkMultiplasEtiquetasImrprime->Visible());
    regras->chkMultiplasEtiquetas->Toggle();
    EXPECT_FALSE(regras->chkMultiplasEtiquetasImrprime->Visible());
    Q().Cancel();
}

// Leaving either weight of a piece refuses a maximum below the minimum;
// leaving the maximum counts an empty maximum as 0.
TEST_F(RegrasCampos, ThePieceWeightRangeIsCheckedWhenEitherWeightIsLeft) {
    const char* const kMinimo = "O Peso mínimo deverá ser menor que o Peso máximo!";
    const char* const kMaximo = "O Peso máximo deverá ser maior que o Peso mínino!";
    struct Caso {
        const char* minimo;
        const char* maximo;
        bool recusaMinimo, recusaMaximo;
    } casos[] = {
        {"10", "10", false, false}, {"5", "10", false, false}, {"10", "5", true, true},
        {"10", "", false, true},    {"", "", false, false},   {"", "5", false, false},
        {"0", "", false, false},    {"10,5", "10,25", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(String(c.minimo) + " / " + c.maximo);
        Abre({"CSO", "A", "C", "EI", "CI", 0, 0, 0});
        Q().FieldByName("PESO_PECA_MINIMO")->SetText(c.minimo);
        Q().FieldByName("PESO_PECA_MAXIMO")->SetText(c.maximo);
        for (auto [edit, recusa, texto] : {std::tuple{campos->DBEdit15, c.recusaMinimo, kMinimo},
                                           std::tuple{campos->DBEdit17, c.recusaMaximo, kMaximo}}) {
            TScript script;
            if (recusa) {
                script.Message(texto).Answer(mrOk);
                EXPECT_THROW(edit->OnExit(edit), rtl::EAbort) << edit->Name();
            } else {
                EXPECT_NO_THROW(edit->OnExit(edit)) << edit->Name();
            }
        }
        Q().Cancel();
    }
}

// Typed by the user, a refused maximum keeps the focus in its field.
TEST_F(RegrasCampos, ARefusedMaximumKeepsTheUserInTheField) {
    Sql("UPDATE torel_ven.produto SET peso_peca_minimo = 10, peso_peca_maximo = 12 WHERE sequencial_produto = 5");
    lista->Q_Produto->Close();
    lista->Q_Produto->Open();
    ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Select("PageControl2", "Ficha Técnica")
        .Select("pgFichaTecnica", "Geral")
        .Select("pgMovimentacao", "Peças/Embalagem")
        .Do("a maximum below the minimum",
            [](TUser& u) {
                u.Focus("DBEdit17");
                F_ProdutosDetalhe->RegrasCampos->DBEdit17->SetText("8");
            })
        .Press(VK_TAB)
        .Do("stays", [](TUser&) { EXPECT_TRUE(F_ProdutosDetalhe->RegrasCampos->DBEdit17->Focused()); })
        .Do("put right", [](TUser&) { F_ProdutosDetalhe->RegrasCampos->DBEdit17->SetText("15"); })
        .Press(VK_TAB)
        .Do("leaves", [](TUser&) { EXPECT_FALSE(F_ProdutosDetalhe->RegrasCampos->DBEdit17->Focused()); })
        .Click("B_Sair");
    script.Message("O Peso máximo deverá ser maior que o Peso mínino!").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    TUser(*lista).Click("B_Altera");
}

// A product with yield-composition parameters keeps its composed yield:
// clearing it, or completing the label after receiving while it is clear,
// is refused and the flag comes back. Without parameters it clears, and
// with the window hidden nothing is checked.
TEST_F(RegrasCampos, TheComposedYieldStaysWhileTheProductHasYieldParameters) {
    const char* const kRendimento =
        "Este Produto possui \"Rendimento Composto\" cadastrado nos parâmetros de Rendimentos.\r\n"
        "Exclua a composição de rendimento para poder desmarcá-lo!";
    Sql("UPDATE torel_ven.produto SET rendimento_composto = 1, utiliza_atualizacao_etq_recp = 0"
        " WHERE sequencial_produto = 5;"
        "INSERT INTO torel_pcp.familia_composicao_produto VALUES (1, 5);");
    Abre({"CSO", "", "", "EL", "CB", 0, 0, 0});
    Q().Cancel();
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the yield kept",
            [&](TUser&) {
                TDBCheckBox* rendimento = campos->dbCkRendComposto;
                TDBCheckBox* completa = regras->cbCompletarDadosEtqAposRecepcao;
                EXPECT_TRUE(rendimento->Checked());
                EXPECT_THROW(rendimento->Toggle(), rtl::EAbort);
                EXPECT_TRUE(rendimento->Checked());
                EXPECT_EQ(Coluna("RENDIMENTO_COMPOSTO"), "1");
                completa->Toggle();  // the yield is set: nothing to say

                Sql("DELETE FROM torel_pcp.familia_composicao_produto;");
                rendimento->Toggle();
                EXPECT_FALSE(rendimento->Checked());
                Q().UpdateRecord();
                EXPECT_EQ(Coluna("RENDIMENTO_COMPOSTO"), "0");

                Sql("INSERT INTO torel_pcp.familia_composicao_produto VALUES (1, 5);");
                EXPECT_THROW(completa->Toggle(), rtl::EAbort);
                EXPECT_TRUE(rendimento->Checked());
                EXPECT_EQ(Coluna("RENDIMENTO_COMPOSTO"), "1");
            })
        .Click("B_Sair");
    script.Message(kRendimento).Answer(mrOk);
    script.Message(kRendimento).Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    TUser(*lista).Click("B_Altera");

    Abre({"CSO", "", "", "EL", "CB", 0, 0, 0});
    campos->dbCkRendComposto->Toggle();
    EXPECT_FALSE(campos->dbCkRendComposto->Checked());
    Q().Cancel();
}

// The shipping list by composition needs a composition of a product of the
// same material; refused, the box the user ticked is unchecked again and
// the product is stored without it.
TEST_F(RegrasCampos, TheShippingListByCompositionNeedsACompositionOfTheMaterial) {
    Sql("UPDATE torel_ven.produto SET romaneio_composicao = 0 WHERE sequencial_produto = 5;"
        "INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,"
        " codigo_almoxarifado) VALUES (1, 1, 5, 1);");
    for (const bool composicao : {false, true}) {
        SCOPED_TRACE(composicao ? "with a composition" : "only a component");
        if (composicao)
            Sql("INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,"
                " codigo_almoxarifado) VALUES (2, 5, 2, 1);");
        // The product as stored, the box clear.
        Rele();
        TScript script;
        script.Window("TF_ProdutosDetalhe")
            .Do("the shipping tab",
                [&](TUser&) {
                    detalhe->PageControl2->SetActivePage(detalhe->Folha("TabComercial"));
                    detalhe->pgProdutosComercial->SetActivePage(detalhe->Folha("tabExpedicao"));
                    EXPECT_FALSE(campos->DBCheckBox1->Checked());
                })
            .Click("DBCheckBox1")
            .Do("the box", [&](TUser&) { EXPECT_EQ(campos->DBCheckBox1->Checked(), composicao); })
            .Click("B_Grava");
        if (!composicao)
            script
                .Message("ATENÇÃO: Não é possível ativar este parametro pois não há Composições cadastradas para o "
                         "produto!")
                .Answer(mrOk);
        TUser(*lista).Click("B_Altera");
        script.Verify();
        EXPECT_EQ(Valor("SELECT romaneio_composicao FROM torel_ven.produto WHERE sequencial_produto = 5"),
                  composicao ? "1" : "0");
    }
}

// Without automatic addressing the chamber and the address are neither
// typed nor kept: unchecked while editing, they are cleared and stay so
// once saved; a product shown without editing keeps them.
TEST_F(RegrasCampos, WithoutAutomaticAddressingTheChamberAndAddressAreCleared) {
    Sql("UPDATE torel_ven.produto SET enderecar_automaticamente = 1, id_camara = 1, id_endereco_almoxarifado = 1"
        " WHERE sequencial_produto = 5;");
    Rele();
    detalhe->MainTable = &Q();
    auto habilitados = [&](bool esperado) {
        for (TDBEdit* e : {campos->edtCamara, campos->edtEnderecoAlmoxarifado}) {
            EXPECT_EQ(e->Enabled(), esperado) << e->Name();
            EXPECT_EQ(e->Color, esperado ? clWindow : clBtnFace) << e->Name();
        }
        EXPECT_EQ(campos->btnCamara->Enabled(), esperado);
        EXPECT_EQ(campos->btnEnderecoAlmoxarifado->Enabled(), esperado);
    };
    const char* const kEndereco[] = {"CODIGO_CAMARA", "DESCRICAO_CAMARA", "ID_CAMARA", "ID_ENDERECO_ALMOXARIFADO",
                                     "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"};
    auto endereco = [&] {
        String s;
        for (const char* c : kEndereco) s += Coluna(c) + ",";
        return s;
    };
    EXPECT_EQ(endereco(), "7,CÂMARA 07,1,1,RUA A,A-01,");
    campos->chkEnderecarClick(campos->chkEnderecar);
    habilitados(true);
    // Shown without editing: the box unchecked by the data, nothing cleared.
    campos->chkEnderecar->SetChecked(false);
    habilitados(false);
    EXPECT_EQ(endereco(), "7,CÂMARA 07,1,1,RUA A,A-01,");

    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("unchecked and saved",
            [&](TUser&) {
                habilitados(true);
                campos->chkEnderecar->Toggle();
                habilitados(false);
                EXPECT_EQ(endereco(), ",,,,,,");
                campos->chkEnderecar->Toggle();
                habilitados(true);
                campos->chkEnderecar->Toggle();
                detalhe->Grava();
            })
        .Click("B_Sair");
    TUser(*lista).Click("B_Altera");
    EXPECT_EQ(Valor("SELECT coalesce(id_camara::text, '-') || coalesce(id_endereco_almoxarifado::text, '-') ||"
                    " enderecar_automaticamente FROM torel_ven.produto WHERE sequencial_produto = 5"),
              "--0");
    ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    EXPECT_EQ(endereco(), ",,,,,,");
}

// The small enabling rules: the hook hanger's tare from any of its three
// boxes, the standard weight's kind and variations, the shipping weight
// limits, the tax retention fields from either tax box, the box conversion.
TEST_F(RegrasCampos, TheSmallFieldRulesFollowTheirBoxes) {
    Abre({"CSO", "A", "C", "EI", "CI", 0, 0, 0});
    Q().FieldByName("UTILIZA_GANCHEIRA")->SetAsInteger(0);
    for (TDBCheckBox* caixa : {campos->DBCheckBox13, campos->chkUtilizaRecipienteIndustrial, campos->dbCkGancheira}) {
        SCOPED_TRACE(caixa->Name());
        campos->dbCkGancheira->SetChecked(true);  // a check the data does not have yet
        caixa->Toggle();
        EXPECT_EQ(Coluna("UTILIZA_GANCHEIRA"), caixa == campos->dbCkGancheira ? "0" : "1");
        EXPECT_EQ(campos->dbTaraGancheira->Enabled(), caixa != campos->dbCkGancheira);
        Q().FieldByName("UTILIZA_GANCHEIRA")->SetAsInteger(0);
    }

    struct Peso {
        bool permite;
        const char* tipo;
        bool tipoHabilitado, variacoes;
    } pesos[] = {{false, "V", false, false}, {true, "A", true, false}, {true, "V", true, true}};
    for (const Peso& p : pesos) {
        SCOPED_TRACE(String(p.permite ? "standard " : "no standard ") + p.tipo);
        Q().FieldByName("TIPO_PESO_PADRAO")->SetAsString(p.tipo);
        Q().FieldByName("PERMITE_PESO_PADRAO")->SetAsInteger(p.permite ? 1 : 0);
        campos->cbxPesoPadraoClick(campos->cbxPesoPadrao);
        EXPECT_EQ(campos->cxgTipoPeso->Enabled(), p.tipoHabilitado);
        EXPECT_EQ(campos->dbeVariacaoMin->Enabled(), p.variacoes);
        EXPECT_EQ(campos->dbeVariacaoMax->Enabled(), p.variacoes);
    }
    campos->cxgTipoPeso->SelectItem(0);
    EXPECT_FALSE(campos->dbeVariacaoMin->Enabled());

    for (bool valida : {true, false}) {
        campos->chkValidarFaixaPeso->Toggle();
        EXPECT_EQ(campos->rdgTipoLimitePeso->Enabled(), valida);
        EXPECT_EQ(campos->pnlMinMax->Enabled(), valida);
    }

    Q().FieldByName("SUBSTITUICAO_RETENCAO")->SetAsInteger(0);
    for (TDBCheckBox* caixa : {campos->DBCheckBox4, campos->DBCheckBox5, campos->DBCheckBox4}) {
        SCOPED_TRACE(caixa->Name());
        caixa->Toggle();
        const bool retencao = campos->DBCheckBox4->Checked();
        for (TControl* c : std::initializer_list<TControl*>{campos->Label15, campos->DBEdit10, campos->Label17,
                                                            campos->DBEdit11, campos->Label18})
            EXPECT_EQ(c->Visible(), retencao) << c->Name();
    }

    campos->AdrockDBRadioGroup3->SelectItem(1);
    EXPECT_EQ(Coluna("CONVERTE_CAIXA"), "V");
    campos->AdrockDBRadioGroup3->SelectItem(2);
    EXPECT_EQ(Coluna("CONVERTE_CAIXA"), "A");
    Q().Cancel();
}

// Shown for a change, the window sets the rules' state from the product: a
// label in stock locks the movement type, the tax retention fields show
// with the retention, addressing follows its box, the standard weight's
// kind its box.
TEST_F(RegrasCampos, TheOpeningSetsTheRulesFromTheProduct) {
    Sql("INSERT INTO torel.etiqueta (id_etiqueta, sequencial_produto, codigo_almoxarifado, tipo, cancelado, expedido)"
        " VALUES (1, 5, 1, 'E', 0, 0);"
        "UPDATE torel_ven.produto SET substituicao_retencao = 1, enderecar_automaticamente = 0, permite_peso_padrao = 0,"
        " forma_expedicao_padrao = 'L', movimentacao_producao = 'A', forma_movimentacao = 'L',"
        " forma_recebimento = 'EP', regra_saida = 'EP', paletizacao_obrigatoria = 1 WHERE sequencial_produto = 5;");
    Rele();
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the opening",
            [&](TUser&) {
                EXPECT_FALSE(regras->DBLookupComboBoxmoviment->Enabled());
                EXPECT_FALSE(regras->grbMovimentacaoProduto->Enabled());
                Compara(Estado(*regras), {"EP/EP", "RE", "EI BA|CI BA", "XOO", "cm"});
                EXPECT_TRUE(campos->DBEdit10->Visible());
                EXPECT_FALSE(campos->edtCamara->Enabled());
                EXPECT_FALSE(campos->cxgTipoPeso->Enabled());
            })
        // Nothing changed: the window closes without asking.
        .Click("B_Sair");
    TUser(*lista).Click("B_Altera");
}

// The barcode standards are read again when a movement tab is chosen, and
// before the list drops down while shipping by barcode; internal-use rows
// are never standards.
TEST_F(RegrasMovimentacao, TheBarcodeStandardsAreReadAgainWhenNeeded) {
    Abre({"CSO", "", "", "EL", "MA", 0, 0, 0});
    auto padroes = [&] { return detalhe->Q_PadraoCodBar->Active() ? detalhe->Q_PadraoCodBar->RecordCount() : -1; };
    regras->pgMovimentacaoChange(detalhe->pgMovimentacao);
    const int antes = padroes();
    EXPECT_FALSE(regras->comboCodigoBarras->Enabled());
    Sql("INSERT INTO torel_ven.produto_ean (id_produto_ean, sequencial_produto, padrao, codigo_ean) VALUES"
        " (90, 5, '13', '7891234000905'), (91, 5, 'UI', '905');");
    regras->comboCodigoBarras->DropDown();  // not shipping by barcode
    EXPECT_EQ(padroes(), antes);
    regras->rgFormaExpedicao->SelectItem(regras->rgFormaExpedicao->Values.IndexOf("CB"));
    EXPECT_TRUE(regras->comboCodigoBarras->Enabled());
    regras->comboCodigoBarras->DropDown();
    EXPECT_EQ(padroes(), antes + 1);
    Sql("DELETE FROM torel_ven.produto_ean WHERE id_produto_ean = 90;");
    regras->pgMovimentacaoChange(detalhe->pgMovimentacao);
    EXPECT_EQ(padroes(), antes);
    Q().Cancel();
}
