// The shared search windows on the real server: the column search with its
// operators and case modes, the statement lines it leaves, the title sorts,
// the one-hit acceptance, the hidden row identifier, and the word search
// through the bound parameter.

#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/application.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::pgSingle;
using framework::pgWordSearch;
using framework::TF_PesquisaGlobal;
using framework::TF_PesquisaGlobal2;
using framework::TF_PesquisaGlobal5;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

using Codigos = std::vector<String>;

// Accented, quoted and numeric data, and a date.
void Tabela() {
    // SetUp calls Tabela for every test in the fixture, and the static flag keeps the schema and
    // rows from being created more than once per run.
    static bool feita = false;
    if (feita) return;
    feita = true;
    TestDatabase::Get().Exec(R"(
        CREATE SCHEMA pesq;
        CREATE TABLE pesq.item (codigo numeric(9) PRIMARY KEY, descricao varchar(40), preco numeric(10,2),
                                cadastro timestamp(0));
        INSERT INTO pesq.item VALUES
          (1, 'AÇÚCAR CRISTAL', 4.50, '2024-03-01'),
          (2, 'Caixa D''ÁGUA', 120.00, '2024-03-15'),
          (3, 'ação de graças', 0.75, '2024-04-01'),
          (4, 'Água mineral', 2.00, NULL),
          (5, 'Pão 100%', 1.00, '2024-02-10');
    )");
}

const char* const kItens = "SELECT CODIGO, DESCRICAO, PRECO, CADASTRO FROM pesq.item";

// The codes of the rows the window's query holds, in its order.
Codigos CodigosDe(db::TQuery& query) {
    Codigos codigos;
    // A closed query yields no codes, so a cancelled or emptied window compares equal to an empty
    // list.
    if (!query.Active()) return codigos;
    for (query.First(); !query.Eof(); query.Next()) codigos.push_back(query.FieldByName("CODIGO")->AsString());
    return codigos;
}

std::vector<String> Linhas(const rtl::TStrings& sql) { return {sql.begin(), sql.end()}; }

struct Busca {
    const char* campo;
    const char* operador;
    const char* modo;  // the case mode's radio button
    const char* texto;
};

// A search as the user makes it in the column-search windows.
void Pesquisa(TUser& user, const Busca& b, const char* botao) {
    user.Select("ComboBox1", b.campo);
    user.Select("ComboBox2", b.operador);
    user.Click(b.modo);
    user.Focus("Word_Search");
    user.Find<TEdit>("Word_Search").SetText(b.texto);
    user.Click(botao);
}

// The case modes' radio buttons.
const char* const M = "RadioMaiuscula";
const char* const m = "RadioMinuscula";
const char* const I = "RadioIdentico";

struct CasoBusca {
    Busca busca;
    Codigos esperado;  // the codes of the rows found, in order
};

// Each search in turn in the two window over SQL, then Cancel.
void ConfereBuscas(TF_PesquisaGlobal2& f2, const String& sql, const std::vector<CasoBusca>& casos) {
    TScript script;
    auto& janela = script.Window("F_PesquisaGlobal2");
    for (const CasoBusca& c : casos)
        janela.Do(String(c.busca.operador) + " " + c.busca.texto, [&f2, &c](TUser& user) {
            Pesquisa(user, c.busca, "B_Pesquisa");
            EXPECT_EQ(CodigosDe(*f2.Query), c.esperado) << c.busca.campo << " " << c.busca.operador << " [" << c.busca.texto
                                                        << "] " << c.busca.modo << "\n" << f2.Query->SQL.Text();
        });
    janela.Click("B_Cancela");
    EXPECT_TRUE(f2.Open(sql, 1, 2, 1, pgWordSearch).IsNull());
    EXPECT_FALSE(f2.Query->Active());
    script.Verify();
}

