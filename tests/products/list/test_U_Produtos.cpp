// The product list window and the product's record rules on the real server,
// over a small registry of the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/NumEdit.h"

#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework/U_TOREL.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/cxfilterdialog.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/list/U_ProdutosCopiar.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "tests/products/products_fixture.h"
#include "tests/support/produtos_gerados.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using namespace productstest;
using testsupport::CountedRows;

namespace {

// Each test starts from the registry rows of kRegistro with the error-window hook installed. Abre
// must run before Q(), Codigos, Edita or Grava, since they all reach the query through janela.
class Produtos : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test so each starts from the same rows; tests that loop over set-ups
        // call Sql(kRegistro) again between rounds to get the same starting point.
        Sql(kRegistro);
        // Paired with RemoveErro in TearDown, so the hook is only in place while a test runs.
        InstalaErro();
    }
    void TearDown() override {
        // janela is still null when a test never opened the window, or when the test freed it and
        // set it back to nullptr; the guard then skips the Free.
        if (janela) janela->Free();
        RemoveErro();
    }

    // The window made and shown, as the host opens it.
    TF_Produtos& Abre() {
        // The window is given the fixture's owner component, and TearDown frees it explicitly
        // through janela.
        janela = CreateForm<TF_Produtos>(&owner);
        janela->Show();
        return *janela;
    }
    // Precondition: janela must already be set by Abre, since this dereferences it.
    db::TQuery& Q() { return *janela->Q_Produto; }
    std::vector<String> Codigos() {
        std::vector<String> codigos;
        // Walks the whole dataset from First to Eof, so the codes come out in the query's own
        // order, and the current record is moved along the way.
        for (Q().First(); !Q().Eof(); Q().Next()) codigos.push_back(Q().FieldByName("CODIGO_PRODUTO")->AsString());
        // Goes back to the first row so that callers reading fields afterwards see a real row and
        // not Eof. For example, after a search with the single hit "102", Q() sits on 102.
        Q().First();
        return codigos;
    }
    // Goes to the product and puts it in edit state, as the detail window
    // does when it opens it.
    void Edita(int sequencial) {
        // A failed ASSERT here only returns from this helper, as gtest does in void functions; the
        // calling test then goes on with the cursor wherever it was.
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(sequencial)));
        // Takes the code as a float before Edit, so the stored value is the row's code as it was
        // before any field is changed.
        F_ProdutosDetalhe->v_codigo_produto_old = Q().FieldByName("CODIGO_PRODUTO")->AsFloat();
        Q().Edit();
    }
    // Posts and stores the row as the record-editing protocol does.
    void Grava() {
        // The order matters. Post moves the edit into the cached updates, ApplyUpdates sends them
        // to the server, and CommitUpdates then clears the cache.
        Q().Post();
        Q().ApplyUpdates();
        Q().CommitUpdates();
    }

    // Members are destroyed in reverse order, so owner goes before conn and the connection is
    // still there while the components are torn down.
    TestConnection conn;
    rtl::TComponent owner;
    // Stays nullptr until Abre is called; TearDown frees the window only when it is set.
    TF_Produtos* janela = nullptr;
};

}  // namespace

TEST_F(Produtos, TheListShowsTheCompanysProductsWithTheirComputedTextsAndColours) {
    TScript script;
    TF_Produtos& f = Abre();
    // The table holds six rows (the count in the permission test), yet the list shows only these
    // five codes, so the list's query leaves one row out.
    EXPECT_EQ(Codigos(), (std::vector<String>{"101", "102", "103", "104", "106"}));
    EXPECT_EQ(f.Caption, "Cadastro de Produtos");
    EXPECT_EQ(f.WindowState, wsMaximized);
    EXPECT_EQ(f.ComboBox1->Text(), "Produto");
    EXPECT_EQ(f.ComboBox2->Text(), "Contendo");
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
    // For each product, the row under the cursor is read twice: first as the selected row, then
    // after the cursor has moved elsewhere, to get its own text colour.
    auto* view = f.grdMaterialDBTableView1;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.sequencial);
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(l.sequencial)));
        EXPECT_EQ(Q().FieldByName("DESCRICAO_SITUACAO")->AsString(), l.situacao);
        EXPECT_EQ(Q().FieldByName("DESCRICAO_CODIGO_MATERIAL")->AsString(), l.codigoMaterial);
        EXPECT_EQ(Q().FieldByName("DESCRICAO_PADRAO")->AsString(), l.padrao);
        // RecNo is 1-based while the view's record index is 0-based. For example, sequencial 1 is
        // code 101 at RecNo 1, which gives registro 0.
        const int registro = Q().RecNo() - 1;
        TColor texto, fundo;
        view->ContentColors(registro, texto, fundo);
        EXPECT_EQ(texto, clWhite);  // the current row is the selected one
        EXPECT_EQ(fundo, TColor(0x6A240A));
        Q().First();
        // When the product is on the first row, First alone would leave it current and still drawn
        // as selected, so Next moves the cursor off it.
        if (registro == 0) Q().Next();
        // Same index as before, but that row is no longer the current one, so the colour returned
        // is the row's own: red for the blocked product.
        view->ContentColors(registro, texto, fundo);
        EXPECT_EQ(texto, l.texto);
    }
    EXPECT_EQ(Q().FieldByName("PESO_BRUTO")->DisplayFormat, "#0.000");
    EXPECT_EQ(Q().FieldByName("RENDIMENTO_PADRAO")->DisplayFormat, "#0.00 %");
    // Opening fetches on demand, with the grid's own filtering and sorting off.
    EXPECT_TRUE(view->DataController.DataModeController.GridMode);
    for (int i = 0; i < view->ColumnCount(); ++i) EXPECT_FALSE(view->Columns(i)->Options.Filtering);
    // The wait panel, progress bar and cursor are back to their idle state once the open ends; the
    // failing-load test checks this same end state.
    EXPECT_FALSE(f.pnlAguarde->Visible());
    EXPECT_EQ(f.ProgressBar1->Position, 100);
    EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(Produtos, TheSearchAddsOneQuotedUpperCasedConditionAndMovesTheOrder) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    // The text holds lowercase letters and a quote. The condition upper-cases it and doubles the
    // quote: "o'br" becomes '%O''BR%'.
    u.Type("Word_Search", "o'br");
    u.Click("btnLocalizar");
    EXPECT_EQ(Codigos(), (std::vector<String>{"102"}));
    const rtl::TStringList& sql = Q().SQL;
    const int n = sql.Count();
    // The added condition is the next-to-last line and ORDER BY the last. The loop below checks
    // that no earlier line still holds an ORDER BY, so the order clause was moved after the new
    // condition.
    EXPECT_EQ(sql[n - 2], " AND descricao_produto LIKE '%O''BR%' ");
    EXPECT_EQ(sql[n - 1], " ORDER BY TO_NUMBER(V.CODIGO_PRODUTO) ");
    // rtl::Pos returns 0 when the text is absent; the loop stops before n - 1 because that line is
    // the ORDER BY itself.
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
        // Numbers and dates are compared by their text.
        {"Código Familia", "Contendo", "2", {"103"}},
        {"Data Criação", "Contendo", "/03/2024", {"103"}},
        {"Código Barra Produto", ">=", "7891234000028", {"102", "103", "106"}},
    };
    // Each case sets both combo boxes and the text before searching, and each search's hits show
    // that the earlier case's condition was replaced, not kept.
    for (const Caso& c : casos) {
        SCOPED_TRACE(String(c.campo) + " " + c.operador + " " + c.texto);
        // The last case compares bar codes as text with >=. Three products have codes that sort at
        // or after 7891234000028.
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

// A backslash typed into the search is a character of the text, as the
// product's database reads it; % and _ keep their wildcard meaning.
TEST_F(Produtos, ABackslashInTheSearchIsTextAndTheWildcardsStayWildcards) {
    // Adds products 201 to 204, whose descriptions contain a backslash, a %, an _ and none of
    // these. The searches use the default field "Produto", which is the description.
    Sql(R"(
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca, sequencial_linha,
  especie_volume, id_tipo_conservacao, dias_validade, peso_bruto, peso_liquido, tipo, situacao, usuario_aprovacao,
  forma_movimentacao, movimentacao_producao, regra_saida, codigo_almoxarifado)
SELECT s, 1, s::text, NULL, d, 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, 'P', 0, 0, 'C', 'A', 'CI', 1
  FROM (VALUES (201, 'BIFE 50\X'), (202, 'COSTELA 50%'), (203, 'CUPIM 50_A'), (204, 'FRALDA 500')) v (s, d);
)");
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    struct Caso {
        const char* operador;
        const char* texto;
        std::vector<String> codigos;
    } casos[] = {
        {"Contendo", "50\\", {"201"}},
        {"Finalizado", "50\\", {}},
        {"Iniciado", "bife 50\\x", {"201"}},
        {"Contendo", "\\%", {"201"}},
        {"=", "BIFE 50\\X", {"201"}},
        {"Contendo", "50%", {"201", "202", "203", "204"}},
        {"Finalizado", "50_", {"202", "204"}},
        {"Contendo", "0_a", {"203"}},
        {"Iniciado", "_u", {"203"}},
    };
    // Each C++ "\\" is a single backslash. "50\" matches only BIFE 50\X, and no description ends
    // in a backslash. "\%" is a backslash followed by anything, which is still 201. "50_" at the
    // end matches COSTELA 50% and FRALDA 500. "0_a" matches the "50_A" of CUPIM. "_u" at the start
    // means any character and then U, which is CUPIM.
    for (const Caso& c : casos) {
        SCOPED_TRACE(String(c.operador) + " " + c.texto);
        u.Select("ComboBox2", c.operador);
        f.Word_Search->SetText(c.texto);
        u.Click("btnLocalizar");
        EXPECT_EQ(Codigos(), c.codigos);
    }
}

