/*
 * Edits one language row of a product's descriptions. The language is a data-aware field. The
 * description and the ministry description are plain edits: FormShow loads them from
 * TOREL_VEN.PRODUTO_PCP, and GravaTextos writes them back through the commit hook. When the
 * language's UNICODE flag is 1, the texts are stored through StringParaHex and read back through
 * HexParaString. In that case the row's own DESCRICAO columns get only the "(UNICODE)" marker. On
 * save, B_GravaClick fills the row's columns first, the base save follows, and the hook writes the
 * texts.
 */
#include "products/detail/rows/U_ProdutosDetalheDescricao.h"

#include <memory>

#include "framework/U_TOREL.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

TF_ProdutosDetalheDescricao* F_ProdutosDetalheDescricao = nullptr;

TF_ProdutosDetalheDescricao::TF_ProdutosDetalheDescricao(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner) {
    SetName("F_ProdutosDetalheDescricao");
    Caption = "Detalhe Descrição Produto";
    auto rotulo = [this](const char* nome, const char* texto, TWinControl* controle) {
        auto* l = NewControl<TLabel>(this, this, nome);
        l->Caption = texto;
        l->SetFocusControl(controle);
    };
    DBEdit2 = NewControl<TDBEdit>(this, this, "DBEdit2");
    DBEdit2->SetDataSource(dados);
    DBEdit2->SetDataField("ID_IDIOMA");
    rotulo("Label1", "Idioma", DBEdit2);
    DBEdit2->OnExit = [this](rtl::TComponent* s) { DBEdit2Exit(s); };
    // A key press of code 114 runs the same language search as the button.
    DBEdit2->OnKeyDown = [this](rtl::TComponent*, Word& Key, TShiftState) {
        if (Key == 114) b_idioma->Click();
    };
    b_idioma = NewControl<TSpeedButton>(this, this, "b_idioma");
    b_idioma->Caption = "...";
    b_idioma->OnClick = [this](rtl::TComponent* s) { b_idiomaClick(s); };
    DBText_Idioma = NewControl<TDBText>(this, this, "DBText_Idioma");
    DBText_Idioma->SetDataSource(dados);
    DBText_Idioma->SetDataField("IDIOMA");
    edtDescricao = NewControl<TEdit>(this, this, "edtDescricao");
    edtDescricao->CharCase = ecUpperCase;
    rotulo("Label2", "Descrição", edtDescricao);
    edtDescricaoMinisterio = NewControl<TEdit>(this, this, "edtDescricaoMinisterio");
    edtDescricaoMinisterio->CharCase = ecUpperCase;
    rotulo("Label3", "Descrição Ministério", edtDescricaoMinisterio);
    FirstTabField = DBEdit2;
}

void TF_ProdutosDetalheDescricao::FormShow(rtl::TComponent* Sender) {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
    // Written by this window inside the row's save, never by the update
    // object, which knows only the row.
    OnCommit = [this](bool Exclusao) { GravaTextos(Exclusao); };
    // The edits are cleared first, so a new row, or a key that finds no record, shows empty texts.
    edtDescricao->SetText("");
    edtDescricaoMinisterio->SetText("");
    if (!MainTable || MainTable->State() == db::dsInsert) return;
    std::unique_ptr<db::TQuery> textos(new db::TQuery(nullptr));
    db::TQuery* q = textos.get();
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT P.DESCRICAO , P.DESCRICAO_MINISTERIO,I.UNICODE\n"
        "  FROM TOREL_VEN.PRODUTO_PCP P\n"
        "     , TOREL_PCP.IDIOMA I\n"
        " WHERE I.ID_IDIOMA          = P.ID_IDIOMA \n"
        "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
        "   AND P.ID_PRODUTO_PCP     = :ID_PRODUTO_PCP\n"
        "   AND P.ID_IDIOMA          = :ID_IDIOMA");
    // The keys are bound as floats from the row's current values.
    for (const char* c : {"SEQUENCIAL_PRODUTO", "ID_PRODUTO_PCP", "ID_IDIOMA"})
        q->ParamByName(c)->SetAsFloat(MainTable->FieldByName(c)->AsFloat());
    q->Open();
    if (q->IsEmpty()) return;
    // The flag comes from the language joined to the stored row.
    const bool unicode = q->FieldByName("UNICODE")->AsInteger() == 1;
    auto texto = [&](const char* c) {
        const String t = q->FieldByName(c)->AsString();
        return unicode ? framework::HexParaString(t) : t;
    };
    edtDescricao->SetText(texto("DESCRICAO"));
    edtDescricaoMinisterio->SetText(texto("DESCRICAO_MINISTERIO"));
}

