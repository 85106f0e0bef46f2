// The product detail window as a whole: its save with the publication to
// the integration web service inside the save transaction (a real web
// service on loopback), the close question, the shipping-standard refusal
// and the shared helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <set>

#include "framework/U_Erro.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"
#include "tests/products/products_fixture.h"
#include "tests/products/webservice.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using products::TF_ProdutosDetalhe;
using namespace productstest;
using testsupport::TWebService;

namespace {

// Role password handed to the publication set-up below; the session test changes the role's
// password to make fresh log-ons fail and then sets it back to this value, so later cases and
// tests can log on again.
const char* const kSenhaPapel = "DETALHEROLEPASSWORD0000000001";

// Product 5 (code 106) of company 1 with its language and GTIN rows and
// every field the checks ask for, edited by a research-and-development user
// (who may change it); the API (resource "Produtos") is set apart.
const char* const kProduto = R"(
DELETE FROM torel_ven.item_pedido; DELETE FROM torel_ven.pedido;
DELETE FROM torel_ven.produto_ean; DELETE FROM torel_ven.produto_pcp; DELETE FROM torel_mat.estoque;
DELETE FROM torel_pcp.padrao_produto; DELETE FROM torel_ven.log_produto_fiscal;
DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_ven.produto; DELETE FROM torel_mat.material;
DELETE FROM torel_ven.permissao_produto; DELETE FROM torel.config_torel; DELETE FROM torel_mat.parametro_materiais;
DELETE FROM torel_mat.familia; DELETE FROM torel_mat.grupo; DELETE FROM torel_pcp.idioma;
INSERT INTO torel_pcp.idioma VALUES (1, 'PORTUGUÊS');
INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) VALUES (1);
INSERT INTO torel_mat.familia VALUES (1, 'CORTES BOVINOS');
INSERT INTO torel_mat.grupo VALUES (1, 1, 'RESFRIADOS', 1);
DELETE FROM torel_ven.linha; INSERT INTO torel_ven.linha VALUES (1, 10, 'LINHA BOVINA');
INSERT INTO torel_mat.material (codigo_material, nome) VALUES (106, 'ACÉM');
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca, sequencial_linha,
  especie_volume, id_tipo_conservacao, peso_bruto, peso_liquido, codigo_barra, dias_validade, tipo, situacao,
  usuario_aprovacao, forma_movimentacao, movimentacao_producao, regra_saida, codigo_almoxarifado,
  forma_expedicao_padrao) VALUES
  (5, 1, '106', 106, 'ACÉM BOVINO', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 1, 1, '7891234000066', 30, 'P', 0, 0, 'C', 'A',
   'CI', 1, 'L');
INSERT INTO torel_ven.produto_ean VALUES (3, 5, '13', '7891234000066');
INSERT INTO torel_ven.produto_pcp VALUES (2, 5, 1, 'ACÉM BOVINO');
)";

// Each test starts from product 5 seeded by kProduto, a user allowed to change it, the error
// window installed and the product list open on product 5. Tests queue the detail window's steps
// in a TScript and then open the window through the list, so the steps run inside that click.
class ProdutosDetalhe : public ::testing::Test {
protected:
    // The order matters: the CA file is exported before any window can open a TLS connection, and
    // the rows are seeded before the list is created, because the list loads its products when it
    // is shown.
    void SetUp() override {
        // The last argument of setenv, 1, overwrites a value left by an earlier test in the same
        // process.
        setenv("TOREL_WEBHOOKS_CA_FILE", testsupport::TCertificados::Get().ca.c_str(), 1);
        Sql(kProduto);
        // Permissao(1, 0) is appended to the user's SQL, so the permission row refers to the user
        // just written.
        Sql(kUsuario + Permissao(1, 0));
        InstalaErro();
        lista = CreateForm<TF_Produtos>(&owner);
        lista->Show();
        // The fixture stops here if product 5 is not in the list. Every test edits the row the
        // list's query stands on, so a miss would send each test to another product.
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    }
    // Runs SetUp's steps in reverse: the list, which owns the detail window, is freed before the
    // error window is removed.
    void TearDown() override {
        lista->Free();
        RemoveErro();
    }
    // Reads straight from the table and not through the window's query, so it shows only what a
    // save has committed. A save that was undone still returns the old text.
    static std::string Descricao() { return Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"); }
    // Joins the situation of every log row in id order, the oldest first. For example, a refusal
    // leaves "Integração Concluida,Integração Pendente (Cliente)". Tests compare it with "" when
    // no row exists.
    static std::string Log() {
        return Valor("SELECT string_agg(situacao, ',' ORDER BY id_integracao_log) FROM torel_mat.integracao_log");
    }
    // The list's own product query. The detail window edits this same row, which is why the tests
    // check Q().State() while the window is open and assign &Q() as MainTable when they call the
    // window's methods directly.
    db::TQuery& Q() { return *lista->Q_Produto; }
    // A TUser click on the list's B_Altera. The detail window opens inside this call, and the
    // scripted steps queued before it run then.
    void Altera() { TUser(*lista).Click("B_Altera"); }
    // A new product's fields that the checks ask for.
    void PreencheNovo() {
        // The values meet the seeded rows: family, group and conservation type 1, unit "KG", the
        // line whose code is 10 and the "CAIXA" volume species. The bar code differs from product
        // 5's, so the duplicate check passes.
        const std::pair<const char*, Variant> valores[] = {
            {"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 1}, {"CODIGO_IDENTIFICACAO", 1}, {"CODIGO_MARCA", 1},
            {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"CODIGO_LINHA", 10}, {"ESPECIE_VOLUME", "CAIXA"},
            {"ID_TIPO_CONSERVACAO", 1}, {"DIAS_VALIDADE", 20}, {"CODIGO_BARRA", "7891234000097"}};
        // SetValue takes the Variant as given, so the integer and string entries each reach their
        // field unchanged.
        for (const auto& [campo, valor] : valores) Q().FieldByName(campo)->SetValue(valor);
    }
    // While WS holds each call, the client's own session (every one but the
    // administrator's and the shared one) is ended; with SEMENTRADA its
    // fresh log-ons fail too, the role's password being another.
    void EncerraOClienteAoResponder(TWebService& ws, bool semEntrada = false) {
        // Reads the backend pid of the test's own connection. That is the "shared" session, which
        // must survive, because the test keeps querying through it after the call.
        auto pid = conn.Query("SELECT pg_backend_pid() PID");
        pid->Open();
        // The pid is captured as text by value, because the callback runs later, inside the web
        // service's handling of the request, after this method has returned.
        ws.AntesDeResponder([compartilhada = pid->FieldByName("PID")->AsString(), semEntrada] {
            // Changing the role's password here makes each new log-on of the client fail until a
            // test sets kSenhaPapel back.
            if (semEntrada) Sql("SELECT torel_define_role('TOREL_USER', 'OUTRASENHADOPAPEL000000000001')");
            // Ends every other backend of the current database. It spares the session running this
            // statement and the shared one, so only the window's sessions are cut while the
            // service still holds the call.
            Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
                " AND pid NOT IN (pg_backend_pid(), " + compartilhada + ")");
        });
    }

    // Opened first among the members, so its pid exists when EncerraOClienteAoResponder reads it.
    TestConnection conn;
    // Sets up the "Produtos" resource with its path "api/produtos" and the role password, for as
    // long as the fixture lives.
    TPublicacao publicacao{kSenhaPapel, 10, "Produtos", "api/produtos"};
    // Owns the list form, so a list that a test does not free is released with the fixture.
    rtl::TComponent owner;
    TF_Produtos* lista = nullptr;
};

}  // namespace

