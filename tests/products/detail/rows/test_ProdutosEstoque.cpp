// The stock rows, unit conversions and suppliers of a product's material,
// edited through their child-row windows on the real server.

#include <gtest/gtest.h>

#include <utility>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/rows/U_ProdutosDetalheConversaoUnidade.h"
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// The user works in company 1 only. Material 106 (product 5, unit KG) is
// stocked in warehouse 1 of company 1 and in warehouse 2 of company 2;
// warehouse 3 (company 1) has an inactive address and an active one;
// warehouse 1 has "RUA A" and the inactive "RUA B". The material is
// bought in KG (its own unit) and by the box CX, its default; supplier 1
// supplies it under the code "A-1".
const char* const kMaterial = R"(
DELETE FROM torel_mat.conversao_unidade; DELETE FROM torel_mat.material_fornecedor;
DELETE FROM torel_mat.fornecedor WHERE codigo_fornecedor IN (1, 2); DELETE FROM torel_mat.unidade_medida;
DELETE FROM torel_mat.identificacao; DELETE FROM torel_mat.almoxarifado;
INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA'), ('UN', 'UNIDADE');
INSERT INTO torel_mat.identificacao VALUES (1, 'PRODUTO ACABADO'), (2, 'SUBPRODUTO');
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
  (1, 'CÂMARA DE RESFRIADOS', 1), (2, 'DEPÓSITO DA FILIAL', 2), (3, 'EXPEDIÇÃO', 1);
INSERT INTO torel_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, ativo) VALUES
  (2, 1, 'RUA B', 0), (3, 3, 'DOCA 1', 0), (4, 3, 'DOCA 2', 1);
UPDATE torel_mat.estoque SET codigo_unidade_medida = 'KG', xyz = 'Y' WHERE codigo_material = 106;
INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida) VALUES (106, 2, 'KG');
INSERT INTO torel_mat.conversao_unidade VALUES (106, 'KG', 1, 0), (106, 'CX', 20, 1);
INSERT INTO torel_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, cgc, nome_fantasia) VALUES
  (1, 1, 'FRIGORÍFICO DO VALE LTDA', '12.345.678/0001-90', 'FRIVALE'),
  (2, 2, 'EMBALAGENS SUL S.A.', '98.765.432/0001-10', 'EMBASUL');
INSERT INTO torel_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
  descricao, codigo_material_fornecedor) VALUES (1, 1, 106, 'ACEM RESFRIADO', 'A-1');
SELECT setval('torel_mat.sq_material_fornecedor', 10);
)";

// Fixture for the stock tests: it is built from the kMaterial script and product 5, and its tests
// reach the product list and detail windows through the inherited lista and detalhe.
class Estoque : public TRegistroAberto {
protected:
    Estoque() : TRegistroAberto(kMaterial, 5) {}

    // Looks the named button up among the detail window's components and reads whether it is
    // enabled. The name must be that of a control on that window, since the cast result is used
    // directly.
    bool Habilitado(const char* botao) const {
        return dynamic_cast<TControl*>(detalhe->FindComponent(botao))->Enabled();
    }

    TJanelasPesquisa pesquisas;
};

// ---------------------------------------------------------------- stock rows

