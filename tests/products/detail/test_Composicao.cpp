// A product's composition, similar products, traceability and similar
// pallets on the real server: the rules of a composition row and its window,
// the delete guard, and the rows written at once by their tabs.

#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dialogs.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"
#include "products/detail/U_ProdutosDetalheSimilares.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// Product 5 (material 106) may take components from warehouse 1 (a stock
// row of its material) and 2 (its material's default), not from 3. Its
// composition: product 1 with 60 % and product 2 with 40 % of the weight,
// both in warehouse 1. Warehouse 2 belongs to company 2.
const char* const kLinhas = R"(
DELETE FROM torel_ven.item_pedido; DELETE FROM torel_ven.pedido; DELETE FROM torel_mat.almoxarifado;
DELETE FROM torel_ven.composicao; DELETE FROM torel_ven.grupo_produto; DELETE FROM torel_ven.composicao_rastreabilidade;
DELETE FROM torel_ven.produto_similar_pallet;
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome) VALUES
  (1, 'CÂMARA FRIA'), (2, 'EXPEDIÇÃO'), (3, 'CONGELADOS');
UPDATE torel_mat.almoxarifado SET codigo_empresa = 2 WHERE codigo_almoxarifado = 2;
UPDATE torel_mat.material SET codigo_almoxarifado = 2 WHERE codigo_material = 106;
INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,
  codigo_almoxarifado, quantidade, percentual_peso) VALUES (1, 5, 1, 1, 0.6, 60), (2, 5, 2, 1, 0.4, 40);
SELECT setval('torel_ven.sq_composicao', 10); SELECT setval('torel_ven.sq_grupo_produto', 10);
SELECT setval('torel_ven.sq_composicao_rastreabilidade', 10); SELECT setval('torel_ven.sq_produto_similar_pallet', 10);
)";

class Composicao : public TRegistroAberto {
protected:
    Composicao() : TRegistroAberto(kLinhas) {}
    void SetUp() override {
        TRegistroAberto::SetUp();
        ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        // As the record-editing protocol leaves it while the product is open.
        detalhe->MainTable = lista->Q_Produto;
        Reabre();
    }
    void Reabre() {
        for (db::TQuery* q : {detalhe->Q_Composicao, detalhe->Q_Grupo_Produto, detalhe->Q_ComposicaoRastreabilidade,
                              detalhe->Q_Similar_Pallet}) {
            q->Close();
            q->Open();
        }
    }
    // The stored composition of product 5: warehouse:component=share.
    static std::string Pesos() {
        return Valor("SELECT string_agg(codigo_almoxarifado || ':' || sequencial_produto_filho || '=' || "
                     "rtrim(rtrim(percentual_peso::text, '0'), '.'), ',' ORDER BY sequencial_composicao) "
                     "FROM torel_ven.composicao WHERE sequencial_produto = 5");
    }
    TControl* Botao(const char* nome) const { return static_cast<TControl*>(detalhe->FindComponent(nome)); }

    TJanelasPesquisa pesquisas;
};

const char* const kSomaExcedida = "A soma dos Percentuais para este produto e almoxarifado 1 não pode ultrapassar 100%!";
const char* const kAlmoxarifadoRecusado =
    "ATENÇÃO: Almoxarifado inexistente ou não permitido ! É necessário informar o Almoxarifado Padrão ou algum "
    "pertencente aos Depósitos!";
// The search's statement carries the open product's key as a bound value.
void ChaveLigada() {
    const db::TParam* p = framework::F_PesquisaGlobal2->Query->Params.FindParam("sequencial_produto");
    ASSERT_NE(p, nullptr) << framework::F_PesquisaGlobal2->Query->SQL.Text();
    EXPECT_EQ(p->AsInteger(), 5);
}

const char* const kPesoExigido = "ATENÇÃO: É Necessário informar o Percentual de Peso para a Composição";

}  // namespace

