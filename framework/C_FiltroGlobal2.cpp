/*
 * Implements the criteria-rows filter. The user edits rows (connector, field, operator, one or two
 * values) in an in-memory dataset shown in a control grid, and Filtro turns them into a WHERE
 * clause spliced into the list query's own SQL. MontaSQL cuts the statement at its marker lines,
 * keeps the ORDER BY tail and appends one line per row. Testa tries the result with a condition
 * that matches nothing. Only then is the list reopened with it, falling back to its previous text
 * when that open fails. The rows stay in Q_Criterio between calls; the parameter values last for
 * one Filtro call.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/C_Filter.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/U_OrdenaTitulo.h"
#include "platform/ui/dialogs.h"

namespace framework {

namespace {

void Erro(const String& message) { ui::MessageDlg(message, ui::mtError, {ui::mbOK}, 0); }

String Trimmed(const db::TField& field) { return rtl::Trim(field.AsString()); }

// The number typed in the Brazilian format, written as the database reads
// it: the typed digits with "." as the decimal separator. Going through a
// double would round a long code and find nothing.
String LiteralNumero(const String& value) {
    const String typed = rtl::Trim(value);
    double number = 0;
    // TryStrToFloat follows the system's decimal separator, so with a comma setting "1234,5"
    // passes and "1234.5" fails.
    if (!rtl::TryStrToFloat(typed, number)) {
        Erro(String("Número Inválido!") + "\n\r" + "Formato válido : 9999,99");
        rtl::Abort();
    }
    // Only the separator is replaced, so "1234,50" becomes 1234.50 with every typed digit kept.
    return rtl::StringReplace(typed, String(1, rtl::FormatSettings().DecimalSeparator), ".", rtl::rfReplaceAll);
}

// One value compared with Field. A LIKE pattern is text whatever the field
// holds, except that a date field still wants a date.
String Literal(const db::TField& field, const String& value, bool pattern) {
    if (CampoData(field)) return LiteralData(value, "Formato válido : DD/MM/AAAA");
    // A LIKE pattern on a number field is quoted as text, so CONTENDO 12 gives '%12%'.
    if (field.IsNumeric() && !pattern) return LiteralNumero(value);
    return LiteralTexto(value);
}

// The items of a "DENTRO" list as the user types it in SQL form: separated
// by commas (by semicolons when there is one, so that numbers may carry a
// decimal comma), each one optionally between single quotes.
std::vector<String> ItensLista(const String& list) {
    // The first pass picks the separator: any semicolon outside quotes switches it from comma to
    // semicolon.
    char separator = ',';
    bool quoted = false;
    for (char c : list) {
        // A quote toggles the state, so a doubled quote inside an item toggles twice and leaves
        // the state unchanged.
        if (c == '\'') quoted = !quoted;
        else if (c == ';' && !quoted) separator = ';';
    }
    std::vector<String> items;
    String item;
    quoted = false;
    // Quotes stay in the item here; only the outer pair is removed afterwards.
    for (char c : list) {
        if (c == '\'') quoted = !quoted;
        if (c == separator && !quoted) {
            items.push_back(rtl::Trim(item));
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item is pushed even when it is empty, so an empty list yields one empty item and a
    // trailing separator yields an extra one.
    items.push_back(rtl::Trim(item));
    for (String& it : items)
        if (it.size() >= 2 && it.front() == '\'' && it.back() == '\'')
            it = rtl::StringReplace(it.substr(1, it.size() - 2), "''", "'", rtl::rfReplaceAll);
    return items;
}

String OperadorSQL(const String& word) {
    static const std::pair<const char*, const char*> kOperadores[] = {
        {"IGUAL", "="},           {"MAIOR", ">"},       {"MAIOR IGUAL", ">="}, {"MENOR", "<"},
        {"MENOR IGUAL", "<="},    {"DIFERENTE", "<>"},  {"ENTRE", "BETWEEN"},  {"INICIADO", "LIKE"},
        {"FINALIZADO", "LIKE"},   {"CONTENDO", "LIKE"}, {"NULO", "IS NULL"},   {"DENTRO", "IN"},
    };
    // Only an exact match counts. A word not in the table gives "", and its line then carries no
    // operator.
    for (const auto& [palavra, sql] : kOperadores)
        if (word == palavra) return sql;
    return "";
}

// What follows the operator for one criteria row.
String ValorTexto(const String& operador, const db::TField& field, const String& valor1, const String& valor2) {
    // NULO needs no value, so the line ends with IS NULL.
    if (operador == "NULO") return "";
    if (operador == "DENTRO") {
        String list;
        // Each item becomes its own literal by the field's type. For a text field, "a, 'b,c'"
        // splits on the unquoted comma only and gives ('a', 'b,c').
        for (const String& item : ItensLista(valor1)) list += (list.empty() ? "" : ", ") + Literal(field, item, false);
        return "(" + list + ")";
    }
    const String v = rtl::Trim(valor1);
    // The three LIKE operators map to PadraoLike's options 1 to 3; 0 means an ordinary comparison.
    const int like = operador == "INICIADO" ? 1 : operador == "CONTENDO" ? 2 : operador == "FINALIZADO" ? 3 : 0;
    if (like) return Literal(field, PadraoLike(like, v), true);
    String text = Literal(field, v, false);
    // ENTRE adds the second value, giving "x AND y" after BETWEEN.
    if (operador == "ENTRE") text += " AND " + Literal(field, rtl::Trim(valor2), false);
    return text;
}

}  // namespace

// The shape of the criteria rows: five blank-padded text columns of widths 2, 30, 15, 40 and 40,
// from a query that returns no row, so every row is one the user adds.
const char* const SQL_CRITERIOS_FILTRO =
        "select  rpad(' ',2) conector, \n"
        "           rpad(' ',30) campo,\n"
        "           rpad(' ',15) operador,\n"
        "           rpad(' ',40) valor1,\n"
        "           rpad(' ',40) valor2\n"
        "    from dual\n"
        "where 1 = 0";

TF_FiltroGlobal2::TF_FiltroGlobal2(rtl::TComponent* owner) : ui::TForm(owner) {
    using namespace ui;
    SetName("F_FiltroGlobal2");
    Caption = "Filtro";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    CreateDialogToolBar(*this, *this, B_OK, "B_OK", B_Cancela, "B_Cancela");
    B_OK->OnClick = [this](rtl::TComponent* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](rtl::TComponent* s) { B_CancelaClick(s); };

    Q_Criterio = new db::TQuery(this);
    Q_Criterio->SetName("Q_Criterio");
    Q_Criterio->DatabaseName = "Data_Base";
    Q_Criterio->SQL.SetText(SQL_CRITERIOS_FILTRO);
    // Cached updates keep the rows in memory. The update object's statements are only comments,
    // set so that the dataset accepts insert, edit and delete.
    Q_Criterio->SetCachedUpdates(true);
    Upd_Criterio = new db::TUpdateSQL(this);
    Upd_Criterio->SetName("Upd_Criterio");
    Upd_Criterio->ModifySQL.SetText("/* inserido para permitir alterar */");
    Upd_Criterio->InsertSQL.SetText("/* inserido para permitir inserir */");
    Upd_Criterio->DeleteSQL.SetText("/* inserido para permitir excluir */");
    Q_Criterio->SetUpdateObject(Upd_Criterio);
    auto field = [&](const char* name, int size) {
        auto* f = new db::TStringField(this);
        f->SetName(String("Q_Criterio") + name);
        f->FieldName = name;
        f->Size = size;
        f->SetDataSet(Q_Criterio);
        return f;
    };
    // The field sizes match the padded columns of SQL_CRITERIOS_FILTRO.
    Q_CriterioCONECTOR = field("CONECTOR", 2);
    Q_CriterioCAMPO = field("CAMPO", 30);
    Q_CriterioOPERADOR = field("OPERADOR", 15);
    Q_CriterioVALOR1 = field("VALOR1", 40);
    Q_CriterioVALOR2 = field("VALOR2", 40);
    Q_Criterio->AfterInsert = [this](db::TDataSet* ds) { Q_CriterioAfterInsert(ds); };
    DS_Criterio = new db::TDataSource(this);
    DS_Criterio->SetName("DS_Criterio");
    DS_Criterio->SetDataSet(Q_Criterio);

    auto label = [&](const char* name, const char* caption) {
        auto* l = NewControl<TLabel>(this, this, name);
        l->Caption = caption;
        return l;
    };
    Label1 = label("Label1", "Critério de Seleção");
    Label2 = label("Label2", "Campo");
    Label3 = label("Label3", "Operador");
    Label4 = label("Label4", "Valor");

    DBCtrlGrid1 = NewControl<TDBCtrlGrid>(this, this, "DBCtrlGrid1");
    DBCtrlGrid1->SetDataSource(DS_Criterio);
    // Eight rows of the grid show at once.
    DBCtrlGrid1->RowCount = 8;
    auto combo = [&](const char* name, const char* fieldName, std::initializer_list<const char*> items) {
        auto* c = NewControl<TDBComboBox>(this, DBCtrlGrid1, name);
        c->Style = csDropDownList;
        c->SetDataSource(DS_Criterio);
        c->SetDataField(fieldName);
        for (const char* item : items) c->Items.Add(item);
        return c;
    };
    // The combos are drop-down lists, so only their listed words can be chosen. DBComboBox1 gets
    // the list's fields from Filtro.
    DBComboBox3 = combo("DBComboBox3", "CONECTOR", {"E", "OU"});
    DBComboBox1 = combo("DBComboBox1", "CAMPO", {});
    DBComboBox2 = combo("DBComboBox2", "OPERADOR",
                        {"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL", "INICIADO", "MAIOR",
                         "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"});
    DBComboBox2->SetSorted(true);
    DBComboBox2->OnChange = [this](rtl::TComponent* s) { DBComboBox2Change(s); };
    auto edit = [&](const char* name, const char* fieldName) {
        auto* e = NewControl<TDBEdit>(this, DBCtrlGrid1, name);
        e->SetDataSource(DS_Criterio);
        e->SetDataField(fieldName);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "VALOR1");
    DBEdit1->OnClick = [this](rtl::TComponent* s) { DBEdit1Click(s); };
    DBEdit2 = edit("DBEdit2", "VALOR2");
    // The second value's edit rechecks on click, double-click and entry, so tabbing into it also
    // locks it when the operator is not ENTRE.
    DBEdit2->OnClick = DBEdit2->OnDblClick = DBEdit2->OnEnter = [this](rtl::TComponent* s) { DBEdit2Click(s); };

    DBNavigator1 = NewControl<TDBNavigator>(this, this, "DBNavigator1");
    DBNavigator1->SetDataSource(DS_Criterio);
    // Only insert and delete are shown, and delete asks for no confirmation.
    DBNavigator1->VisibleButtons = {nbInsert, nbDelete};
    DBNavigator1->ConfirmDelete = false;

    QryTeste = new db::TQuery(this);
    QryTeste->SetName("QryTeste");
    QryTeste->DatabaseName = "Data_Base";
}