// The filter window's criterion is the user's own SQL text, and runs with
// the application role's rights only: the server refuses what would change
// a role's password, write or read the server's files or take the role
// without its password, the filter shows its refusal, the list keeps its
// statement, and nothing of it happened.
TEST_F(Produtos, TheFiltersCriterionRunsWithTheApplicationsRightsOnly) {
    // The file name is made unique with the process id. Afterwards the file must not exist, which
    // shows that the lo_export criterion never wrote it.
    const std::string arquivo = ::testing::TempDir() + "torel_filtro_" + std::to_string(::getpid());
    // Each criterion calls a server function. Every one is expected to come back as a permission
    // refusal shown in the filter's error message.
    const String criterios[] = {
        "torel_define_role('TOREL_USER', 'TROCADA') IS NOT NULL",
        "lo_export(lo_from_bytea(0, 'x'), '" + arquivo + "') = 1",
        "pg_read_file('/etc/passwd') IS NOT NULL",
        "set_config('role', 'torel_user', false) IS NOT NULL",
    };
    TF_Produtos& f = Abre();
    TUser u(f);
    const std::vector<String> todos = Codigos();
    for (const String& criterio : criterios) {
        SCOPED_TRACE(criterio);
        TScript script;
        // The script is set up before the key press because Ctrl+F runs the filter window modally:
        // the criterion is typed into MemoWhere and OK is clicked. The error message that follows
        // is then answered.
        script.Window("TF_FiltroGlobal")
            .Do("criterion", [&](TUser& filtro) { filtro.Find<TMemo>("MemoWhere").SetText(criterio); })
            .Click("B_OK");
        script.MessageContaining("Erro no filtro!").Answer(mrOk);
        u.Press('F', {ssCtrl});
        script.Verify();
        // The last message shown carries the server's refusal text.
        EXPECT_NE(script.Shown().back().Request.Text.find("Você não tem permissão"), String::npos)
            << script.Shown().back().Request.Text;
        // After a refused criterion the list still holds the same products, so the list's
        // statement was not replaced by the failing one.
        EXPECT_EQ(Codigos(), todos);
        // Cleared between rounds so that each criterion starts from the same filter state.
        f.ULTIMO_CRITERIO_Filtro = "";
    }
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    // The role's password still logs on, and the list still lists.
    EXPECT_NO_THROW(TestConnection{});
    u.Click("btnLocalizar");
    EXPECT_EQ(Codigos(), todos);
}

TEST_F(Produtos, TheSituationListFiltersBlockedAndUnblocked) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    u.Select("cmbSituacao", "Bloqueados");
    EXPECT_EQ(Codigos(), (std::vector<String>{"101"}));
    // The block button's caption follows the listed situation: on the blocked list it offers
    // unblocking.
    EXPECT_EQ(f.b_bloquear->Caption, "&Desbloquear");
    u.Select("cmbSituacao", "Desbloqueados");
    EXPECT_EQ(Codigos(), (std::vector<String>{"102", "103", "104", "106"}));
    EXPECT_EQ(f.b_bloquear->Caption, "&Bloquear");
    u.Select("cmbSituacao", "Todos");
    EXPECT_EQ(Codigos().size(), 5u);
}

