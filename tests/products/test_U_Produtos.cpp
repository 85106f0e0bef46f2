// The product list window and the product's record rules on the real server,
// over a small registry of the test's own.

#include <gtest/gtest.h>

#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using rtl::String;
using rtl::Variant;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// Company 1: five products, one blocked, one whose code is not its
// material's; material 150 has no product.
const char* const kRegistro = R"(
DELETE FROM torel.etiqueta; DELETE FROM torel_ven.produto_ean; DELETE FROM torel_ven.produto_pcp;
DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_mat.estoque;
DELETE FROM torel_ven.produto; DELETE FROM torel_mat.material; DELETE FROM torel_mat.endereco_almoxarifado;
DELETE FROM torel_mat.camara; DELETE FROM torel_ven.categoria_sif; DELETE FROM torel_mat.parametro_materiais;
DELETE FROM torel_ven.permissao_produto; DELETE FROM torel.config_torel; DELETE FROM torel_mat.familia;
DELETE FROM torel_ven.grupo_produto; DELETE FROM torel_pcp.idioma;
INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) VALUES (1);
INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador)
  VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT (usuario) DO UPDATE SET codigo_empresa_padrao = 1;
INSERT INTO torel_ven.permissao_produto VALUES (upper(session_user), 1, 0);
INSERT INTO torel_mat.familia VALUES (1, 'CORTES BOVINOS'), (2, 'EMBUTIDOS');
INSERT INTO torel_ven.grupo_produto VALUES (1, 'RESFRIADOS');
INSERT INTO torel_pcp.idioma VALUES (1, 'PORTUGUÊS');
INSERT INTO torel_ven.categoria_sif VALUES (1, 'CARNES E DERIVADOS');
INSERT INTO torel_mat.camara VALUES (1, 7, 'CÂMARA 07');
INSERT INTO torel_mat.endereco_almoxarifado VALUES (1, 1, 1, 'RUA A', 'A-01');
INSERT INTO torel_mat.material (codigo_material, nome) VALUES
  (101, 'PICANHA'), (102, 'BIFE'), (103, 'LINGUIÇA'), (105, 'COSTELA'), (106, 'ACÉM'), (150, 'SAL GROSSO');
