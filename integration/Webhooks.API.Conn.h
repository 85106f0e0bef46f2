#pragma once
// TConexao: the integration web-service client. It logs on by itself to the
// shared connection's server, so every statement it runs is committed at
// once and its call log survives the rollback of the save that called it;
// it finds the API's address and credentials, posts the JSON document and
// writes the log of every call.

#include <nlohmann/json.hpp>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/datamodule.h"

namespace integration {

using rtl::String;
using Json = nlohmann::ordered_json;

// The request kinds of the operation letters.
enum class TMetodoHttp { Post, Put, Delete, Consulta, Patch };

// The API every publication goes to.
inline constexpr const char* kApiWebhooks = "DalviremWebhooks";

// One row of the call log, with the moment of its call.
struct TLinhaLog {
    String servico;
    TMetodoHttp metodo;
    int statusCode;
    String chave, documento, resposta, prefixo, nomeApi, mensagem;
    rtl::TDateTime quando;
};

class TConexao : public ui::TDataModule {
public:
    // Logs on at once; a failure leaves the constructor.
    explicit TConexao(rtl::TComponent* owner);
    ~TConexao() override;
    const char* ClassName() const override { return "TConexao"; }

    db::TDatabase* Conexao;
    db::TQuery* TDadosAPI;
    db::TQuery* TIntegracaoRecurso;
    db::TQuery* TIntegracaoLog;

    void DataModuleCreate(rtl::TComponent* Sender);
    void ConexaoAfterConnect(rtl::TComponent* Sender);

    bool RecursoHabilitado(const String& ANomeApi, const String& ANomeRecurso);
    String RetornaNomeServico(const String& ANomeApi, const String& ANomeRecurso);
    static String RetornaOperacao(const String& AOperacao);
    // Posts the document to the API's URL + "/" + AServico, logs the call and
    // reads the answer: "OK", the answer itself (AJsonRetorno other than
    // "N"), or the error object's text; a refused or malformed answer and a
    // failed transport are logged and raised.
    String RequestJson(const String& ANomeApi, const String& AOperacao, const String& AServico,
                       const String& Aid_integracao, const Json& AJson, int& AStatusCode, const String& AMetodoLog,
                       const String& AJsonRetorno);
    String RetornaNomeRecurso(const String& ANomeApi, const String& AServico);
    static TMetodoHttp RetornaMetodoHttp(const String& letra);
    static Json RetornaJsonErro(const String& texto);
    void GravaLogIntegracao(const String& servico, TMetodoHttp metodo, int statusCode, const String& chave,
                            const String& documento, const String& resposta, const String& prefixo,
                            const String& nomeApi, const String& mensagem);
    double RetornaSequencia(const String& nome);

private:
    // The row as one unit of work of the client's connection (EscreveLinha
    // writes it).
    void EscreveLog(const TLinhaLog& linha);
    void EscreveLinha(const TLinhaLog& linha);
    // The log never decides the outcome of a call: a row that fails is
    // tried once more on a fresh log-on, and otherwise kept for the next
    // call (false).
    bool RegistraChamada(const TLinhaLog& linha);
    // The rows kept by earlier calls, written first, oldest first.
    void EscrevePendentes();
};

// The text for the user when the log row of the last call that the service
// accepted could not be written (it waits for the next call); empty when
// there is none. Reading it clears it.
String TomaAvisoDoLog();

// The document of a publication: resource, operation word, the record's
// code as a JSON integer (a code that is not a whole number is refused) and
// the current row of DADOS.
Json MontaDocumento(const String& recurso, const String& operacao, const String& idIntegracao,
                    const db::TDataSet& dados);
// The current row as a JSON object: one pair per field, named in lower case,
// in field order, valued by the field's type.
Json RegistroParaJson(const db::TDataSet& dados);

// What a publishing data module publishes: the source query (on the shared
// connection, so it sees the save in progress) reopened with its one
// parameter, the resource, the text raised when the row is not there, and
// the field that gives "id_integracao" (empty: the key as passed).
struct TPublicacao {
    db::TQuery* Fonte = nullptr;
    String Parametro;
    String Recurso;
    String NaoEncontrado;
    String CampoId;
};
// The publication as the publishing data modules run it: "OK" when the
// resource is not enabled or the record was published, otherwise the
// failure's text.
String Publica(const TPublicacao& publicacao, const String& chave, const String& operacao, const String& jsonRetorno);

}  // namespace integration
