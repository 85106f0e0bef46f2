// The single and consult window bases: the keys, the close, the locate
// button and the title sort on the real server.

#include <gtest/gtest.h>

#include "framework/C_Consult_Form5.h"
#include "framework/U_OrdenaTitulo.h"
#include "platform/db/datasource.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_Consult_Form5;
using framework::TF_Single_Form5;
using framework::TMarcaWhere;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;
using uitest::TMemDataSet;

namespace {

// A single window with the controls Enter treats apart: an edit, a memo,
// a three-column data grid, and an edit after them.
class TF_Simples : public TF_Single_Form5 {
public:
    // The creation order Edit1, Memo1, DBGrid1, Edit2 is the order the Enter test relies on, where
    // Enter in Edit1 lands in Memo1.
    explicit TF_Simples(rtl::TComponent* owner) : TF_Single_Form5(owner) {
        SetName("F_Simples");
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        Memo1 = NewControl<TMemo>(this, this, "Memo1");
        // Three typed columns and two rows; the grid test moves to the second row (CODIGO 2) and
        // checks that Enter never leaves it.
        Q_Itens = new TMemDataSet(this, {{"CODIGO", db::ftInteger}, {"DESCRICAO", db::ftString, 30}, {"PESO", db::ftFloat}},
                                  {{1, "Alcatra", 2.5}, {2, "Picanha", 1.25}});
        DS_Itens = new db::TDataSource(this);
        DS_Itens->SetDataSet(Q_Itens);
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Itens);
        Edit2 = NewControl<TEdit>(this, this, "Edit2");
        // Opened in the constructor, so the grid already has a selected field when the Enter test
        // focuses it.
        Q_Itens->Open();
    }
    const char* ClassName() const override { return "TF_Simples"; }

    // As a subclass does: the inherited step first.
    void FormCreate(rtl::TComponent* sender) override {
        // The inherited step runs before the count, so Criacoes counts whole creations; the Esc
        // test expects exactly 1 right after CreateForm.
        TF_Single_Form5::FormCreate(sender);
        ++Criacoes;
    }

    TEdit* Edit1;
    TMemo* Memo1;
    TMemDataSet* Q_Itens;
    db::TDataSource* DS_Itens;
    TDBGrid* DBGrid1;
    TEdit* Edit2;
    int Criacoes = 0;
};

// A consultation over the companies, its grid sorted by title click.
class TF_Consulta : public TF_Consult_Form5 {
public:
    explicit TF_Consulta(rtl::TComponent* owner) : TF_Consult_Form5(owner) {
        SetName("F_Consulta");
        Edit_Pesquisa = NewControl<TEdit>(this, this, "Edit_Pesquisa");
        // Pesquisado changes only when the edit loses focus, so the locate test can tell from it
        // whether clicking B_Localiza moved focus away from the edit.
        Edit_Pesquisa->OnExit = [this](rtl::TComponent*) { Pesquisado = Edit_Pesquisa->Text(); };
        Q_Consulta = new db::TQuery(this);
        Q_Consulta->DatabaseName = "Data_Base";
        DS_Consulta = new db::TDataSource(this);
        DS_Consulta->SetDataSet(Q_Consulta);
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Consulta);
        // Every title click goes to CliqueTitulo, which the server sort test drives through
        // ClickTitle.
        DBGrid1->OnTitleClick = [this](TColumn* column) { CliqueTitulo(column); };
    }
    const char* ClassName() const override { return "TF_Consulta"; }

    TEdit* Edit_Pesquisa;
    db::TQuery* Q_Consulta;
    db::TDataSource* DS_Consulta;
    TDBGrid* DBGrid1;
    String Pesquisado;
};

// Gives "(none)" when no control is active, so a test can still compare one string after focus has
// left every control.
String Focado(const TForm& form) { return form.ActiveControl() ? form.ActiveControl()->Name() : "(none)"; }

// Copies the lines into a vector so gtest can compare a whole statement at once and print it on
// failure.
std::vector<String> Linhas(const rtl::TStrings& sql) { return {sql.begin(), sql.end()}; }

// Walks the data set from First to Eof, one string per row from the named field, and leaves the
// cursor at Eof.
std::vector<String> Coluna(db::TDataSet& dataSet, const char* campo) {
    std::vector<String> valores;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) valores.push_back(dataSet.FieldByName(campo)->AsString());
    return valores;
}

}  // namespace

// Esc must end a modal show with mrCancel even from the grid and the memo, which otherwise keep
// keys for themselves, and also in a derived consult window.
TEST(CForm5, EscClosesASingleWindowAndItsDerivedOnesWhereverTheFocusIs) {
    rtl::TComponent owner;
    auto* simples = CreateForm<TF_Simples>(&owner);
    // FormCreate ran once during CreateForm, through the subclass override and its inherited call.
    EXPECT_EQ(simples->Criacoes, 1);
    {
        TScript script;
        script.Window("F_Simples").Focus("DBGrid1").Press(VK_ESCAPE);
        // Each block has its own script, so each ShowModal is driven by one Esc press from a
        // different focused control.
        EXPECT_EQ(simples->ShowModal(), mrCancel);
    }
    {
        TScript script;
        script.Window("F_Simples").Focus("Memo1").Press(VK_ESCAPE);
        EXPECT_EQ(simples->ShowModal(), mrCancel);
    }
    auto* consulta = CreateForm<TF_Consulta>(&owner);
    TScript script;
    script.Window("F_Consulta").Click("Edit_Pesquisa").Press(VK_ESCAPE);
    // The second show of the same consult window closes through the Sair button, and the test
    // expects mrCancel from that show too.
    script.Window("F_Consulta").Click("B_Sair");
    EXPECT_EQ(consulta->ShowModal(), mrCancel);
    EXPECT_EQ(consulta->ShowModal(), mrCancel);
}

