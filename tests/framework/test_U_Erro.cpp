// The error window as the application's exception handler, and the list of
// accounting inconsistencies, on the real server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_TOREL.h"
#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::F_Erro;
using framework::F_ProcessarContabilizacaoInconsistencia;
using framework::TF_Erro;
using framework::TF_ProcessarContabilizacaoInconsistencia;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// A window whose button runs what the test gives it.
class TF_Origem : public TForm {
public:
    explicit TF_Origem(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Origem");
        Button1 = NewControl<TButton>(this, this, "Button1");
        // The handler calls whatever Acao holds at click time, so Clica can swap the action for
        // each case; Clica always sets it before clicking.
        Button1->OnClick = [this](rtl::TComponent*) { Acao(); };
    }
    const char* ClassName() const override { return "TF_Origem"; }
    TButton* Button1;
    std::function<void()> Acao;
};

// Recorded and pending inconsistencies; the accounting tests expect both tables empty once the
// failure has been handled.
const char* const kInconsistencias = "torel_fis.inconsistencia_contabilizacao";
const char* const kPendentes = "torel_fis.inconsistencia_pendente";

class UErro : public ::testing::Test {
protected:
    void SetUp() override {
        // The error window goes into the global F_Erro before the handler is installed, since the
        // handler reaches the window only through that global.
        F_Erro = CreateForm<TF_Erro>(Application);
        Application->OnException = [](rtl::TComponent* sender, const rtl::Exception& e) { F_Erro->Translate(sender, e); };
        origem = CreateForm<TF_Origem>(&owner);
        origem->Show();
    }
    void TearDown() override {
        // The handler is removed before the window is freed, and the global is cleared, so nothing
        // after the test reaches a freed window.
        Application->OnException = nullptr;
        origem->Free();
        F_Erro->Free();
        F_Erro = nullptr;
    }

    // The button of the origin window raising what ACAO raises.
    void Clica(std::function<void()> acao) {
        origem->Acao = std::move(acao);
        // Clicking through TUser runs the handler as a real click would, so what the action raises
        // takes the application's exception path to the scripted TF_Erro window.
        TUser(*origem).Click("Button1");
    }
    // Runs a statement on the test's own connection; the tests rely on a refusal by the server
    // coming out of ExecSQL as an exception.
    void Exec(const std::string& sql) { conn.Query(sql)->ExecSQL(); }
    // One inconsistency met by the accounting routines of this log-on.
    void Registra(const char* data, int chave, const char* especie, const std::string& descricao) {
        // The call is built by concatenation, so DATA must be in DD/MM/YYYY form and the texts
        // must hold no single quote; the document number is 'NF ' plus the key, as 'NF 11' for key
        // 11.
        Exec(std::string("BEGIN TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.registra(1, TO_DATE('") + data +
             "', 'DD/MM/YYYY'), " + std::to_string(chave) + ", '" + especie + "', 'NF " + std::to_string(chave) +
             "', '" + descricao + "'); END;");
    }

    TestConnection conn;
    rtl::TComponent owner;
    TF_Origem* origem = nullptr;
};

// Raises the framework's exception with the given text, as application code raising its own
// message would.
[[noreturn]] void Levanta(const String& mensagem) { throw rtl::Exception(mensagem); }

}  // namespace

TEST_F(UErro, ShowsTheTextTheDatabaseGivesAndKeepsTheRawMessage) {
    // One row per case: the action the click runs, the text expected in Memo1, and a part of the
    // raw message that sMensagemTecnica must keep.
    struct Caso {
        const char* what;
        std::function<void()> acao;
        String texto;
        const char* tecnica;  // a part of the raw message
    };
    // The application error shows only the text after its code prefix, up to the next line, while
    // the raw message keeps that later line; an empty message shows an empty memo.
    const Caso casos[] = {
        {"a refused statement",
         [this] {
             Exec("insert into torel_fis.empresa (codigo_empresa, razao_social) values (7, 'Uma')");
             Exec("insert into torel_fis.empresa (codigo_empresa, razao_social) values (7, 'Outra')");
         },
         "Registro já cadastrado. Verifique os dados informados.", "duplicate key"},
        {"an application error", [] { Levanta("ORA-20001: Produto bloqueado para venda\nORA-06512: at line 3"); },
         "Produto bloqueado para venda", "ORA-06512: at line 3"},
        {"a message of our own", [] { Levanta("Atenção! Informe a família."); }, "Atenção! Informe a família.",
         "Atenção! Informe a família."},
        {"a null answer", [] { Levanta(""); }, "", ""},
    };
    for (const Caso& c : casos) {
        // A fresh script per case, set up before Clica, since the window opens and is answered
        // while the click is still being handled; SpeedButton1 closes it so Clica returns.
        TScript script;
        script.Window("TF_Erro")
            .Do("check the texts",
                [&](TUser& u) {
                    EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), c.texto) << c.what;
                    EXPECT_NE(F_Erro->sMensagemTecnica.find(c.tecnica), String::npos) << c.what;
                })
            .Click("SpeedButton1");
        Clica(c.acao);
    }
}