// conn is declared before owner, so the windows owner frees are destroyed while the connection is
// still open.
class PesquisaGlobal : public ::testing::Test {
protected:
    void SetUp() override {
        Tabela();
        f2 = CreateForm<TF_PesquisaGlobal2>(&owner);
        f5 = CreateForm<TF_PesquisaGlobal5>(&owner);
        f1 = CreateForm<TF_PesquisaGlobal>(&owner);
    }
    // The word search of the first window over the descriptions of TABELA,
    // by code.
    void PalavraEm(const char* tabela, int resultField) {
        f1->Query->SQL.Clear();
        f1->Query->SQL.Add(String("SELECT CODIGO, DESCRICAO FROM ") + tabela);
        f1->Query->SQL.Add(" WHERE Upper(DESCRICAO) like :wordsearch  ");
        f1->Query->SQL.Add(" ORDER BY CODIGO");
        f1->ResultField = resultField;
        f1->WordSearch = true;
    }
    TestConnection conn;
    rtl::TComponent owner;
    TF_PesquisaGlobal2* f2 = nullptr;
    TF_PesquisaGlobal5* f5 = nullptr;
    TF_PesquisaGlobal* f1 = nullptr;
};

}  // namespace

// With kItens, the expected codes follow the order the server returns the matching rows.
TEST_F(PesquisaGlobal, EachOperatorAndCaseModeFindsItsRowsOnTheServer) {
    ConfereBuscas(*f2, kItens, {
        // The value trimmed and kept inside its literal.
        {{"DESCRICAO", "Contendo", I, "  D'ÁGUA \t"}, {"2"}},
        {{"DESCRICAO", "Contendo", I, "x' OR '1' = '1"}, {}},
        {{"DESCRICAO", "Iniciado", I, "Caixa"}, {"2"}},
        {{"DESCRICAO", "Finalizado", I, "graças"}, {"3"}},
        // The user's wildcards keep their meaning.
        {{"DESCRICAO", "Finalizado", I, "0%"}, {"5"}},
        // Every letter converted, as the database converts the column.
        {{"DESCRICAO", "Contendo", M, "açúcar"}, {"1"}},
        {{"DESCRICAO", "Iniciado", m, "AÇÃO"}, {"3"}},
        {{"DESCRICAO", "Contendo", M, "água"}, {"2", "4"}},
        {{"DESCRICAO", "=", I, "ação de graças"}, {"3"}},
        {{"DESCRICAO", "=", M, "ação de graças"}, {"3"}},
        // Numbers and dates compared through the quoted text.
        {{"CODIGO", "<", I, "2"}, {"1"}},
        {{"CODIGO", "<=", I, " 2 "}, {"1", "2"}},
        {{"CODIGO", "<>", I, "1"}, {"2", "3", "4", "5"}},
        {{"PRECO", ">", I, "100"}, {"2"}},
        // A number as text carries the decimal comma of the national settings.
        {{"PRECO", "=", M, "4,5"}, {"1"}},
        {{"CODIGO", "Iniciado", M, "3"}, {"3"}},
        {{"CADASTRO", ">=", I, "15/03/2024"}, {"2", "3"}},
        {{"CADASTRO", "Contendo", M, "/03/2024"}, {"1", "2"}},
    });
}

// Upper-case mode converts the typed word to upper case and lower-case mode to lower case, and
// Greek and Vietnamese words must still meet the column as the server converts it.
TEST_F(PesquisaGlobal, GreekAndVietnameseWordsMeetTheColumnAsTheServerConvertsIt) {
    TestDatabase::Get().Exec(R"(
        CREATE TABLE pesq.produto (codigo numeric(9) PRIMARY KEY, descricao varchar(40));
        INSERT INTO pesq.produto VALUES
          (1, 'Ψάρι φρέσκο'), (2, 'THỊT BÒ XAY'), (3, 'thịt heo'), (4, 'ΨΆΡΙ ΚΑΠΝΙΣΤΌ');
    )");
    const char* const produtos = "SELECT CODIGO, DESCRICAO FROM pesq.produto ORDER BY CODIGO";
    ConfereBuscas(*f2, produtos,
                  {{{"DESCRICAO", "Contendo", M, "ψάρι"}, {"1", "4"}},
                   {{"DESCRICAO", "Contendo", m, "ΨΆΡΙ"}, {"1", "4"}},
                   {{"DESCRICAO", "Iniciado", M, "thịt bò"}, {"2"}},
                   {{"DESCRICAO", "Iniciado", m, "THỊT"}, {"2", "3"}}});

    // The one hit of the five window, in upper-case mode by default.
    TScript script;
    script.Window("F_PesquisaGlobal5").Type("Word_Search", "thịt bò").Press(VK_RETURN);
    // Result column 1, search column 2, and operator 3, which is Contendo in this window; the
    // single match, code 2, closes the window as soon as Enter is pressed.
    EXPECT_EQ(f5->Open(produtos, 1, 2, 3, pgWordSearch).AsInteger(), 2);

    // The word search's parameter.
    PalavraEm("pesq.produto", 1);
    // The same word reaches the first window only through its bound parameter and must find both
    // Greek rows.
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "ψάρι")
        .Press(VK_RETURN)
        .Do("found", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"1", "4"})); })
        .Click("B_Cancela");
    EXPECT_TRUE(f1->Open().IsNull());
    script.Verify();
}