INSERT INTO torel_mat.estoque VALUES (101, 1);
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca, sequencial_linha,
  especie_volume, id_tipo_conservacao, dias_validade, peso_bruto, peso_liquido, codigo_barra, id_produto_ean,
  tipo, situacao, usuario_aprovacao, forma_movimentacao, movimentacao_producao, regra_saida, codigo_almoxarifado) VALUES
  (1, 1, '101', 101, 'PICANHA BOVINA RESFRIADA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, '7891234000011', 1, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (2, 1, '102', 102, 'BIFE O''BRIEN', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, '7891234000028', 2, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (3, 1, '103', 103, 'LINGUIÇA TOSCANA', 'KG', 2, 1, 1, 1, 1, 'CAIXA', 1, 45, 1, 1, '7891234000035', NULL, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (4, 1, '104', 105, 'COSTELA BOVINA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, NULL, NULL, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (5, 1, '106', 106, 'ACÉM BOVINO', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, NULL, NULL, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (9, 2, '901', NULL, 'PRODUTO DE OUTRA EMPRESA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, NULL, NULL, 'P', 0, 0, 'C', 'A', 'CI', 1);
INSERT INTO torel_ven.produto_ean VALUES (1, 1, '13', '7891234000011'), (2, 2, '14', '17891234000025');
INSERT INTO torel_ven.produto_pcp VALUES (1, 1, 1, 'PICANHA BOVINA RESFRIADA');
INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,
  situacao_aprovacao) VALUES (1, 101, '2025-01-01', 'B', 'A');
SELECT setval('torel_ven.sq_produto', 100); SELECT setval('torel_mat.sq_codigo_material', 200);
)";

// Every test starts from kRegistro's rows and gets a fresh error window wired as the application's
// exception handler; each test opens the list window through Abre, and TearDown frees it and then
// undoes the wiring.
class Produtos : public ::testing::Test {
protected:
    void SetUp() override {
        // Reloading the registry here rather than once per suite means each test sees the same
        // five company-1 products, whatever an earlier test inserted or deleted.
        TestDatabase::Get().Exec(kRegistro);
        // The error window is owned by Application, not by owner, and every exception the
        // application catches is handed to its Translate;
        // AFailingLoadHidesTheWaitPanelAndReachesTheErrorWindow depends on this to see TF_Erro
        // appear.
        framework::F_Erro = CreateForm<framework::TF_Erro>(Application);
        Application->OnException = [](rtl::TComponent* s, const rtl::Exception& e) { framework::F_Erro->Translate(s, e); };
    }
    void TearDown() override {
        // The list window is freed first, while OnException and F_Erro still exist, so anything it
        // raises while closing still has a translator.
        if (janela) janela->Free();
        Application->OnException = nullptr;
        framework::F_Erro->Free();
        // Cleared so that no later code reaches a freed error window; the next SetUp creates a new
        // one.
        framework::F_Erro = nullptr;
    }
    // Sql and Valor work through TestDatabase, not through conn; Valor returns the query's single
    // value as text, e.g. "6" for a count of products.
    static void Sql(const std::string& sql) { TestDatabase::Get().Exec(sql); }
    static std::string Valor(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }

    // The window made and shown, as the host opens it.
    TF_Produtos& Abre() {
        // Kept in janela so TearDown frees the window even when an ASSERT ends the test early.
        janela = CreateForm<TF_Produtos>(&owner);
        janela->Show();
        return *janela;
    }
    // Only valid once Abre or CreateForm has set janela.
    db::TQuery& Q() { return *janela->Q_Produto; }
    std::vector<String> Codigos() {
        std::vector<String> codigos;
        // Walks the whole query from First to Eof, which can change what is fetched, and then
        // returns to the first row so the caller's cursor is at a known place; for kRegistro it
        // yields 101, 102, 103, 104, 106, without company 2's product 901.
        for (Q().First(); !Q().Eof(); Q().Next()) codigos.push_back(Q().FieldByName("CODIGO_PRODUTO")->AsString());
        Q().First();
        return codigos;
    }
    // Goes to the product and puts it in edit state, as the detail window
    // does when it opens it.
    void Edita(int sequencial) {
        // An ASSERT failure here only returns from this helper, so the caller goes on; the old
        // code must be stored before Edit, and F_ProdutosDetalhe must already exist, which is not
        // so while the registry is switched off.
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(sequencial)));
        F_ProdutosDetalhe->v_codigo_produto_old = Q().FieldByName("CODIGO_PRODUTO")->AsFloat();
        Q().Edit();
    }
    // Posts and stores the row as the record-editing protocol does.
    void Grava() {
        // Post puts the row into the query's pending changes, ApplyUpdates sends them to the
        // server and CommitUpdates then clears them; in another order the row would not reach the
        // server or would stay pending.
        Q().Post();
        Q().ApplyUpdates();
        Q().CommitUpdates();
    }

    // Members are destroyed in reverse order, so owner and the windows it owns go before conn.
    TestConnection conn;
    rtl::TComponent owner;
    TF_Produtos* janela = nullptr;
};

}  // namespace

