/*
 * Sends a publishing data module's record to the integration web service and keeps a log of every
 * call. Publica reopens the source query, builds the document with MontaDocumento and
 * RegistroParaJson, and hands it to a TConexao. RequestJson reads the API's URL and credentials,
 * sends the request and reads the answer. Each outcome goes through RegistraChamada and EscreveLog
 * to EscreveLinha, which inserts a log row and then either marks the key's earlier pending rows as
 * resolved or stamps the resource. Rows that could not be written wait in a process-wide list
 * until the next RequestJson, and TomaAvisoDoLog reads and clears the notice left when an accepted
 * call's row was lost.
 */
#include "integration/Webhooks.API.Conn.h"

#include <atomic>
#include <cmath>
#include <memory>

#include "framework/U_Datamodule_Library.h"
#include "framework/U_TOREL.h"
#include "platform/http/http.h"
#include "platform/rtl/formats.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/strings.h"

namespace integration {

namespace {

// What a call's status means for the log and for the resource.
struct TSituacao {
    // Stored in the log row's situacao column.
    const char* situacao;
    // Stored in the resource's ultima_mensagem, but only when the new row resolves no earlier row.
    const char* ultimaMensagem;
    // Written to resolve_integracao: 0 for a success, 1 for a pending call; only rows holding 1
    // can later be marked resolved.
    int resolve;
};

// Chooses by status range, so 404 (set by RequestJson's catch) counts as a client pending. A
// status of 418 falls between the ranges and gives "ERRO DESCONHECIDO" with resolve 1, as does any
// status below 200.
TSituacao SituacaoDoStatus(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (status == 10061) return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

// The label for the log's identificador column; Patch falls through to "PATCH".
String Identificador(TMetodoHttp metodo) {
    switch (metodo) {
        case TMetodoHttp::Post: return "INCLUSÃO";
        case TMetodoHttp::Put: return "ALTERAÇÃO";
        case TMetodoHttp::Consulta: return "CONSULTA";
        case TMetodoHttp::Delete: return "EXCLUSÃO";
        case TMetodoHttp::Patch: break;
    }
    return "PATCH";
}

// A missing, non-numeric, zero or negative setting gives the default; a fraction is truncated, so
// "2.9" gives 2 and "0.5" gives the default.
long Segundos(const char* nome, long padrao) {
    auto valor = rtl::InstallationSetting(nome);
    long segundos = valor ? static_cast<long>(rtl::StrToFloatDef(*valor, 0)) : 0;
    return segundos > 0 ? segundos : padrao;
}

// Only resets the text; the caller binds the parameters and then opens or executes the query.
void Reabre(db::TQuery* q, std::initializer_list<const char*> linhas) {
    q->Close();
    q->SQL.Clear();
    for (const char* l : linhas) q->SQL.Add(l);
}

// Log rows that could not be written yet, and the notice of the last one
// whose call the service accepted.
std::vector<TLinhaLog>& Pendentes() {
    // A function-local static, so the list is shared by every TConexao in the process and outlives
    // each instance.
    static std::vector<TLinhaLog> linhas;
    return linhas;
}

// Shared the same way; it is set by RequestJson and emptied by TomaAvisoDoLog.
String& AvisoDoLog() {
    static String aviso;
    return aviso;
}

// Stored as the notice when a call the service accepted could not have its log row written.
const char* const kAvisoLogPendente =
    "O registro foi gravado e o serviço de integração o aceitou, mas a linha do log da integração não pôde ser "
    "gravada: a conexão da integração com o banco de dados falhou, também ao entrar de novo. A linha será gravada "
    "na próxima chamada ao serviço.";

// The one-letter texts the callers pass; an empty text counts as "any other".
char Letra(const String& texto) { return texto.empty() ? '\0' : texto[0]; }

// An integral value as a JSON integer, so 12 is written "12" and not "12.0".
Json Numero(double valor) {
    // The 9e15 bound stays below 2^53, so every integral value that passes is exact: 12.0 gives
    // 12, while 12.5, NaN and infinities stay doubles.
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 9.0e15)
        return Json(static_cast<int64_t>(valor));
    return Json(valor);
}

}  // namespace

// Each instance logs on under its own database name, so its statements run in a session apart from
// the shared one.
TConexao::TConexao(rtl::TComponent* owner) : ui::TDataModule(owner) {
    SetName("Conexao");
    // The counter is shared by all instances, so the second one built is named
    // "Webhooks_Conexao_2".
    static std::atomic<int> instancias{0};
    Conexao = new db::TDatabase(this);
    Conexao->SetName("Conexao");
    // The queries below are bound to this name, so they run on this client's session.
    Conexao->SetDatabaseName("Webhooks_Conexao_" + std::to_string(++instancias));
    auto consulta = [this](const char* nome) {
        auto* q = new db::TQuery(this);
        q->SetName(nome);
        q->DatabaseName = Conexao->DatabaseName();
        return q;
    };
    TDadosAPI = consulta("TDadosAPI");
    TIntegracaoRecurso = consulta("TIntegracaoRecurso");
    TIntegracaoLog = consulta("TIntegracaoLog");
    // Opens the connection; any exception it raises leaves the constructor.
    DataModuleCreate(this);
}

// Every query is closed before its connection.
TConexao::~TConexao() {
    // The queries go before the connection they run on.
    TDadosAPI->Close();
    TIntegracaoRecurso->Close();
    TIntegracaoLog->Close();
    Conexao->Close();
}

// Copies the server, user, password and company from the shared "Data_Base" connection, skipping
// empty values, and raises when that connection is not registered.
void TConexao::DataModuleCreate(rtl::TComponent*) {
    db::TDatabase* compartilhada = db::TDatabase::FindDatabase("Data_Base");
    if (!compartilhada) throw rtl::Exception("Data Base Não Conectado");
    Conexao->DriverName = "ORACLE";
    Conexao->LoginPrompt = false;
    for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"}) {
        String valor = compartilhada->Params.Values(nome);
        if (!valor.empty()) Conexao->Params.Add(String(nome) + "=" + valor);
    }
    // Set before Open, so the role is enabled on the first log-on and again after each reopen done
    // by RegistraChamada.
    Conexao->AfterConnect = [this](rtl::TComponent* s) { ConexaoAfterConnect(s); };
    Conexao->Open();
}

