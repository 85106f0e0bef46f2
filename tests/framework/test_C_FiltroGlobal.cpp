// The two filter windows: the statements they build, opened on the real
// server, the operator buttons and the criteria rows, and their refusals.

#include <gtest/gtest.h>

#include "framework/C_FiltroGlobal.h"
#include "framework/C_FiltroGlobal2.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_FiltroGlobal;
using framework::TF_FiltroGlobal2;
using testsupport::TestConnection;
using testsupport::TestDatabase;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// Four clients: a number, texts (one with a blank in its column name), a
// date, a flag and an amount with decimals.
void CriaClientes() {
    // Guards the create so the table is built once per process and every fixture reuses the same
    // four rows. Tests must leave those rows unchanged; one test checks that the count is still 4.
    static bool criado = false;
    if (criado) return;
    criado = true;
    TestDatabase::Get().Exec(
        "create table torel_ven.filtro_cliente (codigo numeric(6), nome varchar(40), razao_social varchar(60),"
        " nascimento timestamp(0), ativo varchar(1), valor numeric(10,2));"
        "insert into torel_ven.filtro_cliente values"
        " (1, 'ANA', 'ANA LTDA', '2024-03-15', 'S', 10.5),"
        " (2, 'O''BRIEN', 'BRIEN & CIA', '2023-01-10', 'N', 20),"
        " (3, 'MARIANA', 'MARIANA; ME', '2024-12-31', 'S', null),"
        " (4, 'JOSE', null, null, 'S', 7.25)");
}

// The alias gives razao_social a name with a blank, so the tests can check how such names are
// quoted in ORDER BY and in criteria.
const String kBase =
    "select codigo, nome, razao_social \"RAZAO SOCIAL\", nascimento, ativo, valor from torel_ven.filtro_cliente";

std::vector<int> Codigos(db::TDataSet& ds) {
    std::vector<int> codigos;
    // Walks from First to Eof, so the dataset's cursor ends past the last row.
    for (ds.First(); !ds.Eof(); ds.Next()) codigos.push_back(ds.FieldByName("CODIGO")->AsInteger());
    return codigos;
}

class FiltroBase : public ::testing::Test {
protected:
    void SetUp() override { CriaClientes(); }
    // The rows the statement gives on the server, by code in their order.
    std::vector<int> Abre(const String& sql) {
        // Opened on the test connection rather than on a window's query, so the expected codes
        // come from the server running the statement as built.
        auto q = conn.Query(sql);
        q->Open();
        return Codigos(*q);
    }
    bool Existe(const char* tabela) {
        // Treats an empty Scalar result as absent; to_regclass gives null when the table is
        // missing.
        return !TestDatabase::Get().Scalar(std::string("select to_regclass('") + tabela + "')").empty();
    }

    TestConnection conn;
    rtl::TComponent owner;
};

// ----------------------------------------------------------------- TF_FiltroGlobal

class FiltroGlobal : public FiltroBase {
protected:
    void SetUp() override {
        FiltroBase::SetUp();
        // lista plays the caller's list query: it is opened on kBase and handed to Filtro in each
        // test.
        lista = conn.Query(kBase);
        lista->Open();
        janela = CreateForm<TF_FiltroGlobal>(&owner);
        // Filtro wraps this statement as "SELECT * FROM ( ... ) X" and appends the criterion and
        // order after the wrap.
        janela->SQL_MAINTABLE = kBase;
    }
    void TearDown() override { janela->Free(); }
    // The statement Query1 tested, on its one line.
    String Testado() const { return rtl::Trim(janela->Query1->SQL.Text()); }

    std::unique_ptr<db::TQuery> lista;
    TF_FiltroGlobal* janela = nullptr;
};

