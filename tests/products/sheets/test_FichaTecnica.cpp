// The technical-sheet list on the real server: the print ticks, the print
// of the ticked sheets with their products and expanded items through the
// work table, the copy dialog and the bulk replacement of a material or a
// component; and the product window's "Insumos" tab, which edits the items
// of the product's sheet through a list made for each action.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "framework/U_Preview.h"
#include "platform/report/output.h"
#include "platform/report/picture.h"
#include "platform/report/report.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/sheets/U_FichaTecnicaArvore.h"
#include "products/sheets/U_FichaTecnicaManutencao.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheCampos.h"
#include "products/detail/U_ProdutosDetalheInsumos.h"
#include "tests/products/products_fixture.h"
#include "tests/support/readback.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using namespace products;
using namespace productstest;
using ui::test::TWindowScript;

namespace {

// Sheet 10 (code 12, finished product): the component 20 (code 20, which
// holds salt and the component 30), the group EMBALAGEM with film, and
// pork. Sheet 40 (code 11) has one item and no product. Products 101 and
// 103 use sheet 10. Sheet 30 holds salt alone; sheet 50 holds pork twice.
// Sheet 60 is a component in KG with a conversion to CX, sheet 70 one in
// KG alone.
const std::string kFichas = std::string(kInsereFichas) + R"(
  (10, 12, 'P', 'LINGUIÇA', 'KG', 100), (20, 20, 'C', 'TEMPERO', 'KG', 1), (30, 30, 'C', 'SAL TEMPERADO', 'KG', 1),
       (40, 11, 'P', 'SEM PRODUTOS', 'KG', 1), (50, 50, 'P', 'PERNIL', 'KG', 1), (60, 60, 'C', 'TEMPERO CAIXA', 'KG', 1),
       (70, 70, 'C', 'CONDIMENTO', 'KG', 1);
INSERT INTO torel_pcp.ficha_tecnica_unidade VALUES (1, 60, 'CX', 5);
)" + kInsereItensDeFicha + R"(
  (101, 10, NULL, 'M', NULL, 2001, 'KG', NULL, 92, 93.5, 'F', 'F', 'M', 'R', 0, 1, 0, 'P'),
  (102, 10, NULL, 'C', 20, NULL, 'KG', NULL, 3, 3, 'F', 'U', 'I', 'R', 0, 2, 0, 'P'),
  (103, 10, NULL, 'G', NULL, NULL, NULL, 'EMBALAGEM', 0, 0, 'F', 'F', 'E', 'R', 0, 3, 0, 'P'),
  (104, 10, 103, 'M', NULL, 2003, 'MT', NULL, 120, 0, 'U', 'P', 'E', 'R', 0, 4, 0, 'P'),
  (201, 20, NULL, 'M', NULL, 2002, 'KG', NULL, 0.8, 0.75, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (202, 20, NULL, 'C', 30, NULL, 'KG', NULL, 0.2, 0.2, 'F', 'F', 'I', 'R', 0, 2, 0, 'P'),
  (301, 30, NULL, 'M', NULL, 2002, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (401, 40, NULL, 'M', NULL, 2002, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (501, 50, NULL, 'M', NULL, 2001, 'KG', NULL, 2, 2, 'F', 'F', 'M', 'R', 0, 1, 0, 'P'),
  (502, 50, NULL, 'M', NULL, 2001, 'KG', NULL, 3, 3, 'F', 'F', 'M', 'R', 0, 2, 0, 'P'),
  (503, 50, NULL, 'C', 30, NULL, 'CX', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 3, 0, 'P');
UPDATE torel_ven.produto SET id_ficha_tecnica = 10 WHERE sequencial_produto IN (1, 3);
)";

// The items of a sheet as key:component-or-material, by key.
String Itens(const String& ficha) {
    // Items are listed in key order as key:component or key:material. Both codes are coalesced to
    // '', so a group item that holds neither shows as "103:". Sheet 10 gives "101:2001 102:20 103:
    // 104:2003".
    return Valor("SELECT string_agg(id_ficha_tecnica_item || ':' || coalesce(id_ficha_tecnica_componente::text, '') ||"
                 " coalesce(codigo_material::text, ''), ' ' ORDER BY id_ficha_tecnica_item)"
                 " FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica = " + ficha);
}

// The sheets, the error window and the search window, with JANELA (the
// window under test) shown on them and freed afterwards.
class ComFichas : public ::testing::Test {
protected:
    // The fixture's registry rows go in first, then the sheet rows, then the error window is
    // installed. Every test starts from the same seven sheets.
    void SetUp() override {
        Sql(kRegistro);
        Sql(kSemFichas);
        Sql(kFichas);
        InstalaErro();
    }
    // Only the window that Mostra last recorded is freed. janela stays null when a test shows
    // none.
    void TearDown() override {
        if (janela) janela->Free();
        RemoveErro();
    }
    // Creates form T owned by owner and records it in janela so TearDown frees it. A second call
    // would overwrite janela, so each fixture calls it once, in SetUp.
    template <class T>
    T* Mostra() {
        T* f = CreateForm<T>(&owner);
        janela = f;
        f->Show();
        return f;
    }

    TestConnection conn;
    rtl::TComponent owner;
    TPesquisa5 pesquisa;
    TForm* janela = nullptr;
};

class ListaFichas : public ComFichas {
protected:
    void SetUp() override {
        ComFichas::SetUp();
        lista = Mostra<TF_FichaTecnica>();
    }
    db::TQuery& Q() { return *lista->MainTable; }
    // The print ticks of the list, in its order, as code:tick.
    String Marcas() {
        // Walks the main table from First to Eof and leaves the cursor at the end, so any caller
        // that needs a row must Locate again. Seven sheets give, for example, "11:1 12:0 20:0 30:0
        // 50:0 60:0 70:0".
        String s;
        for (Q().First(); !Q().Eof(); Q().Next())
            s += (s.empty() ? "" : " ") + Q().FieldByName("CODIGO_FICHA_TECNICA")->AsString() + ":" +
                 Q().FieldByName("IMPRIMIR")->AsString();
        return s;
    }
    // Ticks as a user does: the sheet's row is located, the IMPRIMIR column is focused, and a
    // space key is pressed on the grid. A second call on the same sheet clears the tick again.
    void Marca(double ficha) {
        ASSERT_TRUE(Q().Locate("ID_FICHA_TECNICA", Variant(ficha)));
        lista->DBTVFichaTecnicaIMPRIMIR->GridView()->Controller.SetFocusedColumn(lista->DBTVFichaTecnicaIMPRIMIR);
        Char espaco = ' ';
        lista->DBTVFichaTecnica->KeyPress(espaco);
    }
    // The copy dialog, first checked by NOTADIALOGO when given, copying the
    // sheet of code ORIGEM (described ORIGINAL) as DESCRICAO.
    void Copia(const char* origem, const char* descricao, const String& original,
               const std::function<void(TUser&)>& notaDialogo = nullptr) {
        // The whole dialog script and both expected messages are set up before the click that
        // opens the dialog. Verify then checks that every step and message came, in order. The
        // question embeds ORIGINAL between "ficha técnica " and " ?".
        TScript script;
        TWindowScript& dialogo = script.Window("TF_FichaTecnicaCopiar");
        if (notaDialogo) dialogo.Do("the dialog as it opens", notaDialogo);
        dialogo.Type("EdFichaOrigem", origem).Type("EdDescricaoNova", descricao).Click("SpeedButton2");
        script.Message("Deseja copiar a ficha técnica " + original + " ?").Answer(mrYes);
        script.Message("Cópia efetuada com sucesso !").Answer(mrOk);
        TUser(*lista).Click("B_Pesquisa_Principal");
        script.Verify();
    }
    TF_FichaTecnica* lista = nullptr;
};

// The texts of a page, in drawing order.
std::vector<String> Textos(const report::TPage& pagina) {
    // Only text runs are kept. Pictures and other primitives are skipped.
    std::vector<String> textos;
    for (const report::TPrimitive& p : pagina.Items)
        if (auto* t = std::get_if<report::TTextRun>(&p)) textos.push_back(t->Text);
    return textos;
}

// The item lines of a page: each description with its left edge (mm from
// the paper's edge, rounded) and font size, then the line's other texts.
std::vector<String> LinhasItens(const report::TPage& pagina) {
    // The lines are read between the bold "Consumo Real" header and the footer text, and the loop
    // stops at that footer. The baseline starts at -1, so the first text always opens a line. X is
    // in points and becomes mm as X*25.4/72, rounded: 39.7 pt gives 14. The font size is truncated
    // to an int.
    std::vector<String> linhas;
    bool itens = false;
    double baseline = -1;
    for (const report::TPrimitive& p : pagina.Items) {
        auto* t = std::get_if<report::TTextRun>(&p);
        if (!t) continue;
        if (t->Text == "Consumo Real" && t->Font.Bold) {
            itens = true;
            continue;
        }
        if (!itens || t->Text == "Torel - Sistemas Corporativos - RB") {
            if (itens) break;
            continue;
        }
        if (t->Baseline != baseline) {
            baseline = t->Baseline;
            linhas.push_back(t->Text + "@" + std::to_string(int(t->X * 25.4 / 72 + 0.5)) + "/" +
                             std::to_string(int(t->Font.Size)));
        } else {
            // A text on the same baseline belongs to the current line and is appended after "|".
            linhas.back() += "|" + t->Text;
        }
    }
    return linhas;
}

}  // namespace

// ---------------------------------------------------------------- ticks

TEST_F(ListaFichas, TheListShowsTheSheetsAndTheTickColumnAloneIsEditable) {
    // The loop checks that every grid column is editable only if it is the IMPRIMIR column.
    EXPECT_EQ(lista->Caption, "Ficha Técnica");
    EXPECT_FALSE(lista->B_Localiza->Visible());
    EXPECT_TRUE(lista->B_Pesquisa_Principal->Visible());
    EXPECT_EQ(lista->B_Pesquisa_Principal->Caption, "&Copiar");
    EXPECT_EQ(lista->btnManutencao->Caption, "&Manutenção");
    EXPECT_EQ(Q().FieldByName("FATOR")->DisplayFormat, ",0.0000");
    for (int i = 0; i < lista->DBTVFichaTecnica->ColumnCount(); ++i) {
        TcxGridDBColumn* c = lista->DBTVFichaTecnica->Columns(i);
        EXPECT_EQ(c->Options.Editing, c == lista->DBTVFichaTecnicaIMPRIMIR) << c->DataBinding.FieldName;
    }
}

TEST_F(ListaFichas, TickingFlipsOneRowAndTheButtonsTickClearAndInvertEveryRow) {
    // The list is reopened ordered by code so that Marcas reads the ticks in code order.
    Q().Close();
    Q().SQL.Add(" order by codigo_ficha_tecnica");
    Q().Open();
    // Sheet 40 is code 11. Sheet 10 is code 12, and ticking it twice leaves it clear.
    Marca(40);
    Marca(10);
    Marca(10);
    // A tick leaves the table browsing. No row is left in edit.
    EXPECT_EQ(Q().State(), db::dsBrowse);
    EXPECT_EQ(Marcas(), "11:1 12:0 20:0 30:0 50:0 60:0 70:0");
    TUser(*lista).Click("btnInverterSelecao");
    EXPECT_EQ(Marcas(), "11:0 12:1 20:1 30:1 50:1 60:1 70:1");
    // With seven rows, the progress bar ends at its maximum, 6.
    EXPECT_EQ(lista->ProgressBar1->Max, 6);
    EXPECT_EQ(lista->ProgressBar1->Position, 6);
    TUser(*lista).Click("btnDesmarcarTodos");
    EXPECT_EQ(Marcas(), "11:0 12:0 20:0 30:0 50:0 60:0 70:0");
    TUser(*lista).Click("btnSelecionarTodos");
    EXPECT_EQ(Marcas(), "11:1 12:1 20:1 30:1 50:1 60:1 70:1");
    // Ticks are no change to the sheets.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica"), "7");
}

TEST_F(ListaFichas, ATickedSheetIsNotWrittenBackByTheNextSave) {
    Marca(40);
    TUser(*lista).Click("btnSelecionarTodos");
    // Someone else renames sheet 40; then a save here applies the cache.
    Sql("UPDATE torel_pcp.ficha_tecnica SET descricao = 'RENOMEADA' WHERE id_ficha_tecnica = 40");
    // The ticks count as no pending update, so the applied cache writes nothing, and the rename
    // made by the other session stays.
    EXPECT_FALSE(Q().UpdatesPending());
    Q().Database()->RunAtomically([&] { Q().ApplyUpdates(); });
    Q().CommitUpdates();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 40"), "RENOMEADA");
    EXPECT_EQ(Q().FieldByName("IMPRIMIR")->AsString(), "1");
}

TEST_F(ListaFichas, TheInversionLeavesARepeatedRowOfTheSameSheetAlone) {
    // The list as a join may show one sheet on consecutive rows.
    Q().Close();
    // Sheet 20 has two items (201 and 202) and sheet 40 has one, so the join shows code 20 on two
    // consecutive rows.
    Q().SQL.SetText(
        "select F.*, 'X' descricao_tipo, null descricao_cor, 0 imprimir\n"
        "  from TOREL_PCP.FICHA_TECNICA F, TOREL_PCP.FICHA_TECNICA_ITEM I\n"
        " where I.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA and F.ID_FICHA_TECNICA in (20, 40)\n"
        " order by F.codigo_ficha_tecnica");
    Q().Open();
    TUser(*lista).Click("btnInverterSelecao");
    EXPECT_EQ(Marcas(), "11:1 20:1 20:0");
}

// After the list is emptied, the progress bar is set to 7 so that any run of the three buttons
// would show in it.
TEST_F(ListaFichas, TheTickButtonsDoNothingOnAnEmptyList) {
    Q().Close();
    Q().SQL.Add("WHERE 1 = 0");
    Q().Open();
    lista->ProgressBar1->Position = 7;
    for (const char* b : {"btnSelecionarTodos", "btnDesmarcarTodos", "btnInverterSelecao"}) TUser(*lista).Click(b);
    EXPECT_EQ(lista->ProgressBar1->Position, 7);
}

// ---------------------------------------------------------------- criteria

namespace {

// The list filtered by one criteria row through its filter window; the
// codes it shows afterwards. A refused row shows its message, which no
// script expects.
String Filtra(TF_FichaTecnica& lista, const String& campo, const String& operador, const String& valor1,
              const String& valor2 = "") {
    // The criteria query is closed and reopened so that the one row appended here is the only
    // criterion. Each call filters on its own.
    db::TQuery& criterios = *lista.Q_Criterio_Filtro2;
    criterios.Close();
    criterios.Open();
    criterios.Append();
    criterios.FieldByName("CONECTOR")->SetAsString("E");
    criterios.FieldByName("CAMPO")->SetAsString(campo);
    criterios.FieldByName("OPERADOR")->SetAsString(operador);
    criterios.FieldByName("VALOR1")->SetAsString(valor1);
    criterios.FieldByName("VALOR2")->SetAsString(valor2);
    criterios.Post();
    // The filter window is scripted before B_Filtro is clicked. An unexpected refusal message then
    // makes Verify fail.
    TScript script;
    script.Window("TF_FiltroGlobal2").Click("B_OK");
    lista.B_Filtro->Click();
    script.Verify();
    db::TQuery& q = *lista.MainTable;
    EXPECT_TRUE(q.Active());
    std::vector<int> codigos;
    for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("CODIGO_FICHA_TECNICA")->AsInteger());
    // The codes are sorted and joined with spaces, whatever order the filter leaves them in. An
    // empty result is "".
    std::sort(codigos.begin(), codigos.end());
    String s;
    for (int c : codigos) s += (s.empty() ? "" : " ") + std::to_string(c);
    return s;
}

}  // namespace

TEST_F(ListaFichas, EveryFieldOfTheCriteriaGridRunsWithEveryOperator) {
    // Texts get values with a quote, a percent sign and accents; numbers numbers.
    const char* const operadores[] = {"CONTENDO", "DENTRO",   "DIFERENTE", "ENTRE",       "FINALIZADO", "IGUAL",
                                      "INICIADO", "MAIOR",    "MAIOR IGUAL", "MENOR",     "MENOR IGUAL", "NULO"};
    // Every field the list shows (each reopening makes its fields anew).
    std::vector<std::pair<String, bool>> campos;
    // Names and kinds are copied first, because each filter reopens the table and makes its field
    // objects anew.
    for (const db::TField* f : Q().FieldList()) campos.emplace_back(f->FieldName, f->IsNumeric());
    for (const auto& [campo, numero] : campos) {
        for (const char* operador : operadores) {
            SCOPED_TRACE(campo + " " + operador);
            const String operadorTexto = operador;
            // DENTRO gets a list of values, NULO gets none, and ENTRE also gets a second value
            // below. Texts carry a quote, a percent sign and accents. This loop only requires that
            // no criterion is refused.
            const String valor1 = operadorTexto == "DENTRO" ? (numero ? "1, 12" : "'D''Ávila', 10% ção")
                                  : operadorTexto == "NULO" ? ""
                                  : numero                  ? "1"
                                                            : "D'Ávila 10% ção";
            Filtra(*lista, campo, operador, valor1, operadorTexto == "ENTRE" ? (numero ? "100" : "zé") : "");
        }
    }
    // What some of them find.
    struct Caso {
        // Worked results: FATOR MAIOR 1 finds only code 12, whose factor is 100. FATOR INICIADO 10
        // also finds 12, because 100 starts with "10".
        const char *campo, *operador, *valor1, *valor2;
        const char* codigos;
    } casos[] = {
        {"DESCRICAO", "CONTENDO", "ÇA", "", "12"},
        {"DESCRICAO", "IGUAL", "LINGUIÇA", "", "12"},
        {"DESCRICAO", "CONTENDO", "'", "", ""},
        {"DESCRICAO", "INICIADO", "%TEMPERO", "", "20 60"},
        {"DESCRICAO_TIPO", "IGUAL", "Componente", "", "20 30 60 70"},
        {"DESCRICAO_COR", "NULO", "", "", "11 12 20 30 50 60 70"},
        {"FATOR", "MAIOR", "1", "", "12"},
        {"FATOR", "INICIADO", "10", "", "12"},
        {"IMPRIMIR", "IGUAL", "0", "", "11 12 20 30 50 60 70"},
        {"CODIGO_FICHA_TECNICA", "ENTRE", "20", "50", "20 30 50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(String(c.campo) + " " + c.operador + " " + c.valor1);
        EXPECT_EQ(Filtra(*lista, c.campo, c.operador, c.valor1, c.valor2), c.codigos);
    }
}

// ---------------------------------------------------------------- print

namespace {

// The grid's listing comes first, in a preview of its own, which the user
// closes.
void VeListagem(TScript& script) {
    // The grid's own listing opens first in a preview window. Its first view row must be the
    // listing title, and then B_Sair closes it.
    script.Window("F_Preview")
        .Do("the grid's listing",
            [](TUser& u) {
                const auto rows = static_cast<framework::TF_Preview&>(u.Form()).ppViewer1->ViewRows();
                ASSERT_FALSE(rows.empty());
                EXPECT_EQ(rows.front(), "Listagem Ficha Técnica");
            })
        .Click("B_Sair");
}

}  // namespace

// With nothing ticked, the listing still comes first. After it comes the refusal, the focus goes
// back to the grid, and nothing is left in the work table.
TEST_F(ListaFichas, PrintingWithNothingTickedIsRefusedAfterTheListing) {
    TScript script;
    VeListagem(script);
    script.Message("É necessário selecionar a(s) ficha(s) técnica que deseja imprimir.").Answer(mrOk);
    TUser(*lista).Click("B_Print");
    script.Verify();
    EXPECT_EQ(lista->ActiveControl(), lista->cxGridFichaTecnica);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel.clausula_in_dados"), "0");
}

// Sheet 10 is code 12 and sheet 40 is code 11.
TEST_F(ListaFichas, TwoTickedSheetsPrintOnTheirOwnPagesInCodeOrderWithProductsAndExpandedItems) {
    Marca(10);
    Marca(40);
    report::TPages paginas;
    String chave1, chave2;
    TScript script;
    VeListagem(script);
    script.Window("F_Preview")
        .Do("the report",
            [&](TUser&) {
                // The pages and the work table are read while the report's preview is open. After
                // it closes, the work table is emptied, which is checked below.
                paginas = lista->ppReport1->Pages();
                chave1 = Valor("SELECT string_agg(numero::text, ' ' ORDER BY numero) FROM torel.clausula_in_dados"
                               " WHERE chave = 1");
                // The rows are sorted by the characters from the fifth on, read as an int: "00021"
                // gives 1. This puts the nodes in tree-index order, 0 to 6.
                chave2 = Valor("SELECT string_agg(numero || ':' || caracter, ' ' ORDER BY substr(caracter, 5)::int)"
                               " FROM torel.clausula_in_dados WHERE chave = 2");
            })
        .Click("B_Sair");
    TUser(*lista).Click("B_Print");
    script.Verify();

    EXPECT_EQ(chave1, "10 40");
    // The last sheet laid out is sheet 10: each node's level and its index
    // in the tree (component 20 and its items under node 102).
    EXPECT_EQ(chave2, "102:00010 202:00021 301:00032 201:00023 103:00014 104:00025 101:00016");
    // There is one page for each ticked sheet.
    ASSERT_EQ(paginas.size(), 2u);

    // Code 11 first, without products: the titles and no product line.
    const std::vector<String> primeira = Textos(paginas[0]);
    // The first twelve texts of the page are the titles. The "Produtos" heading has no product
    // line after it.
    const std::vector<String> inicio(primeira.begin(), primeira.begin() + 12);
    EXPECT_EQ(inicio, (std::vector<String>{"Ficha Técnica", "Ficha Técnica:", "11 - SEM PRODUTOS", "Produtos", "Código",
                                           "Descrição", "Itens", "Descrição", "Und", "Consumo Previsto", "Cor",
                                           "Consumo Real"}));
    EXPECT_EQ(LinhasItens(paginas[0]), (std::vector<String>{"2002 - SAL@14/8|KG|1|1"}));

    const std::vector<String> segunda = Textos(paginas[1]);
    // Products 101 and 103 use sheet 10 (their id_ficha_tecnica was set to 10), so they are
    // printed on its page after the headings.
    EXPECT_EQ(segunda[2], "12 - LINGUIÇA");
    EXPECT_EQ(std::vector<String>(segunda.begin() + 6, segunda.begin() + 10),
              (std::vector<String>{"101", "PICANHA BOVINA RESFRIADA", "103", "LINGUIÇA TOSCANA"}));
    // Tree order; 3 mm more indent and a smaller font for each level below
    // the first (6 mm margin + 3 mm a level + 5 mm); zero consumption blank.
    EXPECT_EQ(LinhasItens(paginas[1]),
              (std::vector<String>{"20 - TEMPERO@14/8|KG|3|3", "30 - SAL TEMPERADO@17/7|KG|0,2|0,2",
                                   "2002 - SAL@20/6|KG|1|1", "2002 - SAL@17/7|KG|0,8|0,75", "EMBALAGEM@14/8",
                                   "2003 - FILME@17/7|MT|120", "2001 - CARNE SUÍNA@14/8|KG|92|93,5"}));
    // On every page, the footer ends with the company line five texts from the end and "Pag.:" two
    // texts from the end. The last text is the page number.
    for (const report::TPage& p : paginas) {
        const std::vector<String> t = Textos(p);
        EXPECT_EQ(t[t.size() - 5], "Torel - Sistemas Corporativos - RB");
        EXPECT_EQ(t[t.size() - 2], "Pag.:");
    }
    EXPECT_EQ(Textos(paginas[1]).back(), "2");
    // Each item line starts with the picture of its kind, 3 mm left of its
    // description (6.35 mm margin + 3 mm a level).
    std::vector<String> figuras;
    // Pictures whose top is in the first 40 mm are left out. What remains is the seven pictures of
    // the item lines, each shown as its left edge in mm and its picture width.
    for (const report::TPrimitive& p : paginas[1].Items)
        if (auto* img = std::get_if<report::TImageRun>(&p); img && img->Box.Top > report::Mm(40))
            figuras.push_back(std::to_string(int(img->Box.Left * 25.4 / 72 + 0.5)) + ":" +
                              std::to_string(report::PictureSize(*img->Data).Width));
    EXPECT_EQ(figuras, (std::vector<String>{"9:16", "12:16", "15:16", "12:16", "9:16", "12:16", "9:16"}));
    // The second page is saved as a PNG so its layout can be looked at.
    report::SavePagePng(paginas[1], "ficha_tecnica_itens.png");
    // The work table is left empty, and the report's queries closed.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel.clausula_in_dados"), "0");
    EXPECT_FALSE(lista->Q_Relatorio->Active());
}

TEST_F(ListaFichas, TheItemsTitlesAndQuantitiesPrintWholeReadBackFromThePdf) {
    // Large values with four decimals test whether the quantity columns are wide enough.
    Sql("UPDATE torel_pcp.ficha_tecnica_item SET quantidade = 1234567.8912, consumo_real = 7654321.1234"
        " WHERE id_ficha_tecnica_item = 401");
    Marca(40);
    report::TPages paginas;
    TScript script;
    VeListagem(script);
    script.Window("F_Preview").Do("the report", [&](TUser&) { paginas = lista->ppReport1->Pages(); }).Click("B_Sair");
    TUser(*lista).Click("B_Print");
    script.Verify();
    // No text of the page is cut at its box.
    for (const report::TPage& p : paginas)
        for (const report::TPrimitive& item : p.Items)
            if (auto* t = std::get_if<report::TTextRun>(&item)) {
                EXPECT_FALSE(t->Clip) << t->Text;
            }
    // The process id in the name keeps parallel runs from writing to the same PDF. The file is
    // removed before the checks, so a failure leaves nothing behind.
    const std::string pdf = ::testing::TempDir() + "ficha_tecnica_lista_" + std::to_string(::getpid()) + ".pdf";
    report::SavePdf(paginas, pdf);
    const std::string texto = testsupport::Output("pdftotext -layout '" + pdf + "' - 2>&1");
    std::remove(pdf.c_str());
    // The titles on one line, each whole; the quantities whole on the item's line.
    std::istringstream linhas(texto);
    bool titulos = false, item = false;
    for (std::string l; std::getline(linhas, l);) {
        if (l.find("Und") != std::string::npos) {
            titulos = true;
            EXPECT_NE(l.find("Consumo Previsto"), std::string::npos) << l;
            EXPECT_NE(l.find("Consumo Real"), std::string::npos) << l;
            EXPECT_LT(l.find("Und"), l.find("Consumo Previsto")) << l;
        }
        if (l.find("2002 - SAL") != std::string::npos) {
            item = true;
            // The PDF prints Brazilian formats: 1234567.8912 shows as "1.234.567,8912".
            EXPECT_NE(l.find("1.234.567,8912"), std::string::npos) << l;
            EXPECT_NE(l.find("7.654.321,1234"), std::string::npos) << l;
        }
    }
    EXPECT_TRUE(titulos && item) << texto;
}

// ---------------------------------------------------------------- copy

TEST_F(ListaFichas, TheCopyAsksMakesTheSheetAndReopensTheList) {
    // With sheet 10 located, the dialog opens on its code 12 and description LINGUIÇA. Typing 20
    // then replaces the origin.
    ASSERT_TRUE(Q().Locate("ID_FICHA_TECNICA", Variant(10)));
    Copia("20", "TEMPERO NOVO", "TEMPERO", [](TUser& u) {
        EXPECT_EQ(u.Find<TEdit>("EdFichaOrigem").Text(), "12");
        EXPECT_EQ(u.Find<TLabel>("lbDescricaoFicha").Caption, "LINGUIÇA");
    });
    EXPECT_EQ(Valor("SELECT tipo || ' ' || descricao || ' ' || codigo_ficha_tecnica FROM torel_pcp.ficha_tecnica"
                    " WHERE id_ficha_tecnica = 101"),
              "C TEMPERO NOVO 101");
    // The copy of sheet 20 gets its two items (201 and 202) under the new sheet 101.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica = 101"), "2");
    EXPECT_TRUE(Q().Locate("ID_FICHA_TECNICA", Variant(101))) << "the list is read again";
}

// Sheet 40 was given the code 101 by hand: the copy's new key. The copy
// takes the code after the highest instead, and sheet 40 still saves.
TEST_F(ListaFichas, TheCopyNeverTakesACodeAnotherSheetHolds) {
    // The list is reopened after the update so that its cached row for sheet 40 holds code 101, as
    // the server does.
    Sql("UPDATE torel_pcp.ficha_tecnica SET codigo_ficha_tecnica = 101 WHERE id_ficha_tecnica = 40");
    lista->MainTable->Close();
    lista->MainTable->Open();
    Copia("30", "SAL NOVO", "SAL TEMPERADO");
    // The copy's code is 102, one more than the highest code (101). It is not its new key.
    EXPECT_EQ(Valor("SELECT codigo_ficha_tecnica FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 101"), "102");
    EXPECT_EQ(Valor("SELECT count(*) FROM (SELECT codigo_ficha_tecnica FROM torel_pcp.ficha_tecnica"
                    " GROUP BY codigo_ficha_tecnica HAVING count(*) > 1) d"),
              "0");
    ASSERT_TRUE(Q().Locate("ID_FICHA_TECNICA", Variant(40)));
    // Sheet 40 is edited and saved after the copy to show that its code was not taken from it.
    Q().Edit();
    Q().FieldByName("DESCRICAO")->SetAsString("AINDA SEM PRODUTOS");
    Q().Post();
    Q().ApplyUpdates();
    Q().CommitUpdates();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 40"), "AINDA SEM PRODUTOS");
}

TEST_F(ListaFichas, TheCopyRefusesAnUnknownCodeAndABlankDescriptionAndStopsOnNo) {
    // Each step below matches one message in order. 999 and then ABC are unknown codes: each is
    // asked about with a blank name, refused, and the focus goes back to the origin. 30 with a
    // blank description is asked about and refused, and the focus goes to the description. OUTRO
    // is asked about and answered No.
    TScript script;
    script.Window("TF_FichaTecnicaCopiar")
        .Type("EdFichaOrigem", "999")
        .Do("typed", [](TUser& u) { EXPECT_EQ(u.Find<TEdit>("EdFichaOrigem").Text(), "999"); })
        .Click("SpeedButton2")
        .Do("focus", [](TUser& u) { EXPECT_EQ(u.Find<TEdit>("EdFichaOrigem").Focused(), true); })
        .Focus("EdDescricaoNova")
        .Type("EdFichaOrigem", "ABC")
        .Click("SpeedButton2")
        .Focus("EdDescricaoNova")
        .Type("EdFichaOrigem", "30")
        .Type("EdDescricaoNova", "   ")
        .Click("SpeedButton2")
        .Do("focus", [](TUser& u) { EXPECT_EQ(u.Find<TEdit>("EdDescricaoNova").Focused(), true); })
        .Focus("EdFichaOrigem")
        .Type("EdDescricaoNova", "OUTRO")
        .Click("SpeedButton2")
        .Click("SpeedButton1");
    script.Message("Deseja copiar a ficha técnica  ?").Answer(mrYes);
    script.Message("Ficha técnica inválida !").Answer(mrOk);
    script.Message("Deseja copiar a ficha técnica  ?").Answer(mrYes);
    script.Message("Ficha técnica inválida !").Answer(mrOk);
    script.Message("Deseja copiar a ficha técnica SAL TEMPERADO ?").Answer(mrYes);
    script.Message("Informe a descrição da nova ficha técnica !").Answer(mrOk);
    script.Message("Deseja copiar a ficha técnica SAL TEMPERADO ?").Answer(mrNo);
    TUser(*lista).Click("B_Pesquisa_Principal");
    script.Verify();
    // No try made a sheet: there are still seven.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica"), "7");
}

// ---------------------------------------------------------------- bulk maintenance

class ManutencaoFichas : public ListaFichas {
protected:
    // The window's run: the origin kind, codes and ticks, then CONFIRM.
    TScript script;
    // The window's opening: component 30 to be replaced by DESTINO, every
    // listed sheet ticked.
    static TWindowScript& TodasPara(TScript& s, double destino) {
        // Leaving each edit runs its lookup, so the focus is moved after each value is typed.
        // FloatToStr(60) types "60".
        return s.Window("TF_FichaTecnicaManutencao")
            .Type("edtOrigem", "30")
            .Focus("edtDestino")
            .Type("edtDestino", rtl::FloatToStr(destino))
            .Focus("edtOrigem")
            .Click("btnSelecionarTodos");
    }
    // Component 30 replaced by DESTINO in every listed sheet, confirmed.
    static void SubstituiEmTodas(TScript& s, double destino) {
        // The confirmation question comes after btnConfirmar and is answered Yes. The window is
        // closed with B_Sair.
        TodasPara(s, destino).Click("btnConfirmar").Click("B_Sair");
        s.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    }
};

TEST_F(ManutencaoFichas, AMaterialIsReplacedInTheTickedSheetsOnlyListedOncePerItem) {
    // The kind is switched to material. Origin 2001 lists one row per item that uses it: item 101
    // of sheet 12, and items 501 and 502 of sheet 50.
    script.Window("TF_FichaTecnicaManutencao")
        .Do("opens on components",
            [](TUser& u) {
                EXPECT_TRUE(u.Find<TRadioButton>("rbComponente").Checked());
                EXPECT_EQ(u.Find<TLabel>("lblTipoOrigem").Caption, "Componente");
            })
        .Click("rbMaterial")
        .Do("kinds", [](TUser& u) { EXPECT_EQ(u.Find<TLabel>("lblTipoDestino").Caption, "Material"); })
        .Type("edtOrigem", "2001")
        .Focus("edtDestino")
        .Do("located",
            [](TUser& u) {
                auto& f = static_cast<TF_FichaTecnicaManutencao&>(u.Form());
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoOrigem").Caption, "CARNE SUÍNA");
                EXPECT_EQ(f.vMaterialOrigemOld, 2001);
                String codigos;
                for (f.Q_Fichas->First(); !f.Q_Fichas->Eof(); f.Q_Fichas->Next())
                    codigos += f.Q_Fichas->FieldByName("CODIGO_FICHA_TECNICA")->AsString() + " ";
                EXPECT_EQ(codigos, "12 50 50 ");
                // Only the second row of sheet 50 is ticked.
                f.Q_Fichas->Last();
                f.DBTVFichas->Controller.SetFocusedColumn(f.DBTVFichasSELECIONADO);
                Char espaco = ' ';
                f.DBTVFichas->KeyPress(espaco);
            })
        .Type("edtDestino", "2004")
        .Focus("edtOrigem")
        .Click("btnConfirmar")
        .Do("located again",
            [](TUser& u) {
                auto& f = static_cast<TF_FichaTecnicaManutencao&>(u.Form());
                // After the change the list is located again. Only sheet 12's item 101 still uses
                // 2001.
                EXPECT_EQ(f.Q_Fichas->RecordCount(), 1);
            })
        .Click("B_Sair");
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    TUser(*lista).Click("btnManutencao");
    script.Verify();
    EXPECT_EQ(Itens("50"), "501:2004 502:2004 503:30");
    EXPECT_EQ(Itens("10"), "101:2001 102:20 103: 104:2003");
}

TEST_F(ManutencaoFichas, TheConfirmationsRefusalsAndNoTickCommittingNothing) {
    // The messages below come in this order. The first confirm is answered No. The next two are
    // refused because origin and destination are both empty, which makes them equal. Typing 999
    // gives "not found" and clears the label. Origin 20 with destination 0 is refused for lacking
    // a destination. Origin 20 with destination 30 is accepted, but with no tick it changes
    // nothing.
    script.Window("TF_FichaTecnicaManutencao")
        .Click("btnConfirmar")
        .Click("btnConfirmar")
        .Click("btnConfirmar")
        .Type("edtDestino", "999")
        .Focus("edtOrigem")
        .Do("destination cleared", [](TUser& u) { EXPECT_EQ(u.Find<TLabel>("lblDescricaoDestino").Caption, ""); })
        .Type("edtOrigem", "20")
        .Focus("edtDestino")
        .Type("edtDestino", "30")
        .Focus("edtOrigem")
        .Do("both described",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoOrigem").Caption, "TEMPERO");
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoDestino").Caption, "SAL TEMPERADO");
            })
        .Type("edtDestino", "0")
        .Focus("edtOrigem")
        .Do("only the destination cleared",
            [](TUser& u) {
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoOrigem").Caption, "TEMPERO");
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoDestino").Caption, "");
            })
        .Click("btnConfirmar")
        .Type("edtDestino", "30")
        .Focus("edtOrigem")
        .Click("btnConfirmar")
        .Click("B_Sair");
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrNo);
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    script.Message("Atenção! O Destino esta Igual a Origem.").Answer(mrOk);
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    script.Message("Atenção! O Destino esta Igual a Origem.").Answer(mrOk);
    script.Message("Componente não Encontrado!").Answer(mrOk);
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    script.Message("Atenção! É Necessário Informar um Destino.").Answer(mrOk);
    // No row ticked: the list is located again and nothing changes.
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    TUser(*lista).Click("btnManutencao");
    script.Verify();
    EXPECT_EQ(Itens("10"), "101:2001 102:20 103: 104:2003");
}