// The statement runs on a local query bound to this client's database name, so it acts on this
// session only.
void TConexao::ConexaoAfterConnect(rtl::TComponent*) {
    db::TQuery papel;
    papel.DatabaseName = Conexao->DatabaseName();
    papel.SQL.Add("SET ROLE TOREL_USER IDENTIFIED BY " + framework::SenhaPapel());
    papel.ExecSQL();
}

// Only forwards to the framework's check.
bool TConexao::RecursoHabilitado(const String& ANomeApi, const String& ANomeRecurso) {
    return framework::RecursoIntegracaoHabilitado(ANomeApi, ANomeRecurso);
}

namespace {

// A column of the first enabled resource of the API whose other column
// equals the value (both without regard to case); the value itself when
// there is none. The column names are program text, never input.
String ColunaDoRecurso(db::TQuery* q, const char* coluna, const char* chave, const String& nomeApi,
                       const String& valor) {
    // The column names are joined into the SQL text, while the values are bound as parameters.
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(String("select ir.") + coluna);
    q->SQL.Add("  from torel_mat.integracao_api     ia");
    q->SQL.Add("     , torel_mat.integracao_recurso ir");
    q->SQL.Add(String(" where upper(ir.") + chave + ") = upper(:valor)");
    q->SQL.Add("   and ir.id_integracao_api = ia.id_integracao_api");
    // The API name matches as a substring, so any API whose name contains it qualifies, but only
    // when that API has a URL.
    q->SQL.Add("   and upper(ia.nome)       like ('%'||upper(:nome_api)||'%')");
    q->SQL.Add("   and ia.url               is not null");
    q->SQL.Add(" order by ir.id_integracao_recurso");
    q->ParamByName("valor")->SetAsString(valor);
    q->ParamByName("nome_api")->SetAsString(nomeApi);
    q->Open();
    // The first row in resource-id order wins. With no match the input comes back unchanged, so an
    // unknown service name is used as the resource name.
    String resultado = q->IsEmpty() ? valor : q->Fields(0)->AsString();
    q->Close();
    return resultado;
}

}  // namespace