TEST_F(Estoque, TheStockRowsShowTheirNamesAndOnlyThoseOfAPermittedCompanyCanBeChangedOrDeleted) {
    // Q_Enderecamento holds the material's stock rows. After kMaterial these are warehouse 1
    // (company 1) and warehouse 2 (company 2), so the count below is 2.
    db::TQuery* q = detalhe->Q_Enderecamento;
    ASSERT_EQ(q->RecordCount(), 2);
    // The row that is current when the query opens is warehouse 1's, and its joined names come
    // with it: the warehouse name and the unit's description for KG.
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "CÂMARA DE RESFRIADOS");
    EXPECT_EQ(q->FieldByName("DESCRICAO_UNIDADE_MEDIDA")->AsString(), "QUILOGRAMA");
    // ATIVADO shows the active flag in words, and minimum stock is shown with thousands grouping
    // and two decimals.
    EXPECT_EQ(q->FieldByName("ATIVADO")->AsString(), "Sim");
    EXPECT_EQ(q->FieldByName("ESTOQUE_MINIMO")->DisplayFormat, "##,###,##0.00");
    // Warehouse 2 is visited first and warehouse 1 second, so each Locate is a real move and the
    // buttons must change with it, from off to on.
    struct {
        int almoxarifado;
        bool permitido;
    } linhas[] = {{2, false}, {1, true}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.almoxarifado);
        ASSERT_TRUE(q->Locate("CODIGO_ALMOXARIFADO", Variant(l.almoxarifado)));
        // PERMISSAO is 1 only for a warehouse of company 1, the user's only company. Modify and
        // delete follow it, while add stays enabled on every row.
        EXPECT_EQ(q->FieldByName("PERMISSAO")->AsInteger() == 1, l.permitido);
        EXPECT_EQ(Habilitado("btnModificaAlmoxarifado"), l.permitido);
        EXPECT_EQ(Habilitado("btnExcluiAlmoxarifado"), l.permitido);
        EXPECT_TRUE(Habilitado("btnAdicionaAlmoxarifado"));
    }
    // A disabled button does nothing: no window, no question.
    ASSERT_TRUE(q->Locate("CODIGO_ALMOXARIFADO", Variant(2)));
    // A script with no steps: Verify passes only if neither action on warehouse 2 opened a window
    // or asked a question.
    TScript script;
    EditaLinhaFilha(*detalhe, kEstoque, opModifica);
    EditaLinhaFilha(*detalhe, kEstoque, opExclui);
    script.Verify();
    // Where the approval lock governs, a move leaves the buttons alone.
    detalhe->vSituacaoAprovacao = "P";
    ASSERT_TRUE(q->Locate("CODIGO_ALMOXARIFADO", Variant(1)));
    EXPECT_FALSE(Habilitado("btnModificaAlmoxarifado"));
}

TEST_F(Estoque, ANewStockRowStartsWithItsDefaultsAndAStoredOneKeepsItsWarehouse) {
    // The script is written before the call. EditaLinhaFilha opens the child-row window, which
    // plays these steps, and Verify then checks they all took place.
    TScript script;
    script.Window("TF_ProdutosDetalheEnderecamento")
        .Do("the defaults",
            [&](TUser& u) {
                // A new row starts as material 106 with zero minimum and maximum stock, active,
                // XYZ "X" and identification 1 with its name. The warehouse edit is enabled and
                // focused, and the stock flag is set while the window is open.
                db::TQuery* q = detalhe->Q_Enderecamento;
                EXPECT_EQ(q->FieldByName("CODIGO_MATERIAL")->AsInteger(), 106);
                EXPECT_EQ(q->FieldByName("ESTOQUE_MINIMO")->AsFloat(), 0);
                EXPECT_EQ(q->FieldByName("ESTOQUE_MAXIMO")->AsFloat(), 0);
                EXPECT_EQ(q->FieldByName("ATIVO")->AsInteger(), 1);
                EXPECT_EQ(q->FieldByName("XYZ")->AsString(), "X");
                EXPECT_EQ(q->FieldByName("CODIGO_IDENTIFICACAO")->AsInteger(), 1);
                EXPECT_EQ(q->FieldByName("DESCRICAO_IDENTIFICACAO")->AsString(), "PRODUTO ACABADO");
                EXPECT_TRUE(u.Find<TDBEdit>("DBEdit1").Enabled());
                EXPECT_EQ(u.Form().ActiveControl(), &u.Find<TDBEdit>("DBEdit1"));
                EXPECT_TRUE(detalhe->V_ALTERANDO_ESTOQUE);
            })
        .Type("DBEdit1", "3")
        .Type("DBEdit3", "CX")
        .Type("DBEdit4", "5")
        .Focus("DBEdit5")
        .Do("the names looked up",
            [&](TUser&) {
                // Focusing DBEdit5 made the earlier fields exit, and their exits looked up the
                // names for warehouse 3 and unit CX.
                EXPECT_EQ(detalhe->Q_Enderecamento->FieldByName("NOME")->AsString(), "EXPEDIÇÃO");
                EXPECT_EQ(detalhe->Q_Enderecamento->FieldByName("DESCRICAO_UNIDADE_MEDIDA")->AsString(), "CAIXA");
            })
        .Click("B_Grava");
    EditaLinhaFilha(*detalhe, kEstoque, opAdiciona);
    script.Verify();
    // The stock flag is cleared once the window has closed after the save.
    EXPECT_FALSE(detalhe->V_ALTERANDO_ESTOQUE);
    // The stored row reads "CX/5.00/1/X/1": the typed unit, minimum 5 kept to two places, the
    // defaults for active and XYZ, and identification 1.
    EXPECT_EQ(
        Valor("SELECT codigo_unidade_medida || '/' || estoque_minimo || '/' || ativo || '/' || xyz || '/' || "
              "codigo_identificacao FROM torel_mat.estoque WHERE codigo_material = 106 AND codigo_almoxarifado = 3"),
        "CX/5.00/1/X/1");
    // Read again with its joined names and permission.
    ASSERT_TRUE(detalhe->Q_Enderecamento->Locate("CODIGO_ALMOXARIFADO", Variant(3)));
    // The grid was read again after the save, so the new row carries PERMISSAO 1, because
    // warehouse 3 belongs to company 1.
    EXPECT_EQ(detalhe->Q_Enderecamento->FieldByName("PERMISSAO")->AsInteger(), 1);

    // Opened for a change, a stored row locks its warehouse edit and the warehouse search, and
    // focus starts on the address edit, DBEdit2.
    script.Window("TF_ProdutosDetalheEnderecamento")
        .Do("the warehouse locked",
            [](TUser& u) {
                EXPECT_FALSE(u.Find<TDBEdit>("DBEdit1").Enabled());
                EXPECT_FALSE(u.Find<TSpeedButton>("b_almoxarifado").Enabled());
                EXPECT_EQ(u.Form().ActiveControl(), &u.Find<TDBEdit>("DBEdit2"));
            })
        .Click("B_Sair");
    EditaLinhaFilha(*detalhe, kEstoque, opModifica);
    script.Verify();
}