TEST_F(FiltroGlobal, BuildsTheWrappedStatementWithCriterionExtraConditionAndOrder) {
    // Every expected statement starts with this wrap of kBase, with no line break before what
    // follows.
    const String wrap = "SELECT * FROM ( " + kBase + ") X";
    struct Caso {
        const char* what;
        String criterio, extra;
        std::vector<String> ordem;
        String onde, order;  // what follows the wrap
        std::vector<int> codigos;
    };
    // Traces: criterion "NOME = 'ANA'" with extra "ATIVO = 'S'" gives " where (NOME = 'ANA') AND
    // (ATIVO = 'S')", and a blank criterion counts as none. In the order list, "CODIGO" and "NOME"
    // stay bare, while "ATIVO desc" and any name with a blank get double quotes. Descending "RAZAO
    // SOCIAL" lists JOSE's null first on the server, giving 4, 3, 2, 1.
    const Caso casos[] = {
        {"nothing", "", "", {}, "", "", {1, 2, 3, 4}},
        {"criterion and extra condition", "NOME = 'ANA'", "ATIVO = 'S'", {}, " where (NOME = 'ANA') AND (ATIVO = 'S')",
         "", {1}},
        {"only the extra condition", "  ", "ATIVO = 'N'", {}, " where (ATIVO = 'N')", "", {2}},
        {"ascending and a descending name with a blank", "", "", {"CODIGO", "RAZAO SOCIAL desc"}, "",
         "/* Clausula ORDER BY */ order by CODIGO,\"RAZAO SOCIAL\" desc", {1, 2, 3, 4}},
        {"a descending plain name first", "ATIVO = 'S'", "", {"ATIVO desc", "NOME"}, " where (ATIVO = 'S')",
         "/* Clausula ORDER BY */ order by \"ATIVO\" desc,NOME", {1, 4, 3}},
        {"an ascending name with a blank", "", "", {"RAZAO SOCIAL"}, "",
         "/* Clausula ORDER BY */ order by \"RAZAO SOCIAL\"", {1, 2, 3, 4}},
        {"descending with nulls", "", "", {"RAZAO SOCIAL desc"}, "",
         "/* Clausula ORDER BY */ order by \"RAZAO SOCIAL\" desc", {4, 3, 2, 1}},
    };
    for (const Caso& c : casos) {
        // Each case resets the memo, the extra condition and the order list, so nothing carries
        // over from the previous case.
        janela->MemoWhere->SetText(c.criterio);
        janela->CONDICAO_EXTRA = c.extra;
        janela->ListFieldOrderSelect->Items.Clear();
        for (const String& item : c.ordem) janela->ListFieldOrderSelect->Items.Add(item);

        const String comando = janela->Filtro(*lista, true);
        EXPECT_EQ(comando, wrap + c.onde + c.order) << c.what;
        // The statement Query1 tests adds "1 = 0" before any order clause, as " where 1 = 0" alone
        // or " and 1 = 0" after a condition, so it can check the syntax without fetching rows.
        EXPECT_EQ(Testado(), wrap + (c.onde.empty() ? String(" where 1 = 0") : c.onde + " and 1 = 0") + c.order)
            << c.what;
        EXPECT_EQ(Abre(comando), c.codigos) << c.what;
    }
}

TEST_F(FiltroGlobal, OperatorButtonsAppendComparisonsOfTheSelectedField) {
    struct Acao {
        String campo, botao;
        std::vector<std::pair<String, String>> entradas;  // input box caption, answer
    };
    struct Caso {
        std::vector<Acao> acoes;
        String criterio;
        std::vector<int> codigos;
    };
    // Each button adds a blank and the double-quoted field. Text answers are quoted with inner
    // quotes doubled ("O'BRIEN" becomes 'O''BRIEN'), and " MA " is trimmed to 'MA%'. A date typed
    // "1/1/2024" becomes TO_DATE('01/01/2024', 'DD-MM-YYYY'). Brackets and E/OU buttons insert
    // their words with extra blanks.
    const Caso casos[] = {
        {{{"NOME", "B_Igual", {{"Valor igual a", "ANA"}}}}, " \"NOME\" = 'ANA'", {1}},
        {{{"CODIGO", "B_Diferente", {{"Diferente de", "2"}}}}, " \"CODIGO\" <> 2", {1, 3, 4}},
        {{{"CODIGO", "B_Menor", {{"Menor que", "2"}}}}, " \"CODIGO\" < 2", {1}},
        {{{"VALOR", "B_Maior", {{"Maior que", "10.5"}}}}, " \"VALOR\" > 10.5", {2}},
        {{{"CODIGO", "B_MenorIgual", {{"Menor ou igual a", "2"}}}}, " \"CODIGO\" <= 2", {1, 2}},
        {{{"NASCIMENTO", "B_MaiorIgual", {{"Maior ou igual a", "01/01/2024"}}}},
         " \"NASCIMENTO\" >= TO_DATE('01/01/2024', 'DD-MM-YYYY')", {1, 3}},
        {{{"NOME", "B_Iniciado", {{"Iniciado por", " MA "}}}}, " \"NOME\" like 'MA%'", {3}},
        {{{"NOME", "B_Contendo", {{"Contendo", "O'BRIEN"}}}}, " \"NOME\" like '%O''BRIEN%'", {2}},
        {{{"NOME", "B_Finalizado", {{"Finalizado por", "NA"}}}}, " \"NOME\" like '%NA'", {1, 3}},
        {{{"NASCIMENTO", "B_Periodo", {{"Valor Inicial", "1/1/2024"}, {"Valor Final", "31/12/2024"}}}},
         " \"NASCIMENTO\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')", {1, 3}},
        {{{"", "B_AbreParenteses", {}},
          {"NOME", "B_Igual", {{"Valor igual a", "ANA"}}},
          {"", "B_OU", {}},
          {"NOME", "B_Igual", {{"Valor igual a", "JOSE"}}},
          {"", "B_FechaParenteses", {}},
          {"", "B_E", {}},
          {"ATIVO", "B_Igual", {{"Valor igual a", "S"}}}},
         " (  \"NOME\" = 'ANA' OR  \"NOME\" = 'JOSE' )  AND  \"ATIVO\" = 'S'", {1, 4}},
    };
    for (const Caso& c : casos) {
        TScript script;
        // Window steps click the buttons; the input answers are queued after them, in the order
        // the buttons ask, with B_Periodo asking twice.
        auto& w = script.Window("TF_FiltroGlobal");
        for (const Acao& a : c.acoes) {
            if (!a.campo.empty()) w.Select("ListFieldWhere", a.campo);
            w.Click(a.botao);
        }
        // The memo is read inside the window, before B_OK closes it.
        w.Do("check the criterion", [&](TUser& u) { EXPECT_EQ(u.Find<TMemo>("MemoWhere").Text(), c.criterio); })
            .Click("B_OK");
        for (const Acao& a : c.acoes)
            for (const auto& [caption, answer] : a.entradas) script.Input(caption).Answer(answer);

        const String comando = janela->Filtro(*lista, false);
        // With no extra condition and no order, the returned statement is the wrap plus " where ("
        // criterion ")".
        EXPECT_EQ(comando, "SELECT * FROM ( " + kBase + ") X where (" + c.criterio + ")");
        EXPECT_EQ(Abre(comando), c.codigos) << c.criterio;
        // Cleared so that the next case starts from an empty criterion.
        janela->MemoWhere->Clear();
    }
}

