/*
 * Builds the search window over a statement the caller writes, and sorts any grid over a query by
 * a clicked title. The constructor adds the three search-mode radio buttons to the word panel and
 * hooks up the search button, the title click and the show. Each show and each search set the
 * WordSearch parameter from the typed text and the mode, then reopen the query. Open runs the
 * window through Escolhe and keeps every column of the chosen row in Results, which GetResults
 * reads.
 */
#include "framework/C_PesquisaGlobal.h"

#include "framework/U_OrdenaTitulo.h"
#include "framework/U_TOREL.h"
#include "platform/ui/dialogs.h"

namespace framework {

using namespace ui;

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

const TF_PesquisaBase::TDesenho kDesenho{
    "F_PesquisaGlobal", "B_Pesquisa", "&Pesquisar", nullptr, "&Pesquisar", "&Localizar", true, false};

const char* const kAscendente = " ASC /* ORDER ASC */";
const char* const kDescendente = " DESC /* ORDER DESC */";

// S from FROM (a byte offset) up to TO, "" when TO comes first.
String Trecho(const String& s, size_t from, size_t to) { return to > from ? s.substr(from, to - from) : String(); }

// Puts the statement and the parameter values on the query and opens it.
void Reabre(db::TQuery& query, const String& sql, const db::TParams& valores) {
    query.Close();
    query.SQL.SetText(sql);
    query.Params.AssignValues(valores);
    query.Open();
}

}  // namespace

void OrdenaGridPorColuna(TDBGrid* Grid, TColumn* Column) {
    auto* query = Grid ? dynamic_cast<db::TQuery*>(Grid->DataSet()) : nullptr;
    if (!query || !Column) return;
    TAmpulheta ampulheta;
    const String s = query->SQL.Text();
    db::TParams valores;
    // The parameter values are copied before the statement changes, so both the new statement and
    // the fallback get them back by name.
    for (const auto& p : query->Params) valores.CreateParam(p->DataType, p->Name)->Assign(*p);

    // The keywords are ASCII: their byte offsets in the lower-cased copy
    // are offsets in S. The text ends with the last line's line break.
    const String minusculo = rtl::LowerCase(s);
    const size_t pw = minusculo.find("where"), po = minusculo.find("order by");
    const size_t fim = s.size() >= 2 ? s.size() - 2 : 0;
    String novo = s;
    if (pw != String::npos) novo = s.substr(0, pw);
    else if (po != String::npos) novo = s.substr(0, po);
    // pw + 6 and po + 9 skip "where" and "order by" with the blank after each; the old condition
    // is kept and the old order is dropped.
    if (pw != String::npos) novo += " where " + rtl::Trim(Trecho(s, pw + 6, po != String::npos ? po : fim));
    const String ordem = po != String::npos ? Trecho(s, po + 9, fim) : String();

    const String campo = NomeCitado(Column->FieldName);
    // Only an order this function wrote ends in kAscendente, so clicks on one column go ASC, DESC,
    // ASC. At first no such text exists, so ASC is written; next the ASC text is found and DESC is
    // written; then the DESC text does not match and ASC comes back.
    const bool ascendente = s.find(" order by " + campo + kAscendente) != String::npos;
    if (ordem != campo) novo += " order by " + campo + (ascendente ? kDescendente : kAscendente);

    try {
        Reabre(*query, novo, valores);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception&) {
        MessageDlg("Erro no filtro!", mtError, {mbOK}, 0);
        Reabre(*query, s, valores);
        rtl::Abort();
    }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::TComponent* owner) : TF_PesquisaBase(owner, kDesenho) {
    Position = poScreenCenter;
    B_Pesquisa = BotaoPesquisa;
    B_Pesquisa->OnClick = [this](rtl::TComponent* s) { B_PesquisaClick(s); };

    Label1 = NewControl<TLabel>(this, Panel1, "Label1");
    Label1->Caption = "Modo de Pesquisa:";
    Label1->Top = 32;
    int esquerda = 100;
    // Radio buttons go left to right from 100, each 100 wide: at 100, 200 and 300.
    auto radio = [&](const char* nome, const char* caption, const char* hint) {
        auto* r = NewControl<TRadioButton>(this, Panel1, nome);
        r->Caption = caption;
        r->Hint = hint;
        r->ShowHint = true;
        r->Top = 32;
        r->Left = esquerda;
        r->Width = 100;
        esquerda += r->Width;
        return r;
    };
    RadioButton1 = radio("RadioButton1", "Conteúdo", "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = radio("RadioButton2", "Iniciado por", "Considera o início do campo para executar a pesquisa");
    RadioButton3 = radio("RadioButton3", "Finalizado por", "Considera o final do campo para executar a pesquisa");
    RadioButton1->SetChecked(true);

    DBGrid1->OnTitleClick = [this](TColumn* column) { DBGrid1TitleClick(column); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal::Open() { return Escolhe(ResultField, &Results); }

Variant TF_PesquisaGlobal::GetResults(int index) const {
    // An index outside 1 to the number of kept values gives Null, as it does when nothing is kept
    // yet.
    if (index < 1 || index > static_cast<int>(Results.size())) return rtl::Null;
    return Results[size_t(index - 1)];
}

void TF_PesquisaGlobal::DefineParametro() {
    // Every letter upper-cased, as the database upper-cases the column.
    const String texto = rtl::Trim(rtl::AnsiUpperCase(Word_Search->Text()));
    // The default is "Conteúdo": typed "ana" gives "%ANA%", "Iniciado por" gives "ANA%" and
    // "Finalizado por" gives "%ANA"; an empty box gives "%%".
    String valor = "%" + texto + "%";
    if (RadioButton2->Checked()) valor = texto + "%";
    else if (RadioButton3->Checked()) valor = "%" + texto;
    Query->ParamByName("WordSearch")->SetAsString(valor);
}

void TF_PesquisaGlobal::B_PesquisaClick(rtl::TComponent*) {
    DefineParametro();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::FormShow(rtl::TComponent*) {
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText("");
    MostraPainel(WordSearch);
    // The parameter is set only with WordSearch, the only case where the statement uses it. The
    // query reopens on every show either way, and the word search starts from the cleared box.
    if (WordSearch) {
        Word_Search->SetFocus();
        DefineParametro();
    }
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) { OrdenaGridPorColuna(DBGrid1, Column); }

}  // namespace framework
