/*
 * Implements the older criteria window and the helpers that TF_FiltroGlobal2 shares. Filtro copies
 * the list query's parameters and field names into the window, then either builds the statement at
 * once or runs the dialog. The operator buttons append SQL fragments to MemoWhere, and the
 * Classificação page moves fields between two lists, tagging descending ones with " desc".
 * MontaComando wraps SQL_MAINTABLE, tries the result through TestaFiltro with a condition that
 * matches nothing, and aborts silently on refusal; B_OKClick sets mrOk only when that returns.
 */
#include "framework/C_FiltroGlobal.h"

#include "framework/C_Filter.h"
#include "framework/U_Erro.h"
#include "framework/U_OrdenaTitulo.h"
#include "platform/ui/dialogs.h"

namespace framework {

namespace {

const char* const kSelecioneCampo = "Selecione um campo disponível!";
const char* const kDesc = " desc";

void Erro(const String& message) { ui::MessageDlg(message, ui::mtError, {ui::mbOK}, 0); }

// True when ITEM ends with " desc" exactly, in that case; an item shorter than the suffix gives
// false.
bool TerminaComDesc(const String& item) {
    const int n = rtl::Length(item), k = rtl::Length(kDesc);
    return n >= k && rtl::Copy(item, n - k + 1, k) == kDesc;
}

}  // namespace

// TryStrToDate reads the value by the system's date settings. On failure the message is shown and
// the silent abort unwinds, so the caller never appends the literal.
String LiteralData(const String& value, const String& formatLine) {
    rtl::TDateTime date;
    if (!rtl::TryStrToDate(value, date)) {
        Erro(String("Data Inválida!") + "\n\r" + formatLine);
        rtl::Abort();
    }
    // Day and month are zero-padded, so the TO_DATE format always matches, whatever short form was
    // typed.
    return "TO_DATE('" + rtl::FormatDateTime("dd/mm/yyyy", date) + "', 'DD-MM-YYYY')";
}

// Option 1 appends %, 2 wraps the value in %, and any other value prepends it: "ab" gives "ab%",
// "%ab%" or "%ab".
String PadraoLike(int opcao, const String& valor) {
    return opcao == 1 ? valor + "%" : opcao == 2 ? "%" + valor + "%" : "%" + valor;
}

void ErroNoFiltro(const String& motivo) {
    Erro(String("Erro no filtro!") + "\r" + "Verifique se o CRITÉRIO DE SELEÇÃO não possui erros." + "\r" + motivo);
}

std::optional<String> TestaFiltro(db::TQuery& teste, const rtl::TStringList& comando,
                                  const std::function<void(db::TQuery&)>& parametros) {
    teste.UserCriterion = true;
    try {
        teste.SQL.Assign(comando);
        parametros(teste);
        // Open runs the statement. Because its condition ends in 1 = 0 it fetches nothing, and
        // Close releases it at once.
        teste.Open();
        teste.Close();
        return std::nullopt;
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception& e) {
        // Any other exception becomes the refusal text, which the caller shows.
        return TextoDoErro(e);
    }
}

// Both date-only and date-time fields count as dates.
bool CampoData(const db::TField& field) { return field.DataType() == db::ftDateTime || field.DataType() == db::ftDate; }

// Builds the two-page dialog in code: the criterion page with its field list, memo and operator
// buttons, the order page with two lists, and the test query on the "Data_Base" alias.
TF_FiltroGlobal::TF_FiltroGlobal(rtl::TComponent* owner) : ui::TForm(owner) {
    using namespace ui;
    SetName("F_FiltroGlobal");
    Caption = "Filtro";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    CreateDialogToolBar(*this, *this, B_OK, "B_OK", B_Cancela, "B_Cancela");
    B_OK->OnClick = [this](rtl::TComponent* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](rtl::TComponent* s) { B_CancelaClick(s); };

    PageControl1 = NewControl<TPageControl>(this, this, "PageControl1");
    PageControl1->Align = alClient;
    auto page = [&](const char* name, const char* caption) {
        auto* sheet = NewControl<TTabSheet>(this, PageControl1, name);
        sheet->Caption = caption;
        return sheet;
    };
    auto label = [&](const char* name, TWinControl* parent, const char* caption, TWinControl* focus) {
        auto* l = NewControl<TLabel>(this, parent, name);
        l->Caption = caption;
        l->SetFocusControl(focus);
        return l;
    };
    auto speed = [&](const char* name, TWinControl* parent, const char* caption, const char* hint) {
        auto* b = NewControl<TSpeedButton>(this, parent, name);
        b->Caption = caption;
        b->Hint = hint;
        b->ShowHint = true;
        return b;
    };

    // Critério de Seleção
    TabSheet1 = page("TabSheet1", "Critério de Seleção");
    ListFieldWhere = NewControl<TListBox>(this, TabSheet1, "ListFieldWhere");
    // Sorted lists show the fields alphabetically, not in the query's column order.
    ListFieldWhere->SetSorted(true);
    Label1 = label("Label1", TabSheet1, "Campos disponíveis", ListFieldWhere);
    MemoWhere = NewControl<TMemo>(this, TabSheet1, "MemoWhere");
    Label2 = label("Label2", TabSheet1, "Critério", MemoWhere);
    SpeedButton1 = speed("SpeedButton1", TabSheet1, "&Limpar", "");
    SpeedButton1->OnClick = [this](rtl::TComponent*) { MemoWhere->Clear(); };
    SpeedButton2 = speed("SpeedButton2", TabSheet1, "&Restaurar", "");
    // Restaurar brings back the memo text saved when Filtro last opened the window.
    SpeedButton2->OnClick = [this](rtl::TComponent*) { MemoWhere->SetText(StrWhere); };

    GroupBox1 = NewControl<TGroupBox>(this, TabSheet1, "GroupBox1");
    GroupBox1->Caption = "Operadores";
    auto comparacao = [&](const char* name, const char* caption, const char* hint, const char* titulo,
                          const char* operador) {
        auto* b = speed(name, GroupBox1, caption, hint);
        // The captured title and operator are string literals with static storage, so they stay
        // valid for as long as the window exists.
        b->OnClick = [this, titulo, operador](rtl::TComponent*) { Acrescenta(Expressao(titulo, operador)); };
        return b;
    };
    B_Igual = comparacao("B_Igual", "=", "Igual", "Valor igual a", "=");
    B_Diferente = comparacao("B_Diferente", "<>", "Diferente", "Diferente de", "<>");
    B_Menor = comparacao("B_Menor", "<", "Menor", "Menor que", "<");
    B_Maior = comparacao("B_Maior", ">", "Maior", "Maior que", ">");
    B_MenorIgual = comparacao("B_MenorIgual", "<=", "Menor ou Igual", "Menor ou igual a", "<=");
    B_MaiorIgual = comparacao("B_MaiorIgual", ">=", "Maior ou Igual", "Maior ou igual a", ">=");
    auto like = [&](const char* name, const char* caption, int opcao) {
        auto* b = speed(name, GroupBox1, caption, caption);
        b->OnClick = [this, opcao](rtl::TComponent*) { Acrescenta(ExpressaoLike(opcao)); };
        return b;
    };
    B_Iniciado = like("B_Iniciado", "Iniciado por", 1);
    B_Contendo = like("B_Contendo", "Contendo", 2);
    B_Finalizado = like("B_Finalizado", "Finalizado por", 3);
    B_Periodo = speed("B_Periodo", GroupBox1, "Período", "Período");
    B_Periodo->OnClick = [this](rtl::TComponent* s) { B_PeriodoClick(s); };
    auto texto = [&](const char* name, const char* caption, const char* hint, const char* text) {
        auto* b = speed(name, GroupBox1, caption, hint);
        b->OnClick = [this, text](rtl::TComponent*) { Acrescenta(text); };
        return b;
    };
    // Connectors and brackets carry their own blanks, so appended pieces never run together.
    B_E = texto("B_E", "E", "E", " AND ");
    B_OU = texto("B_OU", "OU", "OU", " OR ");
    B_AbreParenteses = texto("B_AbreParenteses", "(", "Abre Parênteses", " ( ");
    B_FechaParenteses = texto("B_FechaParenteses", ")", "Fecha Parênteses", " ) ");

    // Classificação
    TabSheet2 = page("TabSheet2", "Classificação");
    ListFieldOrder = NewControl<TListBox>(this, TabSheet2, "ListFieldOrder");
    ListFieldOrder->SetSorted(true);
    // A double-click in either list does the same as the button between them.
    ListFieldOrder->OnDblClick = [this](rtl::TComponent* s) { B_adicionaClick(s); };
    Label3 = label("Label3", TabSheet2, "Campos disponíveis", ListFieldOrder);
    B_adiciona = NewControl<TButton>(this, TabSheet2, "B_adiciona");
    B_adiciona->Caption = "&Adiciona >>";
    B_adiciona->OnClick = [this](rtl::TComponent* s) { B_adicionaClick(s); };
    B_Remove = NewControl<TButton>(this, TabSheet2, "B_Remove");
    B_Remove->Caption = "<< &Remove";
    B_Remove->OnClick = [this](rtl::TComponent* s) { B_RemoveClick(s); };
    ListFieldOrderSelect = NewControl<TListBox>(this, TabSheet2, "ListFieldOrderSelect");
    ListFieldOrderSelect->OnDblClick = [this](rtl::TComponent* s) { B_RemoveClick(s); };
    Label4 = label("Label4", TabSheet2, "Classificar por", ListFieldOrderSelect);
    ckDesc = NewControl<TCheckBox>(this, TabSheet2, "ckDesc");
    ckDesc->Caption = "Decrescente";
    // The window starts on the criterion page.
    PageControl1->SetActivePage(TabSheet1);

    Query1 = new db::TQuery(this);
    Query1->SetName("Query1");
    Query1->DatabaseName = "Data_Base";
}

String TF_FiltroGlobal::Filtro(db::TQuery& MainTable, bool Oculto) {
    MTable = &MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    // Each parameter is saved as value, name and type, so that MontaComando can set it by name on
    // the test query.
    for (const auto& p : MTable->Params) ParametersValues.push_back({p->Value(), p->Name, Variant(int(p->DataType))});

    ListFieldWhere->Items.Clear();
    ListFieldOrder->Items.Clear();
    // A field already in the chosen order, plain or with " desc", is left out of ListFieldOrder,
    // so a field never shows in both lists. ListFieldOrderSelect itself is kept between calls.
    for (const db::TField* f : MTable->FieldList()) {
        ListFieldWhere->Items.Add(f->FieldName);
        if (ListFieldOrderSelect->Items.IndexOf(f->FieldName) < 0 &&
            ListFieldOrderSelect->Items.IndexOf(f->FieldName + kDesc) < 0)
            ListFieldOrder->Items.Add(f->FieldName);
    }
    // The memo also survives between calls, and its current text is what Restaurar returns to.
    StrWhere = MemoWhere->Text();

    // Hidden mode skips the dialog, so the memo and order kept from an earlier run are applied as
    // they stand.
    if (Oculto) {
        MontaComando();
        return ResultCommand;
    }
    // On cancel the caller gets the query's own text back, so assigning the result leaves the list
    // unchanged.
    return ShowModal() == ui::mrOk ? ResultCommand : MTable->SQL.Text();
}

String TF_FiltroGlobal::CampoSelecionado() const {
    const int i = ListFieldWhere->ItemIndex();
    return i < 0 ? String() : ListFieldWhere->Items[i];
}

// Fragments are joined onto the end of the memo, wherever the caret is.
void TF_FiltroGlobal::Acrescenta(const String& text) { MemoWhere->SetText(MemoWhere->Text() + text); }

String TF_FiltroGlobal::FormataValor(const String& valor) {
    // Callers check that a field is selected before formatting a value.
    const db::TField* field = MTable->FieldByName(CampoSelecionado());
    if (field->DataType() == db::ftString) return LiteralTexto(valor);
    if (CampoData(*field)) return LiteralData(valor, "Estilo válido : DD/MM/AAAA");
    // A number goes in as typed: the criterion is the user's own SQL.
    return valor;
}

String TF_FiltroGlobal::Expressao(const String& titulo, const String& operador) {
    const String valor = ui::InputBox(titulo, "", "");
    if (CampoSelecionado().empty()) {
        Erro(kSelecioneCampo);
        return "";
    }
    // An empty value, or a cancelled box, appends nothing.
    if (valor.empty()) return "";
    // For example, a field PRECO with ">" and the value 10 gives a blank, the name as NomeCitado
    // writes it, then " > 10".
    return " " + NomeCitado(CampoSelecionado()) + " " + rtl::Trim(operador) + " " + FormataValor(valor);
}

String TF_FiltroGlobal::ExpressaoLike(int opcao) {
    // Unlike Expressao, a missing field raises an exception here instead of showing the message.
    if (CampoSelecionado().empty()) throw rtl::Exception("Nenhum campo foi selecionado !");
    static const char* const kTitulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
    // OPCAO indexes the three titles, so only 1 to 3 are valid.
    const String valor = ui::InputBox(kTitulos[opcao - 1], "", "");
    if (valor.empty()) return "";
    // The pattern is always quoted as text: "ab" with option 2 gives like '%ab%'.
    return " " + NomeCitado(CampoSelecionado()) + " like " + LiteralTexto(PadraoLike(opcao, rtl::Trim(valor)));
}

void TF_FiltroGlobal::B_PeriodoClick(rtl::TComponent*) {
    if (CampoSelecionado().empty()) {
        Erro(kSelecioneCampo);
        return;
    }
    // Both values are asked for and formatted before anything is appended, so a bad date aborts
    // and leaves the memo unchanged.
    const String inicial = FormataValor(ui::InputBox("Valor Inicial", "", ""));
    const String final_ = FormataValor(ui::InputBox("Valor Final", "", ""));
    Acrescenta(" " + NomeCitado(CampoSelecionado()) + " BETWEEN " + inicial + " AND " + final_);
}

void TF_FiltroGlobal::B_adicionaClick(rtl::TComponent*) {
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    // With Decrescente checked the item becomes "NAME desc", which is how the order list records
    // the direction.
    ListFieldOrderSelect->Items.Add(ListFieldOrder->Items[i] + (ckDesc->Checked() ? kDesc : ""));
    ListFieldOrder->Items.Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(rtl::TComponent*) {
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    String campo = ListFieldOrderSelect->Items[i];
    // The suffix is stripped before the field goes back to the available list.
    if (TerminaComDesc(campo)) campo = rtl::Copy(campo, 1, rtl::Length(campo) - rtl::Length(kDesc));
    ListFieldOrder->Items.Add(campo);
    ListFieldOrderSelect->Items.Delete(i);
}

String TF_FiltroGlobal::MontaOrderBy(const String& items) {
    // The comma text quotes every item holding a blank, so "NOME desc"
    // arrives as one quoted item: the closing quote moves before the blank.
    String text = items;
    const String marca = String(kDesc) + "\"";
    // Each pass moves one closing quote, so "NOME desc",ID becomes "NOME" desc,ID. The search runs
    // on a lowercase copy of the text.
    for (size_t p; (p = rtl::LowerCase(text).find(marca)) != String::npos;)
        text = text.substr(0, p) + "\"" + kDesc + text.substr(p + marca.size());
    return text;
}

void TF_FiltroGlobal::MontaComando() {
    const String memo = MemoWhere->Text();
    // Text made only of blanks counts as empty.
    const bool temMemo = !rtl::Trim(memo).empty(), temExtra = !rtl::Trim(CONDICAO_EXTRA).empty();
    String condicao;
    // Each part is bracketed, so an OR inside either part cannot escape the AND between them.
    if (temMemo && temExtra)
        condicao = "(" + memo + ") AND (" + CONDICAO_EXTRA + ")";
    else if (temMemo)
        condicao = "(" + memo + ")";
    else if (temExtra)
        condicao = "(" + CONDICAO_EXTRA + ")";

    String ordem;
    if (ListFieldOrderSelect->Items.Count() > 0)
        ordem = "/* Clausula ORDER BY */ order by " + MontaOrderBy(rtl::Trim(ListFieldOrderSelect->Items.CommaText()));

    // The list's statement becomes a subquery aliased X, so the criterion's names refer to its
    // result columns.
    const String base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    const String onde = condicao.empty() ? String() : " where " + rtl::Trim(condicao);
    // The test copy always ends in 1 = 0 ahead of the order. With criterion A it reads "... where
    // (A) and 1 = 0" followed by the order clause.
    const String teste = base + (condicao.empty() ? String(" where 1 = 0") : onde + " and 1 = 0") + ordem;
    ResultCommand = base + onde + ordem;

    rtl::TStringList comando;
    comando.SetText(teste);
    // Parameters are set by name, with the saved value and type, so the test sees the same values
    // the list was opened with.
    const std::optional<String> recusa = TestaFiltro(*Query1, comando, [this](db::TQuery& q) {
        for (const TParametroFiltro& p : ParametersValues) {
            db::TParam* param = q.ParamByName(p[1].AsString());
            param->SetValue(p[0]);
            param->DataType = db::TFieldType(p[2].AsInteger());
        }
    });
    if (recusa) {
        ErroNoFiltro(*recusa);
        // Abort unwinds silently through B_OKClick, so ModalResult stays unset and the dialog
        // stays open for a correction.
        rtl::Abort();
    }
}

void TF_FiltroGlobal::B_OKClick(rtl::TComponent*) {
    MontaComando();
    ModalResult = ui::mrOk;
}

void TF_FiltroGlobal::B_CancelaClick(rtl::TComponent*) { ModalResult = ui::mrCancel; }

}  // namespace framework