TEST_F(Produtos, WithTheWorkflowTheTabsListEachApprovalState) {
    // With the parameter row in place the workflow is on. Material 102 has an approved block and
    // then a pending unblock, and 103 has a rejected unblock. 102 and 103 therefore land on tabs 1
    // and 2, and the products with no history land on the first tab.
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
    // The request column is shown only on the awaiting tab; it becomes visible on tab 1 and is
    // hidden again on tab 2.
    EXPECT_FALSE(solicitacao->Visible);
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
    // These are the same pending and rejected rows, but without the parameter row, so every
    // product is listed whatever its history.
    Sql("INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, "
        "situacao_aprovacao) VALUES (3, 102, '2025-02-02', 'D', 'P'), (4, 103, '2025-02-03', 'D', 'R');");
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_EQ(f.TabControl->Tabs.Count(), 0);
    // With no tabs, TabIndex is -1 and not 0.
    EXPECT_EQ(f.TabControl->TabIndex(), -1);
    EXPECT_FALSE(f.grdMaterialDBTableView1->Bands(1)->Visible);
    EXPECT_FALSE(f.vUtilizaAprovacaoWorkflow);
    EXPECT_EQ(Codigos().size(), 5u);
}

TEST_F(Produtos, AUserWithoutAPermissionRowBrowsesButIsRefusedNewDeleteCopyAndBlock) {
    // Removing every permission row leaves browsing possible, while each of the four buttons
    // refuses with a message.
    Sql("DELETE FROM torel_ven.permissao_produto");
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_EQ(Codigos().size(), 5u);
    EXPECT_FALSE(f.vPermissaoProdutoPD);
    EXPECT_FALSE(f.vPermissaoProdutoFISCAL);
    // The message names the user who is running, so the text is built from the framework's user
    // rather than fixed.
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
        // The message is scripted before each click and checked after it, so each button must show
        // exactly its own text.
        script.Message("Usuário (" + usuario + ") não possui permissão para " + c.acao +
                       ". Verifique o cadastro de Permissão Produto.")
            .Answer(mrOk);
        u.Click(c.botao);
        script.Verify();
    }
    // Still six rows: the refused buttons neither added nor removed any product.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto"), "6");
}

TEST_F(Produtos, TheCopyDialogOpensOnTheCurrentProductAndGoesWithItsRun) {
    TF_Produtos& f = Abre();
    // Sequencial 5 is the product with code 106, which the dialog must bring as its origin code.
    ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", rtl::Variant(5)));
    TScript script;
    script.Window("TF_ProdutosCopiar")
        .Do("the current product",
            [](TUser& u) {
                EXPECT_EQ(u.Form().Caption, "Copiar Produtos");
                EXPECT_EQ(u.Find<framework::TNumEdit>("edt_CodigoOrigem").Value(), 106);
            })
        .Click("SpeedButton1");
    TUser(f).Click("btnCopiar");
    script.Verify();
    // After its run ends, no component named F_ProdutosCopiar is left under Application, so the
    // dialog did not outlive the click.
    EXPECT_EQ(Application->FindComponent("F_ProdutosCopiar"), nullptr);
}

TEST_F(Produtos, WithTheRegistrySwitchedOffTheWindowOnlyTellsAndCloses) {
    // Both a NULL and a 0 in the setting count as switched off. The UPDATE stays in effect for the
    // rest of the test.
    for (const char* valor : {"NULL", "0"}) {
        SCOPED_TRACE(valor);
        Sql(std::string("UPDATE torel.config_torel SET ativa_cad_produto_suprimento = ") + valor);
        TScript script;
        script.Message("É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
                       "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ")
            .Answer(mrOk);
        janela = CreateForm<TF_Produtos>(&owner);
        EXPECT_FALSE(janela->vAtivaCadProdutoSuprimento);
        // While the setting is off, no detail window exists.
        EXPECT_EQ(F_ProdutosDetalhe, nullptr);
        script.Window("TF_Produtos");  // no step: it closes by itself
        janela->ShowModal();
        // The window closed without opening its query.
        EXPECT_FALSE(Q().Active());
        // Freed and nulled inside the loop so the next round, and TearDown, do not free it again.
        janela->Free();
        janela = nullptr;
    }
    // Shown modelessly it closes as well, once shown.
    TScript script;
    script.MessageContaining("É necessário configurar o sistema").Answer(mrOk);
    janela = CreateForm<TF_Produtos>(&owner);
    janela->Show();
    // Shown modelessly, the window hides itself right after the message is answered.
    EXPECT_FALSE(janela->Visible());
    EXPECT_FALSE(Q().Active());
}

TEST_F(Produtos, DynamicFiltersFetchEveryRowAndStayUntilLocalizarWithTheBoxCleared) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    auto* view = f.grdMaterialDBTableView1;
    // The box is ticked and then Localizar is clicked; the reload is what brings every row and
    // turns the column filtering and sorting on.
    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    EXPECT_TRUE(f.filtrosDinamicosAtivos);
    EXPECT_FALSE(view->DataController.DataModeController.GridMode);
    EXPECT_TRUE(view->Columns(0)->Options.Filtering);
    EXPECT_TRUE(view->Columns(0)->Options.Sorting);
    // After the full fetch the cursor is on the first row.
    EXPECT_EQ(Q().RecNo(), 1);
    // Another situation keeps them.
    u.Select("cmbSituacao", "Desbloqueados");
    EXPECT_TRUE(f.filtrosDinamicosAtivos);
    EXPECT_TRUE(view->Columns(0)->Options.Filtering);
    // Unticking and reloading puts the grid back in grid mode with column filtering off.
    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    EXPECT_FALSE(f.filtrosDinamicosAtivos);
    EXPECT_TRUE(view->DataController.DataModeController.GridMode);
    EXPECT_FALSE(view->Columns(0)->Options.Filtering);
}