TEST_F(Estoque, AWarehouseOfACompanyWithoutPermissionOrNoneIsRefused) {
    // "2" is a warehouse of company 2, "9" does not exist and "" names none. All three get the
    // same refusal, and then leaving the window discards the row.
    for (const char* almoxarifado : {"2", "9", ""}) {
        SCOPED_TRACE(almoxarifado);
        TScript script;
        script.Window("TF_ProdutosDetalheEnderecamento").Type("DBEdit1", almoxarifado).Click("B_Grava").Click("B_Sair");
        script.Message("ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !").Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        EditaLinhaFilha(*detalhe, kEstoque, opAdiciona);
        script.Verify();
        EXPECT_FALSE(detalhe->V_ALTERANDO_ESTOQUE);
    }
    // Only the two seeded stock rows of material 106 remain after the three refusals.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.estoque WHERE codigo_material = 106"), "2");
}

// An address is looked up in the typed warehouse by exact, case-sensitive text. A missing one is
// reported on exit, but the row is still saved without an address. An inactive one is refused and
// the row is not saved.
TEST_F(Estoque, TheAddressIsFoundByItsExactDescriptionInTheWarehouseAndMustBeActive) {
    const struct {
        const char* almoxarifado;
        const char* endereco;
        const char* mensagem;  // the field's exit
        const char* gravado;   // the stored address key ("" none); null: refused
    } casos[] = {
        {"1", "RUA A", nullptr, "1"},
        {"1", "rua a", "Endereçamento não cadastrado no Sistema!", ""},
        {"1", "RUA B", "ATENÇÃO: Endereçamento RUA B, não está ativo no Sistema. Por favor verifique!", nullptr},
        {"3", "DOCA 2", nullptr, "4"},
        {"3", "RUA A", "Endereçamento não cadastrado no Sistema!", ""},
        {"3", "", nullptr, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.almoxarifado) + " " + c.endereco);
        // Each case clears the rows of warehouses 1 and 3 so that its new row is not a second row
        // for the same warehouse.
        Sql("DELETE FROM torel_mat.estoque WHERE codigo_material = 106 AND codigo_almoxarifado IN (1, 3)");
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalheEnderecamento");
        janela.Type("DBEdit1", c.almoxarifado).Type("DBEdit3", "KG").Type("DBEdit2", c.endereco).Click("B_Grava");
        // The message comes from the address field's exit, which the click on B_Grava sets off
        // before the save.
        if (c.mensagem) script.Message(c.mensagem).Answer(mrOk);
        if (!c.gravado) {
            janela.Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        EditaLinhaFilha(*detalhe, kEstoque, opAdiciona);
        script.Verify();
        const std::string onde = " FROM torel_mat.estoque WHERE codigo_material = 106 AND codigo_almoxarifado = ";
        // A row saved with no address has a null key, which coalesce turns into "-". So "rua a"
        // and "RUA A" in warehouse 3 both expect "-", while "RUA A" in warehouse 1 expects key 1
        // and "DOCA 2" expects 4.
        if (c.gravado)
            EXPECT_EQ(Valor("SELECT coalesce(id_endereco_almoxarifado::text, '-')" + onde + c.almoxarifado),
                      *c.gravado ? c.gravado : "-");
        else
            EXPECT_EQ(Valor("SELECT count(*)" + onde + c.almoxarifado), "0");
    }
    // The save itself refuses an inactive address that no exit checked.
    db::TQuery* q = detalhe->Q_Enderecamento;
    // Here the row is filled straight in the dataset, so no field exit runs, and it is Post that
    // shows the inactive-address message and aborts. Cancel then drops the unsaved insert.
    q->Insert();
    q->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(1);
    q->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString("KG");
    q->FieldByName("ENDERECAMENTO")->SetAsString("RUA B");
    TScript script;
    script.Message("ATENÇÃO: Endereçamento RUA B, não está ativo no Sistema. Por favor verifique!").Answer(mrOk);
    EXPECT_THROW(q->Post(), rtl::EAbort);
    script.Verify();
    q->Cancel();
}