// Resource name to service (stored_procedure).
String TConexao::RetornaNomeServico(const String& ANomeApi, const String& ANomeRecurso) {
    return ColunaDoRecurso(TIntegracaoRecurso, "stored_procedure", "nome_recurso", ANomeApi, ANomeRecurso);
}

// The reverse lookup: service to resource name.
String TConexao::RetornaNomeRecurso(const String& ANomeApi, const String& AServico) {
    return ColunaDoRecurso(TIntegracaoRecurso, "nome_recurso", "stored_procedure", ANomeApi, AServico);
}

// Only the first character counts, and case matters: "I" gives insert, "D" gives delete, and "U",
// "i" or empty give update.
String TConexao::RetornaOperacao(const String& AOperacao) {
    switch (Letra(AOperacao)) {
        case 'I': return "insert";
        case 'D': return "delete";
        default: return "update";
    }
}

// "I" gives Post, "U" Put, "D" Delete and "G" Consulta; any other first character, or an empty
// text, gives Patch.
TMetodoHttp TConexao::RetornaMetodoHttp(const String& letra) {
    switch (Letra(letra)) {
        case 'I': return TMetodoHttp::Post;
        case 'U': return TMetodoHttp::Put;
        case 'D': return TMetodoHttp::Delete;
        case 'G': return TMetodoHttp::Consulta;
        default: return TMetodoHttp::Patch;
    }
}

// The errorCode is "404" whatever the cause.
Json TConexao::RetornaJsonErro(const String& texto) {
    Json erro = Json::object();
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = texto;
    return erro;
}

// Drawn on the client's own connection: a sequence takes no part in a
// transaction, and the log of a call must not depend on the shared session,
// which may be lost while the service holds the call.
double TConexao::RetornaSequencia(const String& nome) {
    // The sequence name is trimmed before use.
    return framework::ProximaSequencia(rtl::Trim(nome), Conexao->DatabaseName());
}