// With the dynamic filters on, the grid sorts and filters the products it
// holds: a title click sorts, again the other way, a third time back to the
// list's order; a column's ticked values and another column's typed
// condition combine, and the count follows. A reload that keeps the filters
// keeps them; "Localizar" with the box cleared takes them all away and
// titles sort no more.
TEST_F(Produtos, TheDynamicFiltersSortAndFilterTheGridAndCountItsRows) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    auto* view = f.grdMaterialDBTableView1;
    // Looks a column up by its field name, as the filter and header calls below need.
    auto coluna = [&](const char* campo) { return view->GetColumnByFieldName(campo); };
    // The codes in the order the grid shows them, reached as the grid moves.
    auto mostrados = [&] {
        std::vector<String> codigos;
        for (int p = 1; p <= view->ShownRecordCount(); ++p) {
            view->MoveToShown(p);
            EXPECT_EQ(view->ShownPosition(), p);
            codigos.push_back(Q().FieldByName("CODIGO_PRODUTO")->AsString());
        }
        return codigos;
    };
    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    struct TCaso {
        const char* passo;
        std::function<void()> faz;
        std::vector<String> codigos;
    } casos[] = {
        {"a title click sorts", [&] { view->HeaderClick(coluna("DESCRICAO_PRODUTO")); }, {"106", "102", "104", "103", "101"}},
        {"again, the other way", [&] { view->HeaderClick(coluna("DESCRICAO_PRODUTO")); }, {"101", "103", "104", "102", "106"}},
        {"a third time, the list's order", [&] { view->HeaderClick(coluna("DESCRICAO_PRODUTO")); },
         {"101", "102", "103", "104", "106"}},
        {"a value ticked in the column's filter", [&] {
             // The dialog is scripted before ShowColumnFilter opens it. Ticking "Desbloqueado"
             // drops 101, the only blocked product.
             script.Window("TcxFilterDialog").Select("lstValores", "Desbloqueado").Click("btnOK");
             ShowColumnFilter(*view, *coluna("DESCRICAO_SITUACAO"));
         }, {"102", "103", "104", "106"}},
        {"another column's condition too", [&] {
             // Combined with the situation filter, "bovin" in the description leaves 104 and 106.
             script.Window("TcxFilterDialog").Select("cmbOperador", "Contendo").Type("edtValor", "bovin").Click("btnOK");
             ShowColumnFilter(*view, *coluna("DESCRICAO_PRODUTO"));
         }, {"104", "106"}},
        {"sorted among them", [&] {
             // The first click on a new column sorts ascending (104, 106) and the second
             // descending (106, 104).
             view->HeaderClick(coluna("CODIGO_PRODUTO"));
             view->HeaderClick(coluna("CODIGO_PRODUTO"));
         }, {"106", "104"}},
        {"a number's condition", [&] { view->SetColumnFilter(coluna("CODIGO_PRODUTO"), {{}, ">=", "105"}); }, {"106"}},
        {"kept by a reload that keeps the filters", [&] { u.Select("cmbSituacao", "Desbloqueados"); }, {"106"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.passo);
        c.faz();
        EXPECT_EQ(mostrados(), c.codigos);
        const size_t n = c.codigos.size();
        // The count text is singular only for one row, e.g. "1 registro" against "4 registros".
        // The grid's last drawn row is that same text.
        EXPECT_EQ(view->ShownRecordCountText(), std::to_string(n) + (n == 1 ? " registro" : " registros"));
        EXPECT_EQ(f.grdMaterial->ViewRows().back(), view->ShownRecordCountText());
    }
    u.Select("cmbSituacao", "Todos");
    EXPECT_EQ(view->FilterValues(coluna("DESCRICAO_SITUACAO")), (std::vector<String>{"Bloqueado", "Desbloqueado"}));
    // "Limpar" takes a column's filter away.
    script.Window("TcxFilterDialog").Click("btnLimpar");
    ShowColumnFilter(*view, *coluna("CODIGO_PRODUTO"));
    EXPECT_EQ(mostrados(), (std::vector<String>{"106", "104"}));
    script.Verify();
    // The keys move among the rows in the grid's order.
    view->MoveToShown(1);
    u.Focus("grdMaterial");
    // The keys follow the grid's order, so down from 106 reaches 104 and not the query's next row.
    u.Press(VK_DOWN);
    EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), "104");
    u.Press(VK_UP);
    EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), "106");

    u.Click("ckbFiltrosDinamicos");
    u.Click("btnLocalizar");
    // With the filters off, a header click no longer sorts, the count text is empty, and the code
    // column's filter is gone.
    view->HeaderClick(coluna("DESCRICAO_PRODUTO"));
    EXPECT_EQ(mostrados(), (std::vector<String>{"101", "102", "103", "104", "106"}));
    EXPECT_EQ(view->ShownRecordCountText(), "");
    EXPECT_FALSE(coluna("CODIGO_PRODUTO")->Filter.Active());
}

TEST_F(Produtos, AChangedProductIsShownAgainOnTheTabOfItsApprovalState) {
    // The workflow is on and product 106 has a pending unblock, so it is listed only on tab 1.
    Sql("INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
        "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, "
        "situacao_aprovacao) VALUES (3, 106, '2025-02-02', 'D', 'P');");
    TScript script;
    TF_Produtos& f = Abre();
    f.TabControl->SelectTab(1);
    ASSERT_EQ(Codigos(), (std::vector<String>{"106"}));
    // Double-clicking a product with a pending request first shows this message; once it is
    // answered, the detail window opens all the same.
    script.Message("Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo de "
                   "Aprovação para realizar novas alterações!")
        .Answer(mrOk);
    script.Window("TF_ProdutosDetalhe")
        .Do("the code is not typed on a change", [](TUser&) { EXPECT_FALSE(F_ProdutosDetalhe->DBEdit1->Enabled()); })
        // The window is locked while the change awaits approval: the row is
        // changed by the program.
        .Do("a change",
            [this](TUser&) {
                Q().Edit();
                Q().FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO EM PEÇA");
            })
        .Click("B_Grava");
    // Opens the detail window on the current row, 106, and then runs the scripted steps until
    // B_Grava.
    TUser(f).DblClick("grdMaterial");
    // After the save the list is still on tab 1 and still on sequencial 5, the product that was
    // changed.
    EXPECT_EQ(f.TabControl->TabIndex(), 1);
    EXPECT_EQ(Q().FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO EM PEÇA");
    // The window's close gives the publication fields back.
    EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
}

TEST_F(Produtos, TheListingPrintsTheGridsBandedViewInThePreview) {
    String titulo;
    std::vector<String> linhas;
    TScript script;
    TF_Produtos& f = Abre();
    EXPECT_TRUE(f.B_Print->Enabled());
    script.Window("TF_Preview")
        .Do("reads the listing",
            [&](TUser& u) {
                // The cast to TF_Preview holds because the script matched that window class. The
                // report may be some other type, in which case titulo stays empty and the check
                // after fails.
                auto& preview = static_cast<framework::TF_Preview&>(u.Form());
                if (auto* l = dynamic_cast<framework::TF_Listagem5*>(preview.ppViewer1->Report))
                    titulo = l->QRLabel1->Caption;
                linhas = preview.ppViewer1->ViewRows();
            })
        .Click("B_Sair");
    TUser(f).Click("B_Print");
    script.Verify();
    EXPECT_EQ(titulo, "Listagem Cadastro de Produtos");
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front(), "Listagem Cadastro de Produtos");
    // The listing prints from the grid's own banded view.
    EXPECT_EQ(f.cxGridBandTV, f.grdMaterialDBTableView1);
}