// A backslash is a character of the text, as the product's database reads a
// LIKE without ESCAPE; % and _ keep their wildcard meaning. The same in the
// column search and in the word search's bound parameter.
TEST_F(PesquisaGlobal, ABackslashIsTextAndTheWildcardsStayWildcards) {
    TestDatabase::Get().Exec(R"(
        CREATE TABLE pesq.curinga (codigo numeric(9) PRIMARY KEY, descricao varchar(40));
        INSERT INTO pesq.curinga VALUES (1, 'BIFE 50\X'), (2, 'COSTELA 50%'), (3, 'CUPIM 50_A'), (4, 'FRALDA 500');
    )");
    ConfereBuscas(*f2, "SELECT CODIGO, DESCRICAO FROM pesq.curinga ORDER BY CODIGO",
                  {{{"DESCRICAO", "Contendo", I, "50\\"}, {"1"}},
                   {{"DESCRICAO", "Finalizado", I, "50\\"}, {}},
                   {{"DESCRICAO", "Iniciado", M, "bife 50\\x"}, {"1"}},
                   {{"DESCRICAO", "Contendo", I, "\\%"}, {"1"}},
                   {{"DESCRICAO", "=", I, "BIFE 50\\X"}, {"1"}},
                   {{"DESCRICAO", "Contendo", I, "50%"}, {"1", "2", "3", "4"}},
                   {{"DESCRICAO", "Finalizado", I, "50_"}, {"2", "4"}},
                   {{"DESCRICAO", "Contendo", I, "0_A"}, {"3"}},
                   {{"DESCRICAO", "Iniciado", I, "_U"}, {"3"}}});

    PalavraEm("pesq.curinga", 1);
    TScript script;
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "50\\")
        .Press(VK_RETURN)
        .Do("containing", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"1"})); })
        .Click("RadioButton3")
        .Focus("DBGrid1")
        .Press(VK_F3)
        .Do("ending", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{})); })
        .Click("B_Cancela");
    EXPECT_TRUE(f1->Open().IsNull());
    script.Verify();
}

