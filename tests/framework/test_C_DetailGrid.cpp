// The record-editing windows on the real server: the save and the delete in
// one transaction with the OnCommit hook, the close question, view-only
// mode, and the texts of both windows.

#include <gtest/gtest.h>

#include "framework/C_DetailGrid2.h"
#include "framework/C_DetailGrid5.h"
#include "framework/U_Erro.h"
#include "platform/db/datasource.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::F_Erro;
using framework::TF_DetailGrid2;
using framework::TF_DetailGrid5;
using framework::TF_Erro;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;
using ui::test::TWindowScript;

namespace {

// A speed button of a class of its own: view-only mode leaves it alone.
class TBotaoEspecial : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    // Returning its own class name, rather than TSpeedButton's, is what lets the view-only table
    // expect B_Especial enabled while the plain speed button B_Extra is disabled.
    const char* ClassName() const override { return "TBotaoEspecial"; }
};

// A detail window over torel.teste_detalhe, as a registry window is built
// on either base.
template <class Base>
class TF_Teste : public Base {
public:
    // Builds the window's controls in code over one data source bound to the caller's query. The
    // grid and both data edits share that source, and the two extra buttons go on the base's
    // ToolBar1.
    TF_Teste(rtl::TComponent* owner, db::TQuery* tabela) : Base(owner) {
        this->SetName("F_Teste");
        DS = new db::TDataSource(this);
        DS->SetDataSet(tabela);
        DBEdit_Descricao = NewControl<TDBEdit>(this, this, "DBEdit_Descricao");
        DBEdit_Descricao->SetDataSource(DS);
        DBEdit_Descricao->SetDataField("DESCRICAO");
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS);
        DBEdit_Quantidade = NewControl<TDBEdit>(this, this, "DBEdit_Quantidade");
        DBEdit_Quantidade->SetDataSource(DS);
        DBEdit_Quantidade->SetDataField("QUANTIDADE");
        B_Extra = NewControl<TSpeedButton>(this, this->ToolBar1, "B_Extra");
        B_Extra->SetEnabled(false);  // designed disabled: it must stay so
        B_Especial = NewControl<TBotaoEspecial>(this, this->ToolBar1, "B_Especial");
        this->SetActiveControl(DBEdit_Descricao);
    }

    // FirstTabField is set after the base's FormCreate. A fresh row from "save and new" is
    // expected to get focus on DBEdit_Descricao.
    void FormCreate(rtl::TComponent* sender) override {
        Base::FormCreate(sender);
        this->FirstTabField = DBEdit_Descricao;
    }
    void FormShow(rtl::TComponent* sender) override {
        // The hook is reinstalled on every show. It records the flag it receives (false for a
        // save, true for a delete in these tests) and raises Falha when that is set. Delete paths
        // show no window, so those tests install their own hook.
        this->OnCommit = [this](bool exclusao) {
            Commits.push_back(exclusao);
            if (!Falha.empty()) throw rtl::Exception(Falha);
        };
        Base::FormShow(sender);
    }

    db::TDataSource* DS;
    TDBEdit* DBEdit_Descricao;
    TEdit* Edit1;
    TDBGrid* DBGrid1;
    TDBEdit* DBEdit_Quantidade;
    TSpeedButton* B_Extra;
    TBotaoEspecial* B_Especial;
    // Raised by OnCommit while not empty.
    String Falha;
    // One entry per OnCommit call, in call order; tests clear it between cases.
    std::vector<bool> Commits;
};

class DetailGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recreates the table on each run. The CHECK against 'Proibida' is how the "statement
        // refused" cases make the database refuse a save. The user is made a non-administrator
        // with no permission rows, so every right starts allowed.
        TestDatabase::Get().Exec(
            "DROP TABLE IF EXISTS torel.teste_detalhe;"
            "CREATE TABLE torel.teste_detalhe (id numeric(10) PRIMARY KEY, "
            "descricao varchar(40) NOT NULL CHECK (descricao <> 'Proibida'), quantidade numeric(12,2));"
            "INSERT INTO torel.teste_detalhe VALUES (1, 'Alcatra', 2.5), (2, 'Picanha', 1.25);"
            "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
            "VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT DO NOTHING;"
            "DELETE FROM torel.permissao_programa WHERE usuario = upper(session_user)");
        F_Erro = CreateForm<TF_Erro>(Application);
        // Routes every unhandled exception into F_Erro, so errors appear as the TF_Erro window
        // that the scripts expect and close.
        Application->OnException = [](rtl::TComponent* s, const rtl::Exception& e) { F_Erro->Translate(s, e); };

        // proximaChave starts at 10, which is why new rows appear as 10, 11 and so on in the
        // expected table texts.
        tabela = testsupport::AbreTabelaTesteDetalhe(owner, proximaChave);
    }
    void TearDown() override {
        // The handler is cleared before F_Erro is freed, so no exception is sent to a freed
        // window.
        Application->OnException = nullptr;
        if (F_Erro) F_Erro->Free();  // none when the set-up failed before making it
        F_Erro = nullptr;
    }

    // The user's rights in every program ("NULL" allows).
    void Permissao(const char* noInsert, const char* noUpdate, const char* noDelete) {
        // The arguments are spliced in as SQL literals: "1" denies, "NULL" allows, and the single
        // row with programa NULL applies to every program.
        TestDatabase::Get().Exec(
            std::string("DELETE FROM torel.permissao_programa WHERE usuario = upper(session_user);"
                        "INSERT INTO torel.permissao_programa (id_permissao_programa, usuario, programa, no_insert, "
                        "no_update, no_delete) VALUES (nextval('torel.sq_permissao_programa'), upper(session_user), "
                        "NULL, ") +
            noInsert + ", " + noUpdate + ", " + noDelete + ")");
    }
    // The stored descriptions, from another connection (committed work only).
    std::string Gravado() const {
        // Returns the rows ordered by id as "id=descricao" joined by commas, for example
        // "1=Alcatra,2=Picanha". It reads through another connection, so it shows no uncommitted
        // work.
        return TestDatabase::Get().Scalar(
            "SELECT string_agg(id || '=' || descricao, ',' ORDER BY id) FROM torel.teste_detalhe");
    }
    // The error window shows up, shows TEXTO (when given) and is closed.
    static void EsperaErro(TScript& script, const String& texto) {
        // The TF_Erro window is always expected and closed with SpeedButton1; an empty texto only
        // skips the text check.
        script.Window("TF_Erro")
            .Do("check the text",
                [texto](TUser& u) {
                    if (!texto.empty()) {
                        EXPECT_EQ(u.Find<TMemo>("Memo1").Text(), texto);
                    }
                })
            .Click("SpeedButton1");
    }

    // conn is the connection whose transaction state the tests check; owner owns the query and
    // every window the tests create.
    TestConnection conn;
    rtl::TComponent owner;
    db::TQuery* tabela = nullptr;
    int proximaChave = 10;
};

template <class Base>
class CDetailGrid : public DetailGridTest {
protected:
    // Each call makes a new window of the tested base over the shared query, owned by owner.
    TF_Teste<Base>* NovaJanela() { return CreateForm<TF_Teste<Base>>(&owner, tabela); }
};

using Janelas = ::testing::Types<TF_DetailGrid2, TF_DetailGrid5>;
// Every TYPED_TEST below runs once with each of the two window bases.
TYPED_TEST_SUITE(CDetailGrid, Janelas);

}  // namespace

TYPED_TEST(CDetailGrid, AFailedSaveLeavesNothingKeepsTheTypedValuesAndTheNextSaveCommits) {
    struct Caso {
        const char* what;
        bool novo;
        const char* digitado;       // typed first
        const char* corrigido;      // typed after the failure ("" keeps it)
        const char* falhaOnCommit;  // "" when the database refuses instead
        const char* depois;         // the table after the second save
    };
    // The cases run in order on one window and one table, so each expected result includes the
    // rows stored by earlier cases. For example, 10=Fraldinha is saved by the first case and still
    // present in all later ones.
    const Caso casos[] = {
        {"new, publication refused", true, "Fraldinha", "", "Publicação recusada", "1=Alcatra,2=Picanha,10=Fraldinha"},
        {"change, publication refused", false, "Alcatra Nobre", "", "Publicação recusada",
         "1=Alcatra Nobre,2=Picanha,10=Fraldinha"},
        {"new, statement refused", true, "Proibida", "Maminha", "", "1=Alcatra Nobre,2=Picanha,10=Fraldinha,11=Maminha"},
        {"change, statement refused", false, "Proibida", "Cupim", "", "1=Cupim,2=Picanha,10=Fraldinha,11=Maminha"},
    };
    // One window serves all four cases; each case opens it again through NovoRegistro or
    // AlteraRegistro.
    auto* form = this->NovaJanela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        const std::string antes = this->Gravado();
        // Positions on row 1, which the change cases edit; new cases append a row instead.
        this->tabela->Locate("ID", 1);
        TScript script;
        TWindowScript& janela = script.Window("F_Teste");
        // The error window expected after the first save is registered before the steps that cause
        // it.
        DetailGridTest::EsperaErro(script, c.falhaOnCommit);
        // Falha is set inside the script, after FormShow has installed the hook, so only this
        // first save fails.
        janela.Do("break the save", [&](TUser&) { form->Falha = c.falhaOnCommit; })
            .Type("DBEdit_Descricao", c.digitado)
            .Click("B_Grava")
            .Do("nothing stored, the row back in edit state, the window open",
                [&](TUser&) {
                    EXPECT_EQ(this->Gravado(), antes);
                    EXPECT_FALSE(this->conn.Database().InTransaction());
                    EXPECT_EQ(this->tabela->State(), db::dsEdit);
                    EXPECT_EQ(this->tabela->FieldByName("DESCRICAO")->AsString(), c.digitado);
                    EXPECT_TRUE(this->tabela->UpdatesPending());
                    EXPECT_TRUE(form->Visible());
                    // Clearing Falha here lets the second B_Grava succeed.
                    form->Falha = "";
                });
        // In the OnCommit cases nothing is retyped: the value typed before the failure is saved as
        // it stands.
        if (*c.corrigido) janela.Type("DBEdit_Descricao", c.corrigido);
        janela.Click("B_Grava");
        // The modal run happens here, and the scripted steps play out while it lasts.
        if (c.novo)
            form->NovoRegistro(this->tabela);
        else
            form->AlteraRegistro(this->tabela);
        script.Verify();
        EXPECT_EQ(this->Gravado(), c.depois);
        EXPECT_FALSE(this->tabela->UpdatesPending());
        EXPECT_EQ(this->tabela->State(), db::dsBrowse);
        // OnCommit ran in both saves, or only in the second when the
        // statement was refused before it.
        EXPECT_EQ(form->Commits, (*c.falhaOnCommit ? std::vector<bool>{false, false} : std::vector<bool>{false}));
        form->Commits.clear();
    }
    form->Free();
}