TEST_F(Estoque, TheAddressSearchNeedsAWarehouseAndListsItsActiveAddressesByABoundCode) {
    // The first click on the address search comes before any warehouse is typed, which gives the
    // message scripted below. After warehouse 3 is typed, F3 in the address field opens the
    // search.
    TScript script;
    script.Window("TF_ProdutosDetalheEnderecamento")
        .Click("b_endereco")
        .Type("DBEdit1", "3")
        .Focus("DBEdit2")
        .Press(VK_F3)
        .Do("the address chosen",
            [&](TUser&) {
                EXPECT_EQ(detalhe->Q_Enderecamento->FieldByName("ENDERECAMENTO")->AsString(), "DOCA 2");
                EXPECT_EQ(detalhe->Q_Enderecamento->FieldByName("ID_ENDERECO_ALMOXARIFADO")->AsInteger(), 4);
            })
        .Click("B_Sair");
    script.Message("Informe o almoxarifado antes de pesquisar o endereçamento.").Answer(mrOk);
    script.Window("F_PesquisaGlobal2")
        .Do("the active addresses of warehouse 3",
            [](TUser&) {
                // Warehouse 3 has DOCA 1 (inactive) and DOCA 2 (active), so one row is listed. The
                // warehouse is passed as the bound parameter, and the SQL text must not hold "=
                // 3".
                db::TQuery* q = framework::F_PesquisaGlobal2->Query;
                EXPECT_EQ(q->RecordCount(), 1);
                EXPECT_EQ(q->Fields(0)->AsString(), "DOCA 2");
                EXPECT_EQ(q->ParamByName("codigo_almoxarifado")->AsInteger(), 3);
                EXPECT_EQ(rtl::Pos("= 3", q->SQL.Text()), 0) << q->SQL.Text();
            })
        .Click("B_OK");
    // Leaving with the chosen address unsaved asks about the change, and No discards it.
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kEstoque, opAdiciona);
    script.Verify();
}