// The five window wraps the base in SELECT * FROM ( ... ) with the two markers. A new search
// replaces the single WHERE line, and a title click replaces only the line after the ORDER BY
// marker.
TEST_F(PesquisaGlobal, SearchesReplaceTheirWhereLineAndTitleClicksOnlyTheOrder) {
    const String base = "SELECT CODIGO, DESCRICAO, PRECO FROM pesq.item WHERE codigo < 5";
    // Builds the expected statement: the wrapped base, the WHERE marker, an optional condition,
    // the ORDER BY marker and the order line.
    auto linhas = [&](const String& where, const String& order) {
        std::vector<String> l{"SELECT * FROM (", base, ")", "/* Clausula WHERE */"};
        if (!where.empty()) l.push_back(where);
        l.push_back("/* Clausula ORDER BY */");
        l.push_back(order);
        return l;
    };
    TScript script;
    script.Window("F_PesquisaGlobal5")
        .Do("the first order",
            [&](TUser&) {
                // The order column passed to Open as " PRECO " arrives trimmed and quoted, and
                // codes 3, 4, 1, 2 follow the prices 0.75, 2.00, 4.50, 120.00.
                EXPECT_EQ(Linhas(f5->Query->SQL), linhas("", "ORDER BY \"PRECO\""));
                EXPECT_EQ(CodigosDe(*f5->Query), (Codigos{"3", "4", "1", "2"}));
            })
        .Do("two searches",
            [&](TUser& user) {
                Pesquisa(user, {"DESCRICAO", "Contendo", "RadioMaiuscula", "a"}, "B_Localiza");
                // The second search leaves one WHERE line, not two, and it holds only the ÁGUA
                // condition.
                Pesquisa(user, {"DESCRICAO", "Contendo", "RadioMaiuscula", "ÁGUA"}, "B_Localiza");
                EXPECT_EQ(Linhas(f5->Query->SQL),
                          linhas("WHERE Upper(\"DESCRICAO\") LIKE '%ÁGUA%' ", "ORDER BY \"PRECO\""));
                EXPECT_EQ(CodigosDe(*f5->Query), (Codigos{"4", "2"}));
            })
        .ClickTitle("DBGrid1", "CODIGO")
        .ClickTitle("DBGrid1", "CODIGO")
        .Do("the search kept, the order replaced",
            [&](TUser&) {
                // Two clicks on the same title still give one ascending ORDER BY "CODIGO" line, so
                // in this window a repeated click does not toggle the direction.
                EXPECT_EQ(Linhas(f5->Query->SQL), linhas("WHERE Upper(\"DESCRICAO\") LIKE '%ÁGUA%' ", "ORDER BY \"CODIGO\""));
                EXPECT_EQ(CodigosDe(*f5->Query), (Codigos{"2", "4"}));
                EXPECT_EQ(Screen->Cursor, crDefault);
            })
        .Click("B_Cancela");
    // The steps run inside Open, and cancelling returns null.
    EXPECT_TRUE(f5->Open(base, 1, 2, 3, pgWordSearch, " PRECO ").IsNull());
}

// The operator index passed to Open counts in each window's own list: 1 and 3 are Contendo and
// Finalizado in the two window, but Iniciado and Contendo in the five window, where 9 is <>.
TEST_F(PesquisaGlobal, DefaultOperatorCountsInEachWindowsOwnList) {
    struct Caso {
        framework::TF_PesquisaColuna* janela;
        int operador;
        const char* esperado;
    };
    const Caso casos[] = {{f2, 1, "Contendo"}, {f5, 1, "Iniciado"}, {f5, 3, "Contendo"}, {f2, 3, "Finalizado"}, {f5, 9, "<>"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.janela->Name() + " " + std::to_string(c.operador));
        TScript script;
        script.Window(c.janela->Name()).Do("the panel", [&](TUser&) {
            EXPECT_TRUE(c.janela->Panel1->Visible());
            EXPECT_EQ(c.janela->ComboBox1->Text(), "DESCRICAO");
            EXPECT_EQ(c.janela->ComboBox2->Text(), c.esperado);
            EXPECT_EQ(c.janela->ActiveControl(), c.janela->Word_Search);
        }).Click("B_Cancela");
        // Open runs the queued script step for the chosen window.
        if (c.janela == f2) f2->Open(kItens, 1, 2, c.operador, pgWordSearch);
        else f5->Open(kItens, 1, 2, c.operador, pgWordSearch);
    }
    // Without the word panel: the list alone, F3 doing nothing.
    TScript script;
    script.Window("F_PesquisaGlobal5")
        .Do("the list alone",
            [&](TUser&) {
                EXPECT_FALSE(f5->Panel1->Visible());
                EXPECT_FALSE(f5->B_Localiza->Visible());
                EXPECT_EQ(f5->Tag, 0);
                EXPECT_EQ(f5->ActiveControl(), f5->DBGrid1);
            })
        .Press(VK_F3)
        .Press(VK_DOWN)
        .Press(VK_RETURN);
    // Result column 2 of the accepted row is the description.
    EXPECT_EQ(f5->Open(kItens, 2, 1, 1, pgSingle).AsString(), "Caixa D'ÁGUA");
}

