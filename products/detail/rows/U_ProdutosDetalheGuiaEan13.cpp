/*
 * Holds a product's bar-code table, kEan13, and the window that edits one code of a company. The
 * standards in kPadroes feed the choice list built by ListaPadroes and the length and digit check
 * in ValidaGtin. The internal standard UI has neither rule, and DBEdit3KeyPress lets only it take
 * keys other than digits. A new row starts as UI. When its company is set, the window proposes the
 * product's own bar code unless that company already has it.
 */
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using P = TProdutoPrimeiro;

// Starts null and nothing here assigns it; kEan13's window hook returns it as it stands.
TF_ProdutosDetalheGuiaEan13* F_ProdutosDetalheGuiaEan13 = nullptr;

namespace {

// The GTIN standards: the code stored, the length of its bar codes (also
// the code's text) and the description the window's list shows.
struct TPadraoGtin {
    const char* padrao;
    int tamanho;
    const char* descricao;
};
// Each standard's code is the text of its length, which ValidaGtin's length message relies on; an
// entry added here joins both the list and the check.
const TPadraoGtin kPadroes[] = {{"8", 8, "GTIN-08"}, {"12", 12, "GTIN-12"}, {"13", 13, "GTIN-13"}, {"14", 14, "GTIN-14"}};
// Also the NVL default in kEan13's SELECT, so a row stored without a standard reads as internal.
const char* const kUsoInterno = "UI";
const char* const kDescricaoUsoInterno = "Uso Interno";

// Builds one SELECT FROM DUAL per standard joined by UNION ALL, then the internal one, ordered by
// description: GTIN-08, GTIN-12, GTIN-13, GTIN-14, Uso Interno.
String ListaPadroes() {
    String sql;
    for (const TPadraoGtin& p : kPadroes)
        sql += String("SELECT '") + p.padrao + "' PADRAO, '" + p.descricao + "' DESCRICAO FROM DUAL UNION ALL\n";
    return sql + "SELECT '" + kUsoInterno + "' PADRAO, '" + kDescricaoUsoInterno + "' DESCRICAO FROM DUAL\n ORDER BY 2";
}

// A GTIN code, trimmed, has the length of its standard and only digits (a
// control character is none), and is stored trimmed; an internal code (or
// one of no known standard) is stored as it is. The row
// then shows the description the window's list gives its standard.
void ValidaGtin(IProdutosDetalhe&, db::TDataSet* linha) {
    const String padrao = linha->FieldByName("PADRAO")->AsString();
    String descricao = kDescricaoUsoInterno;
    // At most one entry matches, as the codes differ; a standard matching none keeps Uso Interno
    // and its code is left untouched.
    for (const TPadraoGtin& p : kPadroes) {
        if (padrao != p.padrao) continue;
        // E.g. standard 13 with a 13-digit code padded by blanks trims to 13 digits, passes both
        // checks and is stored without the blanks, described as GTIN-13; 12 digits would fail the
        // length check.
        const String codigo = rtl::Trim(linha->FieldByName("CODIGO_EAN")->AsString());
        if (rtl::Length(codigo) != p.tamanho)
            Recusa(String("É necessario que o código de Barras tenha ") + p.padrao + " caracteres para o padrão " +
                   p.descricao + "!");
        if (!IProdutosDetalhe::somenteNumeros(codigo))
            Recusa(String("Para padrão ") + p.descricao + " é permitido somente números!");
        // What is stored is the code the checks passed, without its blanks.
        linha->FieldByName("CODIGO_EAN")->SetAsString(codigo);
        descricao = p.descricao;
    }
    // Set on every save so the grid shows the description before the rows are read again.
    linha->FieldByName("DESCRICAO_PADRAO")->SetAsString(descricao);
}

}  // namespace