TEST_F(ProdutosDetalhe, AChangedDescriptionIsPublishedOnceInsideTheSaveAndCommitted) {
    // A local API that records each request. Recebidos() returns them in the order they arrived.
    TApiLocal ws;
    TScript script;
    // These steps run only once Altera opens the window, near the end of the test; this call only
    // queues them.
    script.Window("TF_ProdutosDetalhe")
        .Do("the window",
            [](TUser&) {
                EXPECT_EQ(F_ProdutosDetalhe->Caption, "Detalhes Produto");
                EXPECT_FALSE(F_ProdutosDetalhe->B_Novo->Enabled());
                // "U" marks an existing product opened for change.
                EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "U");
            })
        .Type("DBEdit_Descricao", "ACÉM BOVINO EM PEÇA")
        .Do("the save publishes and keeps the window open",
            [&](TUser&) {
                // Calls Grava directly, so the window stays open and the state right after the
                // publication can be checked. The single request and EnviaWebHooks set back to "N"
                // show that the change was published once and its mark was cleared.
                F_ProdutosDetalhe->Grava();
                EXPECT_EQ(ws.Recebidos().size(), 1u);
                EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
                EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "U");
                // Puts the row back into edit, so the B_Grava click below has a save to make. With
                // the mark cleared it sends nothing, which the single request checked after Altera
                // proves.
                F_ProdutosDetalhe->MainTable->Edit();
            })
        // Nothing more to publish: the next save sends nothing.
        .Click("B_Grava");
    Altera();
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    // id_integracao is the product's code, 106, and an existing product goes out as an "update".
    EXPECT_NE(r[0].body.find(R"("operacao":"update","id_integracao":106,)"), std::string::npos) << r[0].body;
    EXPECT_NE(r[0].body.find(R"("nome":"ACÉM BOVINO EM PEÇA")"), std::string::npos) << r[0].body;
    EXPECT_EQ(Descricao(), "ACÉM BOVINO EM PEÇA");
    // One save that was published gives one log row.
    EXPECT_EQ(Log(), "Integração Concluida");
    // Once the window has closed, both flags are back to "N", the same as on a fresh window.
    EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
    EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
}

// Each failure: the save is undone, the row stays in edit with what was
// typed, the user is told, and the log rows remain.
TEST_F(ProdutosDetalhe, AFailedPublicationUndoesTheSaveAndLeavesTheLog) {
    // The error body used for the cases that end in an HTTP status. The expected message is this
    // prefix followed by the text the case adds.
    const std::string erro = R"({"errorCode":"404","status":"Erro","message":)";
    struct Caso {
        const char* nome;
        int status;
        std::string corpo, mensagem;
        // tipo decides what stands at the configured address: types 0, 3, 4 and 5 use a real
        // TWebService, types 1 and 2 a port with no service behind it.
        int tipo;  // 0 web service, 1 refused, 2 never answers, 3 untrusted certificate, 4 redirect, 5 cut short
        const char* log;
    } casos[] = {
        {"refused", 200, R"({"status":"ERRO","message":"X"})", "X", 0,
         "Integração Concluida,Integração Pendente (Cliente)"},
        {"lower-case ok", 200, R"({"status":"ok","message":"minúsculo"})", "minúsculo", 0,
         "Integração Concluida,Integração Pendente (Cliente)"},
        {"no status", 200, R"({"resultado":"feito"})",
         "Atenção Json fora do padrão esperado pelo Dalvirem ERP! Campos esperados: status e message, por favor verifique!",
         0, "Integração Pendente (Cliente)"},
        {"403", 403, "", erro + R"("403 : Permissão negada"})", 0, "Integração Pendente (Cliente)"},
        {"500 OK", 500, "OK", erro + R"("OK"})", 0, "Integração Pendente (Servidor)"},
        {"500 in Latin-1", 500, "Servi\xE7o fora do ar", "Serviço fora do ar", 0, "Integração Pendente (Servidor)"},
        {"connection refused", 0, "",
         "Falha de rede #10061: o servidor recusou a conexão (o serviço não está no ar neste endereço).", 1,
         "Conexão Recusada (Servidor não está online)"},
        {"time-out", 0, "", "Falha de rede #10060: o servidor não respondeu dentro do tempo limite.", 2,
         "Integração Pendente (Cliente)"},
        {"untrusted", 0, "",
         "Falha na conexão segura (TLS): o certificado do servidor não é confiável ou não é deste endereço.", 3,
         "Integração Pendente (Cliente)"},
        {"redirect", 301, "",
         erro + R"("O servidor respondeu 301 (redirecionamento para http://127.0.0.1/novo/produtos): a chamada não )"
                R"(segue redirecionamentos. Corrija o endereço configurado do serviço."})",
         4, "Integração Pendente (Cliente)"},
        {"cut short", 200, R"({"status":"OK","message":"Registro)",
         "A resposta do servidor chegou incompleta: a conexão foi interrompida antes do fim.", 5,
         "Integração Pendente (Cliente)"},
    };
    // Each case opens the window, fails the save, closes it without saving and then checks the
    // database, so each case starts from the stored "ACÉM BOVINO".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clearing the log makes Log() show only the rows written by this case's save.
        Sql("DELETE FROM torel_mat.integracao_log");
        // Only one of the two is created. Whichever it is lives until the end of the iteration, so
        // the address stays valid while the window saves.
        std::unique_ptr<TWebService> ws;
        std::unique_ptr<testsupport::TPortaFechada> semServico;  // nothing listens, or nothing answers
        if (c.tipo == 0 || c.tipo >= 3) {
            // HttpsEstranho serves TLS with a certificate the CA file does not vouch for. The
            // other types use plain HTTP.
            ws = std::make_unique<TWebService>(c.tipo == 3 ? TWebService::TTipo::HttpsEstranho : TWebService::TTipo::Http);
            ws->Responde(c.status, c.corpo);
            // Type 4 answers its status with a location, and the expected message reports it as a
            // redirect that was not followed.
            if (c.tipo == 4) ws->Redireciona(c.status, "http://127.0.0.1/novo/produtos");
            // Type 5 ends the connection partway through the body: the case's body is cut at
            // "Registro" and never closes its JSON.
            if (c.tipo == 5) ws->CortaResposta();
            Url(ws->Url());
        } else {
            // Type 1 is a closed port, so the connection is refused (#10061). Type 2 accepts the
            // connection and never answers, so the call times out (#10060).
            semServico = c.tipo == 1 ? std::make_unique<testsupport::TPortaFechada>()
                                     : std::make_unique<testsupport::TServidorMudo>();
            Url(semServico->Url());
        }
        // Filled inside the error window's step, so they can be checked after the window has gone.
        String mostrada, lida;
        TScript script;
        script.Window("TF_ProdutosDetalhe")
            .Type("DBEdit_Descricao", "ACÉM NOVO")
            .Click("B_Grava")
            .Do("still open, in edit, with the typed text",
                [&](TUser&) {
                    EXPECT_TRUE(F_ProdutosDetalhe->Visible());
                    // The undone save keeps the row in edit with the typed text, while the table
                    // still holds the old description.
                    EXPECT_EQ(Q().State(), db::dsEdit);
                    EXPECT_EQ(Q().FieldByName("DESCRICAO_PRODUTO")->AsString(), "ACÉM NOVO");
                    EXPECT_EQ(Descricao(), "ACÉM BOVINO");
                    EXPECT_EQ(Log(), c.log);
                    // The mark stays "S", so the next save would try to publish again.
                    EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "S");
                })
            .Click("B_Sair");
        script.Window("TF_Erro")
            .Do("the message",
                [&](TUser& u) {
                    // The technical text the error window holds, and, just below, what its memo
                    // shows to the user.
                    mostrada = framework::F_Erro->sMensagemTecnica;
                    lida = u.Find<ui::TMemo>("Memo1").Text();
                })
            .Click("SpeedButton1");
        // Answering No drops the typed text, so the stored row must still be the old one
        // afterwards.
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        Altera();
        // 33 is the length of the fixed prefix "Erro ao comunicar com o WebHooks ", trailing space
        // included. The case's own message is compared from index 33 on.
        EXPECT_EQ(mostrada.substr(0, 33), "Erro ao comunicar com o WebHooks ");
        if (!c.mensagem.empty()) {
            EXPECT_EQ(mostrada.substr(33, c.mensagem.size()), c.mensagem) << mostrada;
        }
        EXPECT_EQ(mostrada.find("s3cret"), String::npos);
        // A text of the system's own: the user reads it as it was raised.
        EXPECT_EQ(lida, mostrada);
        EXPECT_EQ(Descricao(), "ACÉM BOVINO");
        // The log rows written during the failed save remain after the save was undone.
        EXPECT_EQ(Log(), c.log);
    }
}