// First, with NASCIMENTO selected, B_Igual and B_Periodo refuse a 31 February and an ISO-style
// date. Then, with no field selected, B_Igual still asks for a value before refusing, B_Periodo
// refuses outright, and B_Contendo refuses with its own wording. The memo keeps its starting text
// throughout.
TEST_F(FiltroGlobal, RefusesAnInvalidDateAndAComparisonWithoutAField) {
    TScript script;
    script.Window("TF_FiltroGlobal")
        .Select("ListFieldWhere", "NASCIMENTO")
        .Click("B_Igual")
        .Click("B_Periodo")
        .Do("deselect", [](TUser& u) { u.Find<TListBox>("ListFieldWhere").SetItemIndex(-1); })
        .Click("B_Igual")
        .Click("B_Periodo")
        .Click("B_Contendo")
        .Do("nothing was appended", [](TUser& u) { EXPECT_EQ(u.Find<TMemo>("MemoWhere").Text(), "ATIVO = 'S'"); })
        .Click("B_Cancela");
    script.Input("Valor igual a").Answer("31/02/2024");
    script.Message("Data Inválida!\n\rEstilo válido : DD/MM/AAAA").Answer(mrOk);
    script.Input("Valor Inicial").Answer("01/01/2024");
    script.Input("Valor Final").Answer("2024-12-31");
    script.Message("Data Inválida!\n\rEstilo válido : DD/MM/AAAA").Answer(mrOk);
    script.Input("Valor igual a").Answer("X");
    script.Message("Selecione um campo disponível!").Answer(mrOk);
    script.Message("Selecione um campo disponível!").Answer(mrOk);
    script.Message("Nenhum campo foi selecionado !").Answer(mrOk);

    // Set after the steps are queued but before Filtro shows the window, so the window opens with
    // this text.
    janela->MemoWhere->SetText("ATIVO = 'S'");
    lista->SQL.SetText(kBase + " where 1 = 1");
    lista->Open();
    // After Cancela, Filtro returns the list's own statement unchanged.
    EXPECT_EQ(janela->Filtro(*lista, false), lista->SQL.Text());
    // Shown lists the input box first, so entry 1 is the first invalid-date message, shown as an
    // error.
    EXPECT_EQ(script.Shown()[1].Request.Type, mtError);
}

// The first OK runs the malformed "NOME = = 'X'", which the server refuses, and the window stays
// open. The criterion is then corrected inside the window and the second OK succeeds.
TEST_F(FiltroGlobal, ARefusedFilterKeepsTheWindowOpenWithTheDatabaseMessage) {
    TScript script;
    script.Window("TF_FiltroGlobal")
        .Click("B_OK")
        .Do("still open, criterion corrected",
            [](TUser& u) {
                EXPECT_EQ(u.Form().ModalResult, mrNone);
                u.Find<TMemo>("MemoWhere").SetText("NOME = 'JOSE'");
            })
        .Click("B_OK");
    script.MessageContaining("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r").Answer(mrOk);

    janela->MemoWhere->SetText("NOME = = 'X'");
    const String comando = janela->Filtro(*lista, false);
    // Only JOSE, code 4, matches the corrected criterion.
    EXPECT_EQ(Abre(comando), std::vector<int>{4});
    const TDialogRequest& erro = script.Shown()[0].Request;
    EXPECT_EQ(erro.Type, mtError);
    // The database's refusal in the system's words, not the server's.
    EXPECT_NE(erro.Text.find("O comando tem um erro de escrita. Verifique o critério informado."), String::npos)
        << erro.Text;
}

TEST_F(FiltroGlobal, ATypedCriterionRunsOnlyInsideTheWrappedStatement) {
    // Hidden, the refusal ends the call silently; a separator in the
    // criterion cannot start a second statement.
    const String criterios[] = {
        "1 = 1); create table torel_ven.filtro_invasao (a int); select * from (select 1 from dual",
        "1 = 1) X; create table torel_ven.filtro_invasao (a int); --",
    };
    // Each criterion tries to close the wrap's bracket and start a create statement. Filtro must
    // show the error and throw EAbort, and the table must not exist afterwards.
    for (const String& criterio : criterios) {
        TScript script;
        script.MessageContaining("Erro no filtro!").Answer(mrOk);
        janela->MemoWhere->SetText(criterio);
        EXPECT_THROW(janela->Filtro(*lista, true), rtl::EAbort) << criterio;
        script.Verify();
        EXPECT_FALSE(Existe("torel_ven.filtro_invasao")) << criterio;
    }
}