TYPED_TEST(CDetailGrid, ClosingAsksOnlyAfterAChangeAndEachAnswerDoesItsPart) {
    // The blocks run in order on one window; the Yes block stores 10=Fraldinha, which the last
    // block expects.
    auto* form = this->NovaJanela();
    const String pergunta = "Dados alterados. Deseja gravar o registro?";
    const std::string antes = this->Gravado();
    {
        // Untouched new row: closed without a question, the row dropped.
        TScript script;
        script.Window("F_Teste").Click("B_Sair");
        // Closing without any typing shows no message, and a row count of 2 shows the appended row
        // was discarded.
        form->NovoRegistro(this->tabela);
        EXPECT_TRUE(script.Shown().empty());
        EXPECT_EQ(this->tabela->RecordCount(), 2);
        EXPECT_FALSE(this->tabela->UpdatesPending());
    }
    {
        // One typed value, still in its edit: Cancel stays, No drops it.
        TScript script;
        script.Window("F_Teste")
            .Type("DBEdit_Descricao", "Fraldinha")
            .Press(VK_ESCAPE)
            .Do("still open, still typed",
                [&](TUser&) {
                    EXPECT_TRUE(form->Visible());
                    EXPECT_EQ(this->tabela->State(), db::dsInsert);
                    EXPECT_EQ(this->tabela->FieldByName("DESCRICAO")->AsString(), "Fraldinha");
                })
            .Click("B_Sair");
        // The first question comes from Esc and is answered Cancel, which keeps the window open.
        // The second comes from B_Sair and is answered No, which drops the typed row.
        script.Message(pergunta).Answer(mrCancel);
        script.Message(pergunta).Answer(mrNo);
        form->NovoRegistro(this->tabela);
        ASSERT_EQ(script.Shown().size(), 2u);
        // The close question offers Yes, No and Cancel.
        EXPECT_EQ(script.Shown()[0].Request.Buttons, mbYesNoCancel);
        EXPECT_EQ(this->tabela->RecordCount(), 2);
        EXPECT_FALSE(this->tabela->UpdatesPending());
        EXPECT_EQ(this->Gravado(), antes);
    }
    {
        // Yes saves and closes.
        TScript script;
        script.Window("F_Teste").Type("DBEdit_Descricao", "Fraldinha").Click("B_Sair");
        script.Message(pergunta).Answer(mrYes);
        form->NovoRegistro(this->tabela);
        EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha,10=Fraldinha");
        EXPECT_FALSE(this->tabela->UpdatesPending());
    }
    {
        // A change whose save fails on Yes keeps the window open.
        TScript script;
        TWindowScript& janela = script.Window("F_Teste");
        // The expected order is: Yes to the first close question, the error window from the failed
        // save, then No to the question raised by the second B_Sair.
        script.Message(pergunta).Answer(mrYes);
        DetailGridTest::EsperaErro(script, "Recusado");
        script.Message(pergunta).Answer(mrNo);
        janela.Type("DBEdit_Descricao", "Alcatra Nobre")
            .Do("break the save", [&](TUser&) { form->Falha = "Recusado"; })
            .Click("B_Sair")
            .Do("still open", [&](TUser&) { EXPECT_TRUE(form->Visible()); })
            .Click("B_Sair");
        // The change is made on row 1, so after No the table must show that row's stored "Alcatra"
        // again.
        this->tabela->Locate("ID", 1);
        form->AlteraRegistro(this->tabela);
        form->Falha = "";
        EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha,10=Fraldinha");
        EXPECT_EQ(this->tabela->FieldByName("DESCRICAO")->AsString(), "Alcatra");
        EXPECT_FALSE(this->tabela->UpdatesPending());
    }
    form->Free();
}