// A new product whose first save the web service refused is still new on
// the next try, with the code typed since: it is published as an insert and
// stored under that code, as product and as material.
TEST_F(ProdutosDetalhe, ANewProductSavedAgainAfterARefusedSaveIsStillInserted) {
    TApiLocal ws;
    // The first answer refuses, so the product's first save, made when its language is added, must
    // leave nothing stored.
    ws.Responde(200, R"({"status":"ERRO","message":"Família não integrada"})");
    String gerado, sequencial;
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Type("DBEdit_Descricao", "Paleta bovina")
        .Do("fill in the product",
            [&](TUser&) {
                PreencheNovo();
                // Keeps the code the window gave the new product, to check that it appears in the
                // first request, and the sequence, to look the row up in the table.
                gerado = Q().FieldByName("CODIGO_PRODUTO")->AsString();
                sequencial = Q().FieldByName("SEQUENCIAL_PRODUTO")->AsString();
                // The language button sits on the technical-sheet page's languages tab, so both
                // pages are switched before it is clicked.
                F_ProdutosDetalhe->PageControl2->SetActivePage(F_ProdutosDetalhe->TabFichaTecnica);
                F_ProdutosDetalhe->pgFichaTecnica->SetActivePage(F_ProdutosDetalhe->TabIdiomas);
            })
        // Adding its language saves the product first; the service refuses.
        .Click("B_AdicionaDescricao")
        .Do("nothing stored; another code typed and the service fixed",
            [&](TUser&) {
                EXPECT_EQ(Q().State(), db::dsEdit);
                // A refused first save leaves no row under the new sequence.
                EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto WHERE sequencial_produto = " + sequencial), "0");
                // The code is changed to 777 and the service is switched to accept, so the second
                // click must insert under the new code.
                Q().FieldByName("CODIGO_PRODUTO")->SetAsInteger(777);
                ws.Responde(200, R"({"status":"OK","message":"Registro integrado"})");
            })
        .Click("B_AdicionaDescricao")
        .Click("B_Sair");
    // Closes the error window raised by the first, refused save.
    script.Window("TF_Erro").Click("SpeedButton1");
    // The language window opened by the second click: language 1 is typed and saved.
    script.Window("TF_ProdutosDetalheDescricao").Type("DBEdit2", "1").Type("edtDescricao", "paleta").Click("B_Grava");
    // B_Novo opens the detail window for a new product, and the queued steps run inside this call.
    TUser(*lista).Click("B_Novo");
    script.Verify();

    // The code typed, 777, is stored as both product and material code, and the description is
    // stored in upper case although it was typed "Paleta bovina".
    EXPECT_EQ(Valor("SELECT concat_ws('|', codigo_produto, codigo_material, descricao) FROM torel_ven.produto"
                    " WHERE sequencial_produto = " + sequencial),
              "777|777|PALETA BOVINA");
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 2u);
    const std::string documento = R"({"documento":"Produtos","operacao":"insert","id_integracao":)";
    // The first request was already an insert under the generated code. The comma after the code
    // is included, so a longer code that merely starts with it does not match.
    EXPECT_EQ(r[0].body.substr(0, documento.size() + gerado.size() + 1), documento + gerado + ",") << r[0].body;
    const std::string novo = documento + R"(777,"dados":{"codigo_produto":"777","nome":"PALETA BOVINA","tipo":"P",)";
    // The second request is still an insert, now under 777, with the upper-case name.
    EXPECT_EQ(r[1].body.substr(0, novo.size()), novo) << r[1].body;
    // DISTINCT shows that every log row was written as an inclusion, none as a change.
    EXPECT_EQ(Valor("SELECT string_agg(DISTINCT identificador, ',') FROM torel_mat.integracao_log"), "INCLUSÃO");
}

// Once the service has accepted the product, the save stands whatever
// happens to the client's own session meanwhile: the client logs on again
// for the log row, which keeps the answer.
TEST_F(ProdutosDetalhe, AnAcceptedPublicationKeepsTheSaveThoughTheClientsSessionIsLostMeanwhile) {
    TApiLocal ws;
    const std::string resposta = R"({"status":"OK","message":"Recebido"})";
    ws.Responde(200, resposta);
    // From here on, every answer of the service first ends the window's sessions, while the
    // request is still being held.
    EncerraOClienteAoResponder(ws);
    // Ten saves in a row show that each later save also logs on again. Each one adds exactly one
    // request and one log row, so after save i both counts equal i.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const std::string descricao = "ACÉM PUBLICADO " + std::to_string(i);
        TScript script;
        script.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", descricao).Click("B_Grava");
        Altera();
        script.Verify();
        EXPECT_EQ(Descricao(), descricao);
        EXPECT_EQ(ws.Recebidos().size(), size_t(i));
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log"), std::to_string(i));
        // Each log row keeps the service's answer, in full, beside the concluded situation.
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log WHERE json_retorno = '" + resposta +
                        "' AND situacao = 'Integração Concluida'"),
                  std::to_string(i));
    }
}