TEST_F(ManutencaoFichas, AComponentThatWouldHoldItsSheetOrNotTakeTheUnitIsRefusedAndNothingIsKept) {
    // Component 30 is used by sheets 20 (in KG) and 50 (in CX). Component
    // 20 in place of 30 would make sheet 20 hold itself; component 70 (KG
    // only) takes sheet 20's item but not sheet 50's, after sheet 20 was
    // already changed; sheet 40 is no component.
    struct TCaso {
        const char* nome;
        double destino;
        const char* mensagem;
    };
    // Destination 70 changes sheet 20 first and fails at sheet 50, whose item is in CX. The check
    // below shows that sheet 20's change was undone too.
    const TCaso casos[] = {
        {"a cycle", 20, "Erro:Componente inválido! O componente não poder ser igual à Ficha Técnica ! (Ficha Técnica 20)"},
        {"a unit the component lacks", 70, "Erro:Unidade medida inválida para este componente ! (Ficha Técnica 50)"},
        {"no component sheet", 40, "Erro:Componente inválido ! (Ficha Técnica 20)"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh script and a fresh window from btnManutencao.
        TScript s;
        SubstituiEmTodas(s, c.destino);
        s.Message(c.mensagem).Answer(mrOk);
        TUser(*lista).Click("btnManutencao");
        s.Verify();
        EXPECT_EQ(Itens("20"), "201:2002 202:30");
        EXPECT_EQ(Itens("50"), "501:2001 502:2001 503:30");
    }
}

// The session ends while the user confirms: the user reads that the
// connection was lost, in the system's words, and nothing was changed.
TEST_F(ManutencaoFichas, ASessionLostDuringTheReplacementIsToldInTheSystemsWords) {
    // The server process id of the test's own connection is read, so that this session can be
    // ended from another connection.
    auto q = conn.Query("select pg_backend_pid() pid from dual");
    q->Open();
    const std::string sessao = q->Fields(0)->AsString();
    q->Close();
    // The session is ended once the window has its list, before the confirmation.
    // pg_terminate_backend waits up to 60000 ms for the session to end.
    TodasPara(script, 60)
        .Do("the session ends",
            [&](TUser&) { testsupport::TestDatabase::Get().Exec("SELECT pg_terminate_backend(" + sessao + ", 60000)"); })
        .Click("btnConfirmar")
        .Click("B_Sair");
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    script.Message("Erro:A conexão com o banco de dados foi perdida. Entre novamente no sistema.").Answer(mrOk);
    // The list cannot read its rows again either: the error window says so.
    script.Window("TF_Erro").Click("SpeedButton1");
    TUser(*lista).Click("btnManutencao");
    script.Verify();
    EXPECT_EQ(Itens("20"), "201:2002 202:30");
    EXPECT_EQ(Itens("50"), "501:2001 502:2001 503:30");
}

// Component 60 has a CX conversion, so sheet 50's CX item takes it as well as sheet 20's KG item.
TEST_F(ManutencaoFichas, AComponentIsReplacedWhenItsUnitsAndStructureAllowIt) {
    TodasPara(script, 60)
        .Click("btnConfirmar")
        .Do("nothing left to list", [](TUser& u) {
            EXPECT_TRUE(static_cast<TF_FichaTecnicaManutencao&>(u.Form()).Q_Fichas->IsEmpty());
        })
        .Click("B_Sair");
    script.Message("Deseja Alterar os Registros Selecionados?").Answer(mrYes);
    TUser(*lista).Click("btnManutencao");
    script.Verify();
    EXPECT_EQ(Itens("20"), "201:2002 202:60");
    EXPECT_EQ(Itens("50"), "501:2001 502:2001 503:60");
}

// The bulk replacement is one unit of work: a stored one commits, also a
// transaction that the caller had opened, with the caller's earlier work; a
// refused one undoes only its own work and leaves that transaction open.
TEST_F(ManutencaoFichas, AReplacementCommitsAlsoTheCallersTransactionAndARefusedOneLeavesItOpen) {
    struct TCaso {
        const char* nome;
        double destino;
        const char* mensagem;  // the refusal, "" none
        const char* itens;     // sheets 20 and 50, committed
    };
    // The refused case runs first: once the stored case replaces 30 with 60, no sheet would hold
    // component 30 left to refuse.
    const TCaso casos[] = {
        {"refused after a sheet was changed", 70,
         "Erro:Unidade medida inválida para este componente ! (Ficha Técnica 50)",
         "201:2002 202:30|501:2001 502:2001 503:30"},
        {"stored", 60, "", "201:2002 202:60|501:2001 502:2001 503:60"},
    };
    db::TDatabase& banco = conn.Database();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The caller's row is removed outside the transaction so that every case starts without
        // it. It is then inserted inside the caller's open transaction.
        Sql("DELETE FROM torel_pcp.cor WHERE id_cor = 93");
        banco.StartTransaction();
        conn.Query("INSERT INTO torel_pcp.cor VALUES (93, 'DO CHAMADOR')")->ExecSQL();
        TScript s;
        SubstituiEmTodas(s, c.destino);
        if (*c.mensagem) s.Message(c.mensagem).Answer(mrOk);
        TUser(*lista).Click("btnManutencao");
        s.Verify();
        EXPECT_EQ(Itens("20") + "|" + Itens("50"), c.itens);
        const bool recusada = *c.mensagem;
        // Valor does not see an uncommitted insert. A refused run leaves 0 visible there, while
        // conn.Count on the caller's connection sees its own row.
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 93"), recusada ? "0" : "1");
        ASSERT_EQ(banco.InTransaction(), recusada);
        if (recusada) {
            EXPECT_EQ(conn.Count("torel_pcp.cor where id_cor = 93"), 1);
            banco.Commit();
            EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 93"), "1");
        }
    }
}