String TConexao::RequestJson(const String& ANomeApi, const String& AOperacao, const String& AServico,
                             const String& Aid_integracao, const Json& AJson, int& AStatusCode,
                             const String& AMetodoLog, const String& AJsonRetorno) {
    // Serialised once, so the text sent and the text logged are the same.
    const String documento = AJson.dump();
    // AOperacao decides the request, while AMetodoLog only decides the log label; Publica passes
    // "I" here, so it always POSTs.
    const TMetodoHttp metodo = RetornaMetodoHttp(AOperacao);
    const TMetodoHttp metodoLog = RetornaMetodoHttp(AMetodoLog);
    // Returns whether the row was written; if not, the row waits in the pending list.
    auto grava = [&](int status, const String& resposta, const String& mensagem) {
        return RegistraChamada({AServico, metodoLog, status, Aid_integracao, documento, resposta, "", ANomeApi,
                                mensagem, rtl::Now()});
    };
    // Earlier pending rows go first, so the log keeps its call order.
    EscrevePendentes();

    // Unlike ColunaDoRecurso, the API is matched by its exact upper-case name.
    Reabre(TDadosAPI, {"SELECT api.id_integracao_api,", "       api.url,", "       api.usuario,",
                       "       torel_mat.senha_integracao_api(api.id_integracao_api) senha",
                       "  FROM torel_mat.integracao_api api", " WHERE UPPER(nome) = :nome_api"});
    TDadosAPI->ParamByName("nome_api")->SetAsString(rtl::AnsiUpperCase(ANomeApi));
    TDadosAPI->Open();
    // A missing API or a null URL returns an error text with no request, no log row and
    // AStatusCode unchanged.
    if (TDadosAPI->IsEmpty() || TDadosAPI->FieldByName("URL")->IsNull()) {
        TDadosAPI->Close();
        return RetornaJsonErro("URL API não informado.").dump();
    }
    String url = TDadosAPI->FieldByName("URL")->AsString();
    // Drops one trailing slash so the joined URL has no double slash.
    if (!url.empty() && url.back() == '/') url.pop_back();
    http::TRequest pedido;
    pedido.Url = url + "/" + AServico;
    pedido.UserName = rtl::Trim(TDadosAPI->FieldByName("USUARIO")->AsString());
    pedido.Password = rtl::Trim(TDadosAPI->FieldByName("SENHA")->AsString());
    TDadosAPI->Close();
    pedido.Body = documento;
    pedido.Headers = {"Content-Type: application/json", "Content-Encoding: UTF-8",
                      "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
                      "User-Agent: Mozilla/3.0 (compatible; Indy Library)"};
    // An empty CA file when the setting is absent.
    pedido.CaFile = rtl::InstallationSetting("TOREL_WEBHOOKS_CA_FILE").value_or("");
    pedido.ConnectTimeoutSeconds = Segundos("TOREL_WEBHOOKS_CONNECT_TIMEOUT", 10);
    pedido.TimeoutSeconds = Segundos("TOREL_WEBHOOKS_TIMEOUT", 60);

    String resposta;
    bool retida = false;
    try {
        // Consulta and Patch send nothing: the answer stays empty and reaches the
        // non-standard-answer error below, which logs 404.
        if (metodo == TMetodoHttp::Post || metodo == TMetodoHttp::Put || metodo == TMetodoHttp::Delete) {
            pedido.Method = metodo == TMetodoHttp::Post ? "POST" : metodo == TMetodoHttp::Put ? "PUT" : "DELETE";
            http::TResponse r = http::Send(pedido);
            AStatusCode = static_cast<int>(r.StatusCode);
            // A status outside 2xx is logged with an empty answer and returned as text, not
            // raised.
            if (r.StatusCode < 200 || r.StatusCode > 299) {
                grava(AStatusCode, "", "");
                if (AStatusCode == 403 && r.Body.empty()) return RetornaJsonErro("403 : Permissão negada").dump();
                // A redirection's body is no reason: the user reads where it
                // points and that it is not followed.
                if (AStatusCode >= 300 && AStatusCode <= 399) return RetornaJsonErro(http::RefusedRedirect(r)).dump();
                // The server's text as it came; only a bare "OK", which the
                // callers would take for a success, goes in the error object.
                return r.Body == "OK" ? RetornaJsonErro(r.Body).dump() : r.Body;
            }
            resposta = r.Body;
        }
        // Renames only the first "mensagem" key; 10 is the length of the key with its quotes.
        size_t mensagem = resposta.find("\"mensagem\"");
        if (mensagem != String::npos) resposta.replace(mensagem, 10, "\"message\"");
        // A plain substring test: both words anywhere in the text pass, before any parsing.
        if (resposta.find("status") != String::npos && resposta.find("message") != String::npos) {
            const bool registrada = grava(AStatusCode, resposta, "");
            // Any AJsonRetorno other than "N" returns the answer as it came, already logged,
            // without reading its status.
            if (AJsonRetorno != "N") return resposta;
            // Invalid JSON throws here; the catch logs it and raises its text.
            Json answer = Json::parse(resposta);
            if (!answer.is_object()) throw rtl::Exception("A resposta não é um objeto JSON: " + resposta);
            // A top-level object without "status" (the word only nested or inside a value) is
            // returned as it came.
            if (!answer.contains("status")) return resposta;
            if (answer["status"] == "OK") {
                // Accepted: nothing of the log may undo the save now.
                if (!registrada) AvisoDoLog() = kAvisoLogPendente;
                return "OK";
            }
            // A string message is used as is, any other kind as its JSON text.
            const Json& texto = answer.contains("message") ? answer["message"] : Json("");
            throw rtl::Exception(texto.is_string() ? texto.get<String>() : texto.dump());
        }
        // Marks that the log keeps the service's own answer, with the error text as the message.
        retida = true;
        throw rtl::Exception(
            "Atenção Json fora do padrão esperado pelo Dalvirem ERP! Campos esperados: status e message, por favor "
            "verifique!");
    } catch (const std::exception& e) {
        // An rtl::Exception supplies its Message; any other exception supplies what().
        const rtl::Exception* propria = dynamic_cast<const rtl::Exception*>(&e);
        const String mensagem = propria ? propria->Message : String(e.what());
        const String resultado = retida ? resposta : RetornaJsonErro(mensagem).dump();
        const String aparada = rtl::Trim(mensagem);
        // Gives 10061 only when the trimmed message is at least 20 characters long and holds
        // "10061" at offsets 15 to 19; otherwise it gives 404, which SituacaoDoStatus reads as a
        // client pending.
        const int status = aparada.size() >= 20 && aparada.compare(15, 5, "10061") == 0 ? 10061 : 404;
        // Without retida the error object already carries the text, so the message column stays
        // empty.
        grava(status, resultado, retida ? mensagem : String());
        // Always raised as rtl::Exception, whatever the original type was.
        throw rtl::Exception(mensagem);
    }
}