// The rules before a composition row is posted, each case on the stored
// rows 60 + 40 in warehouse 1 (or those it gives): the row itself is left
// out of its warehouse's sum, which is rounded to two places, and another
// warehouse is counted apart.
TEST_F(Composicao, TheRowsRulesBeforeItIsPosted) {
    struct Caso {
        const char* what;
        const char* antes;  // statements run first ("" none)
        int altera;         // the stored row changed, 0 for a new one
        int almoxarifado;
        const char* componente;  // its code
        double peso;
        const char* mensagem;  // null: accepted
    } const casos[] = {
        {"the 40 row changed to 40", "", 2, 1, "102", 40, nullptr},
        {"the 40 row changed to 40.01", "", 2, 1, "102", 40.01, kSomaExcedida},
        {"0.01 more in the same warehouse", "", 0, 1, "103", 0.01, kSomaExcedida},
        {"0.01 in another warehouse", "", 0, 2, "103", 0.01, nullptr},
        {"thirds: 33.333 + 33.333 + 33.334", "UPDATE torel_ven.composicao SET percentual_peso = 33.333", 0, 1, "103",
         33.334, nullptr},
        {"a warehouse the material has no part in", "", 0, 3, "103", 10, kAlmoxarifadoRecusado},
        {"a warehouse that does not exist", "", 0, 9, "103", 10, kAlmoxarifadoRecusado},
        {"no weight share", "DELETE FROM torel_ven.composicao", 0, 1, "103", 0, kPesoExigido},
        {"no weight share, shipped by composition",
         "DELETE FROM torel_ven.composicao; UPDATE torel_ven.produto SET romaneio_composicao = 1", 0, 1, "103", 0,
         nullptr},
        {"a stored zero share not changed",
         "UPDATE torel_ven.composicao SET percentual_peso = 0 WHERE sequencial_composicao = 2", 2, 1, "102", 0,
         nullptr},
    };
    db::TQuery* q = detalhe->Q_Composicao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        Sql(kLinhas);
        if (*c.antes) Sql(c.antes);
        lista->Q_Produto->Close();
        lista->Q_Produto->Open();
        ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        Reabre();
        TScript script;
        if (c.altera) {
            ASSERT_TRUE(q->Locate("SEQUENCIAL_COMPOSICAO", Variant(c.altera)));
            q->Edit();
        } else {
            q->Insert();
            EXPECT_EQ(q->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
            EXPECT_EQ(q->FieldByName("BAIXA_ESTOQUE")->AsString() + q->FieldByName("BONIFICADO")->AsString() +
                          q->FieldByName("PERCENTUAL_PESO")->AsString(),
                      "000");
        }
        q->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(c.almoxarifado);
        q->FieldByName("CODIGO_PRODUTO")->SetAsString(c.componente);
        q->FieldByName("PERCENTUAL_PESO")->SetAsFloat(c.peso);
        if (c.mensagem) {
            script.Message(c.mensagem).Answer(mrOk);
            EXPECT_THROW(q->Post(), rtl::EAbort);
            ASSERT_EQ(script.Shown().size(), 1u);
            const TDialogRequest& r = script.Shown()[0].Request;
            if (String(c.mensagem) == kPesoExigido) {
                EXPECT_EQ(r.Caption, ".:: Advertência ::.");
                EXPECT_EQ(r.Type, mtWarning);
            } else {
                EXPECT_EQ(r.Type, mtError);
            }
            q->Cancel();
        } else {
            EXPECT_NO_THROW(q->Post());
        }
        script.Verify();
        q->CancelUpdates();
    }
}

// The component's key follows the code as posted, even where the code's
// exit left it on the previous component (a product without a description).
TEST_F(Composicao, TheStoredComponentIsTheProductOfThePostedCode) {
    db::TQuery* q = detalhe->Q_Composicao;
    ASSERT_TRUE(q->Locate("SEQUENCIAL_COMPOSICAO", Variant(2)));
    q->Edit();
    q->FieldByName("CODIGO_PRODUTO")->SetAsString("103");
    q->Post();
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->AsInteger(), 3);
    q->CancelUpdates();
}