// ID_PRODUTO_EAN is the key, drawn from SQ_Produto_EAN. The company's name comes from a LEFT JOIN,
// so a row whose company is unknown still lists, and the window fills RAZAO_SOCIAL itself.
const TTabelaFilha kEan13 = {
    "Q_EAN13",
    "DS_EAN13",
    "SELECT E.ID_PRODUTO_EAN, E.SEQUENCIAL_PRODUTO, E.CODIGO_EMPRESA, E.EMPRESA, E.CODIGO_EAN,\n"
    "       NVL(E.PADRAO, 'UI') PADRAO,\n"
    "       CASE E.PADRAO WHEN '8' THEN 'GTIN-8' WHEN '12' THEN 'GTIN-12' WHEN '13' THEN 'GTIN-13'\n"
    "                     WHEN '14' THEN 'GTIN-14' ELSE 'Uso Interno' END DESCRICAO_PADRAO,\n"
    "       EMP.RAZAO_SOCIAL\n"
    "  FROM TOREL_VEN.PRODUTO_EAN E\n"
    "  LEFT JOIN TOREL_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY E.ID_PRODUTO_EAN",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.PRODUTO_EAN\n"
    "  (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, EMPRESA, CODIGO_EAN, PADRAO)\n"
    "VALUES (:ID_PRODUTO_EAN, :SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, :EMPRESA, :CODIGO_EAN, :PADRAO)",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.PRODUTO_EAN\n"
    "   SET ID_PRODUTO_EAN = :ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,\n"
    "       CODIGO_EMPRESA = :CODIGO_EMPRESA, EMPRESA = :EMPRESA, CODIGO_EAN = :CODIGO_EAN, PADRAO = :PADRAO\n"
    " WHERE ID_PRODUTO_EAN = :OLD_ID_PRODUTO_EAN",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.PRODUTO_EAN WHERE ID_PRODUTO_EAN = :OLD_ID_PRODUTO_EAN",
    "TOREL_VEN.SQ_Produto_EAN",
    "ID_PRODUTO_EAN",
    "SEQUENCIAL_PRODUTO",
    "tabGtin",
    "GTIN",
    "cxGridGtin",
    {"btnAddGtin", "btnAlteraGtin", "btnExcluiGtin"},
    {P::GravaSemValidarFilhas, P::GravaSemValidarFilhas, P::GravaSemValidarFilhas},
    false,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheGuiaEan13; },
    false,
    ValidaGtin,
    nullptr,
    [](IProdutosDetalhe&, db::TDataSet* linha) { linha->FieldByName("PADRAO")->SetAsString(kUsoInterno); },
    {"Adiciona6", "Modifica5", "Exclui6"},
    true,
};

TF_ProdutosDetalheGuiaEan13::TF_ProdutosDetalheGuiaEan13(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheGuiaEan13");
    Caption = "Detalhes GTIN";
    // The company search button has the name b_idioma, under which it is created and fetched back.
    DBEdit1 = CriaCampoPesquisaFilha(
        this, dados, "DBEdit1", "Cód. Empresa", "CODIGO_EMPRESA", "b_idioma",
        [this](rtl::TComponent* s) { b_idiomaClick(s); }, [this](rtl::TComponent* s) { DBEdit1Exit(s); });
    b_idioma = static_cast<TSpeedButton*>(FindComponent("b_idioma"));
    // Label4 shows the company's name, or "-" when no company is typed.
    Label4 = NewControl<TLabel>(this, this, "Label4");
    Label4->Caption = "-";
    DBEdit2 = CriaCampoFilha(this, dados, "DBEdit2", "Empresa", "EMPRESA");
    DBEdit3 = CriaCampoFilha(this, dados, "DBEdit3", "Código", "CODIGO_EAN");
    // Keys typed into the code pass through DBEdit3KeyPress first.
    DBEdit3->OnKeyPress = [this](rtl::TComponent* s, Char& Key) { DBEdit3KeyPress(s, Key); };
    Q_padrao = NovaConsulta(this, "Q_padrao", ListaPadroes());
    DS_Padrao = new db::TDataSource(this);
    DS_Padrao->SetName("DS_Padrao");
    DS_Padrao->SetDataSet(Q_padrao);
    // The combo stores PADRAO in the row while showing each standard's description from Q_padrao.
    DBLookupComboBox1 = NewControl<TDBLookupComboBox>(this, this, "DBLookupComboBox1");
    DBLookupComboBox1->SetDataSource(dados);
    DBLookupComboBox1->SetDataField("PADRAO");
    DBLookupComboBox1->KeyField = "PADRAO";
    DBLookupComboBox1->ListField = "DESCRICAO";
    DBLookupComboBox1->SetListSource(DS_Padrao);
    auto* padrao = NewControl<TLabel>(this, this, "lbl_DBLookupComboBox1");
    padrao->Caption = "Padrão";
    padrao->SetFocusControl(DBLookupComboBox1);
    FirstTabField = DBEdit1;
}

