/*
 * Seeds the product database, builds the forms and sets the environment that the product tests run
 * against, and starts helper processes that use the same database. kRegistro empties the product
 * tables and loads a fixed set of rows. Scenario strings and helpers such as DefineApi then add to
 * those rows. TRegistroAberto seeds the rows, installs the error handler and opens the product
 * list before each test, and frees it afterwards. TOutraEstacao runs a second station process
 * against the same database. ConfereUnidades checks how a unit of work behaves inside or outside a
 * caller's transaction, and when a trigger refuses its writes. The remaining classes change global
 * state in their constructor and put it back in their destructor.
 */
#include "tests/products/products_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "platform/db/database.h"
#include "platform/export/opener.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "tests/support/testdb.h"

namespace productstest {

// ON CONFLICT makes the insert repeatable: a second run only sets the session user's default
// company back to 1.
const char* const kUsuario = R"(
INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador)
  VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT (usuario) DO UPDATE SET codigo_empresa_padrao = 1;
)";

// Replaces the session user's single permission row. For example, Permissao(1, 0) ends with VALUES
// (upper(session_user), 1, 0). Both values are integers, so they go into the SQL without quotes.
std::string Permissao(int pesquisa, int fiscal) {
    return "DELETE FROM torel_ven.permissao_produto WHERE usuario = upper(session_user);"
           "INSERT INTO torel_ven.permissao_produto VALUES (upper(session_user), " +
           std::to_string(pesquisa) + ", " + std::to_string(fiscal) + ");";
}

// Rows in produto_ean, produto_pcp, estoque and the block history are deleted before produto and
// material. Company 1 gets five products and company 2 gets product 9. Product 4 has code '104'
// but material 105 and no barcode. Product 2's description contains an escaped quote. The setval
// calls make the next ids 101 and 201, above every seeded id.
const std::string kRegistro = std::string(R"(
DELETE FROM torel.etiqueta; DELETE FROM torel_ven.produto_ean; DELETE FROM torel_ven.produto_pcp;
DELETE FROM torel_ven.log_produto_fiscal; DELETE FROM torel_mat.hist_bloqueio_material_anexos;
DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_mat.estoque;
DELETE FROM torel_ven.produto; DELETE FROM torel_mat.material; DELETE FROM torel_mat.endereco_almoxarifado;
DELETE FROM torel_mat.camara; DELETE FROM torel_ven.categoria_sif; DELETE FROM torel_mat.parametro_materiais;
DELETE FROM torel_ven.permissao_produto; DELETE FROM torel.config_torel; DELETE FROM torel_mat.familia;
DELETE FROM torel_mat.grupo; DELETE FROM torel_pcp.idioma; DELETE FROM torel_ven.linha;
INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) VALUES (1);
)") + kUsuario + Permissao(1, 0) + R"(
INSERT INTO torel_mat.familia VALUES (1, 'CORTES BOVINOS'), (2, 'EMBUTIDOS');
INSERT INTO torel_mat.grupo VALUES (1, 1, 'RESFRIADOS', 1);
INSERT INTO torel_pcp.idioma VALUES (1, 'PORTUGUÊS');
INSERT INTO torel_ven.linha VALUES (1, 10, 'LINHA BOVINA');
INSERT INTO torel_ven.categoria_sif VALUES (1, 'CARNES E DERIVADOS');
INSERT INTO torel_mat.camara VALUES (1, 7, 'CÂMARA 07');
INSERT INTO torel_mat.endereco_almoxarifado VALUES (1, 1, 1, 'RUA A', 'A-01');
INSERT INTO torel_mat.material (codigo_material, nome) VALUES
  (101, 'PICANHA'), (102, 'BIFE'), (103, 'LINGUIÇA'), (105, 'COSTELA'), (106, 'ACÉM'), (150, 'SAL GROSSO');
INSERT INTO torel_mat.estoque VALUES (101, 1), (106, 1);
INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca, sequencial_linha,
  especie_volume, id_tipo_conservacao, dias_validade, peso_bruto, peso_liquido, codigo_barra, id_produto_ean,
  tipo, situacao, usuario_aprovacao, forma_movimentacao, movimentacao_producao, regra_saida, codigo_almoxarifado) VALUES
  (1, 1, '101', 101, 'PICANHA BOVINA RESFRIADA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, '7891234000011', 1, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (2, 1, '102', 102, 'BIFE O''BRIEN', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, '7891234000028', 2, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (3, 1, '103', 103, 'LINGUIÇA TOSCANA', 'KG', 2, 1, 1, 1, 1, 'CAIXA', 1, 45, 1, 1, '7891234000035', NULL, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (4, 1, '104', 105, 'COSTELA BOVINA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, NULL, NULL, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (5, 1, '106', 106, 'ACÉM BOVINO', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, '7891234000066', 3, 'P', 0, 0, 'C', 'A', 'CI', 1),
  (9, 2, '901', NULL, 'PRODUTO DE OUTRA EMPRESA', 'KG', 1, 1, 1, 1, 1, 'CAIXA', 1, 30, 1, 1, NULL, NULL, 'P', 0, 0, 'C', 'A', 'CI', 1);
UPDATE torel_ven.produto SET data_criacao = '2024-03-15 10:20:00' WHERE sequencial_produto = 3;
INSERT INTO torel_ven.produto_ean VALUES (1, 1, '13', '7891234000011'), (2, 2, '14', '17891234000025'),
  (3, 5, '13', '7891234000066');
INSERT INTO torel_ven.produto_pcp VALUES (1, 1, 1, 'PICANHA BOVINA RESFRIADA'), (2, 5, 1, 'ACÉM BOVINO');
INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,
  situacao_aprovacao) VALUES (1, 101, '2025-01-01', 'B', 'A');
