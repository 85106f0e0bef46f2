/*
 * Gives speed buttons and buttons with a picture their sizes, text and behaviour. SetKind fills a
 * bit button's caption, modal result and its Default and Cancel flags from a table indexed by the
 * kind, and a Close kind makes Click close the form.
 */
#include "platform/ui/buttons.h"

#include "platform/ui/forms.h"

namespace ui {

TSpeedButton::TSpeedButton(rtl::TComponent* owner) : TGraphicControl(owner) {
    Width = 23;
    Height = 22;
}

String TSpeedButton::ViewText() const { return "[" + StripHotkey(Caption) + "]"; }

void TBitBtn::SetKind(TBitBtnKind kind) {
    struct KindInfo {
        const char* caption;
        TModalResult result;
    };
    // Indexed by the enum's value, so the rows must keep TBitBtnKind's declaration order; for
    // example, bkYes (4) gives "&Sim" with mrYes. Help and Close give mrNone.
    static constexpr KindInfo kKinds[] = {
        {"", mrNone},           {"OK", mrOk},          {"Cancelar", mrCancel}, {"&Ajuda", mrNone},
        {"&Sim", mrYes},        {"&Não", mrNo},        {"&Fechar", mrNone},    {"Abortar", mrAbort},
        {"&Repetir", mrRetry},  {"&Ignorar", mrIgnore}, {"&Todos", mrAll},
    };
    kind_ = kind;
    // bkCustom keeps the current caption, modal result, Default and Cancel.
    if (kind == bkCustom) return;
    const KindInfo& info = kKinds[static_cast<int>(kind)];
    Caption = info.caption;
    ModalResult = info.result;
    // Both flags are rewritten for every other kind, so switching from OK to Retry clears Default.
    Default = kind == bkOK || kind == bkYes;
    Cancel = kind == bkCancel || kind == bkNo;
}

void TBitBtn::Click() {
    TForm* form = ParentForm();
    // A Close button with no form falls through to the ordinary click.
    if (kind_ == bkClose && form) {
        form->Close();
        return;
    }
    TButton::Click();
}

}  // namespace ui
