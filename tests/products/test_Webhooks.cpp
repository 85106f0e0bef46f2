// The integration web-service client against a real web service on
// loopback: the document, the request, the answer rules and the call log,
// which its own connection commits whatever happens to the caller's save.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "integration/Webhooks.API.Conn.h"
#include "integration/Webhooks.API.Familia.h"
#include "integration/Webhooks.API.Produtos.h"
#include "tests/products/products_fixture.h"
#include "tests/products/webservice.h"
#include "tests/support/testdb.h"

using integration::TConexao;
using integration::TFamilia;
using integration::TMetodoHttp;
using integration::TProdutos;
using namespace productstest;
using testsupport::TWebService;

namespace {

const char* const kSenhaPapel = "WEBHOOKSROLEPASSWORD000000001";

// One product (key 5, code 106), two families, one material, and the API
// with its two resources; the URL is set by each test.
const char* const kCadastro = R"(
DELETE FROM torel_mat.integracao_log; DELETE FROM torel_mat.integracao_recurso; DELETE FROM torel_mat.integracao_api;
DELETE FROM torel_ven.log_produto_fiscal WHERE sequencial_produto IN (5, 6);
DELETE FROM torel_ven.produto WHERE sequencial_produto IN (5, 6); DELETE FROM torel_mat.familia WHERE codigo_familia IN (1, 2);
DELETE FROM torel_mat.material WHERE codigo_material = 106;
INSERT INTO torel_mat.familia VALUES (1, 'CORTES BOVINOS'), (2, 'EMBUTIDOS');
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material, codigo_almoxarifado,
  codigo_familia, codigo_grupo) VALUES (106, 'ACÉM', 'KG', 'P', 3, 2, 4);
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_almoxarifado, codigo_familia, codigo_grupo) VALUES
  (5, 1, '106', 106, 'ACÉM "BOVINO"', 'KG', 1, 1, 7),
  (6, 1, 'A7', NULL, 'CÓDIGO COM LETRA', 'UN', NULL, NULL, NULL);
INSERT INTO torel_mat.integracao_api VALUES (1, 'DALVIREMWEBHOOKS', NULL, ' webhook ', ' s3cret ');
INSERT INTO torel_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
  VALUES (10, 1, 'Produtos', 'api/produtos'), (11, 1, 'Familia', 'api/familias');
)";

class Webhooks : public ::testing::Test {
protected:
    void SetUp() override {
        TestDatabase::Get().DefineRolePassword(kSenhaPapel);
        Sql(kCadastro);
    }
    void TearDown() override { EsquecePapel(); }
    // The log rows as "status situation|resolve|resolved by" lines, oldest first.
    static std::string Log() {
        return Valor(
            "SELECT string_agg(identificador || ' ' || chave || ' ' || situacao || '|' || resolve_integracao || '|' ||"
            " coalesce(id_resolve_integracao - (SELECT min(id_integracao_log) FROM torel_mat.integracao_log) + 1, 0),"
            " E'\\n' ORDER BY id_integracao_log) FROM torel_mat.integracao_log");
    }
    static std::string Produto(const char* chave = "5", const char* operacao = "U") {
        TProdutos produtos(nullptr);
        return produtos.Post_Produto_Novo(chave, operacao, "N");
    }

    TestConnection conn;
};

const std::string kDocumentoProduto =
    R"({"documento":"Produtos","operacao":"update","id_integracao":106,"dados":{"codigo_produto":"106",)"
    R"("nome":"ACÉM \"BOVINO\"","tipo":"P","codigo_unidade_medida":"KG","codigo_almoxarifado":1,)"
    R"("codigo_familia":1,"codigo_grupo":7}})";

}  // namespace