TEST_F(Produtos, AFailingLoadHidesTheWaitPanelAndReachesTheErrorWindow) {
    TScript script;
    TF_Produtos& f = Abre();
    TUser u(f);
    // An "=" on the creation date with text that is not a date makes the load fail on the server,
    // which brings up the error window.
    u.Select("ComboBox1", "Data Criação");
    u.Select("ComboBox2", "=");
    f.Word_Search->SetText("não é data");
    // Closes the error window so the click can return.
    script.Window("TF_Erro").Click("SpeedButton1");
    u.Click("btnLocalizar");
    // Even after the failure the wait panel, progress and cursor end as they do after a good open.
    EXPECT_FALSE(f.pnlAguarde->Visible());
    EXPECT_EQ(f.ProgressBar1->Position, 100);
    EXPECT_EQ(Screen->Cursor, crDefault);
}

// ---------------------------------------------------------------- record rules

namespace {

// The post of the row: true when it went through, false on the silent abort
// (the row is then given up).
bool Posta(db::TQuery& q) {
    // Any exception other than EAbort passes through to the test.
    try {
        q.Post();
        return true;
    } catch (const rtl::EAbort&) {
        // Cancel leaves edit state and CancelUpdates drops any cached change, so the next case
        // starts again from the stored row.
        q.Cancel();
        q.CancelUpdates();
        return false;
    }
}

}  // namespace

TEST_F(Produtos, ANewProductStartsWithItsDefaultsAndANewCode) {
    // A code a product already has is used up and skipped.
    Sql("INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, descricao) "
        "VALUES (50, 1, '201', 'JÁ TEM O CÓDIGO')");
    TScript script;
    Abre();
    // Insert fills the defaults. Both the product and material codes come from the material
    // sequence, here 202.
    Q().Insert();
    const struct {
        const char* campo;
        const char* valor;
    } esperados[] = {
        {"SEQUENCIAL_PRODUTO", "101"}, {"CODIGO_PRODUTO", "202"}, {"CODIGO_MATERIAL", "202"},
        {"TRIBUTA_IPI", "0"}, {"ALIQUOTA_IPI", "0"}, {"QUANTIDADE_CAIXA", "1"}, {"CONVERTE_CAIXA", "A"},
        {"METODO_CONVERSAO_UNIDADE", "E"}, {"TIPO_FRETE", "C"}, {"TIPO_CLASSIFICACAO", "CSO"}, {"PRINCIPAL", "1"},
        {"NATUREZA", "P"}, {"QUANTIDADE_MINIMA_PECAS", "1"}, {"QUANTIDADE_MAXIMA_PECAS", "99"}, {"SEXO", "S"},
        {"PERMITE_PEDIDO_SEM_LEITOR", "1"}, {"MOVIMENTACAO_PRODUCAO", "A"}, {"TIPO_UNIDADE_EXPEDICAO", "U"},
        {"TIPO_PESO_PADRAO", "A"}, {"CODIGO_BARRA", ""}, {"FORMA_EXPEDICAO_PADRAO", "L"},
        {"IMPRIMIR_ETIQUETA_PRODUCAO", "1"}, {"EPDV_QUANTIDADE_SECUNDARIA", "1"}, {"FORMA_MOVIMENTACAO", "C"},
        {"TIPO_LIMITE_PESO", "L"}, {"SITUACAO_APROVACAO_HISTORICO", "A"}, {"TIPO_EMBALAGEM_PRIMARIA", "VP"},
        {"ID_TIPO_EMBALAGEM_PRIMARIA", "1"}, {"TIPO_LINHA", "1"}, {"FORMA_COMPRA", "PC"},
        {"CALCULA_VALIDADE_SOBRE", "E"}, {"FORMA_RECEBIMENTO", "EI"}, {"REGRA_SAIDA", "CI"},
        {"PADRAO_CODIGO_BARRA", "UI"}, {"PESO_BRUTO", "0"}, {"TARA_GANCHEIRA", "0"}, {"PAPEL_IMUNE", "0"},
        {"SUGESTAO_REGRA_SAIDA_MANUAL", "0"}, {"ALIQUOTA_ICMS", ""}, {"DIAS_VALIDADE", ""},
    };
    // An empty string stands for a field left null, as for ALIQUOTA_ICMS and DIAS_VALIDADE.
    for (const auto& e : esperados) EXPECT_EQ(Q().FieldByName(e.campo)->AsString(), e.valor) << e.campo;
    EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
    Q().Cancel();
    // The sequence stays at 202 after Cancel, so the number is used up even though nothing was
    // saved.
    EXPECT_EQ(Valor("SELECT last_value FROM torel_mat.sq_codigo_material"), "202");
}

// With the approval workflow the list goes to the tab where it lists the
// product saved, which has no history yet.
TEST_F(Produtos, ANewProductIsSavedThroughTheDetailWindowAndTheListGoesToIt) {
    // Each round reloads the registry and frees the previous window, so both rounds start from the
    // same rows and both get code 201.
    for (const bool workflow : {false, true}) {
        SCOPED_TRACE(workflow ? "with the workflow" : "without the workflow");
        Sql(kRegistro);
        if (workflow) Sql("INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);");
        if (janela) janela->Free();
        TScript script;
        TF_Produtos& f = Abre();
        script.Window("TF_ProdutosDetalhe")
            .Do("fill in the product",
                [&](TUser& u) {
                    EXPECT_TRUE(F_ProdutosDetalhe->DBEdit1->Enabled());
                    u.Type("DBEdit_Descricao", "Paleta bovina");
                    const std::pair<const char*, Variant> valores[] = {
                        {"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 1}, {"CODIGO_IDENTIFICACAO", 1}, {"CODIGO_MARCA", 1},
                        {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"CODIGO_LINHA", 10}, {"ESPECIE_VOLUME", "CAIXA"},
                        {"ID_TIPO_CONSERVACAO", 1}, {"DIAS_VALIDADE", 20}, {"CODIGO_BARRA", "7891234000097"}};
                    for (const auto& [campo, valor] : valores) Q().FieldByName(campo)->SetValue(valor);
                })
            .Click("B_Grava")
            // Saved once without its language and GTIN rows, as a child row's
            // window saves it before its row is added; the save button itself
            // checks the rows every time.
            .Do("a child row's window saves the product", [](TUser&) { F_ProdutosDetalhe->Grava(); })
            .Click("B_Sair");
        // This message comes from the B_Grava click, which refuses because there is no language
        // row; the later Grava() call saves without that check.
        script.Message("É obrigatório informar ao menos um Idioma para o Produto!").Answer(mrOk);
        TUser(f).Click("B_Novo");
        script.Verify();

        // The lowercase description is stored in capitals, "Paleta bovina" becoming "PALETA
        // BOVINA". The nulls for ICMS and incubation are stored as 0.00 and 0.
        EXPECT_EQ(Valor("SELECT concat_ws('|', codigo_produto, codigo_material, descricao, tipo, situacao, "
                        "usuario_aprovacao, aliquota_icms, dias_incubacao, dias_validade, quantidade_maxima_pecas, "
                        "codigo_empresa, aliquota_ipi, tributa_ipi) FROM torel_ven.produto WHERE sequencial_produto = 101"),
                  "201|201|PALETA BOVINA|P|0|0|0.00|0|20|99|1|0.00|0");  // the description is kept in capitals
        EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
        if (workflow) {
            // The new product has no history, so with the workflow on it is listed on the first
            // tab, like the other products without history.
            EXPECT_EQ(f.TabControl->TabIndex(), 0);
        }
        EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), "201");
        // Six listed: the five from the registry and the new one.
        EXPECT_EQ(Codigos().size(), 6u);
    }
}