TEST_F(Estoque, TheWarehouseUnitAndIdentificationSearchesFillTheirCodesAndNames) {
    TScript script;
    // Three searches run in turn: the warehouse button, F3 in the unit field and the
    // identification button. Their windows are scripted below in that order.
    script.Window("TF_ProdutosDetalheEnderecamento")
        .Click("b_almoxarifado")
        .Focus("DBEdit3")
        .Press(VK_F3)
        .Click("b_identificacao")
        .Do("the codes and names",
            [&](TUser&) {
                // Choosing the warehouse also fills its company, 1. The unit and the
                // identification each write both their code and their name.
                db::TQuery* q = detalhe->Q_Enderecamento;
                EXPECT_EQ(q->FieldByName("CODIGO_ALMOXARIFADO")->AsInteger(), 3);
                EXPECT_EQ(q->FieldByName("NOME")->AsString(), "EXPEDIÇÃO");
                EXPECT_EQ(q->FieldByName("CODIGO_EMPRESA")->AsInteger(), 1);
                EXPECT_EQ(q->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "UN");
                EXPECT_EQ(q->FieldByName("DESCRICAO_UNIDADE_MEDIDA")->AsString(), "UNIDADE");
                EXPECT_EQ(q->FieldByName("CODIGO_IDENTIFICACAO")->AsInteger(), 2);
                EXPECT_EQ(q->FieldByName("DESCRICAO_IDENTIFICACAO")->AsString(), "SUBPRODUTO");
            })
        .Click("B_Sair");
    // Warehouses of the permitted companies only, by name.
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "E")
        .Press(VK_RETURN)
        .Do("two warehouses",
            [](TUser&) {
                // Searching "E" matches all three warehouses, but warehouse 2 belongs to company
                // 2, so two are left. Listed by name, the last one is EXPEDIÇÃO, warehouse 3,
                // which is the one chosen.
                db::TQuery* q = framework::F_PesquisaGlobal->Query;
                ASSERT_EQ(q->RecordCount(), 2);
                q->Last();
            })
        .Click("B_OK");
    script.Window("F_PesquisaGlobal")
        .Do("the unit",
            [](TUser&) { ASSERT_TRUE(framework::F_PesquisaGlobal->Query->Locate("Código", Variant("UN"))); })
        .Click("B_OK");
    script.Window("F_PesquisaGlobal")
        .Do("the identification",
            [](TUser&) { ASSERT_TRUE(framework::F_PesquisaGlobal->Query->Locate("Código", Variant(2))); })
        .Click("B_OK");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kEstoque, opAdiciona);
    script.Verify();
}

TEST_F(Estoque, AProductWithAnEmptyRequiredFieldIsRefusedBeforeAStockActionSavesIt) {
    // The product is left in edit with its required description cleared, before any of the three
    // child-row actions.
    lista->Q_Produto->Edit();
    lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->Clear();
    for (const TTabelaFilha* t : {&kEstoque, &kConversaoUnidade, &kFornecimento}) {
        SCOPED_TRACE(t->dataset);
        TScript script;
        // Each of the three child tables saves the product first, and the product's own check
        // refuses it: a message, EAbort, no window and no stock flag. The product stays in edit
        // and its stored description is unchanged.
        script.MessageContaining("deve ser preenchido").Answer(mrOk);
        EXPECT_THROW(EditaLinhaFilha(*detalhe, *t, opAdiciona), rtl::EAbort);
        script.Verify();
        EXPECT_FALSE(detalhe->V_ALTERANDO_ESTOQUE);
        EXPECT_EQ(lista->Q_Produto->State(), db::dsEdit);
    }
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO");
    // Filled in, the product is saved first, without asking for the
    // chamber of the stock rows, and the window opens.
    lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO NOVO");
    // Chamber 9 is set on the product, and the save goes through without a question about it.
    lista->Q_Produto->FieldByName("CODIGO_CAMARA")->SetAsInteger(9);
    TScript script;
    script.Window("TF_ProdutosDetalheFornecimento").Click("B_Sair");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kFornecimento, opAdiciona);
    script.Verify();
    // The product was written before the window opened, and leaving the window without saving does
    // not undo that. The product is still in edit afterwards.
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO NOVO");
    EXPECT_EQ(lista->Q_Produto->State(), db::dsEdit);
    EXPECT_FALSE(detalhe->V_ALTERANDO_ESTOQUE);
}

// ---------------------------------------------------------------- unit conversions