// Company 1's five products, ordered by numeric code; sequencial 9 belongs to company 2 and is
// absent.
TEST_F(Produtos, TheListShowsTheCompanysProductsWithTheirComputedTextsAndColours) {
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_EQ(Codigos(), (std::vector<String>{"101", "102", "103", "104", "106"}));
    EXPECT_EQ(f.Caption, "Cadastro de Produtos");
    EXPECT_EQ(f.WindowState, wsMaximized);
    EXPECT_EQ(f.ComboBox1->Text(), "Produto");
    EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
    // Row 1 is blocked by its material's approved 'B' history row and shows red; row 4's code 104
    // differs from its material 105, so the material code is described; EAN types '13' and '14'
    // give GTIN-13 and GTIN-14, and no EAN gives "Uso Interno".
    struct Linha {
        int sequencial;
        const char* situacao;
        const char* codigoMaterial;
        const char* padrao;
        TColor texto;
    } linhas[] = {
        {1, "Bloqueado", "", "GTIN-13", clRed},
        {2, "Desbloqueado", "", "GTIN-14", clBlack},
        {4, "Desbloqueado", "Código Material (Interno): 105", "Uso Interno", clBlack},
    };
    auto* view = f.grdMaterialDBTableView1;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.sequencial);
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(l.sequencial)));
        EXPECT_EQ(Q().FieldByName("DESCRICAO_SITUACAO")->AsString(), l.situacao);
        EXPECT_EQ(Q().FieldByName("DESCRICAO_CODIGO_MATERIAL")->AsString(), l.codigoMaterial);
        EXPECT_EQ(Q().FieldByName("DESCRICAO_PADRAO")->AsString(), l.padrao);
        // RecNo counts from 1, while the grid's record index counts from 0.
        const int registro = Q().RecNo() - 1;
        TColor texto, fundo;
        view->ContentColors(registro, texto, fundo);
        EXPECT_EQ(texto, clWhite);  // the current row is the selected one
        EXPECT_EQ(fundo, TColor(0x6A240A));
        // The cursor is moved off the row so the second ContentColors reads the unselected colour;
        // for the first row First would leave it current, hence the Next.
        Q().First();
        if (registro == 0) Q().Next();
        view->ContentColors(registro, texto, fundo);
        EXPECT_EQ(texto, l.texto);
    }
    EXPECT_EQ(Q().FieldByName("PESO_BRUTO")->DisplayFormat, "#0.000");
    EXPECT_EQ(Q().FieldByName("RENDIMENTO_PADRAO")->DisplayFormat, "#0.00 %");
    // Opening fetches on demand, with the grid's own filtering and sorting off.
    EXPECT_TRUE(view->DataController.DataModeController.GridMode);
    for (int i = 0; i < view->ColumnCount(); ++i) EXPECT_FALSE(view->Columns(i)->Options.Filtering);
    // After a load the wait panel is hidden, the bar is full and the cursor is back to normal.
    EXPECT_FALSE(f.pnlAguarde->Visible());
    EXPECT_EQ(f.ProgressBar1->Position, 100);
    EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(Produtos, TheSearchAddsOneQuotedUpperCasedConditionAndMovesTheOrder) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    // "o'br" becomes O''BR in the SQL: upper-cased, quote doubled, and matched anywhere in BIFE
    // O'BRIEN.
    u.Type("Word_Search", "o'br");
    u.Click("btnLocalizar");
    EXPECT_EQ(Codigos(), (std::vector<String>{"102"}));
    const rtl::TStringList& sql = Q().SQL;
    const int n = sql.Count();
    EXPECT_EQ(sql[n - 2], " AND descricao_produto LIKE '%O''BR%' ");
    EXPECT_EQ(sql[n - 1], " ORDER BY TO_NUMBER(V.CODIGO_PRODUTO) ");
    // ORDER BY appears only on the last line, so the search moved the order below its condition
    // rather than adding a second one.
    for (int i = 0; i < n - 1; ++i) EXPECT_EQ(rtl::Pos("ORDER BY", sql[i]), 0) << sql[i];

    struct Caso {
        const char* campo;
        const char* operador;
        const char* texto;
        std::vector<String> codigos;
    } casos[] = {
        {"Produto", "Iniciado", "bife", {"102"}},
        {"Produto", "Finalizado", "bovina", {"104"}},
        {"Código Produto", "=", "103", {"103"}},
        {"Familia", "Contendo", "embut", {"103"}},
        {"Código Barra Produto", ">=", "7891234000028", {"102", "103"}},
    };
    // Each case sets field and operator before searching; e.g. Finalizado "bovina" keeps COSTELA
    // BOVINA (104) but not PICANHA BOVINA RESFRIADA nor ACÉM BOVINO, and barcode >= 7891234000028
    // keeps 102 (equal) and 103 (…035), while 101 (…011) is lower and 104 and 106 have no barcode.
    for (const Caso& c : casos) {
        SCOPED_TRACE(String(c.campo) + " " + c.operador + " " + c.texto);
        u.Select("ComboBox1", c.campo);
        u.Select("ComboBox2", c.operador);
        f.Word_Search->SetText(c.texto);
        u.Click("btnLocalizar");
        EXPECT_EQ(Codigos(), c.codigos);
    }
    // An empty box lists everything again.
    f.Word_Search->SetText("");
    u.Click("btnLocalizar");
    EXPECT_EQ(Codigos().size(), 5u);
}

