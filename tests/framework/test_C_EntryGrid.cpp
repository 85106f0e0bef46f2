// The list windows on the real server, through small lists over a test
// table: the user's rights on the bar, the bar following the rows, the
// filter leaving the list alone when nothing changes, the title sort, the
// refresh of one row and the listing.

#include <gtest/gtest.h>

#include "framework/C_EntryGrid2.h"
#include "framework/C_EntryGrid5.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/db/datasource.h"
#include "platform/db/updatesql.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_EntryGrid2;
using framework::TF_EntryGrid5;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// Exercises the two list-window bases, TF_EntryGrid2 and TF_EntryGrid5, against the real table
// torel.teste_lista, which each SetUp refills with three rows (1 Alcatra, 2 Picanha, 3 Cupim). Two
// small subclasses wire a query, data source, grid and edit, and their FormShow overrides set the
// statement and grid before calling the base FormShow, which reads them. Rights are rewritten
// through Permissao before a form is created and shown. Tests drive the windows by Show, clicks
// and key presses, while TScript answers the modal windows they open and Verify checks that each
// scripted step happened.
const char* const kSelect = "select id, descricao from torel.teste_lista";

// A list of the older base, as the product list is built on it.
class TF_Lista2 : public TF_EntryGrid2 {
public:
    // Builds the older list's data chain by hand: query, update object and data source feeding
    // DBGrid1, plus an edit used as a second focusable control.
    explicit TF_Lista2(rtl::TComponent* owner) : TF_EntryGrid2(owner) {
        SetName("F_Lista2");
        Caption = "Cortes";
        Q = new db::TQuery(this);
        Q->SetName("Q_Lista");
        Q->DatabaseName = "Data_Base";
        Q->SQL.Add(kSelect);
        // Cached updates keep posted edits in the query until applied, which the refresh test
        // relies on when row 1's change is still pending and the table still holds the old text.
        Q->SetCachedUpdates(true);
        Upd = new db::TUpdateSQL(this);
        // The OLD_ prefix binds the key as it was read, so the update matches the stored row.
        Upd->ModifySQL.Add("update torel.teste_lista set descricao = :DESCRICAO where id = :OLD_ID");
        Q->SetUpdateObject(Upd);
        DS = new db::TDataSource(this);
        DS->SetDataSet(Q);
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS);
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
    }
    // Every assignment here must precede the base FormShow, which opens the query; Q is active
    // right after Show in the rights test.
    void FormShow(rtl::TComponent* sender) override {
        if (!sql.empty()) Q->SQL.SetText(sql);
        // Only a statement given through sql carries pMin; with "where id >= :pMin" and 2, rows 2
        // and 3 open, the two rows the hidden-filter test asserts.
        if (Q->Params.FindParam("pMin")) Q->ParamByName("pMin")->SetAsInteger(2);
        MainTable = Q;
        // With comGrade false Grid stays unset, and the printing test expects no preview window at
        // all.
        if (comGrade) Grid = DBGrid1;
        TF_EntryGrid2::FormShow(sender);
    }
    db::TQuery* Q;
    db::TUpdateSQL* Upd;
    db::TDataSource* DS;
    TDBGrid* DBGrid1;
    TEdit* Edit1;
    bool comGrade = true;
    String sql;  // in place of the usual statement
};

// A list of the newer base, as the technical-sheet list is built on it.
class TF_Lista5 : public TF_EntryGrid5 {
public:
    // The newer base supplies MainTable, UPD_MainTable and DS_MainTable itself, so only the insert
    // statement and the controls are added here.
    explicit TF_Lista5(rtl::TComponent* owner) : TF_EntryGrid5(owner) {
        SetName("F_Lista5");
        Caption = "Fichas";
        UPD_MainTable->InsertSQL.Add("insert into torel.teste_lista (id, descricao) values (:ID, :DESCRICAO)");
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_MainTable);
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
    }
    void FormShow(rtl::TComponent* sender) override {
        // An empty condicao keeps kSelect as is; "1 = 0" gives "select id, descricao from
        // torel.teste_lista where 1 = 0", which opens with no rows.
        MainTable->SQL.SetText(condicao.empty() ? String(kSelect) : String(kSelect) + " where " + condicao);
        Grid = DBGrid1;
        TF_EntryGrid5::FormShow(sender);
    }
    String condicao;
    TDBGrid* DBGrid1;
    TEdit* Edit1;
};