// Enter acts as Tab from an edit and keeps its text, inserts a line break inside the memo, and
// steps through the columns inside the grid.
TEST(CForm5, EnterMovesOnExceptInsideAMemoAndAGrid) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Simples>(&owner);
    form->Show();
    TUser user(*form);

    user.Type("Edit1", "10");
    user.Press(VK_RETURN);
    EXPECT_EQ(Focado(*form), "Memo1");
    EXPECT_EQ(form->Edit1->Text(), "10");

    user.Type("linha 1");
    user.Press(VK_RETURN);
    user.Type("linha 2");
    EXPECT_EQ(Focado(*form), "Memo1");
    // The two typed lines joined by CRLF show that Enter in the memo was taken as a line break,
    // not as a focus move.
    EXPECT_EQ(form->Memo1->Text(), "linha 1\r\nlinha 2");

    // In the grid: column by column, from the last back to the first, on
    // the same row.
    user.Focus("DBGrid1");
    // Moves to the second row before the presses, so the final CODIGO check proves Enter in the
    // grid never changed the row.
    form->Q_Itens->Next();
    std::vector<String> campos;
    // Four presses over three columns: the field is recorded before each press, so the fourth
    // entry shows the wrap from PESO back to CODIGO.
    for (int i = 0; i < 4; ++i) {
        campos.push_back(form->DBGrid1->SelectedField()->FieldName);
        user.Press(VK_RETURN);
    }
    EXPECT_EQ(campos, (std::vector<String>{"CODIGO", "DESCRICAO", "PESO", "CODIGO"}));
    EXPECT_EQ(Focado(*form), "DBGrid1");
    EXPECT_EQ(form->Q_Itens->FieldByName("CODIGO")->AsInteger(), 2);
    form->Free();
}