String TF_FiltroGlobal2::Operador() const { return Trimmed(*Q_CriterioOPERADOR); }

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::TDataSet*) {
    Q_CriterioCONECTOR->SetAsString("E");
    Q_CriterioOPERADOR->SetAsString("IGUAL");
    // A new row gets the list's first field when the field combo has no selection.
    if (DBComboBox1->ItemIndex() < 0) Q_CriterioCAMPO->SetAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change(rtl::TComponent*) {
    const String operador = rtl::Trim(DBComboBox2->Text());
    // A browsed row is put into edit, so clearing the values below is allowed. NULO empties
    // VALOR1, and every operator except ENTRE empties VALOR2.
    if (Q_Criterio->State() == db::dsBrowse) Q_Criterio->Edit();
    if (operador == "NULO") Q_CriterioVALOR1->Clear();
    if (operador != "ENTRE") Q_CriterioVALOR2->Clear();
}

void TF_FiltroGlobal2::DBEdit1Click(rtl::TComponent*) {
    const bool nulo = Operador() == "NULO";
    // The lock follows the operator as it is at the moment of the click.
    DBEdit1->ReadOnly = nulo;
    DBEdit1->Cursor = nulo ? ui::crNo : ui::crIBeam;
}

void TF_FiltroGlobal2::DBEdit2Click(rtl::TComponent*) {
    const bool entre = Operador() == "ENTRE";
    DBEdit2->ReadOnly = !entre;
    DBEdit2->Cursor = entre ? ui::crIBeam : ui::crNo;
}

// OK only accepts; Filtro builds and tests the rows after ShowModal returns.
void TF_FiltroGlobal2::B_OKClick(rtl::TComponent*) { ModalResult = ui::mrOk; }

void TF_FiltroGlobal2::B_CancelaClick(rtl::TComponent*) { ModalResult = ui::mrCancel; }

void TF_FiltroGlobal2::AtribuiParametros(db::TQuery& query) const {
    // Parameters are set by position, in the order Filtro read them; extra ones on either side are
    // ignored.
    for (int i = 0; i < query.ParamCount() && i < int(ParametersValues.size()); ++i)
        query.Params[i]->SetValue(ParametersValues[size_t(i)]);
}

bool TF_FiltroGlobal2::MontaSQL(db::TQuery& MTable, TSQLFiltro& sql) {
    rtl::TStringList& linhas = sql.linhas;
    // This works on a copy of the list's statement; MTable's own SQL is not touched here.
    linhas.Assign(MTable.SQL);
    int b = -1, n = -1;
    for (int i = 0; i < linhas.Count(); ++i) {
        // Only the last line holding each marker counts.
        if (rtl::Pos(kMarcaWhere, linhas[i]) > 0) b = i;
        if (rtl::Pos(kMarcaOrderBy, linhas[i]) > 0) n = i;
    }
    // Everything from the ORDER BY marker to the end moves to sql.ordem, to be put back after the
    // new condition.
    if (n > 0)
        while (linhas.Count() > n) {
            sql.ordem.Add(linhas[n]);
            linhas.Delete(n);
        }
    // The earlier filter's lines, from the WHERE marker on, are dropped.
    if (b > 0)
        while (linhas.Count() > b) linhas.Delete(b);

    sql.linhaWhere = -1;
    // Rows are read in dataset order from the first. With no rows the statement is left without a
    // WHERE.
    for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
        const String campo = Trimmed(*Q_CriterioCAMPO), operador = Operador();
        const db::TField* field = MTable.FindField(campo);
        // A field the list lacks stops the build with false, which Filtro reports as an error.
        if (!field) return false;
        String conector;
        // The first row opens the clause with the marker and a WHERE line and takes no connector.
        // Later rows turn E and OU into AND and OR.
        if (sql.linhaWhere < 0) {
            linhas.Add(kMarcaWhere);
            // linhaWhere remembers the WHERE line so that Testa can rewrite it.
            sql.linhaWhere = linhas.Add("WHERE ");
        } else {
            const String c = Trimmed(*Q_CriterioCONECTOR);
            conector = c == "E" ? "AND" : c == "OU" ? "OR" : "";
        }
        // For example, a later row OU, NOME, INICIADO, ab gives "OR", the name as NomeCitado
        // writes it, then LIKE 'ab%'.
        linhas.Add(conector + "  " + NomeCitado(campo) + " " + OperadorSQL(operador) + " " +
                   ValorTexto(operador, *field, Q_CriterioVALOR1->AsString(), Q_CriterioVALOR2->AsString()));
    }
    return true;
}