class EntryGrid : public ::testing::Test {
protected:
    // Each test starts from the same three rows, and the session user is added as a
    // non-administrator only if not yet present.
    void SetUp() override {
        TestDatabase::Get().Exec(
            "CREATE TABLE IF NOT EXISTS torel.teste_lista (id numeric(10) PRIMARY KEY, descricao varchar(40));"
            "DELETE FROM torel.teste_lista;"
            "INSERT INTO torel.teste_lista VALUES (1, 'Alcatra'), (2, 'Picanha'), (3, 'Cupim');"
            "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
            "VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT DO NOTHING");
        // Every test begins with all three rights NULL, which allows everything.
        Permissao("NULL", "NULL", "NULL");
    }
    void TearDown() override {
        // Clears the report preview hook and LastPreview so no test sees another's preview.
        report::TReport::ShowPreview = nullptr;
        report::TReport::LastPreview.clear();
    }
    // The user's rights in every program ("NULL" allows).
    static void Permissao(const char* noInsert, const char* noUpdate, const char* noDelete) {
        TestDatabase::Get().Exec(
            std::string("DELETE FROM torel.permissao_programa WHERE usuario = upper(session_user);"
                        "INSERT INTO torel.permissao_programa (id_permissao_programa, usuario, programa, no_insert, "
                        "no_update, no_delete) VALUES (nextval('torel.sq_permissao_programa'), upper(session_user), "
                        "NULL, ") +
            noInsert + ", " + noUpdate + ", " + noDelete + ")");
    }

    TestConnection conn;
    // Owner of every form created; each test still frees its forms explicitly.
    rtl::TComponent owner;
};

}  // namespace

TEST_F(EntryGrid, RightsReadOnShowSetTheBarOfTheOlderList) {
    struct Caso {
        const char* what;
        const char* noInsert;
        const char* noUpdate;
        const char* noDelete;
        bool novo;
        const char* altera;
        bool exclui;
    };
    const Caso casos[] = {
        {"null allows everything", "NULL", "NULL", "NULL", true, "&Altera", true},
        {"insert denied", "1", "0", "0", false, "&Altera", true},
        {"update denied: the button still opens, to view", "0", "1", "0", true, "&Visualiza", true},
        {"delete denied", "0", "0", "1", true, "&Altera", false},
    };
    // Each case sets the rights before creating a new form, since they are read when the form is
    // shown; "0","1","0" leaves Novo enabled and turns the Altera caption into &Visualiza while it
    // stays enabled.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        Permissao(c.noInsert, c.noUpdate, c.noDelete);
        auto* f = CreateForm<TF_Lista2>(&owner);
        f->Show();
        EXPECT_EQ(f->B_Novo->Enabled(), c.novo);
        EXPECT_EQ(f->Novo1->Enabled(), c.novo);
        EXPECT_EQ(f->B_Altera->Caption, c.altera);
        EXPECT_TRUE(f->B_Altera->Enabled());
        EXPECT_TRUE(f->Altera1->Enabled());
        EXPECT_EQ(f->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(f->Exclui1->Enabled(), c.exclui);
        EXPECT_TRUE(f->Q->Active());
        // The base points the filter at MainTable, and GetSQLPrincipal returns the open statement
        // unchanged.
        EXPECT_EQ(f->MainTableFiltro, f->Q);
        EXPECT_EQ(f->GetSQLPrincipal(), f->Q->SQL.Text());
        f->Free();
    }
}