// A text its field refuses, left in its edit: "Sair" and Esc still close the
// window, asking about it; not saving drops it, and saving it is refused
// with its reason while the window stays open.
TYPED_TEST(CDetailGrid, ATextItsFieldRefusesNeverKeepsTheWindowOpen) {
    auto* form = this->NovaJanela();
    const String pergunta = "Dados alterados. Deseja gravar o registro?";
    const std::string antes = this->Gravado();
    // The same window is used for both ways of closing: Esc and the B_Sair button.
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Sair");
        TScript script;
        // The text stays in the quantity edit without being posted to the field.
        TWindowScript& janela = script.Window("F_Teste").Type("DBEdit_Quantidade", "2.5");
        if (esc)
            janela.Press(VK_ESCAPE);
        else
            janela.Click("B_Sair");
        // Yes tries to save the text; the error window follows and is closed without checking its
        // text.
        script.Message(pergunta).Answer(mrYes);
        script.Window("TF_Erro").Click("SpeedButton1");
        janela.Do("still open", [&](TUser&) { EXPECT_TRUE(form->Visible()); }).Click("B_Sair");
        script.Message(pergunta).Answer(mrNo);
        this->tabela->Locate("ID", 1);
        form->AlteraRegistro(this->tabela);
        script.Verify();
        EXPECT_FALSE(form->Visible());
        // The field still holds row 1's stored 2.5, so the refused text never reached it.
        EXPECT_DOUBLE_EQ(this->tabela->FieldByName("QUANTIDADE")->AsFloat(), 2.5);
        EXPECT_FALSE(this->tabela->UpdatesPending());
        EXPECT_EQ(this->Gravado(), antes);
    }
    form->Free();
}

TYPED_TEST(CDetailGrid, ViewOnlyWithoutUpdateRightAndTheStatesComingBack) {
    auto* form = this->NovaJanela();
    struct Estado {
        const char* nome;
        bool habilitado;  // in view-only mode
    };
    // Each entry gives the enabled state expected in view-only mode. Menu items and buttons both
    // appear, and DBEdit_Descricao stays enabled even though saving is refused.
    const Estado estados[] = {{"B_Novo", false},  {"B_Grava", false},   {"B_Sair", true},     {"B_Extra", false},
                              {"B_Especial", true}, {"Novo1", false},   {"Grava1", false},    {"Sair1", true},
                              {"Adiciona1", false}, {"Modifica1", false}, {"Exclui1", false}, {"DBEdit_Descricao", true}};
    auto habilitado = [&](const char* nome) {
        rtl::TComponent* c = form->FindComponent(nome);
        // Menu items are not TControl, so they are checked through TMenuItem first.
        if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Enabled();
        return dynamic_cast<TControl*>(c)->Enabled();
    };
    // As designed: everything enabled but B_Extra, the grid editable.
    auto confereProjeto = [&](const char* quando) {
        SCOPED_TRACE(quando);
        // As designed, every listed entry is enabled except B_Extra.
        for (const Estado& e : estados) EXPECT_EQ(habilitado(e.nome), std::string(e.nome) != "B_Extra") << e.nome;
        EXPECT_FALSE(form->DBGrid1->ReadOnly);
        // Also checks that the window still has its OnShow handler after leaving view-only mode.
        EXPECT_TRUE(form->OnShow != nullptr);
    };
    auto confereSomenteLeitura = [&] {
        for (const Estado& e : estados) EXPECT_EQ(habilitado(e.nome), e.habilitado) << e.nome;
        EXPECT_TRUE(form->DBGrid1->ReadOnly);
    };

    // Denying only updates makes a change opening view-only. It is opened twice, so the second
    // opening must find the same states and not states left over from the first.
    this->Permissao("NULL", "1", "NULL");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        TScript script;
        script.Window("F_Teste")
            .Do("view only", [&](TUser&) { confereSomenteLeitura(); })
            .Type("DBEdit_Descricao", "Mudado")
            .Do("a save is refused silently", [&](TUser&) { EXPECT_THROW(form->Grava(), rtl::EAbort); })
            .Press(VK_ESCAPE);
        // The first row is row 1, whose stored "Alcatra" must still be in place after the aborted
        // save.
        this->tabela->First();
        form->AlteraRegistro(this->tabela);
        EXPECT_TRUE(script.Shown().empty());  // no question, no error
        EXPECT_EQ(this->tabela->State(), db::dsBrowse);
        EXPECT_EQ(this->tabela->FieldByName("DESCRICAO")->AsString(), "Alcatra");
        EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha");
    }

    // With the right again, a change opening has the designed states.
    this->Permissao("NULL", "NULL", "NULL");
    {
        TScript script;
        script.Window("F_Teste").Do("designed states", [&](TUser&) { confereProjeto("change"); }).Click("B_Sair");
        form->AlteraRegistro(this->tabela);
    }
    // A view-only opening just before the new-record opening below, so that opening must also
    // restore the designed states.
    this->Permissao("NULL", "1", "NULL");
    {
        TScript script;
        script.Window("F_Teste").Click("B_Sair");
        form->AlteraRegistro(this->tabela);
    }
    // And so has a new record after a view-only opening.
    this->Permissao("NULL", "NULL", "NULL");
    {
        TScript script;
        script.Window("F_Teste").Do("designed states", [&](TUser&) { confereProjeto("new"); }).Click("B_Sair");
        form->NovoRegistro(this->tabela);
    }
    // A new record without the insert right cannot be saved either.
    this->Permissao("1", "NULL", "NULL");
    {
        TScript script;
        script.Window("F_Teste")
            .Type("DBEdit_Descricao", "Fraldinha")
            .Do("refused silently", [&](TUser&) { EXPECT_THROW(form->Grava(), rtl::EAbort); })
            .Click("B_Sair");
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        form->NovoRegistro(this->tabela);
        EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha");
    }
    form->Free();
}