// ---------------------------------------------------------------- the product's tab

namespace {

// This question is asked when a product with no sheet adds an item.
const char* const kCriaFicha = "Atenção! Não foi informado a Ficha Técnica, Deseja criar uma nova Ficha Técnica?";

class InsumosProduto : public ComFichas {
protected:
    void SetUp() override {
        ComFichas::SetUp();
        // Product 5 (code 106) passes the product's own checks on a save.
        Sql("UPDATE torel_ven.produto SET id_ficha_tecnica = 10 WHERE sequencial_produto = 5");
        produtos = Mostra<TF_Produtos>();
    }
    // The product's window opened from the list, STEP done on its tab, the
    // window left; what the step opens is scripted after this call.
    TWindowScript& Produto(TScript& script, std::function<void(TInsumos&)> passo) {
        EXPECT_TRUE(produtos->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        return script.Window("TF_ProdutosDetalhe").Do("the tab", [passo](TUser&) { passo(*F_ProdutosDetalhe->Insumos); });
    }
    // The list is reopened so that its cached product row also shows no sheet.
    void SemFicha() {
        Sql("UPDATE torel_ven.produto SET id_ficha_tecnica = NULL WHERE sequencial_produto = 5");
        produtos->Q_Produto->Close();
        produtos->Q_Produto->Open();
    }
    void Executa(TScript& script) {
        TUser(*produtos).Click("B_Altera");
        script.Verify();
    }
    // A linear search over every node by item key. It returns nullptr when no node has that key.
    static TTreeNode* No(TInsumos& aba, double chave) {
        for (TTreeNode* n : aba.TreeList1->Items.All())
            if (OpcaoDo(n)->IdFichaTecnicaItem == chave) return n;
        return nullptr;
    }
    // Each node as key:level, children in brackets, in index order.
    static String Forma(TInsumos& aba) {
        // Each node gives key:level. Its children follow in brackets, and only root nodes start a
        // top-level entry. Sheet 10 gives "102:1(202:2(301:3) 201:2) 103:1(104:2) 101:1".
        std::function<String(TTreeNode*)> forma = [&](TTreeNode* n) {
            const TOption* o = OpcaoDo(n);
            String s = rtl::FloatToStr(o->IdFichaTecnicaItem) + ":" + rtl::FloatToStr(o->level);
            if (!n->HasChildren()) return s;
            s += "(";
            for (int i = 0; i < n->Count(); ++i) s += (i ? " " : "") + forma(n->Item(i));
            return s + ")";
        };
        String s;
        for (TTreeNode* n : aba.TreeList1->Items.All())
            if (!n->Parent()) s += (s.empty() ? "" : " ") + forma(n);
        return s;
    }
    // A click of the user's on a button of the tab, which shows first; a
    // refusal ends the click, not the window.
    static void Clica(TSpeedButton* botao) {
        F_ProdutosDetalhe->PageControl2->SetActivePage(F_ProdutosDetalhe->TabFichaTecnica);
        F_ProdutosDetalhe->pgFichaTecnica->SetActivePage(F_ProdutosDetalhe->Folha("tabInsumos"));
        ui::user::Click(*botao);
    }
    // Returns 0 when the selection has no option.
    static double Selecionado(TInsumos& aba) {
        const TOption* o = OpcaoDo(aba.TreeList1->Selected());
        return o ? o->IdFichaTecnicaItem : 0;
    }
    // The item window saving a new material item.
    static void NovoMaterial(TScript& script, const char* material) {
        script.Window("F_FichaTecnicaDetalheItem")
            .Type("edtCodigo", material)
            .Type("edtQuantidade", "2")
            .Type("edtConsumoReal", "2")
            .Click("B_Grava");
    }

    TF_Produtos* produtos = nullptr;
};

}  // namespace

TEST_F(InsumosProduto, TheTabShowsTheSheetsItemsWithComponentsExpandedAndLocksTheComponentsNodes) {
    TScript script;
    Produto(script, [](TInsumos& aba) {
        // Component 20 is expanded under its item 102, with its component 30 beneath it at level
        // 3.
        EXPECT_EQ(Forma(aba), "102:1(202:2(301:3) 201:2) 103:1(104:2) 101:1");
        EXPECT_TRUE(aba.TreeList1->ReadOnly);
        // Node 201 belongs to component 20's sheet, so it can be neither changed nor deleted. The
        // click on delete shows no message.
        aba.TreeList1->SetSelected(No(aba, 201));
        EXPECT_FALSE(aba.btnAlteraFichaTecnica->Enabled());
        EXPECT_FALSE(aba.btnExcluiFichaTecnica->Enabled());
        Clica(aba.btnExcluiFichaTecnica);
        aba.TreeList1->SetSelected(No(aba, 103));
        EXPECT_TRUE(aba.btnAlteraFichaTecnica->Enabled());
        EXPECT_TRUE(aba.btnExcluiFichaTecnica->Enabled());
    }).Click("B_Sair");
    Executa(script);
    EXPECT_EQ(Itens("20"), "201:2002 202:30") << "a component's item is never deleted from a product";
}

TEST_F(InsumosProduto, ANewItemGoesUnderAGroupOfTheProductsOwnSheetAndOtherwiseToTheRoot) {
    struct TCaso {
        double selecionado;
        const char* pai;
    };
    // The group, a material, a node of the component's sheet, nothing.
    const TCaso casos[] = {{103, "103"}, {101, ""}, {201, ""}, {0, ""}};
    double novo = 1000;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.selecionado);
        ++novo;
        TScript script;
        Produto(script, [&](TInsumos& aba) {
            aba.TreeList1->SetSelected(c.selecionado ? No(aba, c.selecionado) : nullptr);
            Clica(aba.btnAddFichaTecnica);
            // Built again from the database, the components expanded again,
            // on the new item.
            EXPECT_EQ(Selecionado(aba), novo);
            ASSERT_TRUE(No(aba, 102));
            EXPECT_EQ(No(aba, 102)->Count(), 2);
            EXPECT_EQ(OpcaoDo(No(aba, novo))->descricao, "PIMENTA");
        }).Click("B_Sair");
        NovoMaterial(script, "2004");
        Executa(script);
        EXPECT_EQ(Valor("SELECT id_ficha_tecnica || ':' || coalesce(id_ficha_tecnica_item_pai::text, '')"
                        " FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = " + rtl::FloatToStr(novo)),
                  "10:" + String(c.pai));
    }
}

