// The multi-select search window on the real server: the ticked rows handed
// back in the list's order, the one-hit rule, the active and inactive rows,
// the tick buttons, the parameters going back to their defaults after every
// use, and the statements the window cannot show.

#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal5Report.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_PesquisaGlobal5Report;
using framework::TParametrosPesquisa;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

using Textos = std::vector<String>;

void Tabela() {
    static bool feita = false;
    if (feita) return;
    feita = true;
    TestDatabase::Get().Exec(R"(
        CREATE SCHEMA pesqr;
        CREATE TABLE pesqr.corte (codigo numeric(9) PRIMARY KEY, descricao varchar(40), ativo numeric(1));
        INSERT INTO pesqr.corte VALUES
          (1, 'Alcatra', 1), (2, 'Picanha', 1), (3, 'Costela', 0), (4, 'Fraldinha', 1), (5, 'Cupim', 1);
    )");
}

const char* const kCortes = "SELECT 0 SEL, CODIGO, DESCRICAO, ATIVO FROM pesqr.corte ORDER BY CODIGO";

Textos Lista(const rtl::TStrings* lista) { return lista ? Textos(lista->begin(), lista->end()) : Textos{"(nil)"}; }

// A column of every row of the window's query, in its order.
Textos Coluna(db::TQuery& query, const char* campo) {
    Textos valores;
    const db::TBookmark atual = query.GetBookmark();
    for (query.First(); !query.Eof(); query.Next()) valores.push_back(query.FieldByName(campo)->AsString());
    query.GotoBookmark(atual);
    return valores;
}

bool Reiniciados(const TParametrosPesquisa& p) {
    return p.Sql.empty() && p.ResultField.AsInteger() == 1 && p.DefaultField.AsInteger() == 2 &&
           p.DefaultOperator.AsInteger() == 3 && p.nomeCampoAtivo.empty() && p.Style == framework::pgWordSearch &&
           !p.utilizaMultiplasSelecao;
}

class PesquisaMultipla : public ::testing::Test {
protected:
    void SetUp() override {
        Tabela();
        f = CreateForm<TF_PesquisaGlobal5Report>(&owner);
    }
    void Multipla(const String& sql) {
        f->parametrosPesquisa.Sql = sql;
        f->parametrosPesquisa.ResultField = 1;
        f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    TestConnection conn;
    rtl::TComponent owner;
    TF_PesquisaGlobal5Report* f = nullptr;
};

}  // namespace