TEST_F(EntryGrid, NewerListBarFollowsTheRowsAndTheDeleteRight) {
    // The update right is denied ("1") in both passes, yet Altera becomes enabled once a row
    // exists, so only the delete right varies the bar here.
    for (bool podeExcluir : {true, false}) {
        SCOPED_TRACE(podeExcluir ? "delete allowed" : "delete denied");
        Permissao("0", "1", podeExcluir ? "0" : "1");
        auto* f = CreateForm<TF_Lista5>(&owner);
        // Starts with no rows, so every row-dependent button and Imprime1 begin disabled while
        // Novo stays enabled.
        f->condicao = "1 = 0";
        f->Show();
        EXPECT_TRUE(f->B_Novo->Enabled());
        for (TSpeedButton* b : {f->B_Altera, f->B_Exclui, f->B_Print}) EXPECT_FALSE(b->Enabled()) << b->Name();
        EXPECT_FALSE(f->Imprime1->Enabled());
        // Posting one row enables Altera and printing, and enables Exclui only when deletion is
        // allowed.
        f->MainTable->Append();
        f->MainTable->FieldByName("ID")->SetAsInteger(9);
        f->MainTable->FieldByName("DESCRICAO")->SetAsString("Maminha");
        f->MainTable->Post();
        // The 5 list leaves the update right to the detail window.
        EXPECT_TRUE(f->B_Altera->Enabled());
        EXPECT_TRUE(f->B_Print->Enabled());
        EXPECT_TRUE(f->Imprime1->Enabled());
        EXPECT_EQ(f->B_Exclui->Enabled(), podeExcluir);
        EXPECT_EQ(f->Exclui1->Enabled(), podeExcluir);
        // Back to zero rows, Altera turns off again.
        f->MainTable->Delete();
        EXPECT_FALSE(f->B_Altera->Enabled());
        f->Free();
    }
    {
        SCOPED_TRACE("insert denied, a hidden button keeps its state");
        Permissao("1", "0", "0");
        auto* f = CreateForm<TF_Lista5>(&owner);
        // Hidden before Show; the bar then leaves its enabled state as it was, even with no rows.
        f->B_Print->SetVisible(false);
        f->Show();
        EXPECT_FALSE(f->B_Novo->Enabled());
        EXPECT_FALSE(f->Novo1->Enabled());
        EXPECT_TRUE(f->B_Print->Enabled());
        EXPECT_FALSE(f->B_Pesquisa_Principal->Visible());
        f->Free();
    }
}

TEST_F(EntryGrid, BarTextsAndShortcutsOfBothLists) {
    // Neither form is shown, so these texts, shortcuts and the disabled B_Print of the older list
    // come from construction alone.
    auto* f2 = CreateForm<TF_Lista2>(&owner);
    auto* f5 = CreateForm<TF_Lista5>(&owner);
    EXPECT_FALSE(f2->B_Print->Enabled());
    EXPECT_EQ(f2->B_Sair->Hint, "Fechar a tela");
    EXPECT_EQ(f5->B_Sair->Hint, "Fechar a janela");
    EXPECT_EQ(f2->B_Localiza, nullptr);
    EXPECT_EQ(f5->B_Localiza->Caption, "&Localiza");
    EXPECT_EQ(f2->Permissoes1->Caption, "Permissões");
    EXPECT_TRUE(f2->KeyPreview);
    EXPECT_FALSE(f5->KeyPreview);
    // Both lists share the menu items of TF_EntryGridBase, checked through that common type.
    for (auto* f : {static_cast<framework::TF_EntryGridBase*>(f2), static_cast<framework::TF_EntryGridBase*>(f5)}) {
        EXPECT_EQ(f->Novo1->ShortCut, ShortCut(VK_INSERT, {}));
        EXPECT_EQ(f->Altera1->ShortCut, ShortCut(VK_RETURN, {ssAlt}));
        EXPECT_EQ(f->Exclui1->ShortCut, ShortCut(VK_DELETE, {ssCtrl}));
        EXPECT_EQ(f->Filtro1->ShortCut, ShortCut('F', {ssCtrl}));
        EXPECT_EQ(f->Imprime1->ShortCut, ShortCut('P', {ssCtrl}));
        EXPECT_EQ(f->Sair1->ShortCut, ShortCut(VK_F4, {ssAlt}));
    }
    f2->Free();
    f5->Free();
}