TEST_F(Produtos, ACodeOfAnotherProductOrMaterialIsRefusedAndTheOldCodeComesBack) {
    // Product 4 as complete as product 5, its own material of another code.
    Sql("UPDATE torel_ven.produto SET codigo_barra = '7891234000042' WHERE sequencial_produto = 4;"
        "INSERT INTO torel_ven.produto_pcp VALUES (3, 4, 1, 'COSTELA BOVINA');"
        "INSERT INTO torel_ven.produto_ean VALUES (4, 4, '13', '7891234000042')");
    TScript script;
    Abre();
    const struct {
        int produto;  // 5: code 106 and material 106; 4: code 104 and material 105
        const char* codigo;
        const char* mensagem;  // none: the code is the product's own
    } casos[] = {
        {5, "150", "Operação não permitida! Já existe um material cadastrado com este código de Produto (150)."},
        {5, "101", "Operação não permitida! Já existe um material cadastrado com este código de Produto (101)."},
        {5, "104", "Operação não permitida! Já existe um produto cadastrado com este código (104)."},
        {5, "106", nullptr},
        {4, "106", "Operação não permitida! Já existe um material cadastrado com este código de Produto (106)."},
        // The code of the product's own material.
        {4, "105", nullptr},
    };
    // Each case edits afresh; the code of a refused case is put back and the edit cancelled, so
    // the next case starts from the stored row.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        Edita(c.produto);
        const String antigo = Q().FieldByName("CODIGO_PRODUTO")->AsString();
        Q().FieldByName("CODIGO_PRODUTO")->SetAsString(c.codigo);
        // The product's own code, or the code of its own material, posts without a message.
        if (!c.mensagem) {
            EXPECT_TRUE(Posta(Q()));
            continue;
        }
        script.Message(c.mensagem).Answer(mrOk);
        // Post is called directly, not through Posta, so the state after the abort can still be
        // checked.
        EXPECT_THROW(Q().Post(), rtl::EAbort);
        EXPECT_EQ(Q().State(), db::dsEdit);
        // After the refusal the row stays in edit state with the old code back in the field.
        EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), antigo);
        Q().Cancel();
    }
}

TEST_F(Produtos, EachRuleRefusesWithItsMessageOrLetsThePostGoOn) {
    // A label of product 5 in warehouse 3 is what makes the manual-movement case refuse with the
    // warehouse named in its message.
    Sql("INSERT INTO torel.etiqueta (id_etiqueta, sequencial_produto, codigo_almoxarifado, tipo) VALUES (1, 5, 3, 'E')");
    TScript script;
    Abre();
    using TCampos = std::vector<std::pair<const char*, Variant>>;
    const struct {
        const char* what;
        TCampos campos;
        const char* mensagem;  // nullptr: none
        bool posta;
    } casos[] = {
        {"no shelf life", {{"DIAS_VALIDADE", 0}}, "O Campo Dias Validade deve ser maior que 0 (zero)!", false},
        {"piece weights the wrong way round", {{"PESO_PECA_MINIMO", 2.5}, {"PESO_PECA_MAXIMO", 2}},
         "O Peso máximo da Classificação de Peso por Peça deverá ser maior que o Peso mínino!", false},
        {"equal piece weights", {{"PESO_PECA_MINIMO", 2}, {"PESO_PECA_MAXIMO", 2}}, nullptr, true},
        {"a chamber of no warehouse of the product", {{"CODIGO_CAMARA", 9}},
         "Câmara não localizada para o almoxarifado padrão!", false},
        {"a chamber of its warehouse", {{"CODIGO_CAMARA", 7}}, nullptr, true},
        {"an unknown SIF category is told but saved", {{"ID_CATEGORIA_SIF", 5}},
         "Atenção! Categoria SIF não localizada. Por favor verifique.", true},
        {"another product's bar code", {{"CODIGO_BARRA", "7891234000011"}},
         "ATENÇÃO: O Código de Barras informado já foi cadastrado e não pode ser duplicado! Por favor Verifique ", false},
        {"label update without bar-code movement",
         {{"UTILIZA_ATUALIZACAO_ETQ_RECP", 1}, {"MOVIMENTACAO_PRODUCAO", "A"}, {"FORMA_MOVIMENTACAO", "L"}},
         "Só é permitido realizar Processo de Atualização Etiqueta nos Produtos com Movimentação Automática com "
         "Código de Barra!",
         false},
        {"weight labels off a lot", {{"UTILIZA_ETQ_PESO_PREFIXO2", 1}, {"FORMA_MOVIMENTACAO", "C"}},
         "Só é permitido marcar \"Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir\", caso o produto "
         "não permita \"Peso Padrão\" e for \"Etiqueta por Lote\"!",
         false},
        {"weight labels by lot", {{"UTILIZA_ETQ_PESO_PREFIXO2", 1}, {"FORMA_MOVIMENTACAO", "L"}}, nullptr, true},
        {"bar-code shipping without a standard", {{"REGRA_SAIDA", "CB"}, {"ID_PRODUTO_EAN", Variant()}},
         "Quando é marcado a forma de expedição por código de barras nas Regras de Saída, é obrigatório informar um "
         "padrão de código de barras.",
         false},
        {"manual movement with labels in stock", {{"FORMA_MOVIMENTACAO", "M"}},
         "Não foi possível alterar a Forma de Movimentação pois existem etiquetas ativas no estoque(Almoxarifado 3). "
         "Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a alteração!",
         false},
    };
    // Each case edits product 5 from its stored row. A case that posted has its cached change
    // dropped so it does not carry into the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Edita(5);
        for (const auto& [campo, valor] : c.campos) Q().FieldByName(campo)->SetValue(valor);
        // Equal piece weights post, so the weight rule refuses only when the minimum is above the
        // maximum. The SIF case shows its message and posts all the same.
        if (c.mensagem) script.Message(c.mensagem).Answer(mrOk);
        EXPECT_EQ(Posta(Q()), c.posta);
        script.Verify();
        if (c.posta) Q().CancelUpdates();
    }
    // After all the cases the window's warehouse field is 0.
    EXPECT_EQ(janela->cod_almoxarifado, 0);
}