// English words of the server's texts, which the user must never read.
bool TemIngles(const String& texto) {
    // Each word is matched as a substring of the lowercased text, so 'key' also matches inside
    // longer words; Pos counts from 1, and 0 means no match.
    for (const char* palavra : {"duplicate", "violates", "constraint", "permission", "denied", "relation", "column",
                                "value", "lock", "canceling", "statement", "transaction", "connection", "server",
                                "terminating", "null", "key", "read-only", "too long"})
        if (rtl::Pos(palavra, rtl::LowerCase(texto)) > 0) return true;
    return false;
}

// A refusal of each class the server gives, run on the application's log-on
// and shown by the error window: the user reads what happened and what to
// do in the system's words, never the server's; the technical text is the
// server's own.
TEST_F(UErro, EachRefusalOfTheServerReadsInTheSystemsWordsWithTheRawTextBehind) {
    // A parent and a child table whose columns each trip one class of refusal: the primary key,
    // the reference to the parent, a NOT NULL name of at most three characters and a positive
    // numeric(3,1) value, granted to the application's role and seeded with parent 1 and child 1.
    TestDatabase::Get().Exec(
        "CREATE TABLE torel.teste_pai (id integer PRIMARY KEY);"
        "CREATE TABLE torel.teste_filho (id integer PRIMARY KEY, pai integer REFERENCES torel.teste_pai, "
        "nome varchar(3) NOT NULL, valor numeric(3,1) CHECK (valor > 0));"
        "GRANT SELECT, INSERT, UPDATE, DELETE ON torel.teste_pai, torel.teste_filho TO torel_user;"
        "INSERT INTO torel.teste_pai VALUES (1); INSERT INTO torel.teste_filho VALUES (1, 1, 'a', 1)");
    // A second session, used to hold a row lock that the test's connection then requests with
    // NOWAIT.
    auto outra = TestDatabase::Get().NewHandle();
    db::TDatabase& database = conn.Database();
    struct Caso {
        const char* what;
        std::function<void()> acao;
        const char* texto;    // the start of what the user reads
        const char* tecnica;  // a part of the raw message
    };
    const Caso casos[] = {
        {"unique key", [this] { Exec("insert into torel.teste_filho values (1, 1, 'b', 1)"); },
         "Registro já cadastrado.", "duplicate key"},
        {"foreign key, a parent with children", [this] { Exec("delete from torel.teste_pai"); },
         "O registro não pode ser excluído ou alterado", "foreign key"},
        {"foreign key, a child without its parent", [this] { Exec("insert into torel.teste_filho values (2, 9, 'b', 1)"); },
         "Registro relacionado não encontrado.", "foreign key"},
        {"not null", [this] { Exec("insert into torel.teste_filho values (2, 1, NULL, 1)"); },
         "Existe um campo obrigatório não preenchido.", "not-null"},
        {"check", [this] { Exec("insert into torel.teste_filho values (2, 1, 'b', -1)"); },
         "Um dos valores informados não é permitido para o campo.", "check constraint"},
        {"value too long", [this] { Exec("insert into torel.teste_filho values (2, 1, 'abcd', 1)"); },
         "Um dos valores informados é maior que o tamanho permitido", "too long"},
        {"permission denied", [this] { Exec("delete from pg_catalog.pg_authid"); },
         "Você não tem permissão para esta operação no banco de dados", "permission denied"},
        {"read-only",
         [this] {
             // Read-only for the session makes the next insert fail; the loop turns it off again
             // after each case.
             Exec("SET default_transaction_read_only = on");
             Exec("insert into torel.teste_filho values (3, 1, 'c', 1)");
         },
         "A operação tentou gravar dados onde só é permitido consultar", "read-only"},
        {"lock not available",
         [this, &outra] {
             // The second session locks child 1 inside an open transaction, so NOWAIT on the
             // test's connection fails at once instead of waiting.
             outra->Connection().StartTransaction();
             outra->Connection().Execute("select 1 from torel.teste_filho where id = 1 for update", {});
             Exec("select 1 from torel.teste_filho where id = 1 for update nowait");
         },
         "O registro está em uso por outro usuário.", "lock"},
        {"statement cancelled",
         [this] {
             // Cancelled from another session while it runs.
             std::atomic<bool> fim{false};
             // The canceller polls every 20 ms for another backend running the pg_sleep(600) call
             // and cancels it; the filtered count stops being "0" once pg_cancel_backend has
             // succeeded.
             std::thread cancela([&fim] {
                 while (!fim && TestDatabase::Get().Scalar(
                                    "SELECT count(*) FILTER (WHERE pg_cancel_backend(pid)) FROM pg_stat_activity "
                                    "WHERE query LIKE '%pg_sleep(600)%' AND pid <> pg_backend_pid()") == "0")
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
             });
             // Sets the stop flag and joins the thread when the lambda ends, whether Exec returns
             // or throws, so the thread never outlives fim and cancela on the stack.
             struct Fim {
                 std::atomic<bool>& fim;
                 std::thread& t;
                 ~Fim() {
                     fim = true;
                     t.join();
                 }
             } espera{fim, cancela};
             // The sleep of 600 seconds ends only through the cancel, which raises the refusal
             // under test.
             Exec("SELECT pg_sleep(600)");
         },
         "A operação foi interrompida antes de terminar", "canceling statement"},
    };
    for (const Caso& c : casos) {
        String lido, tecnica;
        {
            // The script ends with this block, before the rollbacks and checks that follow.
            TScript script;
            script.Window("TF_Erro")
                .Do("read the texts",
                    [&](TUser& u) {
                        lido = u.Find<TMemo>("Memo1").Text();
                        tecnica = F_Erro->sMensagemTecnica;
                    })
                .Click("SpeedButton1");
            Clica(c.acao);
        }
        // A failed statement may leave either session in a transaction; rolling both back and
        // turning read-only off gives the next case the starting state.
        if (database.InTransaction()) database.Rollback();
        if (outra->Connection().InTransaction()) outra->Connection().Rollback();
        Exec("SET default_transaction_read_only = off");
        // Only the opening of the memo is compared with the expected text; the raw text must name
        // the failure yet carry no SQLSTATE code.
        EXPECT_EQ(lido.substr(0, std::string(c.texto).size()), c.texto) << c.what << ": " << lido;
        EXPECT_FALSE(TemIngles(lido)) << c.what << ": " << lido;
        EXPECT_NE(tecnica.find(c.tecnica), String::npos) << c.what << ": " << tecnica;
        EXPECT_EQ(tecnica.find("SQLSTATE"), String::npos) << c.what << ": " << tecnica;
    }
    // The tables made for this test are dropped once every case has run.
    TestDatabase::Get().Exec("DROP TABLE torel.teste_filho, torel.teste_pai");
}