TEST_F(EntryGrid, EnterMovesOnAndLocalizaMakesTheFocusedEditDeliver) {
    auto* f2 = CreateForm<TF_Lista2>(&owner);
    auto* f5 = CreateForm<TF_Lista5>(&owner);
    f2->Show();
    f5->Show();
    {
        SCOPED_TRACE("older list: Enter leaves even a grid");
        f2->DBGrid1->SetFocus();
        // The key is passed by reference; FormKeyPress sets it to 0 when it consumes Enter.
        Char k = '\r';
        f2->FormKeyPress(f2, k);
        EXPECT_EQ(k, 0);
        EXPECT_EQ(f2->ActiveControl(), f2->Edit1);
    }
    {
        SCOPED_TRACE("newer list: Enter in a grid goes to the next column, back to the first after the last");
        f5->DBGrid1->SetFocus();
        f5->DBGrid1->SetSelectedIndex(0);
        // The grid shows two columns, ID and DESCRICAO, so from index 0 Enter moves to 1 and then
        // wraps to 0, keeping focus in the grid.
        for (int esperado : {1, 0}) {
            Char k = '\r';
            f5->FormKeyPress(f5, k);
            EXPECT_EQ(f5->DBGrid1->SelectedIndex(), esperado);
            EXPECT_EQ(f5->ActiveControl(), f5->DBGrid1);
        }
        // From the edit, Enter moves focus on to the grid.
        f5->Edit1->SetFocus();
        Char k = '\r';
        f5->FormKeyPress(f5, k);
        EXPECT_EQ(f5->ActiveControl(), f5->DBGrid1);
    }
    {
        SCOPED_TRACE("Localiza");
        int saidas = 0;
        // Counts exits: Localiza makes the focused edit lose focus once, firing OnExit, and leaves
        // no control active.
        f5->Edit1->OnExit = [&](rtl::TComponent*) { ++saidas; };
        f5->Edit1->SetFocus();
        f5->B_Localiza->Click();
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(f5->ActiveControl(), nullptr);
    }
    f2->Free();
    f5->Free();
}

TEST_F(EntryGrid, CancelledFilterLeavesStatementAndRememberedCriterion) {
    auto* f = CreateForm<TF_Lista2>(&owner);
    f->Show();
    f->ULTIMO_CRITERIO_Filtro = "ID = 1";
    const String antes = f->Q->SQL.Text();
    TScript script;
    // Queues the answer: when TF_FiltroGlobal opens, B_Cancela is clicked; Verify then checks that
    // the window did open.
    script.Window("TF_FiltroGlobal").Click("B_Cancela");
    f->B_Filtro->Click();
    script.Verify();
    EXPECT_EQ(f->Q->SQL.Text(), antes);
    EXPECT_EQ(f->ULTIMO_CRITERIO_Filtro, "ID = 1");
    EXPECT_TRUE(f->Q->Active());
    f->Free();
}

TEST_F(EntryGrid, HiddenFilterAddsTheConditionKeepsTheParametersAndRemembersIt) {
    auto* f = CreateForm<TF_Lista2>(&owner);
    // With pMin set to 2 by FormShow, this opens rows 2 and 3.
    f->sql = String(kSelect) + " where id >= :pMin";
    f->Show();
    ASSERT_EQ(f->Q->RecordCount(), 2);
    f->ULTIMO_CRITERIO_Filtro = "DESCRICAO <> 'Cupim'";
    // The extra condition is joined with the remembered criterion: id >= 2, ID < 10 and not Cupim
    // leaves only Picanha.
    f->AplicaFiltro("ID < 10");
    EXPECT_EQ(f->Q->RecordCount(), 1);
    EXPECT_EQ(f->Q->FieldByName("DESCRICAO")->AsString(), "Picanha");
    EXPECT_EQ(f->ULTIMA_CONDICAO_EXTRA, "ID < 10");
    EXPECT_EQ(f->GetCriterioFiltro(), "DESCRICAO <> 'Cupim'");
    // GetSQLPrincipal still returns the unfiltered statement, ended by the string list's line
    // break.
    EXPECT_EQ(f->GetSQLPrincipal(), f->sql + "\r\n");
    const String filtrado = f->Q->SQL.Text();
    // The same filter again gives the same statement: nothing is reopened.
    f->Q->Edit();
    f->Q->FieldByName("DESCRICAO")->SetAsString("Digitado");
    f->Q->Post();
    f->AplicaFiltro("ID < 10");
    EXPECT_EQ(f->Q->SQL.Text(), filtrado);
    EXPECT_EQ(f->Q->FieldByName("DESCRICAO")->AsString(), "Digitado");
    f->Free();
}