TEST_F(Composicao, AComponentThatDoesNotExistIsRefused) {
    db::TQuery* q = detalhe->Q_Composicao;
    q->Insert();
    q->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(2);
    q->FieldByName("CODIGO_PRODUTO")->SetAsString("999");
    q->FieldByName("PERCENTUAL_PESO")->SetAsFloat(10);
    try {
        q->Post();
        ADD_FAILURE() << "posted without its component";
    } catch (const rtl::EAbort&) {
        ADD_FAILURE() << "refused silently instead of by its message";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "Produto não encontrado!");
    }
    q->Cancel();
}

// The window: the component chosen in its search (F3) with its description
// and key, the warehouse typed and looked up, the row stored by the window's
// save; a code typed that does not exist leaves the description empty and
// is refused by the post.
TEST_F(Composicao, TheWindowFindsTheComponentAndItsWarehouse) {
    TScript script;
    script.Window("TF_ProdutosDetalheComposicaoProduto")
        .Focus("DBEdit2")
        .Press(VK_F3)
        .Do("the component's description and key",
            [&](TUser&) {
                EXPECT_EQ(detalhe->Q_Composicao->FieldByName("DESCRICAO")->AsString(), "LINGUIÇA TOSCANA");
                EXPECT_EQ(detalhe->Q_Composicao->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->AsInteger(), 3);
            })
        .Type("DBEdit3", "1,5")
        .Type("DBEdit5", "0,01")
        .Type("DBEdit1", "2")
        .Focus("DBEdit4")
        .Do("the warehouse's name",
            [&](TUser&) { EXPECT_EQ(detalhe->Q_Composicao->FieldByName("NOME")->AsString(), "EXPEDIÇÃO"); })
        .Click("B_Grava");
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "LINGU")
        .Press(VK_RETURN)
        .Do("one product", [](TUser&) { EXPECT_EQ(framework::F_PesquisaGlobal->Query->RecordCount(), 1); })
        .Click("B_OK");
    EditaLinhaFilha(*detalhe, kComposicao, opAdiciona);
    script.Verify();
    EXPECT_EQ(Pesos(), "1:1=60,1:2=40,2:3=0.01");

    // A code that does not exist: no description, no key, and the post
    // refuses the row; the window stays open on it.
    script.Window("TF_ProdutosDetalheComposicaoProduto")
        .Type("DBEdit2", "999")
        .Type("DBEdit1", "2")
        .Type("DBEdit5", "5")
        .Do("nothing found",
            [&](TUser&) {
                EXPECT_TRUE(detalhe->Q_Composicao->FieldByName("DESCRICAO")->IsNull());
                EXPECT_TRUE(detalhe->Q_Composicao->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->IsNull());
            })
        .Click("B_Grava")
        .Click("B_Sair");
    script.Window("TF_Erro").Click("SpeedButton1");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kComposicao, opAdiciona);
    script.Verify();
    EXPECT_EQ(Pesos(), "1:1=60,1:2=40,2:3=0.01");
}

TEST_F(Composicao, TheWarehouseSearchOffersOnlyThoseTheProductMayUse) {
    TScript script;
    script.Window("TF_ProdutosDetalheComposicaoProduto")
        .Focus("DBEdit1")
        .Press(VK_F3)
        .Do("the one chosen, with its name",
            [&](TUser&) {
                EXPECT_EQ(detalhe->Q_Composicao->FieldByName("CODIGO_ALMOXARIFADO")->AsInteger(), 2);
                EXPECT_EQ(detalhe->Q_Composicao->FieldByName("NOME")->AsString(), "EXPEDIÇÃO");
            })
        .Click("B_Sair");
    script.Window("F_PesquisaGlobal")
        .Do("warehouses 1 and 2, not 3",
            [](TUser&) {
                db::TQuery* q = framework::F_PesquisaGlobal->Query;
                std::vector<int> codigos;
                for (q->First(); !q->Eof(); q->Next()) codigos.push_back(q->FieldByName("Código")->AsInteger());
                std::sort(codigos.begin(), codigos.end());
                EXPECT_EQ(codigos, (std::vector<int>{1, 2}));
                ASSERT_TRUE(q->Locate("Código", Variant(2)));
            })
        .Click("B_OK");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kComposicao, opAdiciona);
    script.Verify();
}