TEST_F(PesquisaGlobal, TheFiveWindowAcceptsASingleHitAtOnce) {
    const String sql = "SELECT ROWID, CODIGO, DESCRICAO FROM pesq.item";
    // One hit: Enter in the word box closes the window with it.
    {
        TScript script;
        script.Window("F_PesquisaGlobal5").Type("Word_Search", "açúcar").Press(VK_RETURN);
        // ROWID counts as column 1, so result column 2 is CODIGO and the one match gives 1.
        EXPECT_EQ(f5->Open(sql, 2, 3, 3, pgWordSearch).AsInteger(), 1);
    }
    // Two hits: the first row current, the window open, the focus where it
    // was; none: an empty list. Then the user picks a row.
    TScript script;
    script.Window("F_PesquisaGlobal5")
        .Do("the locate button follows the text",
            [&](TUser& user) {
                EXPECT_EQ(f5->Word_Search->Text(), "açúcar");
                EXPECT_EQ(f5->ActiveControl(), f5->Word_Search);
                EXPECT_EQ(f5->Word_Search->SelText(), "açúcar");
                f5->Word_Search->SetText("");
                EXPECT_FALSE(f5->B_Localiza->Enabled());
                user.Type("Word_Search", "água");
                EXPECT_TRUE(f5->B_Localiza->Enabled());
            })
        .Press(VK_RETURN)
        .Do("two hits",
            [&](TUser&) {
                // With two matches the window stays open with the first match, code 2, current and
                // the focus left in the word box.
                EXPECT_EQ(f5->Query->RecordCount(), 2);
                EXPECT_EQ(f5->Query->FieldByName("CODIGO")->AsString(), "2");
                EXPECT_EQ(f5->ActiveControl(), f5->Word_Search);
                EXPECT_EQ(Screen->Cursor, crDefault);
                f5->Word_Search->SetText("zzz");
            })
        .Click("B_Localiza")
        .Do("none", [&](TUser&) { EXPECT_TRUE(f5->Query->Active() && f5->Query->IsEmpty()); })
        .Click("B_OK");
    // B_OK on an empty result gives a null value.
    EXPECT_TRUE(f5->Open(sql, 2, 3, 3, pgWordSearch).IsNull());
}

// A ROWID column is hidden in the grid and left out of the field list, yet it still counts in the
// column numbers given to Open, even under a lowercase alias with a table prefix.
TEST_F(PesquisaGlobal, TheRowIdentifierIsNeitherShownNorOffered) {
    TScript script;
    script.Window("F_PesquisaGlobal5")
        .Do("no ROWID",
            [&](TUser& user) {
                EXPECT_EQ(Linhas(f5->ComboBox1->Items), (std::vector<String>{"CODIGO", "DESCRICAO"}));
                // DefaultField 2 counted the identifier: the code column.
                EXPECT_EQ(f5->ComboBox1->Text(), "CODIGO");
                ASSERT_EQ(f5->DBGrid1->Columns.Count(), 3);
                EXPECT_FALSE(f5->DBGrid1->Columns[0]->Visible);
                EXPECT_EQ(user.Render().find("ROWID"), String::npos) << user.Render();
            })
        .ClickTitle("DBGrid1", "DESCRICAO")
        .Do("still hidden after reopening", [&](TUser&) { EXPECT_FALSE(f5->DBGrid1->Columns[0]->Visible); })
        .DblClick("DBGrid1");
    EXPECT_EQ(f5->Open("SELECT p.rowid, p.codigo, p.descricao FROM pesq.item p", 3, 2, 3, pgWordSearch).AsString(),
              "AÇÚCAR CRISTAL");
}