TEST_F(InsumosProduto, AProductWithoutASheetIsAskedAndOnOkGetsOneNamedAndCodedLikeIt) {
    SemFicha();
    TScript script;
    Produto(script, [](TInsumos& aba) {
        Clica(aba.btnAddFichaTecnica);
        // Cancel on the first question makes no sheet. OK on the second makes sheet 101, which
        // takes the product's code 106 and description.
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica"), "7") << "Cancel makes nothing";
        Clica(aba.btnAddFichaTecnica);
        EXPECT_EQ(F_ProdutosDetalhe->MainTable->FieldByName("ID_FICHA_TECNICA")->AsInteger(), 101);
        EXPECT_EQ(F_ProdutosDetalhe->MainTable->FieldByName("CODIGO_FICHA_TECNICA")->AsString(), "106");
        EXPECT_EQ(F_ProdutosDetalhe->MainTable->FieldByName("DESCRICAO_FICHA_TECNICA")->AsString(), "ACÉM BOVINO");
        EXPECT_EQ(Forma(aba), "1001:1");
    }).Click("B_Sair");
    script.Message(kCriaFicha).Answer(mrCancel);
    script.Message(kCriaFicha).Answer(mrOk);
    NovoMaterial(script, "2002");
    Executa(script);
    // The new sheet is a product sheet in KG with factor 1, coded like product 5.
    EXPECT_EQ(Valor("SELECT tipo || '|' || descricao || '|' || codigo_unidade_medida || '|' || fator || '|' ||"
                    " codigo_ficha_tecnica FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 101"),
              "P|ACÉM BOVINO|KG|1.0000|106");
    EXPECT_EQ(Valor("SELECT id_ficha_tecnica FROM torel_ven.produto WHERE sequencial_produto = 5"), "101");
    EXPECT_EQ(Itens("101"), "1001:2002");
}