bool TF_ProdutosDetalheDescricao::IdiomaUnicode() const {
    // Reads the language from the edit's text, not from the field. An unknown language gives null,
    // which counts as not unicode.
    const Variant unicode =
        framework::RetornaValorCampo("TOREL_PCP.IDIOMA", "UNICODE", "ID_IDIOMA", "", Variant(String(DBEdit2->Text())));
    return !unicode.IsNull() && unicode.AsInteger() == 1;
}

void TF_ProdutosDetalheDescricao::B_GravaClick(rtl::TComponent* Sender) {
    // Runs DBEdit2Exit first if it is pending, so IDIOMA matches the typed language.
    ExecutaOnExit();
    const bool unicode = IdiomaUnicode();
    for (auto [campo, edit] : {std::pair{"DESCRICAO", edtDescricao}, std::pair{"DESCRICAO_MINISTERIO", edtDescricaoMinisterio}})
        MainTable->FieldByName(campo)->SetAsString(unicode ? String("(UNICODE)") : String(edit->Text()));
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_ProdutosDetalheDescricao::GravaTextos(bool Exclusao) {
    // A deleted row has no texts to write.
    if (Exclusao) return;
    // The language is looked up again, so the stored encoding follows the language the row is
    // saved with. If no PRODUTO_PCP row matches the keys, the UPDATE changes nothing.
    const bool unicode = IdiomaUnicode();
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "UPDATE TOREL_VEN.PRODUTO_PCP "
        "   SET DESCRICAO = :DESCRICAO,DESCRICAO_MINISTERIO = :DESCRICAO_MINISTERIO"
        " WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"
        "   AND ID_PRODUTO_PCP     = :ID_PRODUTO_PCP"
        "   AND ID_IDIOMA = :ID_IDIOMA");
    auto texto = [unicode](TEdit* e) { return unicode ? framework::StringParaHex(e->Text()) : String(e->Text()); };
    q->ParamByName("DESCRICAO")->SetAsString(texto(edtDescricao));
    q->ParamByName("DESCRICAO_MINISTERIO")->SetAsString(texto(edtDescricaoMinisterio));
    for (const char* c : {"SEQUENCIAL_PRODUTO", "ID_PRODUTO_PCP", "ID_IDIOMA"})
        q->ParamByName(c)->SetAsFloat(MainTable->FieldByName(c)->AsFloat());
    q->ExecSQL();
}

void TF_ProdutosDetalheDescricao::b_idiomaClick(rtl::TComponent*) {
    // The search lists the description and code of each language whose description matches
    // :wordsearch.
    PesquisaCampoFilha(DBEdit2,
                       "SELECT descricao \"Descrição\", Id_Idioma \"Código\" \n"
                       "FROM TOREL_PCP.IDIOMA \n"
                       "WHERE descricao like :wordsearch ");
}

void TF_ProdutosDetalheDescricao::DBEdit2Exit(rtl::TComponent*) {
    // Only while the row is being edited or inserted. Otherwise the field would not accept the
    // value.
    if (!MainTable || (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert)) return;
    // Copies the language's description into IDIOMA, which DBText_Idioma shows.
    MainTable->FieldByName("IDIOMA")->SetValue(framework::RetornaValorCampo(
        "TOREL_PCP.IDIOMA", "descricao", "id_idioma", "", MainTable->FieldByName("ID_IDIOMA")->Value()));
}

}  // namespace products
