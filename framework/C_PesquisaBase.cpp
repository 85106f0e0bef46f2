/*
 * Builds the search windows and the SQL they run. TF_PesquisaBase lays out OK and Cancela, a panel
 * with a word box and a search button, a query read on demand, a read-only grid unless the design
 * brings its own, and menus whose shortcuts click those buttons. Escolhe shows the window modally
 * and hands back the chosen row. TF_PesquisaColuna adds column, operator and case choices. Prepara
 * wraps the caller's statement ahead of the two marker lines and opens it, and each Pesquisa
 * replaces what lies between the markers with a new WHERE line and reopens.
 */
#include "framework/C_PesquisaBase.h"

#include "framework/U_OrdenaTitulo.h"
#include "framework/U_TOREL.h"

namespace framework {

using namespace ui;

namespace {

// Returns the index of the last line that contains MARCA anywhere in it, or -1 when none does.
int UltimaLinhaCom(const rtl::TStrings& sql, const char* marca) {
    int linha = -1;
    for (int i = 0; i < sql.Count(); ++i)
        if (rtl::Pos(marca, sql[i]) > 0) linha = i;
    return linha;
}

TMenuItem* NovoItem(rtl::TComponent* owner, TMenu* menu, const char* nome, const char* caption, TShortCut atalho) {
    auto* item = new TMenuItem(owner);
    item->SetName(nome);
    item->Caption = caption;
    item->ShortCut = atalho;
    menu->Items()->Add(item);
    return item;
}

}  // namespace

// Predicado turns the three words into LIKE patterns and writes the other operators into the
// statement as they are.
const std::vector<const char*> kOperadoresLocalizar{"Iniciado", "Finalizado", "Contendo", "=", "<",
                                                    "<=",       ">",          ">=",       "<>"};

// The value is trimmed and each single quote is doubled, so it stays one quoted literal. Example:
// ("Iniciado", " O'Neil ") gives "LIKE 'O''Neil%' ", and (">=", "10") gives ">= '10' ".
String Predicado(const String& operador, const String& valor) {
    const String literal = rtl::StringReplace(rtl::Trim(valor), "'", "''", rtl::rfReplaceAll);
    if (operador == "Contendo") return "LIKE '%" + literal + "%' ";
    if (operador == "Iniciado") return "LIKE '" + literal + "%' ";
    if (operador == "Finalizado") return "LIKE '%" + literal + "' ";
    return operador + " '" + literal + "' ";
}

// Lines come out as ABRE, the caller's statement and FECHA, then the WHERE and ORDER BY markers
// that TrocaClausulaWhere looks for.
void EmbrulhaSQL(rtl::TStrings& sql, const String& base, const char* abre, const char* fecha) {
    sql.Clear();
    sql.Add(abre);
    sql.Add(base);
    sql.Add(fecha);
    sql.Add(kMarcaWhere);
    sql.Add(kMarcaOrderBy);
}

// Lines from the last WHERE marker up to the last ORDER BY marker are dropped, then the marker and
// the new line go back in before ORDER BY. Example: with the markers at 3 and 4, one line goes,
// giving marker 3, condition 4 and ORDER BY 5. The next call then drops two lines, so conditions
// do not pile up.
void TrocaClausulaWhere(rtl::TStrings& sql, const String& linhaWhere) {
    const int w = UltimaLinhaCom(sql, kMarcaWhere);
    const int o = UltimaLinhaCom(sql, kMarcaOrderBy);
    if (o > w)
        for (int i = 0; i < o - w; ++i) sql.Delete(w);
    sql.Insert(w, kMarcaWhere);
    sql.Insert(w + 1, linhaWhere);
}

// ---------------------------------------------------------------- TF_PesquisaBase

TF_PesquisaBase::TF_PesquisaBase(rtl::TComponent* owner, const TDesenho& desenho) : TF_Global_Form5(owner) {
    SetName(desenho.nome);
    Caption = "Pesquisa ";
    BorderStyle = bsSizeable;

    // Unlike BotaoBarra, these buttons get no hint and keep their default left unless it is set
    // afterwards.
    auto botao = [&](const char* nome, const char* caption, TWinControl* parent) {
        auto* b = NewControl<TSpeedButton>(this, parent, nome);
        b->Caption = caption;
        b->Flat = true;
        b->Width = ToolBar1->ButtonWidth;
        b->Height = ToolBar1->ButtonHeight;
        return b;
    };
    B_OK = botao("B_OK", "&OK", ToolBar1);
    B_Cancela = botao("B_Cancela", "&Cancela", ToolBar1);
    // Cancela sits right after OK; the hidden Tabela button is not placed.
    B_Cancela->Left = B_OK->Width;
    B_Tabela = botao("B_Tabela", "&Tabela", ToolBar1);
    B_Tabela->SetVisible(false);
    B_OK->OnClick = [this](rtl::TComponent* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](rtl::TComponent* s) { B_CancelaClick(s); };

    Panel1 = NewControl<TPanel>(this, this, "Panel1");
    Panel1->Align = alTop;
    Panel1->Height = 60;
    Word_Search = NewControl<TEdit>(this, Panel1, "Word_Search");
    Word_Search->Width = 240;
    BotaoPesquisa = botao(desenho.botaoPesquisa, desenho.captionPesquisa, Panel1);
    BotaoPesquisa->Hint = desenho.hintPesquisa ? desenho.hintPesquisa : "";
    BotaoPesquisa->ShowHint = desenho.hintPesquisa != nullptr;
    BotaoPesquisa->Left = Word_Search->Width + 8;

    Query = new db::TQuery(this);
    Query->SetName("Query");
    Query->DatabaseName = "Data_Base";
    // A search over a large table shows its first rows without reading the
    // rest; a walk, a lookup or the scroll bar reads on as it needs.
    Query->FetchOnDemand = true;
    DataSource1 = new db::TDataSource(this);
    DataSource1->SetName("DataSource1");
    DataSource1->SetDataSet(Query);
    // Without the window's own grid, DBGrid1 stays null and Lista is not set here; the title-click
    // hookup and Localizar1 both check before use.
    DBGrid1 = nullptr;
    if (!desenho.gradeDoPacote) {
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->Align = alClient;
        DBGrid1->SetDataSource(DataSource1);
        DBGrid1->ReadOnly = true;
        DBGrid1->Options = TDBGridOptions{dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs};
        DBGrid1->OnDblClick = [this](rtl::TComponent* s) { DBGrid1DblClick(s); };
        Lista = DBGrid1;
    }

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // The items act through the buttons' Click, so F3, Enter and Esc do whatever each button's
    // OnClick does. With menuNaGrade but no own grid, the menu goes on the whole window.
    Pesquisar1 = NovoItem(this, PopupMenu1, "Pesquisar1", desenho.menuPesquisa, ShortCut(VK_F3, {}));
    OK1 = NovoItem(this, PopupMenu1, "OK1", "OK", ShortCut(VK_RETURN, {}));
    Cancela1 = NovoItem(this, PopupMenu1, "Cancela1", "Cancela", ShortCut(VK_ESCAPE, {}));
    Pesquisar1->OnClick = [this](rtl::TComponent*) { BotaoPesquisa->Click(); };
    OK1->OnClick = [this](rtl::TComponent*) { B_OK->Click(); };
    Cancela1->OnClick = [this](rtl::TComponent*) { B_Cancela->Click(); };
    if (desenho.menuNaGrade && DBGrid1) DBGrid1->SetPopupMenu(PopupMenu1);
    else SetPopupMenu(PopupMenu1);

    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Localizar1 = NovoItem(this, PopupMenu2, "Localizar1", desenho.menuLocalizar, ShortCut(VK_RETURN, {}));
    // After the search, focus moves to the list when there is one.
    Localizar1->OnClick = [this](rtl::TComponent*) {
        BotaoPesquisa->Click();
        if (Lista) Lista->SetFocus();
    };
    if (desenho.menuNoTexto) Word_Search->SetPopupMenu(PopupMenu2);
    else Panel1->SetPopupMenu(PopupMenu2);
}

void TF_PesquisaBase::B_OKClick(rtl::TComponent*) { ModalResult = mrOk; }

void TF_PesquisaBase::B_CancelaClick(rtl::TComponent*) { ModalResult = mrCancel; }

void TF_PesquisaBase::DBGrid1DblClick(rtl::TComponent*) { B_OK->Click(); }

// Hiding the panel also disables the F3 item, so the shortcut cannot search without the panel.
void TF_PesquisaBase::MostraPainel(bool mostra) {
    BotaoPesquisa->SetVisible(mostra);
    Panel1->SetVisible(mostra);
    Pesquisar1->SetEnabled(mostra);
}

// RESULTFIELD counts from 1. The result is Null when the window is cancelled or the query is
// closed or empty; otherwise VALORES, when given, is refilled with every field of the current row
// in field order. The query is closed on every way out, and an exception is passed on after
// closing.
Variant TF_PesquisaBase::Escolhe(int resultField, std::vector<Variant>* valores) {
    Variant resultado = rtl::Null;
    try {
        if (ShowModal() == mrOk && Query->Active() && !Query->IsEmpty()) {
            resultado = Query->Fields(resultField - 1)->Value();
            if (valores) {
                valores->clear();
                for (db::TField* campo : Query->FieldList()) valores->push_back(campo->Value());
            }
        }
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return resultado;
}

// ---------------------------------------------------------------- TF_PesquisaColuna

TF_PesquisaColuna::TF_PesquisaColuna(rtl::TComponent* owner, const TDesenho& desenho,
                                     const std::vector<const char*>& operadores)
    : TF_PesquisaBase(owner, desenho) {
    ComboBox1 = NewControl<TComboBox>(this, Panel1, "ComboBox1");
    // Drop-down lists only, so Text is one of the items or empty.
    ComboBox1->Style = csDropDownList;
    ComboBox2 = NewControl<TComboBox>(this, Panel1, "ComboBox2");
    ComboBox2->Style = csDropDownList;
    ComboBox2->Font.Style << fsBold;
    for (const char* operador : operadores) ComboBox2->Items.Add(operador);
    // The word box after the two lists, in tab order as on the panel.
    Word_Search->SetTabOrder(2);

    int esquerda = 0;
    auto radio = [&](const char* nome, const char* caption) {
        auto* r = NewControl<TRadioButton>(this, Panel1, nome);
        r->Caption = caption;
        // The radios share one row at top 32, at left 0, 90 and 180.
        r->Top = 32;
        r->Left = esquerda;
        r->Width = 90;
        esquerda += r->Width;
        return r;
    };
    RadioMaiuscula = radio("RadioMaiuscula", "&Maiúsculas");
    RadioMinuscula = radio("RadioMinuscula", "Mi&núsculas");
    RadioIdentico = radio("RadioIdentico", "&Idêntico");
    RadioMaiuscula->SetChecked(true);

    if (DBGrid1) DBGrid1->OnTitleClick = [this](TColumn* column) { DBGrid1TitleClick(column); };
}

String TF_PesquisaColuna::Predicado(const String& operador, const String& valor) const {
    return framework::Predicado(operador, valor);
}

// DEFAULTFIELD and DEFAULTOPERATOR count from 1, so 1 picks the first item and 0 leaves no choice.
// ORDERBY goes after the ORDER BY marker, where TrocaClausulaWhere leaves it alone. Any style
// other than pgWordSearch opens the query with the panel hidden and the lists untouched.
void TF_PesquisaColuna::Prepara(const String& sql, int defaultField, int defaultOperator, pgStyle style,
                                const String& orderBy, const db::TParams* valores) {
    Query->Close();
    rtl::TStringList linhas;
    EmbrulhaSQL(linhas, sql);
    if (!orderBy.empty()) linhas.Add(orderBy);
    Query->SQL.Assign(linhas);
    // The later searches and sorts keep the values: they keep the names.
    if (valores) Query->Params.AssignValues(*valores);
    Query->Open();
    MostraPainel(style == pgWordSearch);
    if (style != pgWordSearch) return;
    ComboBox1->Items.Clear();
    for (db::TField* campo : Query->FieldList()) ComboBox1->Items.Add(campo->FieldName);
    ComboBox1->SetItemIndex(defaultField - 1);
    ComboBox2->SetItemIndex(defaultOperator - 1);
}

String TF_PesquisaColuna::LinhaWhere() const {
    const String coluna = NomeCitado(ComboBox1->Text());
    const String texto = Word_Search->Text();
    // Idêntico compares the column and the value as typed. Example: Maiúsculas, Contendo and "abc"
    // give "WHERE Upper(" + the name from NomeCitado + ") LIKE '%ABC%' ".
    String expressao = coluna, valor = texto;
    // The value is converted as the database converts the column: every
    // letter of every script, or "ΨΆΡΙ" would never meet "ψάρι".
    if (RadioMaiuscula->Checked()) {
        expressao = "Upper(" + coluna + ")";
        valor = rtl::AnsiUpperCase(texto);
    } else if (RadioMinuscula->Checked()) {
        expressao = "Lower(" + coluna + ")";
        valor = rtl::AnsiLowerCase(texto);
    }
    return "WHERE " + expressao + " " + Predicado(ComboBox2->Text(), valor);
}

void TF_PesquisaColuna::Pesquisa() {
    TAmpulheta ampulheta;
    rtl::TStringList linhas;
    // The rewrite runs on a copy, so the query's statement is replaced only once the new text is
    // whole and the query is closed.
    linhas.Assign(Query->SQL);
    TrocaClausulaWhere(linhas, LinhaWhere());
    Query->Close();
    Query->SQL.Assign(linhas);
    Query->Open();
}

void TF_PesquisaColuna::DBGrid1TitleClick(TColumn* Column) {
    ReabreOrdenado(Column, [](rtl::TStrings& sql, const String& campo) {
        CortaPorLinhas(sql, LinhaOrderBy(campo), TMarcaWhere::mwNunca);
    });
}

}  // namespace framework