// Judged as the column keeps it, to four places: a factor that rounds to
// nothing there is zero too.
TEST_F(Estoque, AConversionFactorMustBeAboveZero) {
    // The comma is the decimal mark. "0,00004" and "-0,00004" both round to 0.0000 at four places,
    // and "" is empty, so every one of them is refused like "0" and "-2".
    for (const char* fator : {"0", "-2", "", "0,00004", "-0,00004"}) {
        SCOPED_TRACE(fator);
        TScript script;
        script.Window("TF_ProdutosDetalheConversaoUnidade")
            .Type("DBEdit11", "UN")
            .Type("DBEdit12", fator)
            .Click("B_Grava")
            .Click("B_Sair");
        script.Message("Atenção! O Fator de Conversão tem que ser maior que zero").Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opAdiciona);
        script.Verify();
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.conversao_unidade WHERE codigo_material = 106 AND "
                    "unidade_medida_conversao = 'UN'"),
              "0");
    TScript script;
    // "0,5" is stored as 0.5000, four places. The default box was not ticked, so unidade_default
    // is 0 and the grid shows "Não".
    script.Window("TF_ProdutosDetalheConversaoUnidade").Type("DBEdit11", "UN").Type("DBEdit12", "0,5").Click("B_Grava");
    EditaLinhaFilha(*detalhe, kConversaoUnidade, opAdiciona);
    script.Verify();
    EXPECT_EQ(Valor("SELECT fator_conversao || '/' || unidade_default FROM torel_mat.conversao_unidade "
                    "WHERE codigo_material = 106 AND unidade_medida_conversao = 'UN'"),
              "0.5000/0");
    ASSERT_TRUE(detalhe->Q_Conversao_Unidade->Locate("UNIDADE_MEDIDA_CONVERSAO", Variant("UN")));
    EXPECT_EQ(detalhe->Q_Conversao_Unidade->FieldByName("UNIDADE_MEDIDA")->AsString(), "UNIDADE");
    EXPECT_EQ(detalhe->Q_Conversao_Unidade->FieldByName("DESCRICAO_DEFAULT")->AsString(), "Não");
}

TEST_F(Estoque, OneDefaultUnitAtATimeAndTheSwitchTakesTwoSaves) {
    // Lists the default units of material 106, sorted and joined by commas. It reads "" when none
    // is marked.
    auto defaults = [] {
        return Valor(
            "SELECT string_agg(unidade_medida_conversao, ',' ORDER BY unidade_medida_conversao) "
            "FROM torel_mat.conversao_unidade WHERE codigo_material = 106 AND unidade_default = 1");
    };
    db::TQuery* q = detalhe->Q_Conversao_Unidade;
    {
        TScript script;
        // Ticking UN as a default while CX is the default is refused at B_Grava and again at
        // B_Novo, which also tries to save. Leaving then discards UN.
        script.Window("TF_ProdutosDetalheConversaoUnidade")
            .Type("DBEdit11", "UN")
            .Type("DBEdit12", "12")
            .Click("DBCheckBox1")
            .Click("B_Grava")
            .Click("B_Novo")
            .Click("B_Sair");
        script.Message("Já existe uma outra unidade conversão marcada como default !").Answer(mrOk);
        script.Message("Já existe uma outra unidade conversão marcada como default !").Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opAdiciona);
        script.Verify();
        EXPECT_EQ(defaults(), "CX");
    }
    // The default itself may be saved again as the default.
    ASSERT_TRUE(q->Locate("UNIDADE_MEDIDA_CONVERSAO", Variant("CX")));
    {
        TScript script;
        // CX can be saved again, with factor 24, as the default, since the only other default
        // would be itself.
        script.Window("TF_ProdutosDetalheConversaoUnidade").Type("DBEdit12", "24").Click("B_Grava");
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opModifica);
        script.Verify();
        EXPECT_EQ(defaults(), "CX");
    }
    // Unticked first, then another ticked.
    ASSERT_TRUE(q->Locate("UNIDADE_MEDIDA_CONVERSAO", Variant("CX")));
    {
        TScript script;
        // Unticking CX leaves no default, so the default list below reads "".
        script.Window("TF_ProdutosDetalheConversaoUnidade").Click("DBCheckBox1").Click("B_Grava");
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opModifica);
        script.Verify();
        EXPECT_EQ(defaults(), "");
    }
    {
        TScript script;
        // With no default left, UN can now be saved ticked, and it becomes the only default.
        script.Window("TF_ProdutosDetalheConversaoUnidade")
            .Type("DBEdit11", "UN")
            .Type("DBEdit12", "12")
            .Click("DBCheckBox1")
            .Click("B_Grava");
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opAdiciona);
        script.Verify();
        EXPECT_EQ(defaults(), "UN");
    }
    ASSERT_TRUE(q->Locate("UNIDADE_MEDIDA_CONVERSAO", Variant("UN")));
    EXPECT_EQ(q->FieldByName("DESCRICAO_DEFAULT")->AsString(), "Sim");
}

