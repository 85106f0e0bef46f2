/*
 * Builds in code a search window that hands back a list of values. It has a situation panel with
 * two check boxes, a bottom panel with three marking buttons, and a cx grid over the query in
 * place of DBGrid1, with cached updates so ticks can be posted. Open fills the list from
 * parametrosPesquisa through PreparaLista and MontaColunas, runs the window modally, and on OK
 * gathers the values with Escolhidos. Each show searches once over the active rows; Localiza
 * reruns the wrapped statement with the WHERE line and the situation filter, and clicks OK on a
 * single hit. The parameters go back to their defaults on OK, on cancel and on an error.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include "framework/U_TOREL.h"
#include "platform/ui/dialogs.h"

namespace framework {

using namespace ui;

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// The last flag keeps the base from making DBGrid1; the grid built below takes its place as Lista.
const TF_PesquisaBase::TDesenho kDesenho{"F_PesquisaGlobal5Report", "B_Localiza", "&Localizar", "Localiza um registro",
                                         "&Localizar", "Localizar", false, true, true};

const char* const kCampoSelecao = "SEL";
// The focused row: white on dark blue.
constexpr TColor kCorLinhaAtual = TColor(6956042);

// Marca and Desmarca ignore the current value; Inverte turns "1" into "0" and anything else, an
// empty value too, into "1".
String Marca(const String&) { return "1"; }
String Desmarca(const String&) { return "0"; }
String Inverte(const String& atual) { return atual == "1" ? "0" : "1"; }

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::TComponent* owner)
    : TF_PesquisaColuna(owner, kDesenho, kOperadoresLocalizar) {
    B_Localiza = BotaoPesquisa;
    B_Localiza->SetEnabled(false);
    B_Localiza->OnClick = [this](rtl::TComponent* s) { B_LocalizaClick(s); };
    Word_Search->OnChange = [this](rtl::TComponent* s) { Word_SearchChange(s); };

    pnlAtivo = NewControl<TPanel>(this, Panel1, "pnlAtivo");
    pnlAtivo->Left = 480;
    pnlAtivo->Width = 90;
    pnlAtivo->Height = 50;
    auto situacao = [this](const char* nome, const char* caption, int top) {
        auto* c = NewControl<TCheckBox>(this, pnlAtivo, nome);
        c->Caption = caption;
        c->Top = top;
        return c;
    };
    chkAtivos = situacao("chkAtivos", "Ativos", 4);
    chkInativos = situacao("chkInativos", "Inativos", 26);
    chkAtivos->SetChecked(true);
    // A click on either box searches again at once, unless FormShow is setting them.
    chkAtivos->OnClick = [this](rtl::TComponent* s) { B_LocalizaClick(s); };
    chkInativos->OnClick = [this](rtl::TComponent* s) { B_LocalizaClick(s); };

    pnlMultiplasSelecao = NewControl<TPanel>(this, this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->Align = alBottom;
    pnlMultiplasSelecao->Height = 30;
    int esquerda = 0;
    auto botao = [&](const char* nome, const char* hint, TButtonGlyph glyph) {
        auto* b = NewControl<TSpeedButton>(this, pnlMultiplasSelecao, nome);
        b->Glyph = glyph;
        b->Hint = hint;
        b->ShowHint = true;
        b->Flat = true;
        b->Left = esquerda;
        b->Width = 28;
        esquerda += b->Width;
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar Todos", bgSelectAll);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos", bgSelectNone);
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção", bgInvertSelection);
    b_SelecionarTodos->OnClick = [this](rtl::TComponent* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](rtl::TComponent* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](rtl::TComponent* s) { b_InverterSelecaoClick(s); };

    // Ticks stay in the query's cache: the update object stores nothing.
    UPD_Query = new db::TUpdateSQL(this);
    UPD_Query->SetName("UPD_Query");
    // Localiza closes and reopens the query, so after a search the SEL values come from the
    // statement again.
    Query->SetCachedUpdates(true);
    Query->SetUpdateObject(UPD_Query);

    cxGrid1 = NewControl<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->Align = alClient;
    cxGrid1->TabStop = true;
    cxGrid1DBTableView1 = new TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController.SetDataSource(DataSource1);
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1->OnDblClick = [this](rtl::TComponent* s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1DBTableView1->OnGetContentColors = [this](TcxGridDBTableView* v, int r, bool sel, TColor& t, TColor& c) {
        cxGrid1DBTableView1GetContentColors(v, r, sel, t, c);
    };
    cxGrid1->AddLevel()->SetGridView(cxGrid1DBTableView1);
    Lista = cxGrid1;

    // The parameters reset on creation, so the caller sets them after the window exists and before
    // each Open.
    OnCreate = [this](rtl::TComponent*) { ResetaParametros(); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
    OnCloseQuery = [this](rtl::TComponent* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

void TF_PesquisaGlobal5Report::ResetaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

void TF_PesquisaGlobal5Report::Embrulha(rtl::TStrings& sql) const {
    EmbrulhaSQL(sql, parametrosPesquisa.Sql, "SELECT T.*  FROM (", ") T ");
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<rtl::TStringList> escolhidos;
    try {
        PreparaLista();
        // The values are gathered before the reset, because Escolhidos reads ResultField from the
        // parameters; on cancel the result stays nullptr.
        if (ShowModal() == mrOk) {
            escolhidos = Escolhidos();
            ResetaParametros();
        }
    } catch (...) {
        Query->Close();
        ResetaParametros();
        throw;
    }
    Query->Close();
    return escolhidos;
}

void TF_PesquisaGlobal5Report::PreparaLista() {
    // Read once per Open: the columns, the double click and Escolhidos follow this copy.
    multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(multipla_);

    Query->Close();
    rtl::TStringList linhas;
    Embrulha(linhas);
    Query->SQL.Assign(linhas);
    // The query opens before the columns are built, because they come from its field list.
    Query->Open();
    MostraPainel(true);

    // The active flag is one of the statement's fields, found by its name.
    if (parametrosPesquisa.nomeCampoAtivo.empty() && Query->FindField("ATIVO"))
        parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    pnlAtivo->SetVisible(!parametrosPesquisa.nomeCampoAtivo.empty());
    MontaColunas();

    ComboBox1->Items.Clear();
    for (db::TField* campo : Query->FieldList())
        if (!rtl::SameText(campo->FieldName, parametrosPesquisa.nomeCampoAtivo))
            ComboBox1->Items.Add(campo->FieldName);
    // Counted before SEL is taken out: with the fields SEL, COD, NOME and ATIVO the box holds
    // three names, so the columns fit the grid's width.
    cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = ComboBox1->Items.Count() <= 3;
    if (multipla_)
        if (const int sel = ComboBox1->Items.IndexOf(kCampoSelecao); sel >= 0) ComboBox1->Items.Delete(sel);
    // Both values count from 1: the default field 2 picks the second name left in the box.
    ComboBox1->SetItemIndex(parametrosPesquisa.DefaultField.AsInteger() - 1);
    ComboBox2->SetItemIndex(parametrosPesquisa.DefaultOperator.AsInteger() - 1);
    Tag = 1;
}

void TF_PesquisaGlobal5Report::MontaColunas() {
    while (cxGrid1DBTableView1->ColumnCount() > 0) delete cxGrid1DBTableView1->Columns(0);
    grdColunSelecionado = grdAtivo = nullptr;
    auto coluna = [this](const String& nome, const String& campo) {
        TcxGridDBColumn* c = cxGrid1DBTableView1->CreateColumn();
        c->SetName(nome);
        c->DataBinding.FieldName = campo;
        c->Options.Editing = false;
        return c;
    };
    // The tick column comes first, whatever the place of SEL among the
    // fields; it is the only column the user edits.
    grdColunSelecionado = coluna("grdColunSelecionado", multipla_ ? kCampoSelecao : "");
    grdColunSelecionado->CaptionAssigned = true;  // a tick column without a title
    grdColunSelecionado->Options.Editing = true;
    grdColunSelecionado->CheckBox = TcxCheckBoxProperties{"1", "0"};
    grdColunSelecionado->Visible = multipla_;
    if (multipla_) Query->FieldByName(kCampoSelecao);
    // Numbering starts at 2 because the tick column is the first.
    int numero = 2;
    for (db::TField* campo : Query->FieldList()) {
        const bool selecao = multipla_ && rtl::SameText(campo->FieldName, kCampoSelecao);
        if (selecao || rtl::SameText(campo->FieldName, parametrosPesquisa.nomeCampoAtivo)) continue;
        coluna("cxGrid1DBTableView1Column" + std::to_string(numero++), campo->FieldName);
    }
    // The flag's hidden column feeds the red text of inactive rows; with no flag it binds to an
    // empty name.
    grdAtivo = coluna("grdAtivo", parametrosPesquisa.nomeCampoAtivo);
    grdAtivo->Visible = false;
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Escolhidos() const {
    auto escolhidos = std::make_unique<rtl::TStringList>();
    if (!Query->Active() || Query->IsEmpty()) return escolhidos;
    const int resultField = parametrosPesquisa.ResultField.AsInteger();
    if (!multipla_) {
        // In single mode, ResultField 1 is field 0, the first field of the statement.
        escolhidos->Add(Query->Fields(resultField - 1)->AsString());
        return escolhidos;
    }
    // SEL is the first field: ResultField counts the fields after it.
    db::TField* valor = Query->Fields(resultField);
    if (Query->RecordCount() == 1) {
        Query->First();
        escolhidos->Add(valor->AsString());
        return escolhidos;
    }
    db::TField* selecao = Query->FieldByName(kCampoSelecao);
    // Controls stay off while the cursor walks every row. The cursor ends past the last row, and
    // Open closes the query next.
    db::WithControlsDisabled(*Query, [&] {
        for (Query->First(); !Query->Eof(); Query->Next())
            if (selecao->AsString() == "1") escolhidos->Add(valor->AsString());
    });
    return escolhidos;
}

void TF_PesquisaGlobal5Report::Localiza() {
    // A box must be checked only when the situation panel is shown; otherwise the message ends the
    // search with the list unchanged.
    if (pnlAtivo->Visible() && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", mtInformation, {mbOK}, 0);
        return;
    }
    {
        TAmpulheta ampulheta;
        rtl::TStringList linhas;
        Embrulha(linhas);
        TrocaClausulaWhere(linhas, LinhaWhere());
        // After the order marker, which is a comment: the line goes on with
        // the WHERE clause.
        if (pnlAtivo->Visible()) {
            const String& ativo = parametrosPesquisa.nomeCampoAtivo;
            // Only one box checked adds the filter on the flag's value; both checked add an empty
            // line, so no rows are filtered by situation.
            if (chkAtivos->Checked() && !chkInativos->Checked())
                linhas.Add(" AND " + ativo + " = 1 ");
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                linhas.Add(" AND " + ativo + " = 0 ");
            else
                linhas.Add("");
        }
        Query->Close();
        Query->SQL.Assign(linhas);
        Query->Open();
    }
    if (Query->IsEmpty()) return;
    Query->First();
    // Several hits abort with the first row current. FormShow swallows that abort, and from a
    // button or box click the action stops silently.
    if (Query->RecordCount() > 1) rtl::Abort();
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(rtl::TComponent*) {
    if (!mostrando_) Localiza();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(rtl::TComponent*) {
    B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(rtl::TComponent*) {
    if (!Query->Active() || Query->IsEmpty()) return;
    // In multi-select mode the double-clicked row is ticked first, so it is handed back along with
    // any other ticked rows.
    if (multipla_) {
        Query->Edit();
        Query->FieldByName(kCampoSelecao)->SetAsString("1");
        Query->Post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::MarcaLinhas(String (*novo)(const String& atual)) {
    if (!Query->Active() || Query->IsEmpty()) return;
    db::TField* selecao = Query->FieldByName(kCampoSelecao);
    // The bookmark brings the cursor back to the row it was on once every row is marked, and is
    // freed right after.
    const db::TBookmark atual = Query->GetBookmark();
    db::WithControlsDisabled(*Query, [&] {
        for (Query->First(); !Query->Eof(); Query->Next()) {
            Query->Edit();
            selecao->SetAsString(novo(selecao->AsString()));
            Query->Post();
        }
        Query->GotoBookmark(atual);
        Query->FreeBookmark(atual);
    });
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(rtl::TComponent*) { MarcaLinhas(Marca); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(rtl::TComponent*) { MarcaLinhas(Desmarca); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(rtl::TComponent*) { MarcaLinhas(Inverte); }

void TF_PesquisaGlobal5Report::FormShow(rtl::TComponent*) {
    if (Tag == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        cxGrid1->SetFocus();
    }
    // Every showing starts from the active rows, searched once.
    mostrando_ = true;
    chkAtivos->SetChecked(true);
    chkInativos->SetChecked(false);
    mostrando_ = false;
    // Several hits end the search silently: the list is open for choosing.
    try {
        // Only an abort is caught; any other error from the search goes on.
        Localiza();
    } catch (const rtl::EAbort&) {
    }
}

void TF_PesquisaGlobal5Report::FormCloseQuery(rtl::TComponent*, bool&) {
    // Only a cancel resets here. On OK this runs before ShowModal returns, and Open must still
    // read ResultField, so Open resets after gathering.
    if (ModalResult != mrOk) ResetaParametros();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1GetContentColors(TcxGridDBTableView*, int, bool Selected,
                                                                   TColor& TextColor, TColor& Color) {
    if (Selected) {
        TextColor = clWhite;
        Color = kCorLinhaAtual;
        return;
    }
    TextColor = clBlack;
    // Other rows are black, or red when the situation panel is shown and the flag field reads
    // anything but "1", whether inactive or empty.
    if (pnlAtivo->Visible() && grdAtivo && grdAtivo->DataBinding.Field() &&
        grdAtivo->DataBinding.Field()->AsString() != "1")
        TextColor = clRed;
}

}  // namespace framework