TEST_F(PesquisaMultipla, TickedRowsComeBackAsTextInTheListsOrder) {
    Multipla(kCortes);
    TScript script;
    script.Window("F_PesquisaGlobal5Report")
        .Do("the active rows, searched once at the show",
            [&](TUser& user) {
                EXPECT_EQ(Textos(f->Query->SQL.begin(), f->Query->SQL.end()),
                          (Textos{"SELECT T.*  FROM (", kCortes, ") T ", "/* Clausula WHERE */",
                                  "WHERE Upper(\"DESCRICAO\") LIKE '%%' ", "/* Clausula ORDER BY */",
                                  " AND ATIVO = 1 "}));
                EXPECT_EQ(Coluna(*f->Query, "CODIGO"), (Textos{"1", "2", "4", "5"}));
                // Neither SEL nor the active flag is offered for searching.
                EXPECT_EQ(Textos(f->ComboBox1->Items.begin(), f->ComboBox1->Items.end()),
                          (Textos{"CODIGO", "DESCRICAO"}));
                EXPECT_EQ(f->ComboBox2->Text(), "Contendo");
                EXPECT_TRUE(f->pnlAtivo->Visible());
                EXPECT_TRUE(f->pnlMultiplasSelecao->Visible());
                EXPECT_EQ(f->ActiveControl(), f->Word_Search);
                // The tick column, the data columns, the active flag hidden.
                std::vector<String> colunas;
                for (TcxGridDBColumn* c : f->cxGrid1DBTableView1->ShownColumns())
                    colunas.push_back(c->DataBinding.FieldName);
                EXPECT_EQ(colunas, (Textos{"SEL", "CODIGO", "DESCRICAO"}));
                // The tick column has no title.
                EXPECT_EQ(f->cxGrid1DBTableView1->Table(1).Titles, (Textos{"", "CODIGO", "DESCRICAO"}));
                EXPECT_FALSE(f->grdAtivo->Visible);
                EXPECT_EQ(f->grdAtivo->DataBinding.FieldName, "ATIVO");
                EXPECT_TRUE(user.Render().find("Picanha") != String::npos);
            })
        // The space bar ticks the current row in the tick column.
        .Focus("cxGrid1")
        .Press(VK_DOWN)
        .Type(" ")
        .Press(VK_DOWN)
        .Type(" ")
        .Click("B_OK");
    auto escolhidos = f->Open();
    EXPECT_EQ(Lista(escolhidos.get()), (Textos{"2", "4"}));
    EXPECT_TRUE(Reiniciados(f->parametrosPesquisa));
    EXPECT_FALSE(f->Query->Active());

    // A double click ticks the row it is on and confirms.
    Multipla(kCortes);
    script.Window("F_PesquisaGlobal5Report")
        .Focus("cxGrid1")
        .Press(VK_DOWN)
        .Press(VK_DOWN)
        .Press(VK_DOWN)
        .Type(" ")
        .Press(VK_UP)
        .Press(VK_UP)
        .Do("the fifth ticked, on the second", [&](TUser&) {
            EXPECT_EQ(Coluna(*f->Query, "SEL"), (Textos{"0", "0", "0", "1"}));
            EXPECT_EQ(f->Query->FieldByName("CODIGO")->AsString(), "2");
        })
        .DblClick("cxGrid1");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"2", "5"}));
}

TEST_F(PesquisaMultipla, ASingleRowIsReturnedTickedOrNot) {
    // The search that finds one row closes the window with it.
    Multipla(kCortes);
    TScript script;
    script.Window("F_PesquisaGlobal5Report").Type("Word_Search", "picanha").Press(VK_RETURN);
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"2"}));
    // The word stays for the next showing, which searches with it.
    EXPECT_EQ(f->Word_Search->Text(), "picanha");
    f->Word_Search->SetText("");

    // A statement of one row: OK with nothing ticked.
    Multipla("SELECT 0 SEL, CODIGO, DESCRICAO, ATIVO FROM pesqr.corte WHERE CODIGO IN (3, 4)");
    f->parametrosPesquisa.ResultField = 2;
    script.Window("F_PesquisaGlobal5Report")
        .Do("one active row", [&](TUser&) { EXPECT_EQ(f->Query->RecordCount(), 1); })
        .Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"Fraldinha"}));

    // Several rows, none ticked: an empty list, not a cancel.
    Multipla(kCortes);
    script.Window("F_PesquisaGlobal5Report").Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), Textos{});

    // Nothing found: OK chooses nothing, rather than an empty value.
    f->parametrosPesquisa.Sql = "SELECT CODIGO, DESCRICAO FROM pesqr.corte";
    script.Window("F_PesquisaGlobal5Report")
        .Type("Word_Search", "zzz")
        .Click("B_Localiza")
        .Do("none", [&](TUser&) { EXPECT_TRUE(f->Query->Active() && f->Query->IsEmpty()); })
        .Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), Textos{});
}