TEST_F(Estoque, TheConversionOfTheProductsOwnUnitKeepsItsUnitAndFactor) {
    // KG is the unit of material 106's stock rows, so its conversion row keeps its unit and
    // factor. Both edits are disabled and coloured clMenu, and the unit search is off. CX's row
    // stays editable in clWindow.
    struct {
        const char* unidade;
        bool livre;
    } casos[] = {{"KG", false}, {"CX", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidade);
        ASSERT_TRUE(detalhe->Q_Conversao_Unidade->Locate("UNIDADE_MEDIDA_CONVERSAO", Variant(c.unidade)));
        TScript script;
        script.Window("TF_ProdutosDetalheConversaoUnidade")
            .Do("the fields",
                [&](TUser& u) {
                    for (const char* e : {"DBEdit11", "DBEdit12"}) {
                        EXPECT_EQ(u.Find<TDBEdit>(e).Enabled(), c.livre) << e;
                        EXPECT_EQ(u.Find<TDBEdit>(e).Color, c.livre ? clWindow : clMenu) << e;
                    }
                    EXPECT_EQ(u.Find<TSpeedButton>("b_unidade").Enabled(), c.livre);
                })
            .Click("B_Sair");
        EditaLinhaFilha(*detalhe, kConversaoUnidade, opModifica);
        script.Verify();
    }
}

// ---------------------------------------------------------------- suppliers

TEST_F(Estoque, ASupplierSuppliesTheMaterialOnceUnderEachOfItsCodes) {
    // Supplier 1 already supplies the material under "A-1". "A-2" for supplier 1 and "A-1" for
    // supplier 2 are new pairs. The first default code is accepted, and the second is refused as a
    // repeat of it.
    const struct {
        const char* fornecedor;
        const char* codigo;  // null: the default, the material's own code
        bool aceito;
    } casos[] = {
        {"1", "A-1", false}, {"1", "A-2", true}, {"2", "A-1", true}, {"1", nullptr, true}, {"1", nullptr, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fornecedor) + " " + (c.codigo ? c.codigo : "(default)"));
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalheFornecimento");
        janela
            .Do("the supplier's code starts as the material's own",
                [&](TUser&) {
                    // A new supplier row starts with the material's own code, "106", as the
                    // supplier's code.
                    EXPECT_EQ(detalhe->Q_Fornecimento->FieldByName("CODIGO_MATERIAL_FORNECEDOR")->AsString(), "106");
                })
            .Type("DBEdit1", c.fornecedor);
        if (c.codigo)
            janela.Do("the supplier's code", [&](TUser&) {
                detalhe->Q_Fornecimento->FieldByName("CODIGO_MATERIAL_FORNECEDOR")->SetAsString(c.codigo);
            });
        janela.Click("B_Grava");
        if (!c.aceito) {
            script.Message("Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!")
                .Answer(mrOk);
            janela.Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        EditaLinhaFilha(*detalhe, kFornecimento, opAdiciona);
        script.Verify();
    }
    // Rows are listed by sequence. The seeded row 1 comes first, followed by the three accepted
    // rows in the order they were saved.
    EXPECT_EQ(Valor("SELECT string_agg(codigo_fornecedor || ':' || codigo_material_fornecedor, ',' "
                    "ORDER BY sequencial_material_fornecedor) FROM torel_mat.material_fornecedor"),
              "1:A-1,1:A-2,2:A-1,1:106");
    // A stored row may be saved again as it is.
    ASSERT_TRUE(detalhe->Q_Fornecimento->Locate("SEQUENCIAL_MATERIAL_FORNECEDOR", Variant(1)));
    TScript script;
    // Re-saving row 1 with only its description changed is not taken as a repeat of its own
    // supplier and code.
    script.Window("TF_ProdutosDetalheFornecimento").Type("DBEdit2", "ACÉM").Click("B_Grava");
    EditaLinhaFilha(*detalhe, kFornecimento, opModifica);
    script.Verify();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_mat.material_fornecedor WHERE sequencial_material_fornecedor = 1"),
              "ACÉM");
}