// The delete: refused after the warning while the warehouse's company has
// the product shipped; the last row's delete clears "Por Composição
// Produto" on the product, which is saved with it.
TEST_F(Composicao, TheDeleteGuardAndTheLastRowsDelete) {
    Sql("UPDATE torel_ven.produto SET romaneio_composicao = 1 WHERE sequencial_produto = 5;"
        "INSERT INTO torel_ven.pedido VALUES (1, 2); INSERT INTO torel_ven.item_pedido VALUES (1, 1, 5, 1);"
        "UPDATE torel_ven.composicao SET codigo_almoxarifado = 2 WHERE sequencial_composicao = 2");
    lista->Q_Produto->Close();
    lista->Q_Produto->Open();
    ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    Reabre();
    db::TQuery* q = detalhe->Q_Composicao;
    db::TField* flag = lista->Q_Produto->FieldByName("ROMANEIO_COMPOSICAO");
    auto exclui = [&](int linha, const char* aviso) {
        TScript script;
        ASSERT_TRUE(q->Locate("SEQUENCIAL_COMPOSICAO", Variant(linha)));
        if (aviso)
            script.Message(aviso).Answer(mrOk);
        else
            script.Message("Deseja excluir registro?").Answer(mrYes);
        b_exclui_composicao_Click(*detalhe);
        script.Verify();
    };
    // Row 2 comes from warehouse 2 of company 2, where the product shipped.
    exclui(2, "Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o Produto 106.");
    EXPECT_EQ(Pesos(), "1:1=60,2:2=40");
    exclui(1, nullptr);
    EXPECT_EQ(Pesos(), "2:2=40");
    EXPECT_EQ(flag->AsInteger(), 1);
    EXPECT_EQ(lista->Q_Produto->State(), db::dsBrowse);
    Sql("DELETE FROM torel_ven.item_pedido");
    exclui(2, nullptr);
    EXPECT_EQ(Pesos(), "");
    EXPECT_EQ(flag->AsInteger(), 0);
    EXPECT_EQ(lista->Q_Produto->State(), db::dsEdit);
    EXPECT_EQ(Valor("SELECT romaneio_composicao FROM torel_ven.produto WHERE sequencial_produto = 5"), "1");
}

// A product has a composition or similar products, never both.
TEST_F(Composicao, SimilarProductsAreRefusedToAComposedProduct) {
    TScript script;
    script.Message("Atenção! Não é possivel cadastrar Produtos Similares para este produto pois o mesmo é um produto "
                   "composto.")
        .Answer(mrOk);
    b_add_grupo_Click(*detalhe);
    script.Verify();
    auto* visao = static_cast<TcxGridDBTableView*>(detalhe->FindComponent("cxGridSimilaresDBTableView"));
    EXPECT_FALSE(visao->OptionsData.Editing);
    EXPECT_EQ(detalhe->Q_Grupo_Produto->State(), db::dsBrowse);

    // A row typed before the composition came is refused on its post, and
    // stays in the grid until it is cancelled.
    Sql("DELETE FROM torel_ven.composicao");
    b_add_grupo_Click(*detalhe);
    EXPECT_TRUE(visao->OptionsData.Editing);
    Sql("INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho, "
        "codigo_almoxarifado, percentual_peso) VALUES (1, 5, 1, 1, 100)");
    detalhe->Q_Grupo_Produto->FieldByName("CODIGO_PRODUTO")->SetAsString("102");
    script.Message("Atneção! Ja existe composição cadastrada para este produto, não é possivel cadastrar produtos "
                   "similares.")
        .Answer(mrOk);
    EXPECT_THROW(detalhe->Q_Grupo_Produto->Post(), rtl::EAbort);
    script.Verify();
    EXPECT_EQ(detalhe->Q_Grupo_Produto->State(), db::dsInsert);
    detalhe->Q_Grupo_Produto->Cancel();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.grupo_produto"), "0");

    // With similar products the composition buttons are off, and the other
    // way round.
    Sql("DELETE FROM torel_ven.composicao; INSERT INTO torel_ven.grupo_produto VALUES (1, 5, 2)");
    controlaBotoesComposicao(*detalhe);
    EXPECT_FALSE(Botao("b_add_composicao")->Enabled());
    EXPECT_FALSE(Botao("b_exclui_composicao")->Enabled());
    EXPECT_TRUE(Botao("b_add_grupo")->Enabled());
    // The grid's menu clicks only an enabled button: nothing is asked.
    static_cast<TMenuItem*>(detalhe->FindComponent("Exclui3"))->Click();
    static_cast<TMenuItem*>(detalhe->FindComponent("Adiciona3"))->Click();
    EXPECT_TRUE(script.Shown().size() == 2u);
    Sql("DELETE FROM torel_ven.grupo_produto; INSERT INTO torel_ven.composicao (sequencial_composicao, "
        "sequencial_produto, sequencial_produto_filho, codigo_almoxarifado, percentual_peso) VALUES (1, 5, 1, 1, 100)");
    controlaBotoesComposicao(*detalhe);
    EXPECT_TRUE(Botao("b_modifica_composicao")->Enabled());
    EXPECT_FALSE(Botao("b_add_grupo")->Enabled());
    EXPECT_FALSE(Botao("b_exclui_grupo")->Enabled());

    // A similar product stored beside a composition is not deleted (nor
    // asked about) while the composition is there.
    Sql("INSERT INTO torel_ven.grupo_produto VALUES (1, 5, 2)");
    Reabre();
    Botao("b_exclui_grupo")->SetEnabled(true);
    b_exclui_grupo_Click(*detalhe);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.grupo_produto"), "1");
}