// The client's session ends while the service holds the call. A refusal
// still undoes the save and tells the service's reason; an acceptance whose
// log row cannot be written even on a fresh log-on keeps the save, tells
// the user so, and the row is written at the next call with its answer.
TEST_F(ProdutosDetalhe, WhenTheClientsSessionAndItsLogOnFailTheServicesAnswerStillDecidesTheSave) {
    const std::string aceito = R"({"status":"OK","message":"Recebido"})";
    const std::string recusado = R"({"status":"ERRO","message":"Família não integrada"})";
    const char* const aviso =
        "O registro foi gravado e o serviço de integração o aceitou, mas a linha do log da integração não pôde ser "
        "gravada: a conexão da integração com o banco de dados falhou, também ao entrar de novo. A linha será gravada "
        "na próxima chamada ao serviço.";
    struct Caso {
        const char* nome;
        std::string corpo;
        // With it set, the callback also changes the role's password, so the client cannot log on
        // again to write its log row.
        bool entradaFalha;     // a fresh log-on of the client fails too
        const char* descricao; // stored after the save
        // Null when no log row can be written during the save. The case then checks that the row
        // is written by the next call.
        const char* log;       // right after the save
    } casos[] = {
        {"refused", recusado, false, "ACÉM BOVINO", "Integração Concluida,Integração Pendente (Cliente)"},
        {"refused, no log-on", recusado, true, "ACÉM BOVINO", nullptr},
        {"accepted, no log-on", aceito, true, "ACÉM SEM LOG", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clearing the log makes Log() show only this case's rows.
        Sql("DELETE FROM torel_mat.integracao_log");
        TApiLocal ws;
        ws.Responde(200, c.corpo);
        EncerraOClienteAoResponder(ws, c.entradaFalha);
        // Chooses the expected course of the case: the accepted save closes the window after the
        // warning, while a refused save is closed by hand and dropped.
        const bool aceita = c.corpo == aceito;
        String mostrada;
        TScript script;
        // Kept as a reference, so the refused cases can add steps to the same window.
        auto& janela = script.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", "ACÉM SEM LOG").Click("B_Grava");
        if (aceita) {
            script.Message(aviso).Answer(mrOk);
        } else {
            janela.Click("B_Sair");
            script.Window("TF_Erro")
                .Do("the message", [&](TUser&) { mostrada = framework::F_Erro->sMensagemTecnica; })
                .Click("SpeedButton1");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        Altera();
        script.Verify();
        // Sets the role's password back after a case that changed it, so the next case and the
        // next test can log on.
        Sql(std::string("SELECT torel_define_role('TOREL_USER', '") + kSenhaPapel + "')");
        EXPECT_EQ(Descricao(), c.descricao);
        if (!aceita) {
            // A refusal shows the prefix followed by the service's own message, even though the
            // session was lost.
            EXPECT_EQ(mostrada, "Erro ao comunicar com o WebHooks Família não integrada");
        }
        EXPECT_EQ(ws.Recebidos().size(), 1u);
        if (c.log) {
            EXPECT_EQ(Log(), c.log);
        } else {
            EXPECT_EQ(Log(), "");
            // The next call writes the rows kept, oldest first, before its own.
            ws.AntesDeResponder(nullptr);
            ws.Responde(200, aceito);
            TScript outra;
            outra.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", "ACÉM DEPOIS").Click("B_Grava");
            Altera();
            outra.Verify();
            EXPECT_EQ(Descricao(), "ACÉM DEPOIS");
            EXPECT_EQ(ws.Recebidos().size(), 2u);
            // The kept row is written before the new call's own row. For an acceptance that gives
            // two concluded rows. For a refusal the first two rows carry the situations of the
            // refused save and the third the new acceptance.
            EXPECT_EQ(Log(), aceita ? "Integração Concluida,Integração Concluida"
                                    : "Integração Concluida,Integração Pendente (Cliente),Integração Concluida");
            // The kept row carries the answer of its own call, accepted or refused, and the new
            // row carries "aceito".
            EXPECT_EQ(Valor("SELECT string_agg(json_retorno, '|' ORDER BY id_integracao_log) FROM torel_mat.integracao_log"
                            " WHERE situacao = 'Integração Concluida'"),
                      (aceita ? aceito : recusado) + "|" + aceito);
        }
    }
}

// An accepted publication answered in Latin-1 keeps the save.
TEST_F(ProdutosDetalhe, AnOKAnsweredInLatin1KeepsTheSave) {
    TApiLocal ws;
    // The body is sent as ISO-8859-1 bytes (\xE7, \xE3, \xED), and the header declares that
    // charset. The literal is split after \xED so that "da" is not read as more hex digits.
    ws.Responde(200, "{\"status\":\"OK\",\"message\":\"Integra\xE7\xE3o conclu\xED" "da\"}", "application/json; charset=ISO-8859-1");
    TScript script;
    script.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", "ACÉM NOVO").Click("B_Grava");
    Altera();
    EXPECT_EQ(ws.Recebidos().size(), 1u);
    EXPECT_EQ(Descricao(), "ACÉM NOVO");
    EXPECT_EQ(Log(), "Integração Concluida");
    // The stored answer is the decoded text, with its accents as proper characters.
    EXPECT_EQ(Valor("SELECT json_retorno FROM torel_mat.integracao_log"),
              R"({"status":"OK","message":"Integração concluída"})");
}

TEST_F(ProdutosDetalhe, NothingIsPublishedUnlessAChangeOfAnEnabledResourceIsMarked) {
    // A plain service that answers nothing of its own. Until Url points the resource at it, the
    // resource has no address.
    TWebService ws;
    // Not enabled: the save goes through without a call.
    {
        TScript script;
        // The first save happens with no address set: the row is stored and no request is made.
        script.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", "SEM URL").Click("B_Grava");
        Altera();
        EXPECT_EQ(Descricao(), "SEM URL");
    }
    Url(ws.Url());
    // A field that is not published marks nothing.
    {
        TScript script;
        script.Window("TF_ProdutosDetalhe")
            .Do("shelf life", [&](TUser&) { Q().FieldByName("DIAS_VALIDADE")->SetAsInteger(45); })
            .Click("B_Grava");
        Altera();
        EXPECT_EQ(Valor("SELECT dias_validade FROM torel_ven.produto WHERE sequencial_produto = 5"), "45");
    }
    // A delete, or an operation other than insert and update, never publishes.
    F_ProdutosDetalhe->MainTable = &Q();
    for (const char* operacao : {"U", "N", "X"}) {
        F_ProdutosDetalhe->Tipo_Operacao = operacao;
        // The mark is forced to "S" before each call, so only the operation can stop the
        // publication.
        F_ProdutosDetalhe->EnviaWebHooks = "S";
        // The argument is true only for "U".
        products::EnviaProdutoWebHooks(String(operacao) == "U");
    }
    EXPECT_TRUE(ws.Recebidos().empty());
    // No log row is written either.
    EXPECT_EQ(Log(), "");
}

TEST_F(ProdutosDetalhe, TheCloseQuestionSavesDropsOrStaysAndGivesTheFlagsBack) {
    TApiLocal ws;
    // Only the save revises the technical sheet.
    struct Caso {
        TModalResult resposta;
        const char* descricao;
        size_t chamadas;
        const char* revisao;
    } casos[] = {{mrYes, "GRAVADA NO FECHAR", 1, "1"},
                 {mrNo, "GRAVADA NO FECHAR", 1, "1"},
                 {mrCancel, "GRAVADA NO FECHAR", 1, "1"}};
    // The text typed in each iteration. The cases list what is stored afterwards.
    const char* digitado[] = {"GRAVADA NO FECHAR", "DESCARTADA", "CANCELADA"};
    for (int i = 0; i < 3; ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(i);
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalhe").Type("DBEdit_Descricao", digitado[i]).Click("B_Sair");
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(c.resposta);
        // Cancel keeps the window open with the flags given back to "N". A second close answered
        // No then drops the text.
        if (c.resposta == mrCancel) {
            janela.Do("still open, flags given back",
                      [](TUser&) {
                          EXPECT_TRUE(F_ProdutosDetalhe->Visible());
                          EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
                          EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
                      })
                .Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        Altera();
        EXPECT_EQ(Descricao(), c.descricao);
        // The count is of all calls so far, so it stays 1 after the two cases that did not save.
        EXPECT_EQ(ws.Recebidos().size(), c.chamadas);
        // The revision is "1" because the only save, in the first case, raised it.
        EXPECT_EQ(Valor("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 5"), c.revisao);
        EXPECT_EQ(F_ProdutosDetalhe->Tipo_Operacao, "N");
        EXPECT_EQ(F_ProdutosDetalhe->EnviaWebHooks, "N");
    }
}

// A number typed in another form never keeps the product window open: the
// close asks about it, and not saving drops it.
TEST_F(ProdutosDetalhe, ANumberItsFieldRefusesNeverKeepsTheWindowOpen) {
    // The weight as text, or "" when it is NULL, so it can be compared after the window has
    // closed.
    const std::string antes = Valor("SELECT coalesce(peso_bruto::text, '') FROM torel_ven.produto WHERE sequencial_produto = 5");
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the shipping tab",
            [](TUser&) {
                // The tab and the tab it sits on.
                for (const char* nome : {"TabComercial", "tabExpedicao"}) {
                    auto* folha = dynamic_cast<TTabSheet*>(F_ProdutosDetalhe->FindComponent(nome));
                    folha->PageControl()->SetActivePage(folha);
                }
            })
        .Type("dbPesoBrt", "1.000,5")
        .Click("B_Sair");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    Altera();
    script.Verify();
    // The window closed although the field could not take the number.
    EXPECT_FALSE(F_ProdutosDetalhe->Visible());
    EXPECT_EQ(Valor("SELECT coalesce(peso_bruto::text, '') FROM torel_ven.produto WHERE sequencial_produto = 5"), antes);
}

TEST_F(ProdutosDetalhe, ShippingByBarcodeWithoutABarcodeStandardIsRefused) {
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("shipping by barcode", [&](TUser&) { Q().FieldByName("REGRA_SAIDA")->SetAsString("CB"); })
        .Type("DBEdit_Descricao", "NÃO GRAVA")
        .Click("B_Grava")
        .Do("nothing saved", [](TUser&) { EXPECT_TRUE(F_ProdutosDetalhe->Visible()); })
        .Click("B_Sair");
    script
        .Message("Quando é marcado a forma de expedição por código de barras nas Regras de Saída, é obrigatório informar "
                 "um padrão de código de barras.")
        .Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    Altera();
    // Neither the refused save nor the dropped close stored the description.
    EXPECT_EQ(Descricao(), "ACÉM BOVINO");
}

TEST_F(ProdutosDetalhe, TheChildRowWindowsLiveWithTheWindow) {
    // The GTIN child window already exists once the list exists, before any detail window is
    // opened.
    ASSERT_NE(products::F_ProdutosDetalheGuiaEan13, nullptr);
    EXPECT_EQ(products::F_ProdutosDetalheGuiaEan13->Caption, "Detalhes GTIN");
    EXPECT_EQ(products::F_ProdutosDetalheComposicaoCertificado->Caption,
              "Detalhes da Composição do Certificado e Guia de Trânsito");
    // Freeing the list and creating it again shows that the child windows are created again with
    // it.
    lista->Free();
    lista = CreateForm<TF_Produtos>(&owner);
    EXPECT_NE(products::F_ProdutosDetalheFornecimento, nullptr);
}

TEST_F(ProdutosDetalhe, TheHelpers) {
    struct {
        double valor, arredondado;
    } valores[] = {{0.125, 0.12}, {0.375, 0.38}, {2.5, 2.5}, {-0.125, -0.12}, {1.234, 1.23}, {1.236, 1.24}, {0, 0}};
    for (const auto& v : valores) EXPECT_DOUBLE_EQ(TF_ProdutosDetalhe::arredondaValor(2, v.valor), v.arredondado) << v.valor;

    struct {
        const char* texto;
        bool numeros;
    } textos[] = {{"", true},       {"0123456789", true}, {"12\b", false}, {"12\r", false}, {"12\x1b", false},
                  {"1\t2", false}, {"12a", false},       {"1.5", false},  {" 1", false}};
    for (const auto& t : textos) EXPECT_EQ(TF_ProdutosDetalhe::somenteNumeros(t.texto), t.numeros) << t.texto;

    // A folder named after the process id, so parallel runs do not share their files. It is
    // removed after the loop.
    const auto pasta = std::filesystem::temp_directory_path() / ("torel-img-" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    struct {
        const char* nome;
        std::string bytes;
        const char* tipo;
    } arquivos[] = {{"a.jpg", "\xFF\xD8\xFF\xE0", "JPEG"}, {"b.dat", "BM\x10", "BMP"}, {"c.bin", "\x89PNG", "PNG"},
                    {"d.gif", "GIF89a", "GIF"},           {"e.tiff", "I", "TIFF"},   {"f.png", "", "ANTES"}};
    for (const auto& a : arquivos) {
        const String caminho = (pasta / a.nome).string();
        std::ofstream(caminho, std::ios::binary) << a.bytes;
        // "ANTES" marks an output the call did not write, which is the case for the empty "f.png".
        String tipo = "ANTES";
        TF_ProdutosDetalhe::retornaTipoImagem(caminho, tipo);
        EXPECT_EQ(tipo, a.tipo) << a.nome;
    }
    std::filesystem::remove_all(pasta);

    // The product's orders and items as the test seeds them. The helper's comment says the product
    // was shipped only for company 2.
    Sql("INSERT INTO torel_ven.pedido VALUES (1, 1), (2, 2);"
        "INSERT INTO torel_ven.item_pedido VALUES (1, 1, 5, 0), (2, 2, 5, 1);");
    F_ProdutosDetalhe->MainTable = &Q();
    // For company 1 nothing is found, and no message is shown.
    EXPECT_FALSE(F_ProdutosDetalhe->existePedidoExpedido(5, 1));  // shipped only for company 2
    TScript script;
    // For company 2 the refusal names the product by its code, 106, and the method returns true.
    script.Message("Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o Produto 106.")
        .Answer(mrOk);
    EXPECT_TRUE(F_ProdutosDetalhe->existePedidoExpedido(5, 2));
}

// What the opening locks and tells, by the user's permissions, the
// installation's settings and the product's history.
TEST_F(ProdutosDetalhe, TheOpeningLocksAndWarnsByPermissionSettingAndHistory) {
    struct Caso {
        const char* nome;
        std::string preparo;
        bool pendente;  // the pending-approval warning
        // The three flags say whether the tare fields are editable, whether the bar-code field is
        // enabled, and whether the shipping check is read-only.
        bool taraEditavel, barraHabilitada, apuracaoSomenteLeitura;
    } casos[] = {
        {"plain user", "", false, false, false, false},
        {"research user allowed to change tares",
         Permissao(1, 0) +
             "INSERT INTO torel_rh.funcionario (codigo_funcionario, nome, username, permite_alterar_tara_produto)"
             " VALUES (1, 'TESTE', upper(session_user), 1);",
         false, true, true, false},
        {"research user, barcode generated",
         Permissao(1, 0) + "UPDATE torel.config_torel SET validar_ean_produto = 1;",
         false, false, false, false},
        {"stock movements", "INSERT INTO torel_ven.conta_corrente_produto VALUES (1, 5, 10);", false, false, false, true},
        {"pending approval",
         "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
         "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,"
         " situacao_aprovacao) VALUES (1, 106, '2025-01-01', 'B', 'A'), (2, 106, '2025-02-02', 'D', 'P');",
         true, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with none of the rows or settings the other cases add.
        Sql("DELETE FROM torel_ven.permissao_produto; DELETE FROM torel_rh.funcionario;"
            "DELETE FROM torel_ven.conta_corrente_produto; DELETE FROM torel_mat.parametro_materiais;"
            "DELETE FROM torel_mat.historico_bloqueio_material; UPDATE torel.config_torel SET validar_ean_produto = NULL;");
        if (!c.preparo.empty()) Sql(c.preparo);
        // A fresh list reads the permissions and settings the case just changed.
        lista->Free();
        lista = CreateForm<TF_Produtos>(&owner);
        lista->Show();
        // The pending case selects the list's tab 1 before locating product 5.
        if (c.pendente) lista->TabControl->SelectTab(1);
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        TScript script;
        // Only a pending approval shows this warning before the window opens.
        if (c.pendente)
            script
                .Message("Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo "
                         "de Aprovação para realizar novas alterações!")
                .Answer(mrOk);
        script.Window("TF_ProdutosDetalhe")
            .Do("the opening",
                [&](TUser&) {
                    auto* f = F_ProdutosDetalhe;
                    // Band 1 of the blocking grid shows only while an approval is pending.
                    EXPECT_EQ(f->cxGridBloqueioDBBTV->Bands(1)->Visible, c.pendente);
                    EXPECT_EQ(f->V_PERMITE_ALTERAR_TARA_PRODUTO, c.taraEditavel ? 1 : 0);
                    // Each tare field is read-only unless the employee row allows tares to be
                    // changed, and the packaging button follows the same rule.
                    for (TDBEdit* e : {f->DBEdit12, f->DBEdit13, f->DBEdit7, f->DBEdit38, f->dbTaraGancheira})
                        EXPECT_EQ(e->ReadOnly, !c.taraEditavel) << e->Name();
                    EXPECT_EQ(f->b_embalagem->Enabled(), c.taraEditavel);
                    // The case whose name contains "barcode" turns on bar-code validation, so the
                    // field is disabled and greyed. For the other cases the field is checked only
                    // where the case expects it to be enabled.
                    if (String(c.nome).find("barcode") != String::npos) {
                        EXPECT_FALSE(f->DBEdit2->Enabled());
                        EXPECT_EQ(f->DBEdit2->Color, clMenu);
                    } else if (c.barraHabilitada) {
                        EXPECT_TRUE(f->DBEdit2->Enabled());
                        EXPECT_EQ(f->DBEdit2->Color, clWindow);
                    }
                    // The shipping check is read-only only for the case with stock movements.
                    EXPECT_EQ(f->rgApuracaoExpedicao->ReadOnly, c.apuracaoSomenteLeitura);
                    // A change, not a new product: classification and weight unit stay.
                    EXPECT_FALSE(f->DBRGTipoClassificacao->Enabled());
                    EXPECT_FALSE(f->DBEdit3->Enabled());
                    EXPECT_FALSE(f->b_unid_peso->Enabled());
                    EXPECT_EQ(f->lblNomeDocumento->Caption, "Nenhum");
                    EXPECT_EQ(f->PageControl2->ActivePage(), f->TabInformacoesBasica);
                    EXPECT_EQ(f->pgEstoque->ActivePage(), f->tabEstoque);
                })
            .Click("B_Sair");
        Altera();
    }
}

TEST_F(ProdutosDetalhe, ThePrintButtonSavesFirstAndOpensTheProductsTechnicalSheet) {
    TApiLocal ws;
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Type("DBEdit_Descricao", "ACÉM PARA IMPRIMIR")
        .Click("B_ImprimirFichaTecnica")
        .Do("saved, still in edit", [&](TUser&) { EXPECT_EQ(Q().State(), db::dsEdit); })
        .Click("B_Sair");
    script.Window("TF_RFichaTecnica")
        .Do("the product's sheet",
            [&](TUser& u) {
                EXPECT_EQ(Descricao(), "ACÉM PARA IMPRIMIR");
                EXPECT_EQ(ws.Recebidos().size(), 1u);
                // The report window's caption carries the product's code and the description just
                // saved.
                EXPECT_EQ(u.Form().Caption, "Impressão - 106 - ACÉM PARA IMPRIMIR");
                EXPECT_EQ(Valor("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 5"), "1");
            })
        .Close();
    Altera();
}

TEST_F(ProdutosDetalhe, ATabThatBecomesActiveReloadsItsRows) {
    // Seeds one microbiological standard and two quality standards, and one stock row in store 1,
    // for the tabs to load.
    Sql("DELETE FROM torel_mat.conversao_unidade; DELETE FROM torel_mat.unidade_medida; DELETE FROM torel_mat.almoxarifado;"
        "INSERT INTO torel_pcp.padrao_produto (id_padrao_produto, sequencial_produto, tipo_padrao, descricao) VALUES"
        " (1, 5, 'M', 'SALMONELLA AUSENTE'), (2, 5, 'Q', 'COR VERMELHA'), (3, 5, 'Q', 'SEM ODOR');"
        "INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILOGRAMA');"
        "INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome) VALUES (1, 'CÂMARA DE RESFRIADOS');"
        "INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida) VALUES (106, 1, 'KG');");
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the tabs",
            [](TUser&) {
                auto* f = F_ProdutosDetalhe;
                struct {
                    const char* folha;
                    db::TQuery* linhas;
                    const char* parametro;
                    const char* valor;
                    int quantas;
                } casos[] = {{"tabPadraoMicrobiologico", f->Q_PadraoProduto, "TIPO_PADRAO", "M", 1},
                             {"tabCaracteristicasQualidade", f->Q_PadraoProduto, "TIPO_PADRAO", "Q", 2},
                             {"tabFichaEmbalagemPrimaria", f->Q_ImagemFichaTecnica, "TIPO_IMAGEM", "EP", 0},
                             {"tabFichaEmbalagemSecundaria", f->Q_ImagemFichaTecnica, "TIPO_IMAGEM", "ES", 0}};
                for (const auto& c : casos) {
                    // Setting the page does not call the change handler, so it is called here
                    // explicitly, as the tab control would.
                    f->pgFichaTecnica->SetActivePage(f->Folha(c.folha));
                    f->pgFichaTecnicaChange(f->pgFichaTecnica);
                    // The handler sets the kind parameter of the tab's query, and the row count
                    // shows the rows loaded for that kind.
                    EXPECT_EQ(c.linhas->ParamByName(c.parametro)->AsString(), c.valor) << c.folha;
                    EXPECT_EQ(c.linhas->RecordCount(), c.quantas) << c.folha;
                }
                f->pgEstoque->SetActivePage(f->tabEstoque);
                f->pgEstoqueChange(f->pgEstoque);
                // The stock tab loads the one stock row seeded for material 106.
                EXPECT_EQ(f->Q_Enderecamento->RecordCount(), 1);
            })
        .Click("B_Sair");
    Altera();
}

TEST_F(ProdutosDetalhe, AProductOpenedAndClosedUnchangedAsksNothingAndWritesNothing) {
    // Without a manual order the default shipping form is shown as "L"; a
    // product stored without one is not changed by merely being opened.
    Sql("UPDATE torel_ven.produto SET forma_expedicao_padrao = NULL WHERE sequencial_produto = 5");
    // Reopens the list on the same product, so the window reads the NULL.
    lista->ReabreMantendoPosicao();
    // The whole row as JSON, so that a change to any column would show.
    const std::string antes = Valor("SELECT row_to_json(p)::text FROM torel_ven.produto p WHERE sequencial_produto = 5");
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("nothing is marked changed",
            [](TUser&) {
                db::TDataSet* t = F_ProdutosDetalhe->MainTable;
                // The fields are compared only if the window has put its table into edit.
                if (t && t->State() == db::dsEdit)
                    for (int i = 0; i < t->FieldCount(); ++i) {
                        const db::TField* f = t->Fields(i);
                        EXPECT_EQ(rtl::VarToStr(f->OldValue()), rtl::VarToStr(f->Value())) << f->FieldName;
                    }
            })
        .Click("B_Sair");
    Altera();
    // The row is identical after opening and closing.
    EXPECT_EQ(Valor("SELECT row_to_json(p)::text FROM torel_ven.produto p WHERE sequencial_produto = 5"), antes);
}

// Every product of the demo plant, in both its companies and on every tab,
// opened and closed without typing: nothing is asked and no product row is
// written. One classification's text is stored in lower case and longer
// than the window shows it.
TEST(ProdutosDemonstracao, OpeningAndClosingWithoutTypingAsksNothingAndWritesNothing) {
    TestConnection conn;
    TestDatabase::Get().LoadDemoData();
    // Stores a long lower-case text for classification 5. The permission is appended to the same
    // batch.
    Sql("UPDATE torel_fis.classificacao_fiscal SET descricao = 'carnes de bovino, frescas ou refrigeradas, desossadas' ||"
        " repeat(', em peças', 30) WHERE id_classificacao_fiscal = 5;" + Permissao(1, 1));
    // Every product row as JSON in sequence order, one per line, so the comparison at the end
    // covers all products and all their columns.
    const std::string kProdutos =
        "SELECT string_agg(row_to_json(p)::text, E'\\n' ORDER BY sequencial_produto) FROM torel_ven.produto p";
    const std::string antes = Valor(kProdutos);
    InstalaErro();
    rtl::TComponent owner;
    std::set<int> abertos;
    for (const int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        // The list shows the user's default company, so each pass sets it before creating the
        // list.
        Sql("UPDATE torel.usuario SET codigo_empresa_padrao = " + std::to_string(empresa) +
            " WHERE usuario = upper(session_user)");
        auto* lista = CreateForm<TF_Produtos>(&owner);
        lista->Show();
        db::TQuery& q = *lista->Q_Produto;
        // The bound is at least 1, so a list with no tabs is still walked once, with no tab
        // selected.
        for (int aba = 0; aba < std::max(lista->TabControl->Tabs.Count(), 1); ++aba) {
            if (lista->TabControl->Tabs.Count() > 0) lista->TabControl->SelectTab(aba);
            // The sequences and approval states are collected before any window opens, because
            // opening a product moves the query away from the walk.
            std::vector<std::pair<int, String>> produtos;
            for (q.First(); !q.Eof(); q.Next())
                produtos.emplace_back(q.FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(),
                                      q.FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString());
            for (const auto& [sequencial, situacao] : produtos) {
                SCOPED_TRACE(sequencial);
                ASSERT_TRUE(q.Locate("SEQUENCIAL_PRODUTO", Variant(sequencial)));
                TScript script;
                // A product waiting for approval tells so; that is no question.
                if (lista->vUtilizaAprovacaoWorkflow && situacao == "P")
                    script
                        .Message("Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo "
                                 "Processo de Aprovação para realizar novas alterações!")
                        .Answer(mrOk);
                script.Window("TF_ProdutosDetalhe")
                    .Do("nothing is marked changed",
                        [](TUser&) {
                            const db::TDataSet* t = F_ProdutosDetalhe->MainTable;
                            for (int i = 0; i < t->FieldCount(); ++i) {
                                const db::TField* f = t->Fields(i);
                                // Each field's value must equal its old value, so nothing is
                                // marked as changed.
                                EXPECT_EQ(rtl::VarToStr(f->Value()), rtl::VarToStr(f->OldValue())) << f->FieldName;
                            }
                        })
                    .Click("B_Sair");
                TUser(*lista).Click("B_Altera");
                script.Verify();
                // The set counts each product once, even if it shows on several tabs or in both
                // companies.
                abertos.insert(sequencial);
            }
        }
        lista->Free();
    }
    RemoveErro();
    // Every product in the table was opened at least once.
    EXPECT_EQ(abertos.size(), size_t(std::stoi(Valor("SELECT count(*) FROM torel_ven.produto"))));
    EXPECT_EQ(Valor(kProdutos), antes);
}

// Two stations on one product, the other in a process of its own: what the
// other station stored while this one's window was open is never lost.
// Both changing the description: this save is refused in Portuguese, what
// was typed stays on screen, nothing is published, and the product opens
// again on the other's text. The other filling only the observation: this
// description is stored beside it and published.
TEST_F(ProdutosDetalhe, TwoStationsSavingOneProductNeverLoseTheOthersChange) {
    struct Caso {
        const char* nome;
        const char* outra;
        bool recusa;
        // "description|observation", with "" for a NULL observation.
        const char* linha;  // description | observation afterwards
        size_t publicacoes;
    } casos[] = {
        {"both change the description",
         "UPDATE TOREL_VEN.PRODUTO SET DESCRICAO = 'ACÉM DA OUTRA' WHERE SEQUENCIAL_PRODUTO = 5", true,
         "ACÉM DA OUTRA|", 0},
        {"the other fills the observation",
         "UPDATE TOREL_VEN.PRODUTO SET OBSERVACAO = 'DA OUTRA' WHERE SEQUENCIAL_PRODUTO = 5", false,
         "ACÉM DESTA|DA OUTRA", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same stored row.
        Sql("UPDATE torel_ven.produto SET descricao = 'ACÉM BOVINO', observacao = NULL WHERE sequencial_produto = 5");
        // Reopens the query, so the window starts from the values just reset.
        Q().Close();
        Q().Open();
        ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        TApiLocal ws;
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalhe")
                           .Type("DBEdit_Descricao", "ACÉM DESTA")
                           .Do("the other station saves meanwhile", [&](TUser&) { OutraEstacao({c.outra}); })
                           .Click("B_Grava");
        if (c.recusa) {
            // Both changed the description, so this save is refused. The typed text stays on
            // screen, and the close then drops it.
            script.Message("Este produto foi alterado por outro usuário. Feche a janela e abra-o novamente.").Answer(mrOk);
            janela
                .Do("still open, in edit, with what was typed",
                    [&](TUser&) {
                        EXPECT_TRUE(F_ProdutosDetalhe->Visible());
                        EXPECT_EQ(Q().State(), db::dsEdit);
                        EXPECT_EQ(Q().FieldByName("DESCRICAO_PRODUTO")->AsString(), "ACÉM DESTA");
                    })
                .Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        Altera();
        script.Verify();
        EXPECT_EQ(Valor("SELECT descricao || '|' || coalesce(observacao, '') FROM torel_ven.produto"
                        " WHERE sequencial_produto = 5"),
                  c.linha);
        // The refused save publishes nothing. The save that stores its description beside the
        // other's observation publishes once.
        EXPECT_EQ(ws.Recebidos().size(), c.publicacoes);
        // Opened again, the window shows what is stored.
        EXPECT_EQ(Q().FieldByName("DESCRICAO_PRODUTO")->AsString() + "|" + Q().FieldByName("OBSERVACAO")->AsString(),
                  c.linha);
    }
}

// Two stations giving one new bar code to two products at once: the other
// station's new product takes it first, while this one saves product 5 with
// it. This save's check waits for the other's and then finds the code in
// use: it is refused and product 5 keeps its code.
TEST_F(ProdutosDetalhe, ABarCodeTwoStationsGiveAtOnceIsStoredOnce) {
    const std::string codigo = "7890000000017";
    // The code as it was before, or "" when it is NULL.
    const std::string antes = Valor("SELECT coalesce(codigo_barra, '') FROM torel_ven.produto WHERE sequencial_produto = 5");
    TOutraEstacao outra;
    TScriptQueVeTransacoes script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the code typed; the other station stores a product with it and holds its work",
            [&](TUser&) {
                Q().FieldByName("CODIGO_BARRA")->SetAsString(codigo);
                // The other station takes the advisory lock keyed on hashtext of the table and
                // column name and of the code, inserts product 900 with that code, and holds its
                // work, as the true argument asks. This save's check must wait for that lock.
                outra.Comeca({"SELECT CAST(pg_advisory_xact_lock(hashtext('TOREL_VEN.PRODUTO.CODIGO_BARRA'), hashtext('" +
                                  codigo + "')) AS VARCHAR(1)) FROM DUAL",
                              "INSERT INTO TOREL_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, CODIGO_PRODUTO, DESCRICAO,"
                              " CODIGO_BARRA) VALUES (900, 1, '900', 'DA OUTRA', '" + codigo + "')"},
                             true);
            })
        .Click("B_Grava")
        .Click("B_Sair");
    // The duplicate message is shown after the other station has finished and the code is found in
    // use.
    script.Message("ATENÇÃO: O Código de Barras informado já foi cadastrado e não pode ser duplicado! Por favor Verifique ")
        .Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    Altera();
    // Termina reports that the other station's work ended as expected.
    EXPECT_TRUE(outra.Termina());
    script.Verify();
    // The refusal is told once this save's unit has let go of the code.
    ASSERT_FALSE(script.abertas.empty());
    // The first value the script recorded is "0", taken when the refusal was shown.
    EXPECT_EQ(script.abertas[0], "0");
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto::text, ',') FROM torel_ven.produto WHERE codigo_barra = '" +
                    codigo + "'"),
              "900");
    // Product 5 keeps the bar code it had before.
    EXPECT_EQ(Valor("SELECT coalesce(codigo_barra, '') FROM torel_ven.produto WHERE sequencial_produto = 5"), antes);
}

// A new product whose code another station takes, in a process of its
// own, between this one's code check and its insert: the list's refusal of
// a code in use, in Portuguese; what was typed stays on screen and nothing
// is published; the other's product stays.
TEST_F(ProdutosDetalhe, ANewCodeAnotherStationTakesMeanwhileIsRefusedAsInUse) {
    TApiLocal ws;
    TOutraEstacao outra;
    String codigo;
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Type("DBEdit_Descricao", "Paleta bovina")
        .Do("fill in; the other station stores a product of the code and holds it",
            [&](TUser&) {
                PreencheNovo();
                codigo = Q().FieldByName("CODIGO_PRODUTO")->AsString();
                // Right after the code is read, the other station stores product 900 with the same
                // code and holds its work.
                outra.Comeca({ProdutoDaOutra(codigo)}, true);
                F_ProdutosDetalhe->PageControl2->SetActivePage(F_ProdutosDetalhe->TabFichaTecnica);
                F_ProdutosDetalhe->pgFichaTecnica->SetActivePage(F_ProdutosDetalhe->TabIdiomas);
            })
        // Adding its language saves the product first.
        .Click("B_AdicionaDescricao")
        .Do("still open with what was typed",
            [&](TUser&) {
                EXPECT_TRUE(F_ProdutosDetalhe->Visible());
                EXPECT_EQ(Q().FieldByName("DESCRICAO_PRODUTO")->AsString(), "PALETA BOVINA");
                EXPECT_EQ(Q().FieldByName("CODIGO_PRODUTO")->AsString(), codigo);
            })
        .Click("B_Sair");
    script.MessageContaining("Operação não permitida! Já existe um produto cadastrado com este código (").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    // Opening a new product from the list runs the queued steps.
    TUser(*lista).Click("B_Novo");
    EXPECT_TRUE(outra.Termina());
    script.Verify();
    // The first message shown is the refusal, naming the code, shown as an error.
    EXPECT_EQ(script.Shown().front().Request.Text,
              "Operação não permitida! Já existe um produto cadastrado com este código (" + codigo + ").");
    EXPECT_EQ(script.Shown().front().Request.Type, mtError);
    EXPECT_EQ(Valor("SELECT string_agg(sequencial_produto || ' ' || descricao, ',') FROM torel_ven.produto"
                    " WHERE codigo_produto = '" + codigo + "'"),
              "900 DA OUTRA");
    // The refused save sent nothing to the service.
    EXPECT_TRUE(ws.Recebidos().empty());
}