SELECT setval('torel_ven.sq_produto', 100); SELECT setval('torel_mat.sq_codigo_material', 200);
)";

// Parent links of items are set to NULL before the items are deleted, so no row still points at
// one being removed. The unit insert is an upsert, so it can run over units that already exist.
// The sequences restart above the ids that scenario fichas insert by hand.
const char* const kSemFichas = R"(
UPDATE torel_ven.produto SET id_ficha_tecnica = NULL;
DELETE FROM torel.clausula_in_dados;
DELETE FROM torel_pcp.ficha_tecnica_item_sub; DELETE FROM torel_pcp.ficha_tecnica_item_cor;
UPDATE torel_pcp.ficha_tecnica_item SET id_ficha_tecnica_item_pai = NULL;
DELETE FROM torel_pcp.ficha_tecnica_item; DELETE FROM torel_pcp.ficha_tecnica_unidade;
DELETE FROM torel_pcp.ficha_tecnica_processo; DELETE FROM torel_pcp.ficha_tecnica_cor;
DELETE FROM torel_pcp.ficha_tecnica;
INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILO'), ('CX', 'CAIXA'), ('MT', 'METRO'), ('UN', 'UNIDADE')
  ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES
  (2001, 'CARNE SUÍNA', 'KG'), (2002, 'SAL', 'KG'), (2003, 'FILME', 'MT'), (2004, 'PIMENTA', 'KG');
SELECT setval('torel_pcp.sq_ficha_tecnica', 100); SELECT setval('torel_pcp.sq_ficha_tecnica_item', 1000);
SELECT setval('torel_pcp.sq_ficha_tecnica_unidade', 100); SELECT setval('torel_pcp.sq_ficha_tecnica_processo', 100);
SELECT setval('torel_pcp.sq_ficha_tecnica_item_sub', 100);
SELECT setval('torel_pcp.sq_ficha_tecnica_item_cor', 100); SELECT setval('torel_pcp.sq_ficha_tecnica_cor', 100);
)";
// Only a prefix: the caller appends the parenthesised VALUES tuples and the closing semicolon.
const char* const kInsereFichas = R"(
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida, fator)
VALUES
)";
// A prefix in the same way as kInsereFichas, with one tuple column for each listed field.
const char* const kInsereItensDeFicha = R"(
INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo,
       id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, descricao, quantidade, consumo_real,
       tipo_consumo_previsto, tipo_consumo_real, especie, forma_consumo, alteracao_producao, sequencia,
       gera_item_sub_op, tipo_embalagem) VALUES
)";

void Sql(const std::string& sql) { TestDatabase::Get().Exec(sql); }
std::string Valor(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }
// The UPDATE has no WHERE, so it sets the url on every integracao_api row.
void Url(const std::string& url) { Sql("UPDATE torel_mat.integracao_api SET url = '" + url + "'"); }