// Steps traced: every row is listed first with focus in the word box. The padded " água "
// contains-search gives 2 and 4 and moves focus to the grid. RadioButton2 plus F3 from the grid
// narrows the result to 4.
TEST_F(PesquisaGlobal, WordSearchDrivesTheBoundParameter) {
    PalavraEm("pesq.item", 2);
    TScript script;
    script.Window("F_PesquisaGlobal")
        .Do("every row first",
            [&](TUser&) {
                EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"1", "2", "3", "4", "5"}));
                EXPECT_EQ(f1->ActiveControl(), f1->Word_Search);
            })
        .Type("Word_Search", " água ")
        .Press(VK_RETURN)
        .Do("containing", [&](TUser&) {
            EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"2", "4"}));
            EXPECT_EQ(f1->ActiveControl(), f1->DBGrid1);
        })
        .Click("RadioButton2")
        .Focus("DBGrid1")
        .Press(VK_F3)
        .Do("starting", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"4"})); })
        .Press(VK_RETURN);
    // Enter in the grid accepts the row: ResultField 2 gives the description, GetResults(1) reads
    // the code of the same row, and the query is closed afterwards.
    EXPECT_EQ(f1->Open().AsString(), "Água mineral");
    EXPECT_EQ(f1->GetResults(1).AsInteger(), 4);
    EXPECT_FALSE(f1->Query->Active());

    // The word box is emptied at every show; Esc in the list cancels.
    TScript again;
    // On the next show the word box is cleared but the chosen radio button is kept, and all rows
    // are listed again.
    again.Window("F_PesquisaGlobal")
        .Do("emptied", [&](TUser&) {
            EXPECT_EQ(f1->Word_Search->Text(), "");
            EXPECT_TRUE(f1->RadioButton2->Checked());
            EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"1", "2", "3", "4", "5"}));
        })
        .Focus("DBGrid1")
        .Press(VK_ESCAPE);
    EXPECT_TRUE(f1->Open().IsNull());
    // Esc returns null, yet GetResults still answers from the row accepted in the previous show.
    EXPECT_EQ(f1->GetResults(2).AsString(), "Água mineral");
}

// Repeated clicks on one title alternate ascending and descending, and the ASC marker comment is
// added to the order clause. The search condition and its parameter, the typed "a" upper-cased as
// %A%, survive every rewrite.
TEST_F(PesquisaGlobal, TheTitleSortTogglesKeepsTheSearchAndRecoversFromAFailure) {
    f1->Query->SQL.Clear();
    f1->Query->SQL.Add("SELECT CODIGO, DESCRICAO, PRECO FROM pesq.item");
    f1->Query->SQL.Add(" WHERE Upper(DESCRICAO) like :wordsearch  ");
    f1->ResultField = 1;
    f1->WordSearch = true;
    TScript script;
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "a")
        .Click("B_Pesquisa")
        .ClickTitle("DBGrid1", "PRECO")
        .Do("ascending", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"3", "4", "1", "2"})); })
        .ClickTitle("DBGrid1", "PRECO")
        .Do("descending", [&](TUser&) { EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"2", "1", "4", "3"})); })
        .ClickTitle("DBGrid1", "PRECO")
        .Do("ascending again, the search kept",
            [&](TUser&) {
                const String sql = f1->Query->SQL.Text();
                EXPECT_NE(sql.find(" where Upper(DESCRICAO) like :wordsearch order by \"PRECO\" ASC /* ORDER ASC */\r\n"),
                          String::npos) << sql;
                EXPECT_EQ(f1->Query->ParamByName("WordSearch")->AsString(), "%A%");
                EXPECT_EQ(CodigosDe(*f1->Query), (Codigos{"3", "4", "1", "2"}));
            })
        .Click("B_Cancela");
    EXPECT_TRUE(f1->Open().IsNull());

    // A statement the cut breaks: the message, and the statement as it was.
    const String quebrado = "SELECT CODIGO, DESCRICAO ELSEWHERE FROM pesq.item\r\n";
    f1->Query->SQL.SetText(quebrado);
    f1->WordSearch = false;
    TScript falha;
    falha.Window("F_PesquisaGlobal")
        .ClickTitle("DBGrid1", "CODIGO")
        .Do("restored",
            [&](TUser&) {
                EXPECT_EQ(f1->Query->SQL.Text(), quebrado);
                EXPECT_EQ(f1->Query->RecordCount(), 5);
                EXPECT_EQ(Screen->Cursor, crDefault);
                // With WordSearch off the word panel is hidden.
                EXPECT_FALSE(f1->Panel1->Visible());
            })
        .Click("B_OK");
    // The error message is answered with Ok; Shown then records exactly one message of type
    // mtError.
    falha.Message("Erro no filtro!").Answer(mrOk);
    // After the failed sort, B_OK still accepts the first row, whose code is 1.
    EXPECT_EQ(f1->Open().AsInteger(), 1);
    ASSERT_EQ(falha.Shown().size(), 1u);
    EXPECT_EQ(falha.Shown()[0].Request.Type, mtError);
}