// Unlike RegistraChamada, a failure here propagates and the row is not kept.
void TConexao::GravaLogIntegracao(const String& servico, TMetodoHttp metodo, int statusCode, const String& chave,
                                  const String& documento, const String& resposta, const String& prefixo,
                                  const String& nomeApi, const String& mensagem) {
    EscreveLog({servico, metodo, statusCode, chave, documento, resposta, prefixo, nomeApi, mensagem, rtl::Now()});
}

// The second attempt closes and reopens the connection, which reruns ConexaoAfterConnect; failures
// of Close or Open are caught as well.
bool TConexao::RegistraChamada(const TLinhaLog& linha) {
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            if (tentativa > 0) {
                Conexao->Close();
                Conexao->Open();
            }
            EscreveLog(linha);
            return true;
        } catch (const std::exception&) {
            // Tried again on a fresh log-on, then kept.
        }
    }
    // After both attempts fail, the row is kept for the next RequestJson.
    Pendentes().push_back(linha);
    return false;
}

// A row is removed only after it is written, so the first failure leaves it and every later row in
// place, in order.
void TConexao::EscrevePendentes() {
    std::vector<TLinhaLog>& pendentes = Pendentes();
    try {
        while (!pendentes.empty()) {
            EscreveLog(pendentes.front());
            pendentes.erase(pendentes.begin());
        }
    } catch (const std::exception&) {
        // They wait for the next call; this one goes on.
    }
}

void TConexao::EscreveLog(const TLinhaLog& linha) {
    // All of the row or none of it: a row tried again is never doubled.
    Conexao->RunCommitted([&] { EscreveLinha(linha); });
}