// The new sheet is stored with the product's save that takes it: a product
// refused there leaves no sheet behind to hold its code, so once the edit
// is cancelled the next try makes the sheet.
TEST_F(InsumosProduto, AProductRefusedOnTheSaveOfItsNewSheetLeavesNoSheetAndTheNextTryWorks) {
    SemFicha();
    TScriptQueVeTransacoes script;
    Produto(script, [](TInsumos& aba) {
        db::TQuery* produto = F_ProdutosDetalhe->MainTable;
        // The group is cleared so that the product's own checks refuse the save that would store
        // the new sheet.
        if (produto->State() == db::dsBrowse) produto->Edit();
        produto->FieldByName("CODIGO_GRUPO")->Clear();
        Clica(aba.btnAddFichaTecnica);
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica"), "7");
        // Nor does the row point at a sheet that is not there.
        EXPECT_TRUE(produto->FieldByName("ID_FICHA_TECNICA")->IsNull());
        EXPECT_TRUE(produto->FieldByName("CODIGO_FICHA_TECNICA")->IsNull());
        // After the edit is cancelled, the second try stores the sheet as key 102, because the
        // refused try used up key 101.
        produto->Cancel();
        Clica(aba.btnAddFichaTecnica);
        EXPECT_EQ(Forma(aba), "1001:1");
    }).Click("B_Sair");
    script.Message(kCriaFicha).Answer(mrOk);
    script.MessageContaining("deve ser preenchido").Answer(mrOk);
    script.Message(kCriaFicha).Answer(mrOk);
    NovoMaterial(script, "2002");
    Executa(script);
    // The refusal was told with the new sheet undone: no transaction of the
    // window's waited on the user.
    ASSERT_GT(script.abertas.size(), 1u);
    EXPECT_EQ(script.abertas[1], "0");
    EXPECT_EQ(Valor("SELECT string_agg(id_ficha_tecnica::text, ',') FROM torel_pcp.ficha_tecnica "
                    "WHERE codigo_ficha_tecnica = 106"),
              "102");
    EXPECT_EQ(Valor("SELECT id_ficha_tecnica FROM torel_ven.produto WHERE sequencial_produto = 5"), "102");
    EXPECT_EQ(Itens("102"), "1001:2002");
}