TEST_F(PesquisaMultipla, TheSituationBoxesFilterByTheActiveField) {
    const char* const cortes = "SELECT CODIGO, DESCRICAO, ATIVO FROM pesqr.corte ORDER BY CODIGO";
    auto ultimaLinha = [&] { return f->Query->SQL[f->Query->SQL.Count() - 1]; };
    f->parametrosPesquisa.Sql = cortes;
    TScript script;
    script.Window("F_PesquisaGlobal5Report")
        .Do("one row to choose",
            [&](TUser&) {
                EXPECT_FALSE(f->pnlMultiplasSelecao->Visible());
                EXPECT_FALSE(f->grdColunSelecionado->Visible);
                EXPECT_EQ(f->ComboBox1->Text(), "DESCRICAO");
            })
        .Click("chkAtivos")
        .Do("neither: no search",
            [&](TUser&) {
                EXPECT_EQ(ultimaLinha(), " AND ATIVO = 1 ");
                EXPECT_EQ(Coluna(*f->Query, "CODIGO"), (Textos{"1", "2", "4", "5"}));
            })
        .Click("chkInativos");  // the one inactive row closes the window
    script.Message("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"3"}));
    script.Verify();

    // Both: every row, the inactive one in red. Each showing starts again
    // from the active rows, without passing through neither situation
    // (only "Inativos" was left checked).
    f->parametrosPesquisa.Sql = cortes;
    f->parametrosPesquisa.ResultField = 2;
    script.Window("F_PesquisaGlobal5Report")
        .Do("active again", [&](TUser&) { EXPECT_TRUE(f->chkAtivos->Checked() && !f->chkInativos->Checked()); })
        .Click("chkInativos")
        .Do("both situations",
            [&](TUser&) {
                EXPECT_EQ(ultimaLinha(), "");
                EXPECT_EQ(Coluna(*f->Query, "CODIGO"), (Textos{"1", "2", "3", "4", "5"}));
                f->Query->First();
                TColor texto, fundo;
                f->cxGrid1DBTableView1->ContentColors(0, texto, fundo);
                EXPECT_EQ(texto, clWhite);
                EXPECT_EQ(fundo, TColor(10 + 36 * 256 + 106 * 65536));
                f->cxGrid1DBTableView1->ContentColors(1, texto, fundo);
                EXPECT_EQ(texto, clBlack);
                f->cxGrid1DBTableView1->ContentColors(2, texto, fundo);
                EXPECT_EQ(texto, clRed);
                f->Query->Next();
            })
        .Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"Picanha"}));
}

TEST_F(PesquisaMultipla, OnlyAFieldNamedAsTheFlagFiltersTheRows) {
    // The words INATIVO and ATIVOS in the statement are no active field.
    f->parametrosPesquisa.Sql =
        "SELECT CODIGO, DESCRICAO AS DESCRICAO_ATIVOS, 'N' INATIVO FROM pesqr.corte ORDER BY CODIGO";
    TScript script;
    script.Window("F_PesquisaGlobal5Report")
        .Do("every row, no situation boxes",
            [&](TUser&) {
                EXPECT_FALSE(f->pnlAtivo->Visible());
                EXPECT_EQ(Coluna(*f->Query, "CODIGO"), (Textos{"1", "2", "3", "4", "5"}));
                EXPECT_EQ(f->Query->SQL[f->Query->SQL.Count() - 1], "/* Clausula ORDER BY */");
            })
        .Click("B_Cancela");
    EXPECT_EQ(f->Open(), nullptr);

    // A flag the caller names, in any place among the fields.
    f->parametrosPesquisa.Sql = "SELECT SITUACAO, CODIGO, DESCRICAO FROM "
                                "(SELECT ativo SITUACAO, codigo, descricao FROM pesqr.corte) c ORDER BY CODIGO";
    f->parametrosPesquisa.nomeCampoAtivo = "SITUACAO";
    f->parametrosPesquisa.DefaultField = 1;
    script.Window("F_PesquisaGlobal5Report")
        .Do("the flag's column hidden",
            [&](TUser&) {
                EXPECT_TRUE(f->pnlAtivo->Visible());
                EXPECT_EQ(Textos(f->ComboBox1->Items.begin(), f->ComboBox1->Items.end()),
                          (Textos{"CODIGO", "DESCRICAO"}));
                EXPECT_EQ(f->ComboBox1->Text(), "CODIGO");
                EXPECT_EQ(Coluna(*f->Query, "CODIGO"), (Textos{"1", "2", "4", "5"}));
                std::vector<String> colunas;
                for (TcxGridDBColumn* c : f->cxGrid1DBTableView1->ShownColumns())
                    colunas.push_back(c->DataBinding.FieldName);
                EXPECT_EQ(colunas, (Textos{"CODIGO", "DESCRICAO"}));
            })
        .Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"1"}));
}