// A save or a delete is one unit of work: a success commits, also a
// transaction that the caller had opened, with the caller's earlier work; a
// failure undoes only its own work and leaves the caller's transaction open
// with that work, which the caller can still commit.
TYPED_TEST(CDetailGrid, ASaveOrDeleteCommitsAlsoTheCallersTransactionAndAFailureUndoesOnlyItself) {
    struct Caso {
        const char* what;
        bool exclui;         // the delete of row 1, else a change of it
        const char* falha;   // raised by OnCommit ("" none)
        bool chamador;       // the caller has a transaction open, with row 50
        const char* depois;  // committed, seen by another connection
    };
    // Each delete case removes row 1. Each failure leaves only the rows from before, whether or
    // not the caller's transaction was open.
    const Caso casos[] = {
        {"change", false, "", false, "1=Alcatra Nobre,2=Picanha"},
        {"change, caller's transaction", false, "", true, "1=Alcatra Nobre,2=Picanha,50=Do chamador"},
        {"failed change", false, "Publicação recusada", false, "1=Alcatra,2=Picanha"},
        {"failed change, caller's transaction", false, "Publicação recusada", true, "1=Alcatra,2=Picanha"},
        {"delete", true, "", false, "2=Picanha"},
        {"delete, caller's transaction", true, "", true, "2=Picanha,50=Do chamador"},
        {"failed delete", true, "Exclusão recusada", false, "1=Alcatra,2=Picanha"},
        {"failed delete, caller's transaction", true, "Exclusão recusada", true, "1=Alcatra,2=Picanha"},
    };
    db::TDatabase& banco = this->conn.Database();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        // The rows are reset through the other connection and the query reopened, so each case
        // starts from the same two committed rows.
        TestDatabase::Get().Exec("DELETE FROM torel.teste_detalhe; INSERT INTO torel.teste_detalhe VALUES "
                                 "(1, 'Alcatra', 2.5), (2, 'Picanha', 1.25)");
        this->tabela->Close();
        this->tabela->Open();
        // A new window per case, freed at the end of the case.
        auto* form = this->NovaJanela();
        if (c.chamador) {
            // Row 50 is inserted inside the caller's uncommitted transaction, so Gravado does not
            // see it until some commit includes it.
            banco.StartTransaction();
            this->conn.Query("insert into torel.teste_detalhe (id, descricao) values (50, 'Do chamador')")->ExecSQL();
        }
        {
            TScript script;
            TWindowScript* janela = c.exclui ? nullptr : &script.Window("F_Teste");
            // A failed save shows its error in the window; a failed delete
            // reaches its caller.
            if (*c.falha && !c.exclui) DetailGridTest::EsperaErro(script, c.falha);
            this->tabela->First();
            if (c.exclui) {
                // A delete opens no window: its hook is set here.
                form->OnCommit = [&](bool) {
                    if (*c.falha) throw rtl::Exception(c.falha);
                };
                auto exclui = [&] {
                    // The 5 window gets its answer passed in, 6, and deletes without asking, as in
                    // the "Yes given" case of the delete test below.
                    if constexpr (std::is_same_v<TypeParam, TF_DetailGrid5>)
                        form->ExcluiRegistro(this->tabela, false, 6);
                    else {
                        // The 2 window always asks before deleting; the answer is Yes.
                        script.Message("Deseja excluir registro?").Answer(mrYes);
                        form->ExcluiRegistro(this->tabela);
                    }
                };
                if (*c.falha)
                    EXPECT_THROW(exclui(), rtl::Exception);
                else
                    exclui();
            } else {
                janela->Do("break the save", [&](TUser&) { form->Falha = c.falha; })
                    .Type("DBEdit_Descricao", "Alcatra Nobre")
                    .Click("B_Grava");
                if (*c.falha) {
                    // After a failed save the window stays open with the edit, so it is closed
                    // with No to end the modal run.
                    janela->Click("B_Sair");
                    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                }
                form->AlteraRegistro(this->tabela);
            }
            script.Verify();
        }
        EXPECT_EQ(this->Gravado(), c.depois);
        // Only a failure inside the caller's transaction leaves it open,
        // with the caller's row in it and nothing of the failed work.
        const bool aberta = c.chamador && *c.falha;
        // ASSERT stops the case here, so the checks below never run against an unexpected
        // transaction state.
        ASSERT_EQ(banco.InTransaction(), aberta);
        if (aberta) {
            // Inside the caller's transaction, row 50 is present, the failed change is absent and
            // row 1 is intact.
            EXPECT_EQ(this->conn.Count("torel.teste_detalhe where id = 50"), 1);
            EXPECT_EQ(this->conn.Count("torel.teste_detalhe where descricao = 'Alcatra Nobre'"), 0);
            EXPECT_EQ(this->conn.Count("torel.teste_detalhe where id = 1"), 1);
            // Committing the caller's transaction now stores only row 50.
            banco.Commit();
            EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha,50=Do chamador");
        }
        form->Free();
    }
}