TEST_F(FiltroGlobal, TheOrderChooserMovesFieldsBetweenItsLists) {
    // With NOME and "VALOR desc" already chosen, ListFieldOrder offers only the other four,
    // sorted, while ListFieldWhere still lists all six columns.
    janela->ListFieldOrderSelect->Items.SetCommaText("NOME,\"VALOR desc\"");
    TScript script;
    // Steps: CODIGO is added with ckDesc ticked, becoming "CODIGO desc". ATIVO is added plain by
    // double click. Removing "VALOR desc" returns VALOR without "desc", and double-clicking NOME
    // sends it back.
    script.Window("TF_FiltroGlobal")
        .Do("the fields not yet chosen",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TListBox>("ListFieldOrder").Items.CommaText(),
                          "ATIVO,CODIGO,NASCIMENTO,\"RAZAO SOCIAL\"");
                EXPECT_EQ(u.Find<TListBox>("ListFieldWhere").Items.Count(), 6);
            })
        .Select("PageControl1", "Classificação")
        .Select("ListFieldOrder", "CODIGO")
        .Click("ckDesc")
        .Click("B_adiciona")
        .Click("ckDesc")
        .Do("add by double click", [](TUser& u) { u.Find<TListBox>("ListFieldOrder").SelectItem(0); })
        .DblClick("ListFieldOrder")
        .Select("ListFieldOrderSelect", "VALOR desc")
        .Click("B_Remove")
        .Select("ListFieldOrderSelect", "NOME")
        .DblClick("ListFieldOrderSelect")
        .Do("check",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TListBox>("ListFieldOrderSelect").Items.CommaText(), "\"CODIGO desc\",ATIVO");
                EXPECT_EQ(u.Find<TListBox>("ListFieldOrder").Items.CommaText(),
                          "NASCIMENTO,NOME,\"RAZAO SOCIAL\",VALOR");
            })
        .Click("B_OK");
    const String comando = janela->Filtro(*lista, false);
    // Only an order clause follows the wrap. "CODIGO desc" is quoted and ATIVO stays bare;
    // descending codes give 4, 3, 2, 1.
    EXPECT_EQ(comando, "SELECT * FROM ( " + kBase + ") X/* Clausula ORDER BY */ order by \"CODIGO\" desc,ATIVO");
    EXPECT_EQ(Abre(comando), (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(FiltroGlobal, ClearRestoreAndCancel) {
    // The text present when the window opens is what SpeedButton2 later restores, not the text
    // typed after clearing.
    janela->MemoWhere->SetText("CODIGO = 1");
    TScript script;
    script.Window("TF_FiltroGlobal")
        .Click("SpeedButton1")
        .Do("cleared", [](TUser& u) { EXPECT_EQ(u.Find<TMemo>("MemoWhere").Text(), ""); })
        .Do("typed", [](TUser& u) { u.Find<TMemo>("MemoWhere").SetText("CODIGO = 2"); })
        .Click("SpeedButton2")
        .Do("restored", [](TUser& u) { EXPECT_EQ(u.Find<TMemo>("MemoWhere").Text(), "CODIGO = 1"); })
        .Click("B_Cancela");
    // Cancela leaves the list's statement as it was, and the window keeps the caption "Filtro".
    EXPECT_EQ(janela->Filtro(*lista, false), lista->SQL.Text());
    EXPECT_EQ(janela->Caption, "Filtro");
}

TEST_F(FiltroGlobal, KeepsTheQueryParametersForTheTestAndTheCaller) {
    // The base carries the :ATIVO parameter, which Filtro must record from the opened list.
    const String base = kBase + " where ativo = :ATIVO";
    lista->SQL.SetText(base);
    lista->ParamByName("ATIVO")->SetAsString("S");
    lista->Open();
    janela->SQL_MAINTABLE = base;
    janela->MemoWhere->SetText("CODIGO > 1");

    const String comando = janela->Filtro(*lista, true);
    // Each recorded parameter holds its value at index 0, its name at index 1 and its field type,
    // as an integer, at index 2.
    ASSERT_EQ(janela->ParametersCount, 1);
    const framework::TParametroFiltro& p = janela->ParametersValues[0];
    EXPECT_EQ(p[0].AsString(), "S");
    EXPECT_EQ(p[1].AsString(), "ATIVO");
    EXPECT_EQ(p[2].AsInteger(), int(db::ftString));

    // As the list window applies it: the type, then the value, by name.
    lista->SQL.SetText(comando);
    db::TParam* param = lista->ParamByName(p[1].AsString());
    param->DataType = db::TFieldType(p[2].AsInteger());
    param->SetValue(p[0]);
    lista->Open();
    // ATIVO = 'S' together with CODIGO > 1 leaves codes 3 and 4.
    EXPECT_EQ(Codigos(*lista), (std::vector<int>{3, 4}));
}

// ---------------------------------------------------------------- TF_FiltroGlobal2

const char* const kLinhasLista[] = {"SELECT * FROM (", "", ")", "/* Clausula WHERE */", "WHERE ",
                                    "  \"ATIVO\" = 'S'", "/* Clausula ORDER BY */", "order by codigo"};

// One row of Q_Criterio: a connector (E or OU), the field, an operator word, and one or two values
// as the user typed them.
struct Linha {
    String conector, campo, operador, valor1, valor2;
};

class FiltroGlobal2 : public FiltroBase {
protected:
    void SetUp() override {
        FiltroBase::SetUp();
        lista = conn.Query("");
        // The empty entry becomes kBase. The list then holds the WHERE marker at index 3, an
        // existing criterion ATIVO = 'S', and the ORDER BY marker with its clause.
        for (const char* l : kLinhasLista) lista->SQL.Add(*l ? String(l) : kBase);
        lista->Open();
        janela = CreateForm<TF_FiltroGlobal2>(&owner);
        // Q_Criterio holds the rows the window edits; Criterios reopens it and appends one record
        // per Linha.
        janela->Q_Criterio->Open();
    }
    void TearDown() override { janela->Free(); }
    void Criterios(const std::vector<Linha>& linhas) {
        db::TQuery& q = *janela->Q_Criterio;
        // Closed and reopened before appending, because each case expects only its own rows.
        q.Close();
        q.Open();
        for (const Linha& l : linhas) {
            q.Append();
            q.FieldByName("CONECTOR")->SetAsString(l.conector);
            q.FieldByName("CAMPO")->SetAsString(l.campo);
            q.FieldByName("OPERADOR")->SetAsString(l.operador);
            q.FieldByName("VALOR1")->SetAsString(l.valor1);
            q.FieldByName("VALOR2")->SetAsString(l.valor2);
            q.Post();
        }
    }
    // The lines of the list's statement from its WHERE marker on.
    std::vector<String> Onde() const {
        std::vector<String> linhas;
        // Starts at index 3, the WHERE marker in the statement the setup builds.
        for (int i = 3; i < lista->SQL.Count(); ++i) linhas.push_back(lista->SQL[i]);
        return linhas;
    }

    std::unique_ptr<db::TQuery> lista;
    TF_FiltroGlobal2* janela = nullptr;
};

TEST_F(FiltroGlobal2, RewritesTheWherePartWithEveryOperatorWord) {
    struct Caso {
        std::vector<Linha> linhas;
        std::vector<String> criterio;  // the lines after "WHERE "
        std::vector<int> codigos;
    };
    // The first row gets no connector, and later rows get AND or OR. Values are trimmed, text is
    // quoted with inner quotes doubled, and a decimal comma becomes a point ("-0,5e2" becomes
    // -0.5e2). DENTRO splits on commas or semicolons and quotes each text item unless it is
    // already a whole quoted string: "'A')" is not, so its quotes are doubled.
    const Caso casos[] = {
        {{{"E", "CODIGO", "IGUAL", "5", ""}, {"OU", "NOME", "CONTENDO", "ANA", ""}},
         {"  \"CODIGO\" = 5", "OR  \"NOME\" LIKE '%ANA%'"}, {1, 3}},
        {{{"E", "ATIVO", "IGUAL", "S", ""}, {"OU", "CODIGO", "IGUAL", "2", ""}},
         {"  \"ATIVO\" = 'S'", "OR  \"CODIGO\" = 2"}, {1, 2, 3, 4}},
        {{{"E", "ATIVO", "IGUAL", "S", ""}, {"E", "CODIGO", "MAIOR", "1", ""}},
         {"  \"ATIVO\" = 'S'", "AND  \"CODIGO\" > 1"}, {3, 4}},
        {{{"E", "NOME", "IGUAL", " O'BRIEN ", ""}}, {"  \"NOME\" = 'O''BRIEN'"}, {2}},
        {{{"E", "VALOR", "MAIOR", "10,5", ""}}, {"  \"VALOR\" > 10.5"}, {2}},
        {{{"E", "VALOR", "MAIOR IGUAL", "10,5", ""}}, {"  \"VALOR\" >= 10.5"}, {1, 2}},
        {{{"E", "CODIGO", "MENOR", "2", ""}}, {"  \"CODIGO\" < 2"}, {1}},
        {{{"E", "VALOR", "MENOR IGUAL", "-0,5e2", ""}}, {"  \"VALOR\" <= -0.5e2"}, {}},
        {{{"E", "ATIVO", "DIFERENTE", "S", ""}}, {"  \"ATIVO\" <> 'S'"}, {2}},
        {{{"E", "NASCIMENTO", "ENTRE", "1/1/2024", "31/12/2024"}},
         {"  \"NASCIMENTO\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
         {1, 3}},
        {{{"E", "CODIGO", "ENTRE", "2", "3"}}, {"  \"CODIGO\" BETWEEN 2 AND 3"}, {2, 3}},
        {{{"E", "NOME", "INICIADO", "MA", ""}}, {"  \"NOME\" LIKE 'MA%'"}, {3}},
        {{{"E", "NOME", "FINALIZADO", "NA", ""}}, {"  \"NOME\" LIKE '%NA'"}, {1, 3}},
        {{{"E", "RAZAO SOCIAL", "NULO", "", ""}}, {"  \"RAZAO SOCIAL\" IS NULL "}, {4}},
        {{{"E", "CODIGO", "DENTRO", "1, 3", ""}}, {"  \"CODIGO\" IN (1, 3)"}, {1, 3}},
        {{{"E", "VALOR", "DENTRO", "10,5; 7,25", ""}}, {"  \"VALOR\" IN (10.5, 7.25)"}, {1, 4}},
        {{{"E", "NOME", "DENTRO", "'ANA', 'O''BRIEN', JOSE", ""}}, {"  \"NOME\" IN ('ANA', 'O''BRIEN', 'JOSE')"},
         {1, 2, 4}},
        {{{"E", "NASCIMENTO", "DENTRO", "15/03/2024,'10/01/2023'", ""}},
         {"  \"NASCIMENTO\" IN (TO_DATE('15/03/2024', 'DD-MM-YYYY'), TO_DATE('10/01/2023', 'DD-MM-YYYY'))"}, {1, 2}},
        // A quote or a statement separator in a value stays in the value.
        {{{"E", "RAZAO SOCIAL", "IGUAL", "MARIANA; ME", ""}}, {"  \"RAZAO SOCIAL\" = 'MARIANA; ME'"}, {3}},
        {{{"E", "NOME", "IGUAL", "x'; delete from torel_ven.filtro_cliente", ""}},
         {"  \"NOME\" = 'x''; delete from torel_ven.filtro_cliente'"}, {}},
        {{{"E", "NOME", "DENTRO", "'A'); delete torel_ven.filtro_cliente --", ""}},
         {"  \"NOME\" IN ('''A'')', 'delete torel_ven.filtro_cliente --')"}, {}},
    };
    for (const Caso& c : casos) {
        Criterios(c.linhas);
        TScript script;
        script.Window("TF_FiltroGlobal2").Click("B_OK");
        janela->Filtro(*lista);
        script.Verify();
        const String what = c.criterio[0];
        // OK is true only when the rewritten statement passed the test and reached the list.
        ASSERT_TRUE(janela->OK) << what;
        std::vector<String> esperado{"/* Clausula WHERE */", "WHERE "};
        esperado.insert(esperado.end(), c.criterio.begin(), c.criterio.end());
        esperado.push_back("/* Clausula ORDER BY */");
        esperado.push_back("order by codigo");
        EXPECT_EQ(Onde(), esperado) << what;
        // The test runs the rows' condition in brackets, so that it returns
        // no row even after an "OR" row.
        db::TQuery& teste = *janela->QryTeste;
        // The index counts back past the criteria lines and the closing ") AND 1 = 0" line to
        // reach "WHERE (".
        EXPECT_EQ(teste.SQL[teste.SQL.Count() - c.criterio.size() - 2], "WHERE (") << what;
        EXPECT_EQ(teste.SQL[teste.SQL.Count() - 1], ") AND 1 = 0") << what;
        teste.Open();
        EXPECT_TRUE(teste.IsEmpty()) << what;
        teste.Close();
        // The list is reopened on the rewritten statement; the OR case shows ATIVO = 'S' widened
        // by code 2.
        EXPECT_TRUE(lista->Active()) << what;
        EXPECT_EQ(Codigos(*lista), c.codigos) << what;
    }
    // None of the delete attempts placed in values ran: all four rows remain.
    EXPECT_EQ(TestDatabase::Get().Scalar("select count(*) from torel_ven.filtro_cliente"), "4");
}

TEST_F(FiltroGlobal2, WithoutCriteriaTheWherePartGoesAndTheOrderStays) {
    Criterios({});
    TScript script;
    script.Window("TF_FiltroGlobal2").Click("B_OK");
    janela->Filtro(*lista);
    ASSERT_TRUE(janela->OK);
    // With no rows, both the WHERE marker and the WHERE line disappear and the order clause stays;
    // the lines are joined with "\r\n".
    EXPECT_EQ(lista->SQL.Text(), "SELECT * FROM (\r\n" + kBase + "\r\n)\r\n/* Clausula ORDER BY */\r\norder by codigo\r\n");
    EXPECT_EQ(janela->QryTeste->SQL[janela->QryTeste->SQL.Count() - 1], "WHERE 1 = 0");
    EXPECT_EQ(Codigos(*lista), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(FiltroGlobal2, RefusalsLeaveTheListQueryAsItWas) {
    const String antes = lista->SQL.Text();
    struct Caso {
        const char* what;
        Linha linha;
        const char* mensagem;  // nullptr: the window just cancels
        bool silencioso;       // the invalid value ends the call silently
    };
    // Cases marked silencioso show their message and then throw EAbort. The field cases show a
    // message without throwing, and Cancela shows nothing.
    const Caso casos[] = {
        {"an invalid date", {"E", "NASCIMENTO", "IGUAL", "31/02/2024", ""}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA",
         true},
        {"an invalid second date", {"E", "NASCIMENTO", "ENTRE", "01/01/2024", "2024-12-31"},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA", true},
        {"SQL for a number", {"E", "CODIGO", "IGUAL", "1 or 1=1", ""}, "Número Inválido!\n\rFormato válido : 9999,99",
         true},
        {"a number list item", {"E", "CODIGO", "DENTRO", "1, 2) or (1=1", ""},
         "Número Inválido!\n\rFormato válido : 9999,99", true},
        {"a pattern on a date", {"E", "NASCIMENTO", "INICIADO", "2024", ""},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA", true},
        // A remembered row may name a field of another statement.
        {"a field the list lacks", {"E", "CIDADE", "IGUAL", "X", ""}, "Erro no Critério de Seleção!", false},
        {"no field", {"E", "", "NULO", "", ""}, "Erro no Critério de Seleção!", false},
        {"cancel", {"E", "CODIGO", "IGUAL", "1", ""}, nullptr, false},
    };
    for (const Caso& c : casos) {
        Criterios({c.linha});
        TScript script;
        if (c.mensagem) {
            script.Window("TF_FiltroGlobal2").Click("B_OK");
            script.Message(c.mensagem).Answer(mrOk);
        } else {
            script.Window("TF_FiltroGlobal2").Click("B_Cancela");
        }
        if (c.silencioso)
            EXPECT_THROW(janela->Filtro(*lista), rtl::EAbort) << c.what;
        else
            janela->Filtro(*lista);
        script.Verify();
        EXPECT_FALSE(janela->OK) << c.what;
        // In every case, a refusal or a cancel keeps the list's statement and its rows 1, 3 and 4
        // from ATIVO = 'S'.
        EXPECT_EQ(lista->SQL.Text(), antes) << c.what;
        EXPECT_EQ(Codigos(*lista), (std::vector<int>{1, 3, 4})) << c.what;
        if (c.mensagem) {
            EXPECT_EQ(script.Shown()[0].Request.Type, mtError) << c.what;
        }
    }
}

TEST_F(FiltroGlobal2, ANumberKeepsEveryTypedDigit) {
    // Seventeen digits are more than a double holds: 12345678901234567
    // would become 12345678901234568 and find the wrong row.
    TestDatabase::Get().Exec(
        "create table torel_ven.filtro_codigo (codigo numeric(17), valor numeric(17,4));"
        "insert into torel_ven.filtro_codigo values (12345678901234567, 1234567890123.4567),"
        " (12345678901234568, 1234567890123.4568)");
    // The statement ends at the WHERE marker with no order clause, so the new criterion is the
    // last line of the list.
    lista->SQL.SetText("SELECT * FROM (\nselect codigo, valor from torel_ven.filtro_codigo\n)\n/* Clausula WHERE */");
    lista->Open();
    struct Caso {
        Linha linha;
        String criterio;
        String codigo;  // the one row found
    };
    const Caso casos[] = {
        {{"E", "CODIGO", "IGUAL", "12345678901234567", ""}, "  \"CODIGO\" = 12345678901234567", "12345678901234567"},
        {{"E", "VALOR", "IGUAL", " 1234567890123,4567 ", ""}, "  \"VALOR\" = 1234567890123.4567", "12345678901234567"},
        {{"E", "CODIGO", "DENTRO", "12345678901234568", ""}, "  \"CODIGO\" IN (12345678901234568)",
         "12345678901234568"},
    };
    for (const Caso& c : casos) {
        Criterios({c.linha});
        TScript script;
        script.Window("TF_FiltroGlobal2").Click("B_OK");
        janela->Filtro(*lista);
        script.Verify();
        ASSERT_TRUE(janela->OK) << c.criterio;
        EXPECT_EQ(lista->SQL[lista->SQL.Count() - 1], c.criterio);
        // Exactly one row must match; a value rounded through a double would find the neighbouring
        // row instead.
        ASSERT_EQ(lista->RecordCount(), 1) << c.criterio;
        EXPECT_EQ(lista->FieldByName("CODIGO")->AsString(), c.codigo);
    }
}

TEST_F(FiltroGlobal2, AStatementTheDatabaseRefusesNeverReachesTheList) {
    struct Caso {
        const char* what;
        String sql;
        Linha linha;
        String testado;  // the criterion line tested
    };
    // Both statements are refused by the server only after the criterion is built, so the test
    // query fails and the list stays as it was.
    const Caso casos[] = {
        // Without its markers the list's own WHERE stays, and a second one follows.
        {"no markers", kBase + " where ativo = 'S'", {"E", "CODIGO", "IGUAL", "1", ""}, "  \"CODIGO\" = 1"},
        // A pattern is text, quotes and all; the server compares no number with it.
        {"a pattern on a number", kBase + " where ativo = 'S'\n/* Clausula WHERE */",
         {"E", "CODIGO", "CONTENDO", "1' or '1' = '1", ""}, "  \"CODIGO\" LIKE '%1'' or ''1'' = ''1%'"},
    };
    for (const Caso& c : casos) {
        lista->SQL.SetText(c.sql);
        lista->Open();
        const String antes = lista->SQL.Text();
        Criterios({c.linha});
        TScript script;
        script.Window("TF_FiltroGlobal2").Click("B_OK");
        script.Message("Erro no Critério de Seleção!").Answer(mrOk);
        janela->Filtro(*lista);
        script.Verify();
        EXPECT_FALSE(janela->OK) << c.what;
        const rtl::TStringList& testado = janela->QryTeste->SQL;
        // Count - 2 skips the closing line the test adds, reaching the criterion that was tested.
        EXPECT_EQ(testado[testado.Count() - 2], c.testado) << c.what;
        EXPECT_EQ(lista->SQL.Text(), antes) << c.what;
        EXPECT_EQ(Codigos(*lista), (std::vector<int>{1, 3, 4})) << c.what;
    }
}

TEST_F(FiltroGlobal2, KeepsTheListParametersByIndex) {
    // Both parameters must stay bound through the rewrite: ativo = 'S' and codigo >= 2 give 3 and
    // 4, and NOME <> 'JOSE' then leaves only 3.
    lista->SQL.SetText("SELECT * FROM (\n" + kBase + " where ativo = :ATIVO and codigo >= :MINIMO\n)\n" +
                       "/* Clausula WHERE */\n/* Clausula ORDER BY */\norder by codigo");
    lista->ParamByName("ATIVO")->SetAsString("S");
    lista->ParamByName("MINIMO")->SetAsInteger(2);
    lista->Open();
    Criterios({{"E", "NOME", "DIFERENTE", "JOSE", ""}});
    TScript script;
    script.Window("TF_FiltroGlobal2").Click("B_OK");
    janela->Filtro(*lista);
    ASSERT_TRUE(janela->OK);
    EXPECT_EQ(Codigos(*lista), std::vector<int>{3});
}

TEST_F(FiltroGlobal2, CriteriaRowsFollowTheChosenOperator) {
    Criterios({});
    TScript script;
    // An inserted row starts with E, IGUAL and CODIGO. ENTRE makes both value edits usable.
    // Switching to MAIOR clears the second value and locks its edit, so the typed "9" is ignored.
    // NULO locks the first edit, so "X" is ignored too.
    script.Window("TF_FiltroGlobal2")
        .Do("insert",
            [](TUser& u) {
                u.Find<TDBNavigator>("DBNavigator1").BtnClick(nbInsert);
                const auto& q = *u.Find<TDBComboBox>("DBComboBox1").Field()->DataSet();
                EXPECT_EQ(q.FieldByName("CONECTOR")->AsString(), "E");
                EXPECT_EQ(q.FieldByName("OPERADOR")->AsString(), "IGUAL");
                EXPECT_EQ(q.FieldByName("CAMPO")->AsString(), "CODIGO");
            })
        .Select("DBComboBox1", "VALOR")
        .Select("DBComboBox2", "ENTRE")
        .Type("DBEdit1", "1,5")
        .Type("DBEdit2", "8")
        .Do("both values editable",
            [](TUser& u) {
                EXPECT_FALSE(u.Find<TDBEdit>("DBEdit2").ReadOnly);
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit2").Cursor, crIBeam);
            })
        .Select("DBComboBox2", "MAIOR")
        .Do("the second value goes",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit2").Text(), "");
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit1").Text(), "1,5");
            })
        .Click("DBEdit2")
        .Do("the second value is locked",
            [](TUser& u) {
                EXPECT_TRUE(u.Find<TDBEdit>("DBEdit2").ReadOnly);
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit2").Cursor, crNo);
            })
        .Type("DBEdit2", "9")
        .Do("insert another",
            [](TUser& u) {
                u.Find<TDBNavigator>("DBNavigator1").BtnClick(nbInsert);
                EXPECT_EQ(u.Find<TDBComboBox>("DBComboBox1").Field()->AsString(), "CODIGO");
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit1").Text(), "");
            })
        .Select("DBComboBox3", "OU")
        .Select("DBComboBox1", "RAZAO SOCIAL")
        .Select("DBComboBox2", "NULO")
        .Click("DBEdit1")
        .Do("no value for NULO",
            [](TUser& u) {
                EXPECT_TRUE(u.Find<TDBEdit>("DBEdit1").ReadOnly);
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit1").Cursor, crNo);
            })
        .Type("DBEdit1", "X")
        .Click("B_OK");
    janela->Filtro(*lista);
    ASSERT_TRUE(janela->OK);
    // The navigator inserts before the current row.
    EXPECT_EQ(Onde(), (std::vector<String>{"/* Clausula WHERE */", "WHERE ", "  \"RAZAO SOCIAL\" IS NULL ",
                                           "AND  \"VALOR\" > 1.5", "/* Clausula ORDER BY */", "order by codigo"}));
    // RAZAO SOCIAL IS NULL AND VALOR > 1.5 matches only JOSE, whose amount is 7.25.
    EXPECT_EQ(Codigos(*lista), std::vector<int>{4});
}

}  // namespace