// The form is owned by Application. Every exception that reaches the application is then passed to
// its Translate.
void InstalaErro() {
    framework::F_Erro = ui::CreateForm<framework::TF_Erro>(ui::Application);
    ui::Application->OnException = [](rtl::TComponent* s, const rtl::Exception& e) { framework::F_Erro->Translate(s, e); };
}

// The handler is cleared before the form is freed, so no exception can reach a freed form. Nulling
// the global lets a second call skip the Free.
void RemoveErro() {
    ui::Application->OnException = nullptr;
    if (framework::F_Erro) framework::F_Erro->Free();
    framework::F_Erro = nullptr;
}

// The log and resources are deleted before the APIs they belong to. It then inserts API 1 and a
// single resource of API 1 with the given id, name and stored procedure.
void DefineApi(int id, const char* nome, const char* procedimento) {
    Sql(R"(
DELETE FROM torel_mat.integracao_log; DELETE FROM torel_mat.integracao_recurso; DELETE FROM torel_mat.integracao_api;
INSERT INTO torel_mat.integracao_api VALUES (1, 'DALVIREMWEBHOOKS', NULL, 'webhook', 's3cret');
INSERT INTO torel_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
  VALUES ()" + std::to_string(id) + ", 1, '" + nome + "', '" + procedimento + "')");
}

// A timeout of "1" keeps webhook calls in the test short. The password is set on the test
// database's role.
void DefinePapel(const char* senha) {
    setenv("TOREL_WEBHOOKS_TIMEOUT", "1", 1);
    TestDatabase::Get().DefineRolePassword(senha);
}

void EsquecePapel() {
    // Both settings are removed, whether or not a test set the CA file.
    for (const char* v : {"TOREL_WEBHOOKS_CA_FILE", "TOREL_WEBHOOKS_TIMEOUT"}) unsetenv(v);
    // The role keeps the test's password: the setting says it still, for the
    // other station and the log-ons of the tests that come after.
    setenv("TOREL_ROLE_PASSWORD", TestDatabase::Get().RolePassword().c_str(), 1);
}

// Ties the role password and API rows to this object's lifetime. The destructor restores only the
// environment; the rows stay until the next seeding.
TPublicacao::TPublicacao(const char* senha, int id, const char* nome, const char* procedimento) {
    DefinePapel(senha);
    DefineApi(id, nome, procedimento);
}

TPublicacao::~TPublicacao() { EsquecePapel(); }

// Creates the list form owned by owner, shows it and moves its query to the product. It throws if
// the sequence is not in the list. The global detail form must exist by then, because it is used
// without a check.
products::TF_Produtos* AbreProduto(rtl::TComponent& owner, int sequencial) {
    auto* lista = ui::CreateForm<products::TF_Produtos>(&owner);
    lista->Show();
    if (!lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", rtl::Variant(sequencial)))
        throw std::runtime_error("no product " + std::to_string(sequencial));
    products::TF_ProdutosDetalhe* detalhe = products::F_ProdutosDetalhe;
    // The detail form reads and edits the list's current row, and keeps the old code to compare
    // against when the code is changed.
    detalhe->MainTable = lista->Q_Produto;
    detalhe->v_codigo_produto_old = lista->Q_Produto->FieldByName("CODIGO_PRODUTO")->AsFloat();
    for (db::TQuery* q : {detalhe->Q_Descricao, detalhe->Q_Composicao_Certificado, detalhe->Q_RegistroRotulo,
                          detalhe->qryTemplate, detalhe->Q_Enderecamento, detalhe->Q_Conversao_Unidade,
                          detalhe->Q_Fornecimento}) {
        // Close then Open re-runs each query, even one already open, so it reads the located
        // product.
        q->Close();
        q->Open();
    }
    // Q_EAN13 is filtered by its parameter, which must be set between Close and Open to take
    // effect.
    detalhe->Q_EAN13->Close();
    detalhe->Q_EAN13->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencial);
    detalhe->Q_EAN13->Open();
    return lista;
}

// The scenario runs after the base rows so it can change them. The error handler goes in before
// any form, so exceptions raised while forms are created are translated too.
void TRegistroAberto::SetUp() {
    Sql(kRegistro);
    if (!cenario_.empty()) Sql(cenario_);
    InstalaErro();
    // A produto_ of 0 opens the list without positioning it on any product.
    if (produto_) {
        lista = AbreProduto(owner, produto_);
    } else {
        lista = ui::CreateForm<products::TF_Produtos>(&owner);
        lista->Show();
    }
    detalhe = products::F_ProdutosDetalhe;
}

