// What the product tests share: the registry most of them start from (its
// products, the test's user and permissions, the sheets' materials), the
// windows they open on it, the error window the host installs, the role and
// web-service settings the publication inside the save runs under, and the
// other station of the tests of two stations at once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/ui/testing.h"
#include "tests/support/testdb.h"

namespace products {
class TF_Produtos;
class TF_ProdutosDetalhe;
}  // namespace products

namespace productstest {

// The names every product test uses, with the namespace.
using rtl::String;
using rtl::Variant;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

// The test's user: company 1 its default, no administrator.
extern const char* const kUsuario;
// The test's user's product permissions, in place of any it had: research
// and development (PESQUISA) and fiscal (FISCAL), 1 or 0 each.
std::string Permissao(int pesquisa, int fiscal);

// Company 1: five products, one blocked, one whose code is not its
// material's; material 150 has no product. Product 5 (code 106) passes
// every check: it is the one the rules are tried on. The test's user may
// do research and development.
extern const std::string kRegistro;

// No technical sheet: every sheet and its rows gone and no product
// pointing at one; the units KG, CX, MT and UN, and the materials sheets
// are made of: 2001 CARNE SUÍNA (KG), 2002 SAL (KG), 2003 FILME (MT) and
// 2004 PIMENTA (KG). The sheets' keys start again after 100, their items'
// after 1000.
extern const char* const kSemFichas;
// The heads of the statements storing a test's own sheets and items: a
// sheet as (key, code, kind, description, unit, factor); an item as (key,
// sheet, parent item, kind, component sheet, material, unit, description,
// quantity, real consumption, foreseen and real consumption kinds, species,
// consumption form, production change, sequence, sub-order item, packaging).
extern const char* const kInsereFichas;
extern const char* const kInsereItensDeFicha;

void Sql(const std::string& sql);
std::string Valor(const std::string& sql);
// The integration API's URL, set by each test that publishes.
void Url(const std::string& url);

// The error window and the application's handler that shows through it.
void InstalaErro();
void RemoveErro();

// The database role the publication connects as, with SENHA as its password,
// and a web-service timeout of one second; EsquecePapel clears the timeout
// and the certificate-authority file, and leaves the role's password (the
// test's, which the role keeps) in its setting.
// The integration API alone in its tables, its URL set by each test, with
// the resource NOME (key ID) that calls PROCEDIMENTO.
void DefineApi(int id, const char* nome, const char* procedimento);

void DefinePapel(const char* senha);
void EsquecePapel();

// The publication inside a save, for one test: the role and the timeout
// (DefinePapel with SENHA) and the API's resource (DefineApi), forgotten
// after the test (EsquecePapel).
class TPublicacao {
public:
    TPublicacao(const char* senha, int id, const char* nome, const char* procedimento);
    ~TPublicacao();
    TPublicacao(const TPublicacao&) = delete;
    TPublicacao& operator=(const TPublicacao&) = delete;
};

// The list window made by OWNER and shown on product SEQUENCIAL, and its
// detail window left as the record-editing protocol leaves it while the
// product is open; the child tables it has are opened on the product.
products::TF_Produtos* AbreProduto(rtl::TComponent& owner, int sequencial);

// A test of the registry: kRegistro and then CENARIO (the test's own rows),
// the error window installed and the list window shown; with a PRODUTO,
// that product open in the detail window as AbreProduto leaves it. The
// windows go after the test.
class TRegistroAberto : public ::testing::Test {
protected:
    explicit TRegistroAberto(std::string cenario = "", int produto = 0)
        : cenario_(std::move(cenario)), produto_(produto) {}
    void SetUp() override;
    void TearDown() override;