TEST_F(InsumosProduto, ASheetIsNotMadeUnderACodeAnotherSheetHas) {
    SemFicha();
    // Code 106, which product 5 would give, is moved to sheet 60 first.
    Sql("UPDATE torel_pcp.ficha_tecnica SET codigo_ficha_tecnica = 106 WHERE id_ficha_tecnica = 60");
    TScript script;
    Produto(script, [](TInsumos& aba) { Clica(aba.btnAddFichaTecnica); }).Click("B_Sair");
    script.Message(kCriaFicha).Answer(mrOk);
    script.Message("O código 106 já pertence à Ficha Técnica 60 - TEMPERO CAIXA! Informe outro código.").Answer(mrOk);
    Executa(script);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica"), "7");
    // Neither a sheet nor a link to one is left.
    EXPECT_EQ(Valor("SELECT coalesce(id_ficha_tecnica::text, 'none') FROM torel_ven.produto WHERE sequencial_produto = 5"),
              "none");
}

TEST_F(InsumosProduto, DeletesAreRefusedForNoSelectionAGroupWithItemsAndAnItemWithSubstitutes) {
    // Item 104 is given a substitute, so its delete is refused.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_item_sub VALUES (1, 104, 2004)");
    TScript script;
    // Each refusal ends its click with the silent abort.
    auto exclui = [](double chave) {
        return [chave](TUser&) {
            TInsumos& aba = *F_ProdutosDetalhe->Insumos;
            aba.TreeList1->SetSelected(chave ? No(aba, chave) : nullptr);
            Clica(aba.btnExcluiFichaTecnica);
        };
    };
    Produto(script, [](TInsumos&) {})
        .Do("nothing selected", exclui(0))
        .Do("a group with items", exclui(103))
        .Do("an item with substitutes", exclui(104))
        .Do("answered No", exclui(101))
        .Do("kept", [](TUser&) {
            EXPECT_EQ(Forma(*F_ProdutosDetalhe->Insumos), "102:1(202:2(301:3) 201:2) 103:1(104:2) 101:1");
        })
        .Do("deleted", exclui(101))
        .Do("gone", [](TUser&) {
            EXPECT_EQ(Forma(*F_ProdutosDetalhe->Insumos), "102:1(202:2(301:3) 201:2) 103:1(104:2)");
        })
        .Click("B_Sair");
    script.Message("ATENÇÃO: Selecione o item que deseja excluir !").Answer(mrOk);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    script.Message("Opção possui itens subordinados! Exclusão não permitida.").Answer(mrOk);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    script.Message("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!").Answer(mrOk);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrNo);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    Executa(script);
    EXPECT_EQ(Itens("10"), "102:20 103: 104:2003");
}