void TConexao::EscreveLinha(const TLinhaLog& linha) {
    const auto& [servico, metodo, statusCode, chave, documento, resposta, prefixo, nomeApi, mensagem, agora] =
        linha;
    // For example, prefix "NF" with Post gives "NF INCLUSÃO"; RequestJson passes an empty prefix,
    // giving just "INCLUSÃO".
    const String identificador = prefixo.empty() ? Identificador(metodo) : prefixo + " " + Identificador(metodo);
    const TSituacao situacao = SituacaoDoStatus(statusCode);
    // The given message wins; otherwise the answer is stored as the message.
    const String mensagemRetorno = mensagem.empty() ? resposta : mensagem;

    // Falls back to the service itself when no resource names it.
    const String nomeRecurso = RetornaNomeRecurso(nomeApi, servico);
    Reabre(TIntegracaoRecurso, {"select id_integracao_recurso", "  from torel_mat.integracao_recurso",
                                " where upper(nome_recurso) = upper(:nome_recurso)",
                                "   and upper(stored_procedure) like ('%'||upper(:servico)||'%')",
                                " order by id_integracao_recurso"});
    TIntegracaoRecurso->ParamByName("nome_recurso")->SetAsString(nomeRecurso);
    TIntegracaoRecurso->ParamByName("servico")->SetAsString(servico);
    TIntegracaoRecurso->Open();
    // With no matching resource nothing is written, yet it returns normally, so the row counts as
    // written and is never kept.
    if (TIntegracaoRecurso->IsEmpty()) {
        TIntegracaoRecurso->Close();
        return;
    }
    const double recurso = TIntegracaoRecurso->Fields(0)->AsFloat();
    TIntegracaoRecurso->Close();

    // Drawn on this client's connection, inside the same unit of work.
    const double id = RetornaSequencia("TOREL_MAT.SQ_INTEGRACAO_LOG");
    // The new row goes in first, so the earlier rows can name it as the one
    // that resolved them.
    Reabre(TIntegracaoLog, {"INSERT INTO torel_mat.integracao_log (id_integracao_log, id_integracao_recurso,",
                            "  timestamp_log, identificador, chave, situacao, json_envio, json_retorno,",
                            "  mensagem_retorno, resolve_integracao)",
                            "VALUES (:id, :recurso, :agora, :identificador, :chave, :situacao, :json_envio,",
                            "  :json_retorno, :mensagem_retorno, :resolve)"});
    TIntegracaoLog->ParamByName("id")->SetAsFloat(id);
    TIntegracaoLog->ParamByName("recurso")->SetAsFloat(recurso);
    TIntegracaoLog->ParamByName("agora")->SetAsDateTime(agora);
    TIntegracaoLog->ParamByName("identificador")->SetAsString(identificador);
    TIntegracaoLog->ParamByName("chave")->SetAsString(chave);
    TIntegracaoLog->ParamByName("situacao")->SetAsString(situacao.situacao);
    TIntegracaoLog->ParamByName("json_envio")->SetAsString(documento);
    TIntegracaoLog->ParamByName("json_retorno")->SetAsString(resposta);
    TIntegracaoLog->ParamByName("mensagem_retorno")->SetAsString(mensagemRetorno);
    TIntegracaoLog->ParamByName("resolve")->SetAsInteger(situacao.resolve);
    TIntegracaoLog->ExecSQL();

    // Older pending rows with the same resource, label and key point to the new row and become
    // resolved, even when the new row is itself pending. For example, pending rows 5 and 7 plus
    // new row 9 leave both with id_resolve_integracao 9.
    Reabre(TIntegracaoLog, {"UPDATE torel_mat.integracao_log", "   SET id_resolve_integracao = :id,",
                            "       resolve_integracao    = 0", " WHERE id_integracao_recurso = :recurso",
                            "   AND identificador         = :identificador", "   AND chave                 = :chave",
                            "   AND resolve_integracao    = 1", "   AND id_integracao_log     < :id"});
    TIntegracaoLog->ParamByName("id")->SetAsFloat(id);
    TIntegracaoLog->ParamByName("recurso")->SetAsFloat(recurso);
    TIntegracaoLog->ParamByName("identificador")->SetAsString(identificador);
    TIntegracaoLog->ParamByName("chave")->SetAsString(chave);
    TIntegracaoLog->ExecSQL();
    // When any earlier row was resolved, the resource's pointer and last message are left as they
    // are.
    if (TIntegracaoLog->RowsAffected() > 0) return;

    // Stamps the resource with this call's moment and its short situation text.
    Reabre(TIntegracaoRecurso, {"UPDATE torel_mat.integracao_recurso", "   SET ponteiro_integracao = :agora,",
                                "       ultima_mensagem     = :mensagem", " WHERE id_integracao_recurso = :recurso"});
    TIntegracaoRecurso->ParamByName("agora")->SetAsDateTime(agora);
    TIntegracaoRecurso->ParamByName("mensagem")->SetAsString(situacao.ultimaMensagem);
    TIntegracaoRecurso->ParamByName("recurso")->SetAsFloat(recurso);
    TIntegracaoRecurso->ExecSQL();
}

// The swap leaves the stored notice empty, so a second read returns empty until another accepted
// call loses its row.
String TomaAvisoDoLog() {
    String aviso;
    aviso.swap(AvisoDoLog());
    return aviso;
}