TYPED_TEST(CDetailGrid, AFailedModalRunLeavesTheCallersQueryOutOfEditing) {
    auto* form = this->NovaJanela();
    // Every show now raises an exception, both for the new-row and the change opening.
    form->OnShow = [](rtl::TComponent*) { throw rtl::Exception("Falhou ao mostrar"); };
    for (bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "new" : "change");
        TScript script;
        this->tabela->First();
        try {
            if (novo)
                form->NovoRegistro(this->tabela);
            else
                form->AlteraRegistro(this->tabela);
            // Reached only if the exception from the show did not get back to the caller.
            ADD_FAILURE() << "the failure was lost";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message, "Falhou ao mostrar");
        }
        // The query is back in browse with two rows, so the row appended for a new record was
        // removed.
        EXPECT_EQ(this->tabela->State(), db::dsBrowse);
        EXPECT_EQ(this->tabela->RecordCount(), 2);
        EXPECT_FALSE(this->tabela->UpdatesPending());
        EXPECT_FALSE(form->Visible());
    }
    form->Free();
}

TYPED_TEST(CDetailGrid, SaveAndNewStartsAFreshRowAtTheFirstField) {
    auto* form = this->NovaJanela();
    TScript script;
    // Insert is pressed while focus is in Edit1, a plain edit. It saves Fraldinha as 10 and starts
    // a fresh row; Ctrl+S then saves Maminha as 11 and closes the window.
    script.Window("F_Teste")
        .Type("DBEdit_Descricao", "Fraldinha")
        .Focus("Edit1")
        .Press(VK_INSERT)  // Novo1
        .Do("a fresh row, the first field focused",
            [&](TUser&) {
                EXPECT_EQ(this->tabela->State(), db::dsInsert);
                EXPECT_TRUE(this->tabela->FieldByName("DESCRICAO")->IsNull());
                EXPECT_EQ(form->ActiveControl(), form->DBEdit_Descricao);
            })
        .Type("DBEdit_Descricao", "Maminha")
        .Press('S', {ssCtrl});  // Grava1
    form->NovoRegistro(this->tabela);
    EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha,10=Fraldinha,11=Maminha");
    form->Free();
}

// The exit check of the focused edit runs once before the save and its
// refusal stops it; the variants differ on other controls.
TYPED_TEST(CDetailGrid, TheFocusedEditsExitCheckRunsBeforeTheSave) {
    auto* form = this->NovaJanela();
    // Counts the runs of DBEdit_Descricao's exit check. The check raises an exception for
    // "Errada", and that exception produces the error window.
    int checagens = 0;
    form->DBEdit_Descricao->OnExit = [&](rtl::TComponent*) {
        ++checagens;
        if (this->tabela->FieldByName("DESCRICAO")->AsString() == "Errada") throw rtl::Exception("Descrição inválida");
    };
    int saidasEdit1 = 0;
    form->Edit1->OnExit = [&](rtl::TComponent*) { ++saidasEdit1; };
    TScript script;
    TWindowScript& janela = script.Window("F_Teste");
    DetailGridTest::EsperaErro(script, "Descrição inválida");
    janela.Type("DBEdit_Descricao", "Errada")
        .Click("B_Grava")
        .Do("refused before anything was posted",
            [&](TUser&) {
                // The save ran the check once and stopped there: the row is still being inserted,
                // the edit keeps the focus, and OnCommit never ran.
                EXPECT_EQ(checagens, 1);
                EXPECT_EQ(this->tabela->State(), db::dsInsert);
                EXPECT_EQ(form->ActiveControl(), form->DBEdit_Descricao);
                EXPECT_TRUE(form->Commits.empty());
            })
        .Type("DBEdit_Descricao", "Certa")
        .Focus("Edit1")
        .Do("count from here", [&](TUser&) { saidasEdit1 = 0; })
        .Click("B_Grava");
    form->NovoRegistro(this->tabela);
    EXPECT_EQ(this->Gravado(), "1=Alcatra,2=Picanha,10=Certa");
    // 5 takes the focus from any control before saving; 2 only from a TDBEdit.
    EXPECT_EQ(saidasEdit1, (std::is_same_v<TypeParam, TF_DetailGrid5> ? 1 : 0));
    form->Free();
}