TEST_F(EntryGrid, NewerListFilterOffersTheRememberedRowsAndKeepsTheAcceptedOnes) {
    auto* f = CreateForm<TF_Lista5>(&owner);
    f->Show();
    // Rows of this query are the remembered filter criteria that the filter window receives.
    db::TQuery* lembrados = f->Q_Criterio_Filtro2;
    lembrados->Append();
    lembrados->FieldByName("CAMPO")->SetAsString("DESCRICAO");
    lembrados->FieldByName("OPERADOR")->SetAsString("IGUAL");
    lembrados->FieldByName("VALOR1")->SetAsString("Picanha");
    lembrados->Post();
    // The cancelled pass runs first, so the accepted pass also proves that cancelling kept the
    // remembered row.
    for (bool aceita : {false, true}) {
        SCOPED_TRACE(aceita ? "accepted" : "cancelled");
        const String antes = f->MainTable->SQL.Text();
        TScript script;
        script.Window("TF_FiltroGlobal2")
            .Do("the remembered row is offered",
                [&](TUser&) {
                    ASSERT_NE(f->F_FiltroGlobal2, nullptr);
                    EXPECT_EQ(f->F_FiltroGlobal2->Q_Criterio->RecordCount(), 1);
                    EXPECT_EQ(f->F_FiltroGlobal2->Q_CriterioVALOR1->AsString(), "Picanha");
                })
            .Click(aceita ? "B_OK" : "B_Cancela");
        f->B_Filtro->Click();
        script.Verify();
        // The filter window is freed and its pointer cleared after each pass, accepted or not.
        EXPECT_EQ(f->F_FiltroGlobal2, nullptr);
        EXPECT_EQ(lembrados->RecordCount(), 1);
        lembrados->First();
        EXPECT_EQ(lembrados->FieldByName("VALOR1")->AsString(), "Picanha");
        if (aceita) {
            // Accepting applies DESCRICAO IGUAL Picanha, leaving one row; cancelling leaves the
            // statement and all three rows.
            EXPECT_EQ(f->MainTable->RecordCount(), 1);
            EXPECT_EQ(f->MainTable->FieldByName("DESCRICAO")->AsString(), "Picanha");
        } else {
            EXPECT_EQ(f->MainTable->SQL.Text(), antes);
            EXPECT_EQ(f->MainTable->RecordCount(), 3);
        }
    }
    f->Close();
    // Closing the list deactivates the remembered-criteria query.
    EXPECT_FALSE(lembrados->Active());
    f->Free();
}