TEST_F(PesquisaMultipla, TheTickButtonsWalkEveryRowAndKeepTheCurrentOne) {
    Multipla("SELECT CASE WHEN CODIGO = 2 THEN 0 ELSE 1 END SEL, CODIGO, DESCRICAO, ATIVO FROM pesqr.corte "
             "WHERE CODIGO IN (1, 2, 4) ORDER BY CODIGO");
    auto sel = [&] { return Coluna(*f->Query, "SEL"); };
    auto atual = [&] { return f->Query->FieldByName("CODIGO")->AsString(); };
    TScript script;
    script.Window("F_PesquisaGlobal5Report")
        .Do("ticked 1, 0, 1",
            [&](TUser&) {
                EXPECT_EQ(sel(), (Textos{"1", "0", "1"}));
                f->Query->First();
                f->Query->Next();
            })
        .Click("b_InverterSelecao")
        .Do("inverted", [&](TUser&) {
            EXPECT_EQ(sel(), (Textos{"0", "1", "0"}));
            EXPECT_EQ(atual(), "2");
        })
        .Click("b_SelecionarTodos")
        .Do("all", [&](TUser&) {
            EXPECT_EQ(sel(), (Textos{"1", "1", "1"}));
            EXPECT_EQ(atual(), "2");
        })
        .Click("b_DesmarcarTodos")
        .Do("none", [&](TUser&) {
            EXPECT_EQ(sel(), (Textos{"0", "0", "0"}));
            EXPECT_EQ(atual(), "2");
        })
        .Press(VK_ESCAPE);
    EXPECT_EQ(f->Open(), nullptr);
    EXPECT_TRUE(Reiniciados(f->parametrosPesquisa));
    EXPECT_FALSE(f->Query->Active());
    // The ticks were never written anywhere.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM pesqr.corte"), "5");

    // Without setting the parameters again: the empty statement fails, and
    // the failure is the caller's to see, not a cancel.
    EXPECT_ANY_THROW(f->Open());
    EXPECT_TRUE(Reiniciados(f->parametrosPesquisa));
    EXPECT_FALSE(f->Query->Active());
}

TEST_F(PesquisaMultipla, EveryFieldOfTheStatementGetsItsColumn) {
    String campos = "CODIGO";
    for (int i = 1; i <= 11; ++i) campos += ", DESCRICAO || '" + std::to_string(i) + "' D" + std::to_string(i);
    f->parametrosPesquisa.Sql = "SELECT " + campos + " FROM pesqr.corte WHERE CODIGO = 1";
    f->parametrosPesquisa.ResultField = 12;
    TScript script;
    script.Window("F_PesquisaGlobal5Report")
        .Do("twelve columns", [&](TUser&) {
            std::vector<String> colunas;
            for (TcxGridDBColumn* c : f->cxGrid1DBTableView1->ShownColumns())
                colunas.push_back(c->DataBinding.FieldName);
            ASSERT_EQ(colunas.size(), 12u);
            EXPECT_EQ(colunas.back(), "D11");
            EXPECT_FALSE(f->cxGrid1DBTableView1->OptionsView.ColumnAutoWidth);
        })
        .Click("B_OK");
    EXPECT_EQ(Lista(f->Open().get()), (Textos{"Alcatra11"}));

    // A statement the database refuses reaches the caller with its error.
    f->parametrosPesquisa.Sql = "SELECT CODIGO FROM pesqr.nao_existe";
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_ANY_THROW(f->Open());
    EXPECT_TRUE(Reiniciados(f->parametrosPesquisa));
}