// A refusal the lookup cannot put in words (its routine is gone) still
// reads in the system's words; a text of the system's own reads as raised.
TEST_F(UErro, WithoutTheLookupARefusalOfTheServerStillReadsInTheSystemsWords) {
    // Renaming the lookup routine leaves the window without it; it is renamed back once the script
    // block ends.
    TestDatabase::Get().Exec("ALTER FUNCTION torel.pkg_erro__mensagem_erro(text) RENAME TO pkg_erro__fora");
    String lido;
    {
        TScript script;
        script.Window("TF_Erro").Do("read", [&](TUser& u) { lido = u.Find<TMemo>("Memo1").Text(); }).Click("SpeedButton1");
        Clica([this] { Exec("select * from torel.nao_existe"); });
    }
    TestDatabase::Get().Exec("ALTER FUNCTION torel.pkg_erro__fora(text) RENAME TO pkg_erro__mensagem_erro");
    // rfind from position 0 checks that the text starts with the fallback sentence.
    EXPECT_EQ(lido.rfind("O banco de dados recusou a operação.", 0), 0u) << lido;
    EXPECT_FALSE(TemIngles(lido)) << lido;
}

TEST_F(UErro, OkEnterAndTheMenusCloseCloseTheWindow) {
    // Three ways to close: the OK button, Enter, and the Fechar1 menu item, each scripted on a
    // fresh script before the click, with the window hidden afterwards.
    for (auto fecha : {std::function<void(ui::test::TWindowScript&)>([](auto& w) { w.Click("SpeedButton1"); }),
                       std::function<void(ui::test::TWindowScript&)>([](auto& w) { w.Press(VK_RETURN); }),
                       std::function<void(ui::test::TWindowScript&)>([](auto& w) { w.Click("Fechar1"); })}) {
        TScript script;
        fecha(script.Window("TF_Erro"));
        Clica([] { Levanta("Falhou"); });
        EXPECT_FALSE(F_Erro->Visible());
    }
}