    testsupport::TestConnection conn;
    rtl::TComponent owner;
    products::TF_Produtos* lista = nullptr;
    products::TF_ProdutosDetalhe* detalhe = nullptr;

private:
    std::string cenario_;
    int produto_;
};

// Another station of the plant: a process of its own, with its own
// connection, that runs STATEMENTS (the system's dialect) as one unit of
// work and commits it. A holding one keeps its work, locks included, open
// until a connection of this test waits for one of its locks (or until it
// is ended): the test's station then meets it in the middle of its own work.
class TOutraEstacao {
public:
    explicit TOutraEstacao(const std::vector<std::string>& comandos, bool segura = false);
    // One that a test starts later, in a step of its own (Comeca).
    TOutraEstacao() = default;
    ~TOutraEstacao();
    TOutraEstacao(const TOutraEstacao&) = delete;
    TOutraEstacao& operator=(const TOutraEstacao&) = delete;
    void Comeca(const std::vector<std::string>& comandos, bool segura = false);
    // Lets it commit and waits for its end: true when its work was stored
    // (false when it never started).
    bool Termina();

private:
    int pid_ = -1;
    int entrada_ = -1;
};
// Another station's work, run to its end.
void OutraEstacao(const std::vector<std::string>& comandos);
// The other station's statement storing its product 900 "DA OUTRA" of
// company 1 under CODIGO.
std::string ProdutoDaOutra(const std::string& codigo);
// Answers as the script does, noting first how many sessions of the test's
// database other than its own hold a transaction open (and with it any
// lock) while each message is up.
class TScriptQueVeTransacoes : public ui::test::TScript {
public:
    std::vector<std::string> abertas;
    ui::TDialogAnswer Show(const ui::TDialogRequest& request) override {
        abertas.push_back(testsupport::TestDatabase::Get().Scalar(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
            " AND pid <> pg_backend_pid() AND xact_start IS NOT NULL"));
        return ui::test::TScript::Show(request);
    }
};

// The shared search windows the code fields open, made for a test and freed
// after it.
class TJanelasPesquisa {
public:
    TJanelasPesquisa();
    ~TJanelasPesquisa();
    TJanelasPesquisa(const TJanelasPesquisa&) = delete;
    TJanelasPesquisa& operator=(const TJanelasPesquisa&) = delete;
};

// The search window of the sheets and of the block reasons, made for a
// test and freed after it.
class TPesquisa5 {
public:
    TPesquisa5();
    ~TPesquisa5();
    TPesquisa5(const TPesquisa5&) = delete;
    TPesquisa5& operator=(const TPesquisa5&) = delete;
};

// A folder of the test's own as $TMPDIR, and the desktop opener recording
// the files it is handed instead of opening them; both are put back, and
// the folder removed, when it ends.
class TPastaTemporaria {
public:
    explicit TPastaTemporaria(const std::string& nome);
    ~TPastaTemporaria();
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;
    const std::filesystem::path& Pasta() const { return pasta_; }
    // The user's private folder inside it.
    std::filesystem::path Privada() const;
    // A file of BYTES under Pasta(), in SUBPASTA.
    std::string Arquivo(const std::string& subpasta, const std::string& nome, const std::string& bytes) const;
    std::vector<rtl::String> Abertos;

private:
    std::filesystem::path pasta_;
    std::optional<std::string> anterior_;
};

// A unit of work of a window, tried the four ways its caller may find it:
// accepted or refused by the server (a trigger refusing every write of
// TABELA with "gravação recusada"), with or without a transaction that the
// caller opened first on CONN and wrote colour 3 in. After success another
// connection sees the unit's work and the caller's colour, both committed;
// after a refusal neither, and the caller's transaction is still open with
// its colour, which it can still commit.
struct TUnidade {
    const char* what;
    const char* tabela;
    std::function<void()> prepara;           // the rows before the unit, on every try
    std::function<void(bool recusada)> faz;  // what the user does; see Tenta
    const char* gravado;                     // the unit's work, read by another connection
    const char* antes;                       // GRAVADO before the unit and after a refusal
    const char* depois;                      // GRAVADO after the unit
};
void ConfereUnidades(testsupport::TestConnection& conn, const std::vector<TUnidade>& unidades);
// ACAO, which throws the server's refusal when RECUSADA.
void Tenta(bool recusada, const std::function<void()>& acao);

}  // namespace productstest
