/*
 * Builds the data-aware controls of the technical-sheet windows: each is made by NewControl with
 * the window JANELA as owner and PAI as parent, then bound to field FIELD of DADOS. A search
 * button only gains the F3 route from its code field; its OnClick is left for the caller to set.
 */
#include "products/sheets/U_FichaTecnicaControles.h"


namespace products {

using namespace ui;

TDBEdit* CampoFicha(TForm* janela, TWinControl* pai, db::TDataSource* dados, const char* nome, const char* rotulo,
                    const char* field) {
    auto* label = NewControl<TLabel>(janela, pai, String("lbl_") + nome);
    label->Caption = rotulo;
    auto* edit = NewControl<TDBEdit>(janela, pai, nome);
    edit->SetDataSource(dados);
    edit->SetDataField(field);
    label->SetFocusControl(edit);
    return edit;
}

TDBRadioGroup* EscolhaFicha(TForm* janela, TWinControl* pai, db::TDataSource* dados, const char* nome,
                            const char* caption, int colunas, const char* itens, const char* valores,
                            const char* field) {
    auto* r = NewControl<TDBRadioGroup>(janela, pai, nome);
    r->Caption = caption;
    r->Columns = colunas;
    // Captions and codes pair by line: with "Produto Acabado\nComponente" and "P\nC", ticking the
    // second stores "C".
    r->Items.SetText(itens);
    r->Values.SetText(valores);
    r->SetDataSource(dados);
    r->SetDataField(field);
    return r;
}

TDBCheckBox* MarcaFicha(TForm* janela, TWinControl* pai, db::TDataSource* dados, const char* nome,
                        const char* caption, const char* field) {
    auto* c = NewControl<TDBCheckBox>(janela, pai, nome);
    c->Caption = caption;
    c->ValueChecked = "1";
    c->ValueUnchecked = "0";
    c->SetDataSource(dados);
    c->SetDataField(field);
    return c;
}

TSpeedButton* BotaoPesquisa(TForm* janela, TWinControl* pai, const char* nome, TDBEdit* campo) {
    auto* botao = NewControl<TSpeedButton>(janela, pai, nome);
    botao->Caption = "...";
    // Assigning OnKeyDown replaces any handler the field had; F3 clicks the button only while it
    // is enabled.
    campo->OnKeyDown = [botao](rtl::TComponent*, Word& key, TShiftState) {
        if (key == VK_F3 && botao->Enabled()) botao->Click();
    };
    return botao;
}

}  // namespace products