// The code typed into the similar-product grid is resolved whatever column
// the grid has selected; a row whose code finds no product, or without a
// code, or with the product itself (106) or one it has already, is refused
// silently and never stored, as the search never offers them.
TEST_F(Composicao, ATypedSimilarProductIsResolvedWhicheverColumnIsSelected) {
    Sql("DELETE FROM torel_ven.composicao");
    auto* visao = static_cast<TcxGridDBTableView*>(detalhe->FindComponent("cxGridSimilaresDBTableView"));
    auto* descricao = static_cast<TcxGridDBColumn*>(detalhe->FindComponent("cxGridDBColumn6"));
    db::TQuery* q = detalhe->Q_Grupo_Produto;
    struct {
        const char* codigo;
        bool grava;
    } const casos[] = {{"102", true}, {"999", false}, {"", false}, {"106", false}, {"102", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        TScript script;
        b_add_grupo_Click(*detalhe);
        visao->Controller.SetFocusedColumn(descricao);
        if (*c.codigo) q->FieldByName("CODIGO_PRODUTO")->SetAsString(c.codigo);
        if (c.grava) {
            q->Post();
            EXPECT_EQ(q->FieldByName("DESCRICAO_PRODUTO")->AsString(), "BIFE O'BRIEN");
        } else {
            EXPECT_THROW(q->Post(), rtl::EAbort);
            q->Cancel();
        }
        EXPECT_TRUE(script.Shown().empty());
    }
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || '>' || produto_substituido, ',') FROM "
                    "torel_ven.grupo_produto"),
              "5>2");
    EXPECT_FALSE(q->UpdatesPending());
    // Nor does the table take a product twice, whoever writes it.
    EXPECT_ANY_THROW(Sql("INSERT INTO torel_ven.grupo_produto VALUES (99, 5, 2)"));
    // Only the added row was typed: a stored one is neither editable in the
    // grid nor changed through its dataset.
    EXPECT_FALSE(visao->OptionsData.Editing);
    q->First();
    EXPECT_THROW(q->Edit(), rtl::EAbort);
    EXPECT_EQ(q->State(), db::dsBrowse);
    // The button of the code column offers neither the product itself nor
    // its similar products.
    TScript script;
    script.Window("F_PesquisaGlobal2")
        .Do("the others only",
            [](TUser&) {
                ChaveLigada();
                db::TQuery* p = framework::F_PesquisaGlobal2->Query;
                std::vector<int> chaves;
                for (p->First(); !p->Eof(); p->Next()) chaves.push_back(p->FieldByName("Sequencial")->AsInteger());
                std::sort(chaves.begin(), chaves.end());
                EXPECT_EQ(chaves, (std::vector<int>{1, 3, 4, 9}));
                ASSERT_TRUE(p->Locate("Sequencial", Variant(4)));
            })
        .Click("B_OK");
    b_add_grupo_Click(*detalhe);
    static_cast<TcxGridDBColumn*>(detalhe->FindComponent("cxGridDBColumn5"))->ButtonClick();
    script.Verify();
    EXPECT_EQ(Valor("SELECT string_agg(produto_substituido::text, ',' ORDER BY id_grupo_produto) FROM "
                    "torel_ven.grupo_produto"),
              "2,4");
    EXPECT_EQ(q->FieldByName("CODIGO_PRODUTO")->AsString(), "104");

    // The delete asks and writes at once.
    script.Message("Deseja excluir registro?").Answer(mrYes);
    b_exclui_grupo_Click(*detalhe);
    script.Verify();
    EXPECT_EQ(Valor("SELECT string_agg(produto_substituido::text, ',') FROM torel_ven.grupo_produto"), "2");
}