TEST_F(EntryGrid, TitleClicksSortAscendingThenDescendingWrappingOnce) {
    auto* f = CreateForm<TF_Lista2>(&owner);
    f->Show();
    TColumn* coluna = f->DBGrid1->Columns[1];
    ASSERT_EQ(coluna->FieldName, "DESCRICAO");
    // The older list encloses the statement in a subselect once and adds an ORDER BY marker after
    // it.
    const String wrapped = String("SELECT * FROM (") + kSelect + "\r\n) X\r\n/* Clausula ORDER BY */\r\n";
    // The first click sorts ascending, so Alcatra comes first; the second turns it descending, so
    // Picanha, the last of Alcatra, Cupim and Picanha, leads.
    f->OnCliqueTitulo(coluna);
    EXPECT_EQ(f->Q->SQL.Text(), wrapped + "ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\r\n");
    EXPECT_EQ(f->Q->FieldByName("DESCRICAO")->AsString(), "Alcatra");
    f->OnCliqueTitulo(f->DBGrid1->Columns[1]);
    EXPECT_EQ(f->Q->SQL.Text(), wrapped + "ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\r\n");
    EXPECT_EQ(f->Q->FieldByName("DESCRICAO")->AsString(), "Picanha");
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"DESCRICAO\"");
    TDBGrid* grade = f->DBGrid1;
    // The free function sorts by column 0 with no direction keyword, reusing the same wrapping
    // rather than nesting it again.
    framework::OrdenaPorTitulo(grade, f->DBGrid1->Columns[0]);
    EXPECT_EQ(f->Q->SQL.Text(), wrapped + "ORDER BY \"ID\"\r\n");
    EXPECT_EQ(f->ULTIMO_ORDER_BY_Filtro, "\"ID\"");
    f->Free();
}

TEST_F(EntryGrid, NewerListTitleClickCutsByLinesAddingTheWhereMarkerOnce) {
    auto* f = CreateForm<TF_Lista5>(&owner);
    f->Show();
    f->CliqueTitulo(f->DBGrid1->Columns[1]);
    // The newer list keeps the statement and appends WHERE and ORDER BY markers as lines, with no
    // subselect.
    const String base = String(kSelect) + "\r\n/* Clausula WHERE */\r\n/* Clausula ORDER BY */\r\n";
    EXPECT_EQ(f->MainTable->SQL.Text(), base + "ORDER BY \"DESCRICAO\"\r\n");
    // A second click replaces only the ORDER BY line; the markers appear once.
    f->CliqueTitulo(f->DBGrid1->Columns[0]);
    EXPECT_EQ(f->MainTable->SQL.Text(), base + "ORDER BY \"ID\"\r\n");
    {
        SCOPED_TRACE("grid-pack view: the current column, in its sort order");
        // A view built in code bound to DS_MainTable; CliqueTituloCxGrid takes the field of the
        // given column and its SortOrder.
        auto* vista = new TcxGridDBTableView(f);
        vista->SetName("cxGridDBTableView1");
        vista->DataController.SetDataSource(f->DS_MainTable);
        TcxGridDBColumn* coluna = vista->CreateColumn();
        coluna->DataBinding.FieldName = "DESCRICAO";
        vista->Controller.SetFocusedColumn(coluna);
        coluna->SortOrder = soDescending;
        f->CliqueTituloCxGrid(vista, coluna);
        EXPECT_EQ(f->MainTable->SQL.Text(), base + "ORDER BY \"DESCRICAO\" DESC\r\n");
        EXPECT_EQ(f->MainTable->FieldByName("DESCRICAO")->AsString(), "Picanha");
        coluna->SortOrder = soAscending;
        f->CliqueTituloCxGrid(vista, coluna);
        EXPECT_EQ(f->MainTable->SQL.Text(), base + "ORDER BY \"DESCRICAO\" ASC\r\n");
    }
    f->Free();
}

TEST_F(EntryGrid, RefreshShowsTheStoredRowAndKeepsOtherPendingChanges) {
    auto* f = CreateForm<TF_Lista2>(&owner);
    f->Show();
    // Two cached edits: row 1 gets Alcatra Nobre and row 2 gets Digitado, then the table's row 2
    // changes behind the query.
    db::TQuery* q = f->Q;
    q->Locate("ID", 1);
    q->Edit();
    q->FieldByName("DESCRICAO")->SetAsString("Alcatra Nobre");
    q->Post();
    q->Locate("ID", 2);
    q->Edit();
    q->FieldByName("DESCRICAO")->SetAsString("Digitado");
    q->Post();
    TestDatabase::Get().Exec("UPDATE torel.teste_lista SET descricao = 'Picanha Premium' WHERE id = 2");
    // Refreshes the current row, 2, by its ID: it shows the stored text, its pending change is
    // dropped, and the update object's ModifySQL text is left as it was.
    f->AtualizaValueFields("ID");
    EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Picanha Premium");
    EXPECT_EQ(q->UpdateStatus(), db::usUnmodified);
    EXPECT_EQ(f->Upd->ModifySQL.Text(), "update torel.teste_lista set descricao = :DESCRICAO where id = :OLD_ID\r\n");
    // Row 1's change is still pending, unsent.
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT descricao FROM torel.teste_lista WHERE id = 1"), "Alcatra");
    // Row 1 still holds its unsent edit as a modified row.
    q->Locate("ID", 1);
    EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Alcatra Nobre");
    EXPECT_EQ(q->UpdateStatus(), db::usModified);
    // A key no longer stored changes nothing.
    TestDatabase::Get().Exec("DELETE FROM torel.teste_lista WHERE id = 3");
    q->Locate("ID", 3);
    // Row 3 was deleted from the table, so the refresh finds nothing and the shown text stays
    // Cupim.
    f->AtualizaValueFields("ID");
    EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Cupim");
    f->Free();
}