TEST_F(Produtos, TheSituationListFiltersBlockedAndUnblocked) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    // Only material 101 has a blocking history, so "Bloqueados" lists 101 alone; the block
    // button's caption follows the current row's state.
    u.Select("cmbSituacao", "Bloqueados");
    EXPECT_EQ(Codigos(), (std::vector<String>{"101"}));
    EXPECT_EQ(f.b_bloquear->Caption, "&Desbloquear");
    u.Select("cmbSituacao", "Desbloqueados");
    EXPECT_EQ(Codigos(), (std::vector<String>{"102", "103", "104", "106"}));
    EXPECT_EQ(f.b_bloquear->Caption, "&Bloquear");
    u.Select("cmbSituacao", "Todos");
    EXPECT_EQ(Codigos().size(), 5u);
}

TEST_F(Produtos, WithTheWorkflowTheTabsListEachApprovalState) {
    // A parametro_materiais row turns on the approval workflow: 102's latest history is a pending
    // unblock and 103's a rejected one, so they leave the approved tab.
    Sql("INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
        "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, "
        "situacao_aprovacao) VALUES (2, 102, '2025-02-01', 'B', 'A'), (3, 102, '2025-02-02', 'D', 'P'), "
        "(4, 103, '2025-02-03', 'D', 'R');");
    TScript script;
    TF_Produtos& f = Abre();
    ASSERT_EQ(f.TabControl->Tabs.Count(), 3);
    EXPECT_EQ(f.TabControl->Tabs.Strings(0), "Aprovados");
    EXPECT_EQ(f.TabControl->Tabs.Strings(1), "Aguardando Aprovação");
    EXPECT_EQ(f.TabControl->Tabs.Strings(2), "Reprovados");
    EXPECT_TRUE(f.grdMaterialDBTableView1->Bands(1)->Visible);
    auto* solicitacao = f.grdMaterialDBTableView1->GetColumnByFieldName("DESCRICAO_SOLICITACAO_WORKFLOW");
    EXPECT_EQ(Codigos(), (std::vector<String>{"101", "104", "106"}));
    EXPECT_FALSE(solicitacao->Visible);
    // Selecting a tab reloads the list with that approval state, and the request column shows only
    // on the pending tab.
    f.TabControl->SelectTab(1);
    EXPECT_EQ(Codigos(), (std::vector<String>{"102"}));
    EXPECT_TRUE(solicitacao->Visible);
    EXPECT_EQ(Q().FieldByName("DESCRICAO_SOLICITACAO_WORKFLOW")->AsString(), "Sim");
    EXPECT_EQ(Q().FieldByName("DESCRICAO_SITUACAO_APROVACAO")->AsString(), "Pendente");
    // Still blocked until the request is approved.
    EXPECT_EQ(f.b_bloquear->Caption, "S&olicitar Aprovação");
    f.TabControl->SelectTab(2);
    EXPECT_EQ(Codigos(), (std::vector<String>{"103"}));
    EXPECT_FALSE(solicitacao->Visible);
}

TEST_F(Produtos, ACompanyWithoutParametersHasNoTabsAndListsEveryState) {
    // Without a parameters row the same pending and rejected histories hide nothing: no tabs,
    // TabIndex -1, and all five products listed.
    Sql("INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, "
        "situacao_aprovacao) VALUES (3, 102, '2025-02-02', 'D', 'P'), (4, 103, '2025-02-03', 'D', 'R');");
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_EQ(f.TabControl->Tabs.Count(), 0);
    EXPECT_EQ(f.TabControl->TabIndex(), -1);
    EXPECT_FALSE(f.grdMaterialDBTableView1->Bands(1)->Visible);
    EXPECT_FALSE(f.vUtilizaAprovacaoWorkflow);
    EXPECT_EQ(Codigos().size(), 5u);
}