// Two fields with the same lower-case name share one pair: the later value overwrites the earlier
// one, which keeps its position.
Json RegistroParaJson(const db::TDataSet& dados) {
    Json objeto = Json::object();
    for (int i = 0; i < dados.FieldCount(); ++i) {
        const db::TField* f = dados.Fields(i);
        Json& valor = objeto[rtl::LowerCase(f->FieldName)];
        switch (f->DataType()) {
            case db::ftSmallint: case db::ftInteger: case db::ftWord: case db::ftLargeint: case db::ftFloat:
                // A null integer or float becomes 0, while a null currency or BCD value below
                // becomes null.
                valor = f->IsNull() ? Json(0) : Numero(f->AsFloat());
                break;
            case db::ftCurrency: case db::ftBCD:
                valor = f->IsNull() ? Json(nullptr) : Numero(f->AsFloat());
                break;
            case db::ftDate:
                valor = f->IsNull() ? Json(nullptr) : Json(rtl::FormatDateTime("yyyy-mm-dd", f->AsDateTime()));
                break;
            case db::ftDateTime:
                valor = f->IsNull() ? Json(nullptr) : Json(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", f->AsDateTime()));
                break;
            case db::ftTime:
                valor = f->IsNull() ? Json(nullptr) : Json(rtl::FormatDateTime("hh:nn:ss", f->AsDateTime()));
                break;
            case db::ftBoolean:
                // A null boolean becomes false.
                valor = !f->IsNull() && f->AsBoolean();
                break;
            default:
                // Every other type goes out as its string form.
                valor = f->AsString();
                break;
        }
    }
    return objeto;
}

Json MontaDocumento(const String& recurso, const String& operacao, const String& idIntegracao,
                    const db::TDataSet& dados) {
    // The code goes out as a JSON integer; one that is not a whole number
    // would make the document invalid, so it is refused here.
    size_t inicio = !idIntegracao.empty() && idIntegracao[0] == '-' ? 1 : 0;
    // Accepts an optional leading minus and then 1 to 18 digits, which always fits int64: "-42"
    // passes, while "", "-", "+5", " 12" and "12.0" are refused.
    bool inteiro = idIntegracao.size() > inicio && idIntegracao.size() - inicio <= 18 &&
                   idIntegracao.find_first_not_of("0123456789", inicio) == String::npos;
    if (!inteiro) throw rtl::Exception("O código \"" + idIntegracao + "\" não é um número inteiro e não pode ser publicado.");
    Json documento = Json::object();
    documento["documento"] = recurso;
    documento["operacao"] = operacao;
    documento["id_integracao"] = static_cast<int64_t>(std::stoll(idIntegracao));
    documento["dados"] = RegistroParaJson(dados);
    return documento;
}

String Publica(const TPublicacao& publicacao, const String& chave, const String& operacao, const String& jsonRetorno) {
    // The connection logs on here, outside the try, so a log-on failure leaves Publica as an
    // exception; the pointer frees the client on every return.
    auto conexao = std::make_unique<TConexao>(nullptr);
    // A resource that is not enabled returns "OK" without opening the query or sending anything.
    if (!conexao->RecursoHabilitado(kApiWebhooks, publicacao.Recurso)) return "OK";
    try {
        db::TQuery* fonte = publicacao.Fonte;
        fonte->Close();
        // The trimmed key is read as a number; a non-numeric key becomes 0.
        fonte->ParamByName(publicacao.Parametro)->SetAsFloat(rtl::StrToFloatDef(rtl::Trim(chave), 0));
        fonte->Open();
        if (fonte->IsEmpty()) throw rtl::Exception(publicacao.NaoEncontrado);
        const String palavra = TConexao::RetornaOperacao(operacao);
        const String servico = conexao->RetornaNomeServico(kApiWebhooks, publicacao.Recurso);
        // With no CampoId the key goes as passed, untrimmed, so a key with spaces is refused by
        // MontaDocumento.
        const String id = publicacao.CampoId.empty() ? chave : fonte->FieldByName(publicacao.CampoId)->AsString();
        // Built before the query closes, as RegistroParaJson reads the current row.
        const Json documento = MontaDocumento(publicacao.Recurso, palavra, id, *fonte);
        fonte->Close();
        int status = 0;
        return conexao->RequestJson(kApiWebhooks, "I", servico, id, documento, status, operacao, jsonRetorno);
    } catch (const rtl::Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace integration