// The listing shows in the preview window, first page produced, with the
// caption in its title and the grid's rows; nothing is printed unless the
// user prints from there.
TEST_F(EntryGrid, PrintingNeedsAGridAndShowsTheListingInThePreview) {
    String classe, titulo;
    std::vector<String> linhas;
    // Reads the open preview: the report's class, its title label, the page shown and the visible
    // rows, which the checks below use.
    auto lePreview = [&](TUser& u) {
        auto& preview = static_cast<framework::TF_Preview&>(u.Form());
        report::TReport* r = preview.ppViewer1->Report;
        classe = r ? r->ClassName() : "";
        if (auto* l = dynamic_cast<framework::TF_Listagem*>(r)) titulo = l->QRLabel1->Caption;
        if (auto* l = dynamic_cast<framework::TF_Listagem5*>(r)) titulo = l->QRLabel1->Caption;
        EXPECT_EQ(preview.ppViewer1->AbsolutePageNo(), 1);
        linhas = preview.ppViewer1->ViewRows();
    };
    auto junta = [&] {
        String t;
        for (const auto& l : linhas) t += l + "\n";
        return t;
    };
    auto mostra = [&](const String& linha) { return std::find(linhas.begin(), linhas.end(), linha) != linhas.end(); };
    {
        // An empty script: the list without a grid must open no window when printing is asked.
        TScript script;  // no window at all
        auto* f = CreateForm<TF_Lista2>(&owner);
        f->comGrade = false;
        f->Show();
        f->B_PrintClick(f);
        f->Free();
    }
    {
        TScript script;
        script.Window("TF_Preview").Do("reads the listing", lePreview).Click("B_Sair");
        auto* f = CreateForm<TF_Lista2>(&owner);
        f->Show();
        // The older list starts with B_Print disabled, so it is enabled by hand before the menu
        // item is clicked.
        f->B_Print->SetEnabled(true);
        f->Imprime1->Click();
        script.Verify();
        EXPECT_EQ(classe, "TF_Listagem");
        EXPECT_EQ(titulo, "Listagem Cortes");
        EXPECT_TRUE(mostra("Listagem Cortes")) << junta();
        EXPECT_TRUE(mostra("2 Picanha")) << junta();
        // After the preview closes the global listing form pointer is back to null.
        EXPECT_EQ(framework::F_Listagem, nullptr);
        f->Free();
    }
    {
        TScript script;
        // Escape closes the preview this time instead of B_Sair.
        script.Window("TF_Preview").Do("reads the listing", lePreview).Press(VK_ESCAPE);
        auto* f = CreateForm<TF_Lista5>(&owner);
        f->Show();
        f->B_Print->Click();
        script.Verify();
        EXPECT_EQ(classe, "TF_Listagem5");
        EXPECT_EQ(titulo, "Listagem Fichas");
        EXPECT_TRUE(mostra("3 Cupim")) << junta();
        EXPECT_EQ(framework::F_Listagem5, nullptr);
        f->Free();
    }
    // LastPreview stays empty after all three passes, as the user never printed from the preview.
    EXPECT_TRUE(report::TReport::LastPreview.empty());
}