TEST_F(DetailGridTest, DeleteOfTheFiveWindowWithTheAnswerGivenOrAsked) {
    // The hook only records calls here; it never fails.
    auto* form = CreateForm<TF_Teste<TF_DetailGrid5>>(&owner, tabela);
    form->OnCommit = [&](bool exclusao) { form->Commits.push_back(exclusao); };
    struct Caso {
        const char* what;
        bool pergunta;
        int retorno;
        TModalResult resposta;  // to the question, when asked
        bool exclui;
        const char* depois;
    };
    // Cases run in order on the same table. "Yes given" deletes row 1, and "Yes answered" then
    // deletes row 2, leaving none. The last case shows that when the question is asked, the answer
    // decides and retorno is not used: 7 with the answer Yes still deletes.
    const Caso casos[] = {
        {"No given", false, 7, mrNone, false, "1=Alcatra,2=Picanha"},
        {"No answered", true, 6, mrNo, false, "1=Alcatra,2=Picanha"},
        {"Yes given", false, 6, mrNone, true, "2=Picanha"},
        {"Yes answered", true, 7, mrYes, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        form->Commits.clear();
        TScript script;
        if (c.pergunta) script.Message("Deseja excluir registro?").Answer(c.resposta);
        tabela->First();
        form->ExcluiRegistro(tabela, c.pergunta, c.retorno);
        EXPECT_EQ(script.Shown().size(), c.pergunta ? 1u : 0u);
        EXPECT_EQ(Gravado(), c.depois);
        // A delete that happens calls the hook once with true; a declined delete does not call it.
        EXPECT_EQ(form->Commits, (c.exclui ? std::vector<bool>{true} : std::vector<bool>{}));
        EXPECT_FALSE(tabela->UpdatesPending());
        EXPECT_FALSE(form->Visible());
    }
    form->Free();
}

TEST_F(DetailGridTest, AFailingOrRefusedDeleteBringsTheRowBack) {
    auto* form = CreateForm<TF_Teste<TF_DetailGrid2>>(&owner, tabela);
    // Every delete fails in the hook.
    form->OnCommit = [](bool) { throw rtl::Exception("Exclusão recusada"); };
    // The last row, Picanha, is the one whose delete fails.
    tabela->Last();
    {
        TScript script;
        script.Message("Deseja excluir registro?").Answer(mrYes);
        EXPECT_THROW(form->ExcluiRegistro(tabela), rtl::Exception);
    }
    // After the failure, no transaction is left open, both rows are stored and shown again, and
    // the cursor is back on Picanha.
    EXPECT_FALSE(conn.Database().InTransaction());
    EXPECT_EQ(Gravado(), "1=Alcatra,2=Picanha");
    EXPECT_EQ(tabela->RecordCount(), 2);
    EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Picanha");
    EXPECT_FALSE(tabela->UpdatesPending());

    form->Free();
}

TEST_F(DetailGridTest, WithoutTheDeleteRightNothingIsAskedNorDeleted) {
    // Without the delete right, every variant stops with EAbort before any question, even when Yes
    // is passed in.
    Permissao("NULL", "NULL", "1");
    const struct {
        const char* what;
        std::function<void(db::TQuery*)> exclui;
    } casos[] = {
        {"2", [&](db::TQuery* t) { CreateForm<TF_Teste<TF_DetailGrid2>>(&owner, t)->ExcluiRegistro(t); }},
        {"5, asked", [&](db::TQuery* t) { CreateForm<TF_Teste<TF_DetailGrid5>>(&owner, t)->ExcluiRegistro(t, true, 0); }},
        {"5, Yes given",
         [&](db::TQuery* t) { CreateForm<TF_Teste<TF_DetailGrid5>>(&owner, t)->ExcluiRegistro(t, false, mrYes); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        TScript script;  // no question expected
        tabela->First();
        EXPECT_THROW(c.exclui(tabela), rtl::EAbort);
        EXPECT_TRUE(script.Shown().empty());
        EXPECT_EQ(Gravado(), "1=Alcatra,2=Picanha");
        EXPECT_EQ(tabela->RecordCount(), 2);
        EXPECT_FALSE(tabela->UpdatesPending());
        // The windows are created inside the lambdas, so each one is found by its name under owner
        // and freed before the next round.
        if (auto* form = dynamic_cast<TForm*>(owner.FindComponent("F_Teste"))) form->Free();
    }
}

TEST_F(DetailGridTest, ViewingDisablesSavingAndGivesTheStatesBackEachItsWay) {
    for (bool cinco : {false, true}) {
        SCOPED_TRACE(cinco ? "5" : "2");
        // Both bases are used through TF_DetailGridBase, which exposes the buttons and menu items
        // checked below.
        framework::TF_DetailGridBase* form =
            cinco ? static_cast<framework::TF_DetailGridBase*>(CreateForm<TF_Teste<TF_DetailGrid5>>(&owner, tabela))
                  : CreateForm<TF_Teste<TF_DetailGrid2>>(&owner, tabela);
        form->Novo1->SetEnabled(false);  // a subclass's own choice
        TScript script;
        script.Window("F_Teste")
            .Do("saving disabled",
                [&](TUser&) {
                    EXPECT_FALSE(form->B_Grava->Enabled());
                    EXPECT_FALSE(form->B_Novo->Enabled());
                    EXPECT_FALSE(form->Grava1->Enabled());
                    EXPECT_FALSE(form->Novo1->Enabled());
                    EXPECT_EQ(tabela->State(), db::dsBrowse);
                })
            .Click("B_Sair");
        // ConsultaRegistro opens the window for viewing only, and the checks above run while it is
        // open.
        form->ConsultaRegistro(tabela);
        EXPECT_TRUE(form->B_Grava->Enabled());
        EXPECT_TRUE(form->Grava1->Enabled());
        // For example, the 2 window re-enables Novo1 even though it was disabled before, while the
        // 5 window gives back the disabled state it found.
        EXPECT_EQ(form->Novo1->Enabled(), !cinco);
        form->Free();
    }
}

TEST_F(DetailGridTest, TextsHintsAndShortcutsOfTheTwoWindows) {
    // Both windows are created without a query; only their design-time texts, hints and shortcuts
    // are checked, before the language part below.
    auto* dois = CreateForm<TF_DetailGrid2>(&owner);
    auto* cinco = CreateForm<TF_DetailGrid5>(&owner);
    struct Dica {
        framework::TF_DetailGridBase* form;
        const char* novo;
        const char* grava;
        const char* sair;
        const char* modifica;
    };
    for (const Dica& d : {Dica{dois, "Grava e insere um novo registro", "Grava e fecha a tela", "Fechar a tela", "Alt+Enter"},
                          Dica{cinco, "Gravar e inserir um registro", "Gravar e fechar a tela", "Fechar a janela", "Enter"}}) {
        SCOPED_TRACE(d.form->ClassName());
        EXPECT_EQ(d.form->B_Novo->Hint, d.novo);
        EXPECT_EQ(d.form->B_Grava->Hint, d.grava);
        EXPECT_EQ(d.form->B_Sair->Hint, d.sair);
        // The change shortcut is the one that differs: Alt+Enter on the 2 window, Enter on the 5
        // window.
        EXPECT_EQ(ShortCutToText(d.form->Modifica1->ShortCut), d.modifica);
        EXPECT_EQ(ShortCutToText(d.form->Novo1->ShortCut), "Ins");
        EXPECT_EQ(ShortCutToText(d.form->Grava1->ShortCut), "Ctrl+S");
        EXPECT_EQ(ShortCutToText(d.form->Sair1->ShortCut), "Esc");
        EXPECT_EQ(ShortCutToText(d.form->Exclui1->ShortCut), "Ctrl+Del");
        EXPECT_EQ(d.form->Position, poScreenCenter);
        EXPECT_TRUE(d.form->KeyPreview);
    }

    // The 5 window asks in the active language; the 2 window in Portuguese.
    i18n::TsiLangDispatcher idiomas;
    // Both windows share one dispatcher, so switching the active language affects both at once.
    cinco->siLang_F_DetailGrid5->SetDispatcher(&idiomas);
    dois->siLang_F_DetailGrid2->SetDispatcher(&idiomas);
    const char* const textos[][2] = {{"Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?"},
                                     {"Desea borrar el registro?", "Desea gravar el registro?"},
                                     {"Do you delete record?", "Do you save record?"}};
    for (int idioma = 1; idioma <= 3; ++idioma) {
        idiomas.SetActiveLanguage(idioma);
        // IDS_0 is the delete question and IDS_1 the save question in the active language.
        EXPECT_EQ(cinco->siLang_F_DetailGrid5->GetText("IDS_0"), textos[idioma - 1][0]);
        EXPECT_EQ(cinco->siLang_F_DetailGrid5->GetText("IDS_1"), textos[idioma - 1][1]);
        TScript script;
        // Both delete questions are answered No, so no row is deleted in any of the three
        // languages.
        script.Message(textos[idioma - 1][0]).Answer(mrNo);
        script.Message("Deseja excluir registro?").Answer(mrNo);
        cinco->ExcluiRegistro(tabela, true, 0);
        dois->ExcluiRegistro(tabela);
    }
    cinco->Free();
    dois->Free();
}