TEST_F(Produtos, AUserWithoutAPermissionRowBrowsesButIsRefusedNewDeleteCopyAndBlock) {
    // With no permission row for the user the list still loads, but each action button answers
    // with its own refusal message.
    Sql("DELETE FROM torel_ven.permissao_produto");
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_EQ(Codigos().size(), 5u);
    EXPECT_FALSE(f.vPermissaoProdutoPD);
    EXPECT_FALSE(f.vPermissaoProdutoFISCAL);
    const String usuario = framework::RetornaUsuario();
    const struct {
        const char* botao;
        const char* acao;
    } casos[] = {{"B_Novo", "Incluir Novos Produtos"},
                 {"B_Exclui", "Excluir Produtos"},
                 {"btnCopiar", "Copiar Produtos"},
                 {"b_bloquear", "Bloquear/Desbloquear Produtos"}};
    TUser u(f);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Each expected message names the logged user as RetornaUsuario gives it and the action
        // refused.
        script.Message("Usuário (" + usuario + ") não possui permissão para " + c.acao +
                       ". Verifique o cadastro de Permissão Produto.")
            .Answer(mrOk);
        u.Click(c.botao);
        script.Verify();
    }
    // Six rows, company 2's included, show that no refused button changed the table.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto"), "6");
}

TEST_F(Produtos, WithTheRegistrySwitchedOffTheWindowOnlyTellsAndCloses) {
    // Both a NULL and a 0 parameter count as switched off; the window warns, closes itself under
    // ShowModal, never opens its query and never creates the detail window.
    for (const char* valor : {"NULL", "0"}) {
        SCOPED_TRACE(valor);
        Sql(std::string("UPDATE torel.config_torel SET ativa_cad_produto_suprimento = ") + valor);
        TScript script;
        script.Message("É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
                       "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ")
            .Answer(mrOk);
        janela = CreateForm<TF_Produtos>(&owner);
        EXPECT_FALSE(janela->vAtivaCadProdutoSuprimento);
        EXPECT_EQ(F_ProdutosDetalhe, nullptr);
        script.Window("TF_Produtos");  // no step: it closes by itself
        janela->ShowModal();
        EXPECT_FALSE(Q().Active());
        janela->Free();
        // Cleared after Free so TearDown does not free the window a second time.
        janela = nullptr;
    }
    // Shown modelessly it closes as well, once shown.
    TScript script;
    script.MessageContaining("É necessário configurar o sistema").Answer(mrOk);
    // This window is left in janela for TearDown to free.
    janela = CreateForm<TF_Produtos>(&owner);
    janela->Show();
    EXPECT_FALSE(janela->Visible());
    EXPECT_FALSE(Q().Active());
}

TEST_F(Produtos, DynamicFiltersFetchEveryRowAndStayUntilLocalizarWithTheBoxCleared) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    auto* view = f.grdMaterialDBTableView1;
    // Dynamic filters take effect only on Localizar: then every row is fetched (GridMode off) and
    // the grid's own filtering and sorting are on, and changing the situation keeps them.
    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    EXPECT_TRUE(f.filtrosDinamicosAtivos);
    EXPECT_FALSE(view->DataController.DataModeController.GridMode);
    EXPECT_TRUE(view->Columns(0)->Options.Filtering);
    EXPECT_TRUE(view->Columns(0)->Options.Sorting);
    EXPECT_EQ(Q().RecNo(), 1);
    // Another situation keeps them.
    u.Select("cmbSituacao", "Desbloqueados");
    EXPECT_TRUE(f.filtrosDinamicosAtivos);
    EXPECT_TRUE(view->Columns(0)->Options.Filtering);
    // Unchecking likewise needs Localizar to bring back on-demand fetching and switch the grid's
    // filtering off.
    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    EXPECT_FALSE(f.filtrosDinamicosAtivos);
    EXPECT_TRUE(view->DataController.DataModeController.GridMode);
    EXPECT_FALSE(view->Columns(0)->Options.Filtering);
}

TEST_F(Produtos, AFailingLoadHidesTheWaitPanelAndReachesTheErrorWindow) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    // A text that is no date makes the load fail; the script dismisses TF_Erro, and the wait
    // panel, progress bar and cursor must still be reset afterwards.
    u.Select("ComboBox1", "Data Criação");
    u.Select("ComboBox2", "=");
    f.Word_Search->SetText("não é data");
    script.Window("TF_Erro").Click("SpeedButton1");
    u.Click("btnLocalizar");
    EXPECT_FALSE(f.pnlAguarde->Visible());
    EXPECT_EQ(f.ProgressBar1->Position, 100);
    EXPECT_EQ(Screen->Cursor, crDefault);
}