TEST_F(Produtos, TheFieldChecksWaitForAPendingProductAndAUserWithoutPermission) {
    TScript script;
    const struct {
        const char* what;
        const char* preparo;
    } casos[] = {
        {"pending approval",
         "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
         "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo, "
         "situacao_aprovacao) VALUES (7, 106, '2025-03-01', 'D', 'P')"},
        {"neither permission", "DELETE FROM torel_ven.permissao_produto"},
    };
    // In both set-ups, a zero shelf life and an empty description post without a message, while
    // the exit-rule check below still refuses.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Sql(kRegistro);
        if (*c.preparo) Sql(c.preparo);
        if (janela) janela->Free();
        TF_Produtos& f = Abre();
        // Product 5 (code 106) with a pending request is listed only on tab 1, so Edita can locate
        // it only there.
        if (f.vUtilizaAprovacaoWorkflow) f.TabControl->SelectTab(1);
        Edita(5);
        Q().FieldByName("DIAS_VALIDADE")->SetAsInteger(0);
        Q().FieldByName("DESCRICAO_PRODUTO")->Clear();
        EXPECT_TRUE(Posta(Q()));
        Q().CancelUpdates();
        // The rules after the checks hold all the same.
        Edita(5);
        Q().FieldByName("REGRA_SAIDA")->SetAsString("CB");
        Q().FieldByName("ID_PRODUTO_EAN")->Clear();
        script.MessageContaining("obrigatório informar um padrão de código de barras").Answer(mrOk);
        EXPECT_FALSE(Posta(Q()));
        script.Verify();
    }
}

// A change of the stock settings saves the product first: its own fields
// are checked as ever; only the checks that read the stock rows and the
// child tables, which the change is about to write, wait.
TEST_F(Produtos, AStockChangeKeepsTheFieldChecksButNotThoseOfTheStockRows) {
    // Without this produto_pcp row, product 5 unchanged fails only the language rule, which the
    // last case relies on.
    Sql("DELETE FROM torel_ven.produto_pcp WHERE sequencial_produto = 5");
    TScript script;
    Abre();
    using TCampos = std::vector<std::pair<const char*, Variant>>;
    const struct {
        const char* what;
        TCampos campos;
        const char* mensagem;  // the refusal without the stock change
        bool postaAlterandoEstoque;
    } casos[] = {
        {"an empty description", {{"DESCRICAO_PRODUTO", Variant()}}, "deve ser preenchido", false},
        {"no shelf life", {{"DIAS_VALIDADE", 0}}, "O Campo Dias Validade deve ser maior que 0 (zero)!", false},
        {"another product's bar code", {{"CODIGO_BARRA", "7891234000011"}}, "Código de Barras informado já foi cadastrado",
         false},
        {"a chamber of no warehouse of the product", {{"CODIGO_CAMARA", 9}},
         "Câmara não localizada para o almoxarifado padrão!", true},
        {"no language row", {}, "É obrigatório informar ao menos um Idioma para o Produto!", true},
    };
    for (const auto& c : casos) {
        // Each case runs without and then with the stock change. The field rules refuse both
        // times, while the chamber and language rules let the post through during a stock change.
        for (const bool alterandoEstoque : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (alterandoEstoque ? ", stock change" : ""));
            // The flag lives on the shared detail window, so it is reset after the loop to keep it
            // out of later tests.
            F_ProdutosDetalhe->V_ALTERANDO_ESTOQUE = alterandoEstoque;
            Edita(5);
            for (const auto& [campo, valor] : c.campos) Q().FieldByName(campo)->SetValue(valor);
            // The post goes through only during a stock change and only for a rule that waits for
            // it.
            const bool posta = alterandoEstoque && c.postaAlterandoEstoque;
            if (!posta) script.MessageContaining(c.mensagem).Answer(mrOk);
            EXPECT_EQ(Posta(Q()), posta);
            script.Verify();
            if (posta) Q().CancelUpdates();
        }
    }
    F_ProdutosDetalhe->V_ALTERANDO_ESTOQUE = false;
}

TEST_F(Produtos, AFiscalUserMustFillTheFiscalFieldsOnly) {
    // Sets up the registry's permission row with the arguments 0 and 1, as the test's name frames
    // it.
    Sql(Permissao(0, 1));
    TScript script;
    Abre();
    Edita(5);
    // The zero shelf life is not what gets reported; the fiscal field's message is the one shown.
    Q().FieldByName("DIAS_VALIDADE")->SetAsInteger(0);
    // The field is named by its label on the detail window.
    script.Message("Atenção! O Campo Tipo EFD deve ser preenchido. Por favor verifique!").Answer(mrOk);
    EXPECT_FALSE(Posta(Q()));
}

TEST_F(Produtos, OnlyTheFivePublishedFieldsMarkTheProductForPublication) {
    TScript script;
    Abre();
    // Description, family, group, warehouse and unit are published; observation and shelf life are
    // not.
    const std::pair<const char*, Variant> casos[] = {
        {"OBSERVACAO", "Produto com osso"}, {"DIAS_VALIDADE", 40}, {"DESCRICAO_PRODUTO", "ACÉM BOVINO EM CUBOS"},
        {"CODIGO_FAMILIA", 2}, {"CODIGO_GRUPO", Variant()}, {"CODIGO_ALMOXARIFADO", 2},
        {"CODIGO_UNIDADE_MEDIDA", "CX"},
    };
    for (const auto& [campo, valor] : casos) {
        SCOPED_TRACE(campo);
        // Both flags are reset each round, so a change is marked only by its own post.
        F_ProdutosDetalhe->Tipo_Operacao = "N";
        F_ProdutosDetalhe->EnviaWebHooks = "N";
        Edita(5);
        Q().FieldByName(campo)->SetValue(valor);
        // An empty group is refused as a required field, so its post fails and both flags stay
        // "N".
        if (String(campo) == "CODIGO_GRUPO")
            script.MessageContaining("deve ser preenchido").Answer(mrOk);
        const bool postou = Posta(Q());
        const bool publicado = String(campo) != "OBSERVACAO" && String(campo) != "DIAS_VALIDADE";
        // For example, CODIGO_FAMILIA 2 gives "S" and "U", while OBSERVACAO gives "N" and "N".
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, publicado && postou ? "S" : "N");
        EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, publicado && postou ? "U" : "N");
        Q().CancelUpdates();
    }
}