TEST_F(InsumosProduto, AChangedItemIsStoredAndTheTreeIsBuiltAgainOnIt) {
    TScript script;
    Produto(script, [](TInsumos& aba) {
        // Item 104 is changed to 130 and stays selected under group 103 after the tree is rebuilt.
        aba.TreeList1->SetSelected(No(aba, 104));
        Clica(aba.btnAlteraFichaTecnica);
        EXPECT_EQ(Selecionado(aba), 104);
        EXPECT_EQ(OpcaoDo(aba.TreeList1->Selected())->Quantidade, 130);
        EXPECT_EQ(aba.TreeList1->Selected()->Parent(), No(aba, 103));
        // Without a selection the first node is changed.
        aba.TreeList1->SetSelected(nullptr);
        Clica(aba.btnAlteraFichaTecnica);
        EXPECT_EQ(Selecionado(aba), 102);
        EXPECT_EQ(No(aba, 102)->Count(), 2);
    }).Click("B_Sair");
    script.Window("F_FichaTecnicaDetalheItem")
        .Type("edtQuantidade", "130")
        .Type("edtConsumoReal", "125")
        .Click("B_Grava");
    script.Window("F_FichaTecnicaDetalheItem")
        .Do("the component item", [](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("edtCodigo").Text(), "20"); })
        .Type("edtQuantidade", "4")
        .Click("B_Grava");
    Executa(script);
    EXPECT_EQ(Valor("SELECT quantidade || ' ' || (SELECT quantidade FROM torel_pcp.ficha_tecnica_item"
                    " WHERE id_ficha_tecnica_item = 102) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 104"),
              "130.000000 4.000000");
}