bool TF_FiltroGlobal2::Testa(const TSQLFiltro& sql) {
    rtl::TStringList comando;
    comando.Assign(sql.linhas);
    if (sql.linhaWhere < 0) {
        // With no rows, the test runs the bare statement with a WHERE that matches nothing.
        comando.Add("WHERE 1 = 0");
    } else {
        // The rows' condition in brackets: with an "OR" row the test would
        // otherwise run the real filter over the whole list.
        comando.SetStrings(sql.linhaWhere, "WHERE (");
        comando.Add(") AND 1 = 0");
    }
    // The database's refusal is answered with one message.
    return !TestaFiltro(*QryTeste, comando, [this](db::TQuery& q) { AtribuiParametros(q); });
}

void TF_FiltroGlobal2::Filtro(db::TQuery& MTable) {
    DBComboBox1->Items.Clear();
    for (const db::TField* f : MTable.FieldList()) DBComboBox1->Items.Add(f->FieldName);
    // CampoDefault is the first field, used for new rows; a list with no fields leaves it empty.
    CampoDefault = MTable.FieldCount() > 0 ? MTable.Fields(0)->FieldName : String();
    ParametersValues.clear();
    // The parameter values are kept for this call only. Limpa empties them on every way out,
    // exceptions included.
    for (const auto& p : MTable.Params) ParametersValues.push_back(p->Value());
    struct Limpa {
        std::vector<Variant>& values;
        ~Limpa() { values.clear(); }
    } limpa{ParametersValues};

    // The grid opens on the first remembered row.
    Q_Criterio->First();
    // OK stays false for a cancel, a build or test error and a failed open. It is set only after
    // the list reopens with the new statement.
    OK = false;
    if (ShowModal() != ui::mrOk) return;

    // A row naming a field the list lacks (one remembered from another
    // statement) is refused as the database would refuse it.
    TSQLFiltro sql;
    if (!MontaSQL(MTable, sql) || !Testa(sql)) {
        Erro("Erro no Critério de Seleção!");
        return;
    }
    rtl::TStringList anterior;
    anterior.Assign(MTable.SQL);
    auto abre = [&](const rtl::TStringList& linhas, const rtl::TStringList& ordem) {
        MTable.Close();
        MTable.SQL.Assign(linhas);
        MTable.SQL.AddStrings(ordem);
        AtribuiParametros(MTable);
        // Both opens, the new one and the fallback, run as a user criterion with the saved
        // parameters.
        MTable.UserCriterion = true;
        MTable.Open();
    };
    // The test ran the rows' condition on no row: what it does on the
    // list's rows (a write the read-only run refuses) shows only now, and
    // is refused as the test refuses; the list keeps its statement.
    try {
        abre(sql.linhas, sql.ordem);
    } catch (const rtl::EAbort&) {
        // A silent abort is passed on as it is, without the fallback.
        throw;
    } catch (const rtl::Exception&) {
        // The list reopens with its previous text and no separate order, because that text still
        // holds its own ORDER BY lines.
        abre(anterior, rtl::TStringList());
        Erro("Erro no Critério de Seleção!");
        return;
    }
    OK = true;
}

}  // namespace framework