TEST_F(Produtos, TheStoredRowTakesNullsAsZeroAndTheDeleteRemovesIt) {
    TScript script;
    TF_Produtos& f = Abre();
    Edita(5);
    for (const char* c : {"ALIQUOTA_ICMS", "DIAS_INCUBACAO"}) Q().FieldByName(c)->Clear();
    Q().FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO PEÇA");
    // Stores the row through the same post, apply and commit steps the editing protocol uses.
    Grava();
    // The cleared ICMS and incubation come back as 0.00 and 0, the material code stays 106, and
    // the changing user is set.
    EXPECT_EQ(Valor("SELECT concat_ws('|', codigo_produto, descricao, tipo, aliquota_icms, dias_incubacao, "
                    "codigo_material, usuario_alteracao IS NOT NULL) FROM torel_ven.produto WHERE sequencial_produto = 5"),
              "106|ACÉM BOVINO PEÇA|P|0.00|0|106|t");
    // The cursor is placed back on product 5 before the delete, since the button removes the
    // current row.
    ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    script.Message("Deseja excluir registro?").Answer(mrYes);
    TUser(f).Click("B_Exclui");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto WHERE sequencial_produto = 5"), "0");
}

// At a plant's size the list's open reads the first screen and leaves the
// rest on the server, where no cursor holds them: the server computed that
// screen alone. The scroll bar's count is every product; the walk still
// reaches every product, and the dynamic filters, kept or switched on, hold
// them all. The copy dialog's product search reads only the screen it shows,
// and a reload back on a product deep in the list reads the screen that
// holds it.
TEST(ProdutosEmVolume, TheOpenReadsTheFirstScreenAndTheDynamicFiltersEveryProduct) {
    // No fixture is used here, so kRegistro is not loaded, and the test installs and removes the
    // error hook itself. The generated product with sequencial s has code 100000 + s.
    constexpr int kProdutos = 100000;
    testsupport::GeraProdutos(TestDatabase::Get(), kProdutos);
    TScript script;
    InstalaErro();
    TestConnection conn;
    rtl::TComponent owner;
    db::DriverConnection& servidor = conn.Database().Connection();
    // Rows are counted on the server connection before and after each step, so each step's fetch
    // can be measured.
    const int64_t antes = servidor.RowsReceived();
    TF_Produtos* f = CreateForm<TF_Produtos>(&owner);
    f->Show();
    db::TQuery& q = *f->Q_Produto;
    // The open received fewer rows than there are products, and the query holds fewer as well.
    EXPECT_LT(servidor.RowsReceived() - antes, kProdutos);
    EXPECT_LT(q.RecordCount(), kProdutos);
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO")->AsInteger(), 100001);
    // No server cursor whose name starts with "torel" is left open after the first screen was
    // read.
    auto cursores = conn.Query("SELECT COUNT(*) FROM pg_cursors WHERE name LIKE 'torel%'");
    cursores->Open();
    EXPECT_EQ(cursores->Fields(0)->AsInteger(), 0);
    // The query's counted rows cover every product even though it holds only part of them.
    EXPECT_EQ(CountedRows(q), kProdutos);
    EXPECT_LT(q.RecordCount(), kProdutos);

    // The copy dialog's search uses this global search window. It is created here and freed and
    // nulled after the run.
    framework::F_PesquisaGlobal5 = CreateForm<framework::TF_PesquisaGlobal5>(Application);
    auto* copia = CreateForm<products::TF_ProdutosCopiar>(&owner, "Produtos");
    script.Window("TF_PesquisaGlobal5").Do("the search's first screen", [&](TUser&) {
        db::TQuery& pesquisa = *framework::F_PesquisaGlobal5->Query;
        // The search holds at most one on-demand screen of rows while its count is every product.
        EXPECT_LE(pesquisa.RecordCount(), db::TDataSet::kRowsOnDemand);
        EXPECT_EQ(CountedRows(pesquisa), kProdutos);
    }).Click("B_OK");
    const int64_t antesDaPesquisa = servidor.RowsReceived();
    copia->b_CodigoOrigemClick(copia);
    script.Verify();
    // The whole search run received fewer than two screens of rows.
    EXPECT_LT(servidor.RowsReceived() - antesDaPesquisa, 2 * db::TDataSet::kRowsOnDemand);
    EXPECT_EQ(copia->edt_CodigoOrigem->Value(), 100001);
    copia->Free();
    framework::F_PesquisaGlobal5->Free();
    framework::F_PesquisaGlobal5 = nullptr;
    // A reload back on a product deep in the list reads the screen that
    // holds it, not the products before it.
    const int64_t antesDoRetorno = servidor.RowsReceived();
    // Goes to sequencial 99999, whose code is 199999, and reads fewer than three screens to get
    // there.
    f->localizaProdutoInsercao(kProdutos - 1, "A");
    EXPECT_LT(servidor.RowsReceived() - antesDoRetorno, 3 * db::TDataSet::kRowsOnDemand);
    EXPECT_EQ(q.RecNo(), kProdutos - 1);
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO")->AsInteger(), 100000 + kProdutos - 1);
    // Prior reaches 199998, so the rows before the repositioned one can still be reached.
    q.Prior();
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO")->AsInteger(), 100000 + kProdutos - 2);
    ASSERT_TRUE(q.Locate("SEQUENCIAL_PRODUTO", Variant(kProdutos - 1)));
    EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO")->AsInteger(), 100000 + kProdutos - 1);
    q.Last();
    EXPECT_EQ(q.RecNo(), kProdutos);

    TUser u(*f);
    u.Click("ckbFiltrosDinamicos");
    const int64_t antesDosFiltros = servidor.RowsReceived();
    u.Click("btnLocalizar");
    // With the dynamic filters on, the reload receives at least every product and the query holds
    // them all.
    EXPECT_GE(servidor.RowsReceived() - antesDosFiltros, kProdutos);
    EXPECT_EQ(q.RecordCount(), kProdutos);
    EXPECT_FALSE(f->grdMaterialDBTableView1->DataController.DataModeController.GridMode);
    // A reload that keeps the filters holds every product again.
    f->cmbSituacaoPropertiesCloseUp(f);
    EXPECT_EQ(q.RecordCount(), kProdutos);
    EXPECT_EQ(q.RecNo(), 1);
    // Freed here because no fixture's TearDown runs for this test.
    f->Free();
    RemoveErro();
}