void TF_ProdutosDetalheGuiaEan13::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit1;
    // Called before showing, so Label4 names the row's company and a new row gets its proposed
    // code.
    DBEdit1Exit(DBEdit1);
    TF_DetailGrid2::FormShow(Sender);
    Q_padrao->Close();
    Q_padrao->Open();
}

void TF_ProdutosDetalheGuiaEan13::b_idiomaClick(rtl::TComponent*) {
    PesquisaCampoFilha(DBEdit1,
                       "Select codigo_empresa \"Codigo\", razao_social \"Razão social\"\n"
                       "FROM torel_fis.empresa\n"
                       "WHERE razao_social like :wordsearch ",
                       nullptr, true, 1);
}

void TF_ProdutosDetalheGuiaEan13::DBEdit1Exit(rtl::TComponent*) {
    // Runs outside an edit too, to refresh Label4; the row's fields are written only while it is
    // being entered or edited.
    if (!MainTable) return;
    const Variant empresa = MainTable->FieldByName("CODIGO_EMPRESA")->Value();
    Label4->Caption = rtl::Trim(DBEdit1->Text()).empty()
                          ? String("-")
                          : rtl::VarToStr(framework::RetornaValorCampo("TOREL_FIS.Empresa", "Razao_Social",
                                                                       "CODIGO_EMPRESA", "", empresa));
    // The grid shows the company's name with the row at once; the row's
    // statements never write it.
    if (db::TField* nome = MainTable->FindField("RAZAO_SOCIAL");
        nome && (MainTable->State() == db::dsInsert || MainTable->State() == db::dsEdit))
        nome->SetValue(Label4->Caption == "-" ? Variant() : Variant(Label4->Caption));
    // The proposal needs a new row and an open detail window with its product record.
    if (MainTable->State() != db::dsInsert || !DetalheAberto() || !DetalheAberto()->Produto()) return;
    // The product's own bar code, unless a row of the company has it already.
    const Variant barra = DetalheAberto()->Produto()->FieldByName("CODIGO_BARRA")->Value();
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_CodigoEan",
                                               "SELECT 1 FROM TOREL_VEN.PRODUTO_EAN P \n"
                                               "WHERE P.CODIGO_EAN = :CODIGO_EAN\n"
                                               "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q->ParamByName("CODIGO_EAN")->SetAsString(rtl::VarToStr(barra));
    // A null company is bound as 0.
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa.IsNull() ? 0 : empresa.AsDouble());
    q->Open();
    // Set only when no row of that company has the code; each exit of the company field on a new
    // row proposes it again, over any code typed before.
    if (q->IsEmpty()) MainTable->FieldByName("CODIGO_EAN")->SetValue(barra);
}

void TF_ProdutosDetalheGuiaEan13::DBEdit3KeyPress(rtl::TComponent*, Char& Key) {
    // Backspace and digits always pass; any other key is dropped by setting it to 0 unless the
    // chosen standard is UI. E.g. with GTIN-13 chosen, '-' is dropped; with Uso Interno it is
    // kept. ValidaGtin still checks the whole code on save.
    if (Key == VK_BACK || (Key >= U'0' && Key <= U'9')) return;
    if (rtl::VarToStr(DBLookupComboBox1->KeyValue()) != kUsoInterno) Key = 0;
}

}  // namespace products