void TRegistroAberto::TearDown() {
    if (lista) lista->Free();  // none when the set-up failed before making it
    // The error form is removed last, after the forms that could still raise through it.
    RemoveErro();
}

TOutraEstacao::TOutraEstacao(const std::vector<std::string>& comandos, bool segura) { Comeca(comandos, segura); }

// A pid_ above 0 means a child was started and has not been waited for, so starting twice is
// refused.
void TOutraEstacao::Comeca(const std::vector<std::string>& comandos, bool segura) {
    if (pid_ > 0) throw std::logic_error("the other station runs already");
    // argv holds pointers into args, so args must stay alive until posix_spawn returns. The order
    // is: program, database name, optional --hold, then the commands.
    std::vector<std::string> args = {TOREL_REGISTRY_STATION, TestDatabase::Get().Name()};
    if (segura) args.push_back("--hold");
    args.insert(args.end(), comandos.begin(), comandos.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int entrada[2], saida[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child. The dup2 onto fds 0 and 1 gives the
    // child copies without that flag.
    if (pipe2(entrada, O_CLOEXEC) != 0 || pipe2(saida, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, TOREL_REGISTRY_STATION, &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    // The parent closes the child's ends. Reads then see end-of-file once the child exits, and the
    // child sees end-of-file once entrada_ is closed.
    close(entrada[0]);
    close(saida[1]);
    if (erro != 0) {
        close(entrada[1]);
        close(saida[0]);
        throw std::runtime_error("the other station did not start");
    }
    pid_ = pid;
    // The write end of the child's stdin stays open. Termina closes it, which tells a held child
    // to finish.
    entrada_ = entrada[1];
    // Its work has run (or it failed) once it says so or ends.
    char c = 0;
    std::string linha;
    while (read(saida[0], &c, 1) == 1 && c != '\n') linha += c;
    close(saida[0]);
}

// A child that is still running is waited for, and its exit status is discarded.
TOutraEstacao::~TOutraEstacao() {
    if (pid_ > 0) Termina();
}

// Closing stdin first lets a child started with --hold finish before waitpid blocks on it.
// exchange sets pid_ to -1, so a second call returns false and the destructor does nothing. The
// result is true only for a normal exit with code 0.
bool TOutraEstacao::Termina() {
    if (entrada_ >= 0) close(std::exchange(entrada_, -1));
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(std::exchange(pid_, -1), &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the commands without --hold and expects the station to exit with code 0.
void OutraEstacao(const std::vector<std::string>& comandos) {
    TOutraEstacao estacao(comandos);
    EXPECT_TRUE(estacao.Termina()) << "the other station failed";
}

std::string ProdutoDaOutra(const std::string& codigo) {
    // Fixed sequence 900 and company 1. Only the product code varies.
    return "INSERT INTO TOREL_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, CODIGO_PRODUTO, DESCRICAO)"
           " VALUES (900, 1, '" + codigo + "', 'DA OUTRA')";
}

TJanelasPesquisa::TJanelasPesquisa() {
    // Both search forms are owned by Application. The destructor frees them in reverse order and
    // nulls the globals.
    framework::F_PesquisaGlobal = ui::CreateForm<framework::TF_PesquisaGlobal>(ui::Application);
    framework::F_PesquisaGlobal2 = ui::CreateForm<framework::TF_PesquisaGlobal2>(ui::Application);
}

TJanelasPesquisa::~TJanelasPesquisa() {
    std::exchange(framework::F_PesquisaGlobal2, nullptr)->Free();
    std::exchange(framework::F_PesquisaGlobal, nullptr)->Free();
}

TPesquisa5::TPesquisa5() {
    framework::F_PesquisaGlobal5 = ui::CreateForm<framework::TF_PesquisaGlobal5>(ui::Application);
}

TPesquisa5::~TPesquisa5() { std::exchange(framework::F_PesquisaGlobal5, nullptr)->Free(); }

// The process id in the folder name keeps test processes that run at the same time apart.
TPastaTemporaria::TPastaTemporaria(const std::string& nome)
    : pasta_(std::filesystem::path(::testing::TempDir()) / (nome + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(pasta_);
    // The earlier TMPDIR is saved so the destructor can restore it, or unset it if there was none.
    if (const char* t = std::getenv("TMPDIR")) anterior_ = t;
    ::setenv("TMPDIR", pasta_.c_str(), 1);
    // The lambda captures this, so no document may be opened after this object is destroyed.
    exporting::DocumentOpener = [this](const rtl::String& path) { Abertos.push_back(path); };
}

TPastaTemporaria::~TPastaTemporaria() {
    // The desktop opener is put back, not any opener that was set before this one.
    exporting::DocumentOpener = exporting::OpenWithDesktop;
    if (anterior_)
        ::setenv("TMPDIR", anterior_->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::error_code erro;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(pasta_, erro);
}

// For example, uid 1000 gives <pasta_>/torel-1000.
std::filesystem::path TPastaTemporaria::Privada() const { return pasta_ / ("torel-" + std::to_string(::getuid())); }

std::string TPastaTemporaria::Arquivo(const std::string& subpasta, const std::string& nome,
                                      const std::string& bytes) const {
    // subpasta may hold several levels. All missing folders are made before the bytes are written
    // in binary.
    const std::filesystem::path p = pasta_ / subpasta / nome;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

void Tenta(bool recusada, const std::function<void()>& acao) {
    // Without a refusal the action runs directly and any exception passes to the caller.
    if (!recusada) return acao();
    try {
        acao();
        ADD_FAILURE() << "the refusal was not told";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message.find("gravação recusada"), rtl::String::npos) << e.Message;
    }
}

void ConfereUnidades(testsupport::TestConnection& conn, const std::vector<TUnidade>& unidades) {
    // The function refuses every row write on a table that a trigger attaches it to.
    Sql("CREATE OR REPLACE FUNCTION torel.recusa_gravacao() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'gravação recusada'; END $$");
    // Colour 3 marks the caller's own work, so the checks can see whether it was committed.
    const std::string corDoChamador = "SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 3";
    db::TDatabase& banco = conn.Database();
    // Each unit runs four times, once for every combination of caller transaction and refusal.
    for (const TUnidade& u : unidades)
        for (const bool chamador : {false, true})
            for (const bool recusada : {false, true}) {
                SCOPED_TRACE(std::string(u.what) + (recusada ? ", refused" : "") +
                             (chamador ? ", caller's transaction" : ""));
                // Each run starts with no colour 3, so the marker count begins at 0.
                Sql("DELETE FROM torel_pcp.cor WHERE id_cor = 3");
                u.prepara();
                EXPECT_EQ(Valor(u.gravado), u.antes);
                if (recusada)
                    Sql(std::string("CREATE TRIGGER recusa_gravacao BEFORE INSERT OR UPDATE OR DELETE ON ") + u.tabela +
                        " FOR EACH ROW EXECUTE FUNCTION torel.recusa_gravacao()");
                if (chamador) {
                    // The caller's insert stays uncommitted, inside the caller's own transaction
                    // on conn.
                    banco.StartTransaction();
                    conn.Query("INSERT INTO torel_pcp.cor VALUES (3, 'DO CHAMADOR')")->ExecSQL();
                }
                u.faz(recusada);
                // The expectations imply Valor sees only committed rows. With a caller and no
                // refusal, the unit commits the caller's colour too, so the count is "1" and no
                // transaction stays open.
                EXPECT_EQ(Valor(u.gravado), recusada ? u.antes : u.depois);
                EXPECT_EQ(Valor(corDoChamador), chamador && !recusada ? "1" : "0");
                // Only a refusal inside the caller's transaction leaves it
                // open, with the caller's colour and nothing of the unit.
                EXPECT_EQ(banco.InTransaction(), chamador && recusada);
                // With a caller and a refusal, conn still sees its colour (count 1), while Valor
                // sees "0" until the commit. After the commit the colour is there and the unit's
                // value is still antes.
                if (banco.InTransaction()) {
                    EXPECT_EQ(conn.Count("torel_pcp.cor WHERE id_cor = 3"), 1);
                    banco.Commit();
                    EXPECT_EQ(Valor(corDoChamador), "1");
                    EXPECT_EQ(Valor(u.gravado), u.antes);
                }
                // The trigger is dropped so that the next run, and any later test, can write to
                // the table.
                if (recusada) Sql(std::string("DROP TRIGGER recusa_gravacao ON ") + u.tabela);
            }
}

}  // namespace productstest