TEST_F(UErro, CopyPutsBothTextsUnderTheirHeadingsOnTheClipboard) {
    Clipboard()->Clear();
    TScript script;
    // The copy item is clicked first, then OK, so the clipboard is read after the window has
    // closed.
    script.Window("TF_Erro").Click("Copiarinformaestcnicas1").Click("SpeedButton1");
    Clica([] { Levanta("ORA-20001: Produto bloqueado\nORA-06512: at line 3"); });
    // Each text sits under its heading, lines joined by CRLF with two blank lines between the
    // parts, while the raw message keeps its own LF.
    EXPECT_EQ(Clipboard()->AsText(),
              "****** Mensagem Exibida ******\r\n"
              "Produto bloqueado\r\n"
              "\r\n"
              "\r\n"
              "****** Mensagem Técnica ******\r\n"
              "ORA-20001: Produto bloqueado\nORA-06512: at line 3\r\n");
}

TEST_F(UErro, TheSilentAbortNeverShowsTheWindow) {
    TScript script;
    // The silent abort must reach no window: the script records nothing shown and F_Erro stays
    // hidden.
    Clica([] { rtl::Abort(); });
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_FALSE(F_Erro->Visible());
}

TEST_F(UErro, AFailingLookupShowsTheRawMessage) {
    // With the lookup gone, the memo and the technical text are both the raw message, code prefix
    // included.
    TestDatabase::Get().Exec("ALTER FUNCTION torel.pkg_erro__mensagem_erro(text) RENAME TO pkg_erro__fora");
    {
        TScript script;
        script.Window("TF_Erro")
            .Do("check the texts",
                [](TUser& u) {
                    EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), "ORA-20001: Produto bloqueado");
                    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20001: Produto bloqueado");
                })
            .Click("SpeedButton1");
        Clica([] { Levanta("ORA-20001: Produto bloqueado"); });
    }
    TestDatabase::Get().Exec("ALTER FUNCTION torel.pkg_erro__fora(text) RENAME TO pkg_erro__mensagem_erro");
}

TEST_F(UErro, TheLookupAfterAFailureInsideATransactionLeavesTheTransactionUsable) {
    db::TDatabase& database = conn.Database();
    // A refusal inside an open transaction: the error window's lookup must leave the transaction
    // usable for the rest of the test.
    database.StartTransaction();
    Exec("insert into torel_fis.empresa (codigo_empresa, razao_social) values (900, 'Matriz')");
    TScript script;
    script.Window("TF_Erro")
        .Do("check the text",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), "Registro já cadastrado. Verifique os dados informados.");
            })
        .Click("SpeedButton1");
    Clica([this] { Exec("insert into torel_fis.empresa (codigo_empresa, razao_social) values (900, 'Outra')"); });

    ASSERT_TRUE(database.InTransaction());
    Exec("insert into torel_fis.empresa (codigo_empresa, razao_social) values (901, 'Filial')");
    database.Commit();
    // Aggregating in code order gives Matriz,Filial only if rows 900 and 901 committed and the
    // refused duplicate did not.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(razao_social, ',' ORDER BY codigo_empresa) FROM "
                                         "torel_fis.empresa WHERE codigo_empresa >= 900"),
              "Matriz,Filial");
}