TEST_F(Composicao, TraceabilityAndSimilarPalletRowsAreWrittenAtOnce) {
    TScript script;
    script.Window("F_PesquisaGlobal2")
        .Do("choose 103",
            [](TUser&) {
                ChaveLigada();
                ASSERT_TRUE(framework::F_PesquisaGlobal2->Query->Locate("Código", Variant("103")));
            })
        .Click("B_OK");
    Botao("btnAddComposicaoRast")->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || '>' || sequencial_produto_filho, ',') FROM "
                    "torel_ven.composicao_rastreabilidade"),
              "5>3");
    EXPECT_EQ(detalhe->Q_ComposicaoRastreabilidade->FieldByName("DESCRICAO")->AsString(), "LINGUIÇA TOSCANA");

    // The base menu's items click the group's buttons.
    script.Message("Deseja excluir registro?").Answer(mrNo);
    script.Message("Deseja excluir registro?").Answer(mrYes);
    detalhe->Exclui1->Click();
    detalhe->Exclui1->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.composicao_rastreabilidade"), "0");
    EXPECT_TRUE(detalhe->Q_ComposicaoRastreabilidade->IsEmpty());

    script.Window("F_PesquisaGlobal2")
        .Do("neither the product itself",
            [](TUser&) {
                ChaveLigada();
                db::TQuery* p = framework::F_PesquisaGlobal2->Query;
                EXPECT_FALSE(p->Locate("Código", Variant("106")));
                ASSERT_TRUE(p->Locate("Código", Variant("101")));
            })
        .Click("B_OK");
    static_cast<TMenuItem*>(detalhe->FindComponent("MenuItem10"))->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT string_agg(id_produto_similar_pallet || ':' || sequencial_produto || '>' || "
                    "sequencial_produto_filho, ',') FROM torel_ven.produto_similar_pallet"),
              "11:5>1");
    EXPECT_EQ(detalhe->Q_Similar_Pallet->FieldByName("CODIGO_PRODUTO_FILHO")->AsString(), "101");
    EXPECT_FALSE(static_cast<TMenuItem*>(detalhe->FindComponent("MenuItem11"))->Enabled());
    script.Message("Deseja excluir o Registro? ").Answer(mrYes);
    static_cast<TMenuItem*>(detalhe->FindComponent("MenuItem12"))->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto_similar_pallet"), "0");
    EXPECT_TRUE(detalhe->Q_Similar_Pallet->IsEmpty());
}