TEST_F(Webhooks, AProductIsPostedAsItsDocumentWithTheHeadersAndCredentialsAndLogged) {
    TWebService ws;
    Url(ws.Url() + "/");  // the trailing slash is dropped
    EXPECT_EQ(Produto(), "OK");
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].path, "/api/produtos");
    EXPECT_EQ(r[0].body, kDocumentoProduto);
    EXPECT_EQ(r[0].Header("Authorization"), "Basic d2ViaG9vazpzM2NyZXQ=");
    EXPECT_EQ(r[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(r[0].Header("Content-Encoding"), "UTF-8");
    EXPECT_EQ(r[0].Header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(r[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(Log(), "ALTERAÇÃO 106 Integração Concluida|0|0");
    EXPECT_EQ(Valor("SELECT json_envio || '|' || json_retorno || '|' || mensagem_retorno FROM torel_mat.integracao_log"),
              kDocumentoProduto + R"(|{"status":"OK","message":"Registro integrado"}|{"status":"OK","message":"Registro integrado"})");
    EXPECT_EQ(Valor("SELECT ultima_mensagem || '|' || (ponteiro_integracao IS NOT NULL) FROM torel_mat.integracao_recurso"
                    " WHERE id_integracao_recurso = 10"),
              "Integração OK|true");
}

TEST_F(Webhooks, TheMaterialAndTheFamilyGoOutAsTheirOwnDocuments) {
    TApiLocal ws;
    {
        TProdutos produtos(nullptr);
        EXPECT_EQ(produtos.Post_Produto("106", "I", "N"), "OK");
        TFamilia familia(nullptr);
        EXPECT_EQ(familia.Post_Familia("2", "U", "N"), "OK");
    }
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].body,
              R"({"documento":"Produtos","operacao":"insert","id_integracao":106,"dados":{"codigo_produto":106,)"
              R"("nome":"ACÉM","tipo":"P","codigo_unidade_medida":"KG","codigo_almoxarifado":3,"codigo_familia":2,)"
              R"("codigo_grupo":4}})");
    EXPECT_EQ(r[1].path, "/api/familias");
    EXPECT_EQ(r[1].body,
              R"({"documento":"Familia","operacao":"update","id_integracao":2,"dados":{"codigo_familia":2,"descricao":"EMBUTIDOS"}})");
    EXPECT_EQ(Log(), "INCLUSÃO 106 Integração Concluida|0|0\nALTERAÇÃO 2 Integração Concluida|0|0");
}

// Each answer: the publication's result and the log rows it leaves.
TEST_F(Webhooks, TheAnswerDecidesTheResultAndTheLogRows) {
    const std::string erro = R"({"errorCode":"404","status":"Erro","message":)";
    const std::string foraDoPadrao =
        "Atenção Json fora do padrão esperado pelo Dalvirem ERP! Campos esperados: status e message, por favor verifique!";
    struct Caso {
        int status;
        std::string corpo, resultado, log;
    } casos[] = {
        {200, R"({"status":"OK","message":"feito"})", "OK", "ALTERAÇÃO 106 Integração Concluida|0|0"},
        {201, R"({"mensagem":"feito","status":"OK"})", "OK", "ALTERAÇÃO 106 Integração Concluida|0|0"},
        {200, R"({"status":"ERRO","message":"X"})", "X",
         "ALTERAÇÃO 106 Integração Concluida|0|0\nALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {200, R"({"status":"ok","message":"minúsculo"})", "minúsculo",
         "ALTERAÇÃO 106 Integração Concluida|0|0\nALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {200, R"({"message":"status sem par"})", R"({"message":"status sem par"})",
         "ALTERAÇÃO 106 Integração Concluida|0|0"},
        {200, R"({"resultado":"feito"})", foraDoPadrao, "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {200, "", foraDoPadrao, "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {403, "", erro + R"("403 : Permissão negada"})", "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        // An error status gives the server's text as it came; a bare "OK",
        // which would read as a success, goes in the error object.
        {403, "proibido", "proibido", "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {404, "<html>não achado</html>", "<html>não achado</html>", "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {500, "OK", erro + R"("OK"})", "ALTERAÇÃO 106 Integração Pendente (Servidor)|1|0"},
        {503, R"({"status":"OK","message":"x"})", R"({"status":"OK","message":"x"})",
         "ALTERAÇÃO 106 Integração Pendente (Servidor)|1|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.corpo);
        Sql("DELETE FROM torel_mat.integracao_log");
        TApiLocal ws;
        ws.Responde(c.status, c.corpo);
        EXPECT_EQ(Produto(), c.resultado);
        EXPECT_EQ(ws.Recebidos().size(), 1u);
        EXPECT_EQ(Log(), c.log);
    }
}

// Answers in another charset than UTF-8 are read as text before they are
// parsed, logged or returned: by the charset declared, else as Latin-1 when
// the bytes are not UTF-8.
TEST_F(Webhooks, AnAnswerInLatin1IsReadAsTextLoggedAndReturned) {
    const std::string okLatin1 = "{\"status\":\"OK\",\"message\":\"Integra\xE7\xE3o feita\"}";
    const std::string okTexto = R"({"status":"OK","message":"Integração feita"})";
    struct Caso {
        const char* nome;
        int status;
        std::string corpo, tipo, resultado, log, retorno;
    } casos[] = {
        {"OK, charset declared", 200, okLatin1, "application/json; charset=ISO-8859-1", "OK",
         "ALTERAÇÃO 106 Integração Concluida|0|0", okTexto},
        {"OK, no charset", 200, okLatin1, "application/json", "OK", "ALTERAÇÃO 106 Integração Concluida|0|0", okTexto},
        {"OK, UTF-8 declared but Latin-1 sent", 200, okLatin1, "application/json; charset=utf-8", "OK",
         "ALTERAÇÃO 106 Integração Concluida|0|0", okTexto},
        {"OK in UTF-8 stays as it is", 200, okTexto, "application/json; charset=UTF-8", "OK",
         "ALTERAÇÃO 106 Integração Concluida|0|0", okTexto},
        {"refusal", 200, "{\"status\":\"ERRO\",\"message\":\"C\xF3" "digo inv\xE1lido\"}", "text/plain", "Código inválido",
         "ALTERAÇÃO 106 Integração Concluida|0|0\nALTERAÇÃO 106 Integração Pendente (Cliente)|1|0",
         R"({"status":"ERRO","message":"Código inválido"})"},
        {"windows-1252 declared", 200, "{\"status\":\"ERRO\",\"message\":\"\x93" "a\xE7\xE3o\x94\"}",
         "application/json; charset=\"windows-1252\"", "“ação”",
         "ALTERAÇÃO 106 Integração Concluida|0|0\nALTERAÇÃO 106 Integração Pendente (Cliente)|1|0",
         R"({"status":"ERRO","message":"“ação”"})"},
        {"500", 500, "Servi\xE7o indispon\xEDvel", "text/html; charset=iso-8859-1", "Serviço indisponível",
         "ALTERAÇÃO 106 Integração Pendente (Servidor)|1|0", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_mat.integracao_log");
        TApiLocal ws;
        ws.Responde(c.status, c.corpo, c.tipo);
        EXPECT_EQ(Produto(), c.resultado);
        EXPECT_EQ(ws.Recebidos().size(), 1u);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(Valor("SELECT coalesce(json_retorno, '') FROM torel_mat.integracao_log ORDER BY id_integracao_log LIMIT 1"),
                  c.retorno);
    }
}

// The service holds the call while a session goes away; the call reached
// it, so its row is there with what it answered. The shared session lost
// takes nothing from the log; the client's own, lost, is made again.
TEST_F(Webhooks, ACallHeldWhileASessionIsLostLeavesItsRowWithTheAnswer) {
    auto q = conn.Query("SELECT pg_backend_pid() PID");
    q->Open();
    const std::string compartilhada = q->FieldByName("PID")->AsString();
    q.reset();
    const std::string resposta = R"({"status":"OK","message":"Recebido"})";
    const struct {
        const char* nome;
        std::string sessoes;
    } casos[] = {
        {"the client's own session", "pid NOT IN (pg_backend_pid(), " + compartilhada + ")"},
        // Last: the test's shared connection stays lost.
        {"the shared session", "pid = " + compartilhada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_mat.integracao_log");
        TApiLocal ws;
        ws.Responde(200, resposta);
        ws.AntesDeResponder([&] {
            Sql("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity"
                " WHERE datname = current_database() AND " + c.sessoes);
        });
        EXPECT_EQ(Produto(), "OK");
        EXPECT_EQ(ws.Recebidos().size(), 1u);
        EXPECT_EQ(Log(), "ALTERAÇÃO 106 Integração Concluida|0|0");
        EXPECT_EQ(Valor("SELECT json_retorno FROM torel_mat.integracao_log"), resposta);
    }
}

// The refused port of a test stays refused while the test holds it: a
// server of another test program, binding as the web services do (address
// and port reused), cannot take it and get the call.
TEST(PortaFechada, NoServerTakesThePortWhileTheTestHoldsIt) {
    testsupport::TPortaFechada fechada;
    int outro = socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    setsockopt(outro, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    setsockopt(outro, SOL_SOCKET, SO_REUSEPORT, &sim, sizeof sim);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(fechada.Porta()));
    EXPECT_NE(bind(outro, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << "port " << fechada.Porta() << " taken";
    close(outro);
    int cliente = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(connect(cliente, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(errno, ECONNREFUSED);
    close(cliente);
}

// A service stopped as soon as it was made ends, whether or not its
// thread had begun listening; a test that sends it nothing does just that.
// Over many rounds the stop comes, now and then, before the thread runs.
TEST(WebServiceLocal, AServiceStoppedAsSoonAsItIsMadeEnds) {
    for (int i = 0; i < 300; ++i) {
        TWebService servico;
        EXPECT_GT(servico.Porta(), 0);
    }
}

TEST_F(Webhooks, AFailedTransportIsLoggedAndReturnedAsItsText) {
    testsupport::TPortaFechada fechada;
    Url(fechada.Url());
    String recusada = Produto();
    EXPECT_EQ(recusada.substr(0, 20), "Falha de rede #10061") << recusada;
    EXPECT_EQ(Log(), "ALTERAÇÃO 106 Conexão Recusada (Servidor não está online)|1|0");
    EXPECT_EQ(Valor("SELECT ultima_mensagem FROM torel_mat.integracao_recurso WHERE id_integracao_recurso = 10"),
              "Não Houve Integração");

    Sql("DELETE FROM torel_mat.integracao_log");
    setenv("TOREL_WEBHOOKS_TIMEOUT", "1", 1);
    testsupport::TServidorMudo mudo;
    Url(mudo.Url());
    String tempo = Produto();
    EXPECT_NE(tempo.find("não respondeu dentro do tempo limite"), String::npos) << tempo;
    EXPECT_EQ(Log(), "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0");
}

// A service that answers 100 MB, with success or error: at most 1 MiB of it
// is read, the log keeps and the user sees a head of 4 KiB (cut at a whole
// character and saying so), and the call ends long before its time-out.
TEST_F(Webhooks, ALongAnswerIsReadUpToABoundAndOnlyItsHeadIsLoggedAndShown) {
    const std::string corpo = R"({"status":"ERRO","message":"ação )";
    const std::string cortada = " [... resposta cortada: passa de 1 MiB]";
    const std::string recusa = "A resposta do serviço passa de 1 MiB e foi recusada: a integração não foi concluída.";
    const size_t tamanho = size_t(100) << 20;
    // The client's time-out is far longer than what reading 1 MiB takes; a
    // call that read the whole answer would still end before it.
    setenv("TOREL_WEBHOOKS_TIMEOUT", "300", 1);
    // The head of what the service sends, as the user and the log see it.
    auto cabecaValida = [&](const std::string& texto) {
        if (texto.size() < cortada.size() || texto.compare(texto.size() - cortada.size(), cortada.size(), cortada) != 0)
            return false;
        const std::string cabeca = texto.substr(0, texto.size() - cortada.size());
        std::string repetido;
        while (repetido.size() < cabeca.size()) repetido += corpo;
        return cabeca.size() <= 4096 && cabeca.size() > 4090 && repetido.compare(0, cabeca.size(), cabeca) == 0;
    };
    const struct {
        int status;
        const char* log;
    } casos[] = {
        {200, "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0"},
        {500, "ALTERAÇÃO 106 Integração Pendente (Servidor)|1|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        Sql("DELETE FROM torel_mat.integracao_log");
        TApiLocal ws;
        ws.RespondeLonga(c.status, corpo, tamanho);
        testsupport::TPicoMemoria memoria;
        const String resultado = Produto();
        EXPECT_LT(memoria.Crescimento(), 32l << 20);
        EXPECT_LT(ws.Enviados(), size_t(32) << 20);  // what the sockets hold besides the 1 MiB read
        EXPECT_EQ(Log(), c.log);
        const std::string retorno = Valor("SELECT coalesce(json_retorno, '') FROM torel_mat.integracao_log");
        const std::string mensagem = Valor("SELECT coalesce(mensagem_retorno, '') FROM torel_mat.integracao_log");
        if (c.status == 200) {
            // Refused with its reason; the head logged once, as the answer.
            EXPECT_EQ(resultado, recusa);
            EXPECT_TRUE(cabecaValida(retorno)) << retorno;
            EXPECT_EQ(mensagem, recusa);
        } else {
            // The server's text is the result: its head alone.
            EXPECT_TRUE(cabecaValida(resultado)) << resultado;
            EXPECT_EQ(retorno + mensagem, "");
        }
    }
}

// An answer within the bound but longer than the head is read whole; the
// log keeps its head once and says how long it was.
TEST_F(Webhooks, AnAnswerLongerThanTheHeadIsLoggedByItsHeadOnce) {
    TApiLocal ws;
    const std::string texto(10000, 'x');
    ws.Responde(200, R"({"status":"ERRO","message":")" + texto + R"("})");
    const String resultado = Produto();
    EXPECT_EQ(resultado, texto.substr(0, 4096) + " [... resposta cortada: 10000 bytes ao todo]");
    EXPECT_EQ(Valor("SELECT length(json_retorno) || '|' || mensagem_retorno FROM torel_mat.integracao_log"
                    " ORDER BY id_integracao_log LIMIT 1"),
              std::to_string(4096 + 44) + "|Resposta de 10030 bytes: o registro guarda os primeiros 4096.");
}

TEST_F(Webhooks, OverHttpsTheCertificateMustBeTrusted) {
    setenv("TOREL_WEBHOOKS_CA_FILE", testsupport::TCertificados::Get().ca.c_str(), 1);
    {
        TApiLocal ws(TApiLocal::TTipo::Https);
        EXPECT_EQ(Produto(), "OK");
        EXPECT_EQ(ws.Recebidos().size(), 1u);
    }
    Sql("DELETE FROM torel_mat.integracao_log");
    TWebService estranho(TWebService::TTipo::HttpsEstranho);
    Url(estranho.Url());
    String resultado = Produto();
    EXPECT_NE(resultado, "OK");
    EXPECT_TRUE(estranho.Recebidos().empty());
    EXPECT_EQ(Log(), "ALTERAÇÃO 106 Integração Pendente (Cliente)|1|0");
}

TEST_F(Webhooks, NothingIsSentForADisabledResourceAMissingRowOrACodeThatIsNoNumber) {
    TWebService ws;
    EXPECT_EQ(Produto(), "OK");  // no URL: not enabled
    Url(ws.Url());
    Sql("UPDATE torel_mat.integracao_recurso SET nome_recurso = 'Outro' WHERE id_integracao_recurso = 10");
    EXPECT_EQ(Produto(), "OK");
    Sql("UPDATE torel_mat.integracao_recurso SET nome_recurso = 'PRODUTOS' WHERE id_integracao_recurso = 10");
    EXPECT_EQ(Produto("999"), "Produto não foi encontrado, Verifique.");
    EXPECT_EQ(Produto("abc"), "Produto não foi encontrado, Verifique.");
    EXPECT_EQ(Produto("6"), "O código \"A7\" não é um número inteiro e não pode ser publicado.");
    TFamilia familia(nullptr);
    EXPECT_EQ(familia.Post_Familia("9", "I", "N"), "Familia não foi encontrada, Verifique.");
    EXPECT_TRUE(ws.Recebidos().empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(Webhooks, TheLogSurvivesTheRollbackOfTheCallersTransaction) {
    TApiLocal ws;
    ws.Responde(200, R"({"status":"ERRO","message":"recusado"})");
    conn.Database().StartTransaction();
    auto q = conn.Query("UPDATE torel_ven.produto SET descricao = 'NOVA' WHERE sequencial_produto = 5");
    q->ExecSQL();
    EXPECT_EQ(Produto(), "recusado");
    EXPECT_EQ(ws.Recebidos()[0].body.find(R"("nome":"NOVA")") != std::string::npos, true);  // the save in progress
    conn.Database().Rollback();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM \"BOVINO\"");
    EXPECT_EQ(Log(), "ALTERAÇÃO 106 Integração Concluida|0|0\nALTERAÇÃO 106 Integração Pendente (Cliente)|1|0");
}

TEST_F(Webhooks, TheCredentialsReachNoLogRowAndNoResult) {
    testsupport::TPortaFechada fechada;
    Url(fechada.Url());
    String recusada = Produto();
    TApiLocal ws;
    ws.Responde(401, "");
    String negada = Produto();
    for (const String& texto : {recusada, negada}) EXPECT_EQ(texto.find("s3cret"), String::npos) << texto;
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log WHERE concat(json_envio, json_retorno,"
                    " mensagem_retorno, situacao) LIKE '%s3cret%'"),
              "0");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log"), "2");
}

// The situation by status, and how a later failure of the same resource,
// operation and key resolves the one before it.
TEST_F(Webhooks, TheLogsSituationFollowsTheStatus) {
    struct Caso {
        int status;
        const char* situacao;
        int resolve;
        const char* ultima;
    } casos[] = {
        {200, "Integração Concluida", 0, "Integração OK"},
        {299, "Integração Concluida", 0, "Integração OK"},
        {300, "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {414, "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {415, "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {499, "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {500, "Integração Pendente (Servidor)", 1, "Integração com pendências"},
        {511, "Integração Pendente (Servidor)", 1, "Integração com pendências"},
        {512, "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {10061, "Conexão Recusada (Servidor não está online)", 1, "Não Houve Integração"},
        {404, "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {0, "ERRO DESCONHECIDO", 1, "Integração com pendências"},
    };
    Url("http://127.0.0.1:1");
    TConexao conexao(nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        Sql("DELETE FROM torel_mat.integracao_log");
        conexao.GravaLogIntegracao("api/produtos", TMetodoHttp::Put, c.status, "106", "{}", "resposta", "", "DalviremWebhooks", "");
        EXPECT_EQ(Valor("SELECT situacao || '|' || resolve_integracao || '|' || mensagem_retorno FROM torel_mat.integracao_log"),
                  std::string(c.situacao) + "|" + std::to_string(c.resolve) + "|resposta");
        EXPECT_EQ(Valor("SELECT ultima_mensagem FROM torel_mat.integracao_recurso WHERE id_integracao_recurso = 10"), c.ultima);
    }
}

TEST_F(Webhooks, ALaterCallResolvesTheEarlierFailureOfTheSameOperationAndKey) {
    Url("http://127.0.0.1:1");
    TConexao conexao(nullptr);
    struct Chamada {
        TMetodoHttp metodo;
        int status;
        const char* chave;
    } chamadas[] = {
        {TMetodoHttp::Put, 500, "106"},   // 1: resolved by 3
        {TMetodoHttp::Put, 500, "107"},   // 2: another key, stays
        {TMetodoHttp::Put, 10061, "106"}, // 3: resolved by 5
        {TMetodoHttp::Post, 500, "106"},  // 4: another operation, stays
        {TMetodoHttp::Put, 200, "106"},   // 5: the success resolves 3
    };
    for (const auto& c : chamadas)
        conexao.GravaLogIntegracao("api/produtos", c.metodo, c.status, c.chave, "{}", "r", "", "DalviremWebhooks", "m");
    EXPECT_EQ(Log(),
              "ALTERAÇÃO 106 Integração Pendente (Servidor)|0|3\n"
              "ALTERAÇÃO 107 Integração Pendente (Servidor)|1|0\n"
              "ALTERAÇÃO 106 Conexão Recusada (Servidor não está online)|0|5\n"
              "INCLUSÃO 106 Integração Pendente (Servidor)|1|0\n"
              "ALTERAÇÃO 106 Integração Concluida|0|0");
    // The resource's summary follows only the calls that resolved nothing:
    // the last of them is the failure of another operation.
    EXPECT_EQ(Valor("SELECT ultima_mensagem FROM torel_mat.integracao_recurso WHERE id_integracao_recurso = 10"),
              "Integração com pendências");
    EXPECT_EQ(Valor("SELECT mensagem_retorno FROM torel_mat.integracao_log ORDER BY id_integracao_log LIMIT 1"), "m");
    // A resource that is not the API's logs nothing.
    conexao.GravaLogIntegracao("api/outra", TMetodoHttp::Put, 200, "106", "{}", "r", "", "DalviremWebhooks", "");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.integracao_log"), "5");
}

TEST_F(Webhooks, TheOperationLettersAndTheErrorObject) {
    EXPECT_EQ(TConexao::RetornaOperacao("I"), "insert");
    EXPECT_EQ(TConexao::RetornaOperacao("D"), "delete");
    for (const char* l : {"U", "X", ""}) EXPECT_EQ(TConexao::RetornaOperacao(l), "update");
    EXPECT_EQ(TConexao::RetornaJsonErro("falhou").dump(), R"({"errorCode":"404","status":"Erro","message":"falhou"})");
}