TEST_F(UErro, AnAccountingFailureListsTheRecordedInconsistenciesThenEmptiesTheTable) {
    // Company 1 and an administrator log-on, then three inconsistencies recorded for it, which the
    // accounting failure below must list.
    testsupport::DefineEmpresas("(1, 'Frigorífico Serra do Cedro')");
    testsupport::RegisterLogOnAsAdministrator();
    Exec("BEGIN TOREL.PKG_TOREL.SET_EMPRESA(1); END;");
    Registra("06/03/2024", 11, "NFE", "Conta contábil do fornecedor não cadastrada");
    Registra("05/03/2024", 12, "NFS", "Histórico padrão inexistente");
    Registra("05/03/2024", 10, "CTE", "Centro de custo inativo");
    const String hoje = rtl::DateToStr(framework::DataHoraServidor());

    TScript script;
    script.Window("TF_ProcessarContabilizacaoInconsistencia")
        .Do("check the list",
            [&](TUser& u) {
                auto& janela = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(u.Form());
                EXPECT_EQ(janela.Caption, "Inconsistências Contábeis");
                std::vector<String> linhas;
                db::TQuery& q = *janela.Q_Inconsistencia;
                for (q.First(); !q.Eof(); q.Next())
                    linhas.push_back(q.FieldByName("ESPECIE")->AsString() + " " + q.FieldByName("DESCRICAO")->AsString());
                // Listed by date, then key: keys 10 and 12 of the earlier date first, then key 11.
                EXPECT_EQ(linhas, (std::vector<String>{"CTE Centro de custo inativo", "NFS Histórico padrão inexistente",
                                                       "NFE Conta contábil do fornecedor não cadastrada"}));
                EXPECT_EQ(janela.cxGrid1DBTableView1->DataController.Summary.FooterSummaryText(0), "Total:3");
                // The company name comes upper-cased, and the period runs from the server's date
                // to that same date.
                EXPECT_EQ(janela.sEmpresaContabil, "FRIGORÍFICO SERRA DO CEDRO");
                EXPECT_EQ(janela.sPeriodoContabil, hoje + " a " + hoje);
            })
        .Press(VK_ESCAPE);
    // A message with CTB_ONLINE, while rows are recorded, opens the list instead of TF_Erro;
    // Escape closes it.
    Clica([] { Levanta("ORA-20100: CTB_ONLINE: lançamento rejeitado"); });

    // Closing the list frees it and clears its global, and both tables are left empty.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(conn.Count(kInconsistencias), 0);
    EXPECT_EQ(conn.Count(kPendentes), 0);
}

TEST_F(UErro, AnAccountingFailureWithNothingRecordedShowsTheOrdinaryWindow) {
    TScript script;
    script.Window("TF_Erro")
        .Do("check the text",
            [](TUser& u) { EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), "CTB_ONLINE: lançamento rejeitado"); })
        .Click("SpeedButton1");
    // With nothing recorded, the same message goes to the ordinary window, showing the text after
    // the code prefix.
    Clica([] { Levanta("ORA-20100: CTB_ONLINE: lançamento rejeitado"); });
    EXPECT_EQ(conn.Count(kInconsistencias), 0);
}