TEST_F(InsumosProduto, AnotherSheetCodeTypedOnTheProductShowsThatSheetsItems) {
    TScript script;
    Produto(script, [](TInsumos& aba) {
        // Code 11 is sheet 40. Leaving the sheet-code field reloads the tab with that sheet's one
        // item, and then the edit is cancelled.
        F_ProdutosDetalhe->MainTable->FieldByName("CODIGO_FICHA_TECNICA")->SetAsFloat(11);
        F_ProdutosDetalhe->CamposCodigo->Sai("edtFichaTecnica");
        EXPECT_EQ(Forma(aba), "401:1");
        F_ProdutosDetalhe->Cancela();
    }).Click("B_Sair");
    Executa(script);
}

TEST_F(ManutencaoFichas, TheSameOriginAgainKeepsTheListAndItsTicksAnotherLocatesAgain) {
    // Both helpers read Q_Fichas. marcado moves to the first row.
    auto linhas = [](TUser& u) { return u.Find<db::TQuery>("Q_Fichas").RecordCount(); };
    auto marcado = [](TUser& u) {
        db::TQuery& q = u.Find<db::TQuery>("Q_Fichas");
        q.First();
        return q.FieldByName("SELECIONADO")->AsInteger();
    };
    // Typing 2001 a second time does not locate the list again, so the ticks from
    // btnSelecionarTodos stay. 2002 locates sheets 20, 30 and 40 again, with no ticks.
    script.Window("TF_FichaTecnicaManutencao")
        .Click("rbMaterial")
        .Type("edtOrigem", "2001")
        .Focus("edtDestino")
        .Click("btnSelecionarTodos")
        .Type("edtOrigem", "2001")
        .Focus("edtDestino")
        .Do("not located again",
            [&](TUser& u) {
                EXPECT_EQ(linhas(u), 3);
                EXPECT_EQ(marcado(u), 1);
            })
        .Type("edtOrigem", "2002")
        .Focus("edtDestino")
        .Do("located for the new origin",
            [&](TUser& u) {
                EXPECT_EQ(linhas(u), 3);  // sheets 20, 30 and 40 use salt
                EXPECT_EQ(marcado(u), 0);
                EXPECT_EQ(u.Find<TLabel>("lblDescricaoOrigem").Caption, "SAL");
            })
        .Type("edtOrigem", "9999")
        .Focus("edtDestino")
        .Do("an unknown code is zeroed",
            [](TUser& u) {
                EXPECT_EQ(u.Find<framework::TNumEdit>("edtOrigem").Value(), 0);
                EXPECT_EQ(static_cast<TF_FichaTecnicaManutencao&>(u.Form()).vMaterialOrigemOld, 0);
            })
        .Click("B_Sair");
    script.Message("Material não Encontrado!").Answer(mrOk);
    TUser(*lista).Click("btnManutencao");
    script.Verify();
}

// Two stations storing one sheet code at once, the other in a process of
// its own holding its new sheet of code 101 until this one waits for it.
// One code, one sheet: this station's copy (whose new key, 101, is the code
// it would take) takes the code after the highest one instead; a sheet
// typed here with that code is refused with the header check's own words,
// what was typed still on screen.
TEST_F(ListaFichas, TwoStationsStoringOneSheetCodeAtOnceLeaveOneSheetPerCode) {
    const std::vector<std::string> outraFicha = {
        "INSERT INTO TOREL_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, CODIGO_FICHA_TECNICA, TIPO, DESCRICAO, FATOR)"
        " VALUES (900, 101, 'P', 'DA OUTRA', 1)"};
    const char* const kRepetidos =
        "SELECT count(*) FROM (SELECT codigo_ficha_tecnica FROM torel_pcp.ficha_tecnica"
        " GROUP BY codigo_ficha_tecnica HAVING count(*) > 1) d";
    {
        SCOPED_TRACE("copied here, typed there");
        // The other station holds its sheet 900 with code 101 while the copy here runs. The copy
        // waits, then takes the highest code, and sheet 900 keeps 101.
        TOutraEstacao outra(outraFicha, true);
        Copia("30", "SAL NOVO", "SAL TEMPERADO");
        EXPECT_TRUE(outra.Termina());
        EXPECT_EQ(Valor("SELECT string_agg(id_ficha_tecnica || ':' || codigo_ficha_tecnica, ' ' ORDER BY"
                        " id_ficha_tecnica) FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica IN (101, 900)"),
                  "101:" + Valor("SELECT max(codigo_ficha_tecnica) FROM torel_pcp.ficha_tecnica") + " 900:101");
        EXPECT_EQ(Valor(kRepetidos), "0");
    }
    {
        SCOPED_TRACE("typed in both");
        Sql("DELETE FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 900");
        TOutraEstacao outra;
        TScript script;
        // The other station starts storing its code-101 sheet only after the code is typed here.
        // The save then finds that sheet and refuses with its owner named, and the row stays in
        // edit.
        script.Window("F_FichaTecnicaDetalhe")
            .Type("edtCodigo", "101")
            .Type("edtDescricao", "TEMPERO DESTA")
            .Do("the other station stores its sheet of code 101 and holds it",
                [&](TUser&) { outra.Comeca(outraFicha, true); })
            .Click("B_Grava")
            .Do("still open with what was typed",
                [&](TUser&) {
                    EXPECT_NE(Q().State(), db::dsBrowse);
                    EXPECT_EQ(Q().FieldByName("CODIGO_FICHA_TECNICA")->AsString(), "101");
                    EXPECT_EQ(Q().FieldByName("DESCRICAO")->AsString(), "TEMPERO DESTA");
                })
            .Click("B_Sair");
        script.Message("O código 101 já pertence à Ficha Técnica 900 - DA OUTRA! Informe outro código.").Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        // B_Novo opens the detail window. Termina is awaited before Verify, and in the end only
        // sheet 900 holds code 101.
        TUser(*lista).Click("B_Novo");
        EXPECT_TRUE(outra.Termina());
        script.Verify();
        EXPECT_EQ(Valor("SELECT string_agg(id_ficha_tecnica || ' ' || descricao, ',') FROM torel_pcp.ficha_tecnica"
                        " WHERE codigo_ficha_tecnica = 101"),
                  "900 DA OUTRA");
        EXPECT_EQ(Valor(kRepetidos), "0");
    }
}