TEST_F(Estoque, TheSupplierSearchWritesTheCodeAndItsName) {
    TScript script;
    script.Window("TF_ProdutosDetalheFornecimento")
        .Focus("DBEdit1")
        .Press(VK_F3)
        .Do("the supplier",
            [&](TUser&) {
                // Searching "SUL" finds one supplier, code 2, and both its code and its legal name
                // are written to the row.
                EXPECT_EQ(detalhe->Q_Fornecimento->FieldByName("CODIGO_FORNECEDOR")->AsInteger(), 2);
                EXPECT_EQ(detalhe->Q_Fornecimento->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(),
                          "EMBALAGENS SUL S.A.");
            })
        .Click("B_Sair");
    script.Window("F_PesquisaGlobal2")
        .Type("Word_Search", "SUL")
        .Press(VK_RETURN)
        .Do("one supplier", [](TUser&) { EXPECT_EQ(framework::F_PesquisaGlobal2->Query->RecordCount(), 1); })
        .Click("B_OK");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kFornecimento, opAdiciona);
    script.Verify();
}

TEST_F(Estoque, ADeleteTakesOnlyTheRowOfItsKey) {
    // Each case deletes one row by its key and reads its whole table back, which shows that rows
    // of other keys and other materials were left alone.
    const struct {
        const TTabelaFilha* tabela;
        db::TQuery* linhas;
        const char* chave;
        Variant valor;
        const char* restantes;  // what is left, and how it reads
        const char* esperado;
    } casos[] = {
        {&kEstoque, detalhe->Q_Enderecamento, "CODIGO_ALMOXARIFADO", Variant(1),
         "SELECT string_agg(codigo_material || ':' || codigo_almoxarifado, ',' ORDER BY 1) FROM torel_mat.estoque",
         "101:1,106:2"},
        {&kConversaoUnidade, detalhe->Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO", Variant("CX"),
         "SELECT string_agg(unidade_medida_conversao, ',') FROM torel_mat.conversao_unidade", "KG"},
        {&kFornecimento, detalhe->Q_Fornecimento, "SEQUENCIAL_MATERIAL_FORNECEDOR", Variant(1),
         "SELECT string_agg(sequencial_material_fornecedor::text, ',') FROM torel_mat.material_fornecedor", "2"},
    };
    // A second supplier row is added, so that deleting row 1 must leave "2".
    Sql("INSERT INTO torel_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material) "
        "VALUES (2, 2, 106)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela->dataset);
        // The query is read again so that it shows the row inserted above before Locate.
        c.linhas->Close();
        c.linhas->Open();
        ASSERT_TRUE(c.linhas->Locate(c.chave, c.valor));
        TScript script;
        script.Message("Deseja excluir registro?").Answer(mrYes);
        EditaLinhaFilha(*detalhe, *c.tabela, opExclui);
        script.Verify();
        EXPECT_EQ(Valor(c.restantes), c.esperado);
        EXPECT_FALSE(detalhe->V_ALTERANDO_ESTOQUE);
    }
}

TEST_F(Estoque, ThePageShownReadsItsRowsAgain) {
    // This adds a third conversion (UN, with KG and CX) and a second supplier row behind the open
    // queries.
    Sql("INSERT INTO torel_mat.conversao_unidade VALUES (106, 'UN', 6, 0);"
        "INSERT INTO torel_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
        "codigo_material) "
        "VALUES (2, 2, 106)");
    struct {
        const char* folha;
        db::TQuery* linhas;
        int quantas;
    } casos[] = {{"tabConversaoUnidades", detalhe->Q_Conversao_Unidade, 3}, {"tabCompra", detalhe->Q_Fornecimento, 2}};
    for (const auto& c : casos) {
        // The handler is called by hand after the page is set. The counts of 3 and 2 show that it
        // read each page's rows again.
        detalhe->pgEstoque->SetActivePage(detalhe->Folha(c.folha));
        detalhe->pgEstoqueChange(detalhe->pgEstoque);
        EXPECT_EQ(c.linhas->RecordCount(), c.quantas) << c.folha;
    }
}

}  // namespace