TEST_F(UErro, AFailedRecordingOrListingShowsTheOriginalErrorAndStillEmptiesTheTable) {
    // The list window's run fails; every other window runs as scripted.
    class TListaFalha : public TBackend {
    public:
        explicit TListaFalha(TBackend& resto) : resto_(resto) {}
        // Throws for the list window alone and hands every other window to the scripted backend it
        // wraps.
        void RunModal(TForm& form, const std::function<bool()>& closed) override {
            if (String(form.ClassName()) == "TF_ProcessarContabilizacaoInconsistencia")
                throw rtl::Exception("Sem tela para a lista");
            resto_.RunModal(form, closed);
        }

    private:
        TBackend& resto_;
    };
    const char* const grava = "torel_fis.pkg_inconsistencia_contabil__grava_inconsistencia";
    // Run twice: once with the recording routine renamed away, once with it in place so that the
    // listing fails instead.
    for (bool gravacaoFalha : {true, false}) {
        SCOPED_TRACE(gravacaoFalha ? "the recording fails" : "the listing fails");
        Registra("05/03/2024", 10, "CTE", "Centro de custo inativo");
        // Left by an earlier run: it goes too.
        Exec("INSERT INTO torel_fis.inconsistencia_contabilizacao (codigo_empresa, especie) VALUES (1, 'NFE')");
        if (gravacaoFalha) TestDatabase::Get().Exec(std::string("ALTER FUNCTION ") + grava + "() RENAME TO fora_do_ar");
        {
            TScript script;
            TListaFalha lista(script);
            // The wrapper is the application's backend for the click only; the script is put back
            // before the block ends.
            Application->SetBackend(&lista);
            script.Window("TF_Erro")
                .Do("check the text",
                    [](TUser& u) { EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), "CTB_ONLINE: lançamento rejeitado"); })
                .Click("SpeedButton1");
            // Neither failure escapes the click, and the error window shows the accounting message
            // in place of the list.
            EXPECT_NO_THROW(Clica([] { Levanta("ORA-20100: CTB_ONLINE: lançamento rejeitado"); }));
            Application->SetBackend(&script);
        }
        if (gravacaoFalha)
            TestDatabase::Get().Exec("ALTER FUNCTION torel_fis.fora_do_ar() RENAME TO pkg_inconsistencia_contabil__grava_inconsistencia");
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
        EXPECT_EQ(conn.Count(kInconsistencias), 0);
        EXPECT_EQ(conn.Count(kPendentes), 0);
    }
}

TEST_F(UErro, TheInconsistencyReportPrintsEveryRowWithItsWholeDescription) {
    testsupport::DefineEmpresas("(1, 'Entreposto Ação')");
    testsupport::RegisterLogOnAsAdministrator();
    Exec("BEGIN TOREL.PKG_TOREL.SET_EMPRESA(1); END;");
    std::string longa;
    // A description over 300 characters ending in a marker sentence, so finding the marker proves
    // the whole long description was printed.
    for (int i = 0; longa.size() < 300; ++i) longa += "Lançamento " + std::to_string(i) + " sem conta de contrapartida. ";
    longa += "Fim da descrição.";
    Registra("05/03/2024", 10, "CTE", longa);
    Registra("06/03/2024", 11, "NFE", "Histórico padrão inexistente");

    // A file named by the process id keeps parallel runs apart; the environment variable points
    // the report printer at it.
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / ("inconsistencias_" + std::to_string(getpid()) + ".pdf");
    setenv("TOREL_REPORT_PRINTER", ("file:" + pdf.string()).c_str(), 1);
    auto imprime = report::TReport::PrintPages;
    report::TPages impressas;
    // PrintPages is wrapped to keep a copy of the pages while still printing them, and restored
    // after the block.
    report::TReport::PrintPages = [&](report::TReport& r, const report::TPages& pages) {
        impressas = pages;
        imprime(r, pages);
    };
    {
        TScript script;
        script.Window("TF_ProcessarContabilizacaoInconsistencia").Click("B_Imprime").Press(VK_ESCAPE);
        Clica([] { Levanta("CTB_ONLINE"); });
    }
    report::TReport::PrintPages = imprime;
    unsetenv("TOREL_REPORT_PRINTER");

    std::ifstream arquivo(pdf, std::ios::binary);
    std::string inicio(4, '\0');
    arquivo.read(inicio.data(), 4);
    // The file starts with the PDF signature, so the printing did write a PDF file.
    EXPECT_EQ(inicio, "%PDF");
    std::filesystem::remove(pdf);

    ASSERT_EQ(impressas.size(), 1u);
    String texto;
    // The text runs of the single page are joined with spaces; each expected piece, from titles
    // and headings through both descriptions to footer and page number, must appear in it.
    for (const auto& item : impressas[0].Items)
        if (const auto* run = std::get_if<report::TTextRun>(&item)) texto += run->Text + " ";
    const String hoje = rtl::DateToStr(framework::DataHoraServidor());
    for (const String& parte :
         {String("Relação Inconsistências Contabilização"), String("Empresa: ENTREPOSTO AÇÃO"),
          "Período: " + hoje + " a " + hoje, String("Espécie"), String("Descrição"), String("Histórico padrão inexistente"),
          String("Fim da descrição."), String("Torel - Sistemas Corporativos - RB"), String("Emissão:"), String("Pag.: 1")})
        EXPECT_NE(texto.find(parte), String::npos) << parte << "\nin: " << texto;
}