// The consult base supplies five speed buttons with fixed captions and hints, the graphic one
// hidden, and a maximize icon; locate must deliver the search text.
TEST(CForm5, TheConsultBarAndLocateDeliveringTheFocusedText) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Consulta>(&owner);
    struct Botao {
        const char* nome;
        const char* caption;
        const char* hint;
        bool visivel;
    };
    for (const Botao& b : {Botao{"B_Localiza", "&Localizar", "Localiza um registro", true},
                           Botao{"b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", true},
                           Botao{"b_imprime", "&Imprime", "Imprimir os dados da consulta", true},
                           Botao{"b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false},
                           Botao{"B_Sair", "&Sair", "Fechar a janela", true}}) {
        auto* botao = dynamic_cast<TSpeedButton*>(form->FindComponent(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->Caption, b.caption);
        EXPECT_EQ(botao->Hint, b.hint);
        EXPECT_EQ(botao->Visible(), b.visivel) << b.nome;
    }
    EXPECT_TRUE(form->BorderIcons.Contains(biMaximize));

    form->Show();
    TUser user(*form);
    user.Type("Edit_Pesquisa", "Cedro");
    // Typing alone does not fire OnExit, so nothing is delivered yet.
    EXPECT_EQ(form->Pesquisado, "");
    user.Click("B_Localiza");
    EXPECT_EQ(form->Pesquisado, "Cedro");
    // The locate click both delivered the edit's text through its exit and left the form with no
    // active control.
    EXPECT_EQ(Focado(*form), "(none)");
    form->Free();
}

TEST(CForm5, CutByLinesAddsTheWhereMarkerOnlyWhenNoOrderByMarkerLineWasFound) {
    // The same order line serves as the expected last line of every case.
    const String orderBy = framework::LinhaOrderBy("NOME");
    struct Caso {
        const char* what;
        std::vector<String> sql;
        TMarcaWhere quando;
        std::vector<String> esperado;
    };
    const Caso casos[] = {
        {"no markers", {"select a", "  from t"}, TMarcaWhere::mwSemMarcaOrderBy,
         {"select a", "  from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", orderBy}},
        {"both markers: the order is replaced, the condition stays",
         {"SELECT * FROM (", "select a from t", ")", "/* Clausula WHERE */", "where a > 1", "/* Clausula ORDER BY */",
          "order by 1"},
         TMarcaWhere::mwSemMarcaOrderBy,
         {"SELECT * FROM (", "select a from t", ")", "/* Clausula WHERE */", "where a > 1", "/* Clausula ORDER BY */",
          orderBy}},
        {"the last of two order markers is cut",
         {"select a", "/* Clausula ORDER BY */ inner", "from t", "/* Clausula ORDER BY */", "order by 1"},
         TMarcaWhere::mwSemMarcaOrderBy,
         {"select a", "/* Clausula ORDER BY */ inner", "from t", "/* Clausula ORDER BY */", orderBy}},
        {"a marker on line 0 counts as none",
         {"/* Clausula ORDER BY */ select a from t"}, TMarcaWhere::mwSemMarcaOrderBy,
         {"/* Clausula ORDER BY */ select a from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", orderBy}},
        {"list rule: a where marker already there",
         {"select a", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}, TMarcaWhere::mwSemMarcaWhere,
         {"select a", "/* Clausula WHERE */", "/* Clausula ORDER BY */", orderBy}},
        {"list rule: no where marker", {"select a"}, TMarcaWhere::mwSemMarcaWhere,
         {"select a", "/* Clausula WHERE */", "/* Clausula ORDER BY */", orderBy}},
        {"never", {"select a"}, TMarcaWhere::mwNunca, {"select a", "/* Clausula ORDER BY */", orderBy}},
    };
    for (const Caso& c : casos) {
        rtl::TStringList sql;
        for (const String& linha : c.sql) sql.Add(linha);
        // The list is rewritten in place; the expected vectors compare the full line sequence, not
        // only the tail.
        framework::CortaPorLinhas(sql, orderBy, c.quando);
        EXPECT_EQ(Linhas(sql), c.esperado) << c.what;
    }
    EXPECT_EQ(framework::LinhaOrderBy("NOME"), "ORDER BY \"NOME\"");
    // Each embedded double quote is doubled and the whole name is wrapped in quotes, so A" DESC,
    // "B stays one quoted identifier instead of adding a second sort key.
    EXPECT_EQ(framework::LinhaOrderBy("A\" DESC, \"B"), "ORDER BY \"A\"\" DESC, \"\"B\"");
}

// The title sort runs against the server: it first adds the markers to a plain statement, then
// replaces only the order line of a statement that already has them.
TEST(CForm5, TitleClickSortsTheConsultationOnTheServerWithAndWithoutMarkers) {
    TestConnection conn;
    // Accented names whose collation order differs from the codes: by name, codes 1 to 3 sort as
    // 3, 2, 1.
    testsupport::DefineEmpresas(
        "(1, 'Frigorífico Serra do Cedro'), (2, 'Entreposto Ação'), (3, 'Abatedouro Três Rios'), (4, 'Zebu Carnes')");
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Consulta>(&owner);
    form->Show();
    TUser user(*form);

    // Without markers: they are added below the statement, once.
    db::TQuery& q = *form->Q_Consulta;
    q.SQL.Add("select codigo_empresa, razao_social");
    q.SQL.Add("  from torel_fis.empresa");
    q.SQL.Add(" where codigo_empresa <= :ultimo");
    // The parameter is bound before the first Open; the sorted results still stop at code 3,
    // showing the bound value survives the rewrite of the statement.
    q.ParamByName("ultimo")->SetAsInteger(3);
    q.Open();
    user.ClickTitle("DBGrid1", "RAZAO_SOCIAL");
    EXPECT_EQ(Coluna(q, "CODIGO_EMPRESA"), (std::vector<String>{"3", "2", "1"}));
    // A second title click on another column must not add a second pair of markers; the expected
    // SQL has one of each and only the last line changed.
    user.ClickTitle("DBGrid1", "CODIGO_EMPRESA");
    EXPECT_EQ(Linhas(q.SQL), (std::vector<String>{"select codigo_empresa, razao_social", "  from torel_fis.empresa",
                                                   " where codigo_empresa <= :ultimo", "/* Clausula WHERE */",
                                                   "/* Clausula ORDER BY */", "ORDER BY \"CODIGO_EMPRESA\""}));
    EXPECT_EQ(Coluna(q, "CODIGO_EMPRESA"), (std::vector<String>{"1", "2", "3"}));
    // The sort must restore the default screen cursor when it ends.
    EXPECT_EQ(Screen->Cursor, crDefault);

    // With the markers of a search: the condition between them stays.
    q.Close();
    q.SQL.Clear();
    // A statement shaped like a search's, with the condition between the markers and a descending
    // order line to replace.
    for (const char* linha : {"SELECT * FROM (", "select codigo_empresa, razao_social from torel_fis.empresa", ")",
                              "/* Clausula WHERE */", "where codigo_empresa > 1", "/* Clausula ORDER BY */",
                              "order by codigo_empresa desc"})
        q.SQL.Add(linha);
    q.Open();
    user.ClickTitle("DBGrid1", "RAZAO_SOCIAL");
    // Codes above 1 only (3, 2, 4 by name), so the WHERE line between the markers was kept.
    EXPECT_EQ(Coluna(q, "RAZAO_SOCIAL"),
              (std::vector<String>{"Abatedouro Três Rios", "Entreposto Ação", "Zebu Carnes"}));
    EXPECT_EQ(q.SQL.Count(), 7);
    EXPECT_EQ(q.SQL[6], "ORDER BY \"RAZAO_SOCIAL\"");
    form->Free();
}