// A similar pallet added or removed is a unit of work of its own: stored
// for good, also inside a transaction that the caller opened, or undone
// alone, leaving that transaction open.
TEST_F(Composicao, ASimilarPalletRowCommitsAlsoTheCallersTransactionAndARefusalUndoesOnlyItself) {
    const char* const pallets = "SELECT coalesce(string_agg(sequencial_produto || '>' || sequencial_produto_filho, ','),"
                                " '-') FROM torel_ven.produto_similar_pallet";
    ConfereUnidades(conn, {
        {"add", "torel_ven.produto_similar_pallet",
         [&] {
             Sql("DELETE FROM torel_ven.produto_similar_pallet");
             Reabre();
         },
         [&](bool recusada) {
             TScript script;
             script.Window("F_PesquisaGlobal2")
                 .Do("choose 101",
                     [](TUser&) { ASSERT_TRUE(framework::F_PesquisaGlobal2->Query->Locate("Código", Variant("101"))); })
                 .Click("B_OK");
             Tenta(recusada, [&] { Botao("btnAddSimilaresPallet")->Click(); });
             script.Verify();
         },
         pallets, "-", "5>1"},
        {"remove", "torel_ven.produto_similar_pallet",
         [&] {
             Sql("DELETE FROM torel_ven.produto_similar_pallet;"
                 " INSERT INTO torel_ven.produto_similar_pallet VALUES (1, 5, 1)");
             Reabre();
         },
         [&](bool recusada) {
             TScript script;
             script.Message("Deseja excluir o Registro? ").Answer(mrYes);
             Tenta(recusada, [&] { Botao("btnExcluiSimilaresPallet")->Click(); });
             script.Verify();
         },
         pallets, "5>1", "-"},
    });
}

// The buttons follow the rows as stored: the first composition row turns
// the similar-product buttons off at once, the delete of the last turns
// them on again.
TEST_F(Composicao, TheFirstAndTheLastCompositionRowSwitchTheSimilarProductButtons) {
    Sql("DELETE FROM torel_ven.composicao");
    Reabre();
    controlaBotoesComposicao(*detalhe);
    ASSERT_TRUE(Botao("b_add_grupo")->Enabled());
    TScript script;
    script.Window("TF_ProdutosDetalheComposicaoProduto")
        .Type("DBEdit2", "101")
        .Type("DBEdit1", "1")
        .Type("DBEdit5", "100")
        .Click("B_Grava");
    Botao("b_add_composicao")->Click();
    script.Verify();
    EXPECT_EQ(Pesos(), "1:1=100");
    EXPECT_FALSE(Botao("b_add_grupo")->Enabled());
    EXPECT_FALSE(Botao("b_exclui_grupo")->Enabled());
    script.Message("Deseja excluir registro?").Answer(mrYes);
    Botao("b_exclui_composicao")->Click();
    script.Verify();
    EXPECT_EQ(Pesos(), "");
    EXPECT_TRUE(Botao("b_add_grupo")->Enabled());
}

// Two stations adding a component to one warehouse at once: the other
// station's 40 %, under way while this one saves its own 40 % on the stored
// 60 %, reaches the database first. This station's sum waits for it and
// then counts it: the row is refused and the warehouse stays at 100 %.
TEST_F(Composicao, TwoStationsAddingComponentsAtOnceNeverPassTheHundredPercent) {
    Sql("DELETE FROM torel_ven.composicao WHERE sequencial_composicao = 2");
    Reabre();
    TOutraEstacao outra;
    TScriptQueVeTransacoes script;
    script.Window("TF_ProdutosDetalheComposicaoProduto")
        .Type("DBEdit2", "103")
        .Type("DBEdit3", "1")
        .Type("DBEdit5", "40")
        .Type("DBEdit1", "1")
        .Do("the other station adds its 40 % and holds its work",
            [&](TUser&) {
                outra.Comeca({"SELECT SEQUENCIAL_PRODUTO FROM TOREL_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 5 FOR UPDATE",
                              "INSERT INTO TOREL_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, SEQUENCIAL_PRODUTO,"
                              " SEQUENCIAL_PRODUTO_FILHO, CODIGO_ALMOXARIFADO, QUANTIDADE, PERCENTUAL_PESO)"
                              " VALUES (99, 5, 2, 1, 0.4, 40)"},
                             true);
            })
        .Click("B_Grava")
        .Click("B_Sair");
    script.Message(kSomaExcedida).Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kComposicao, opAdiciona);
    EXPECT_TRUE(outra.Termina());
    script.Verify();
    // The refusal is told once the save's unit has let go of its lock.
    ASSERT_FALSE(script.abertas.empty());
    EXPECT_EQ(script.abertas[0], "0");
    EXPECT_EQ(Pesos(), "1:1=60,1:2=40");
}
