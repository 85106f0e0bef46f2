#pragma once
// TF_Motivo_Bloqueio: the reason of a block or an unblock. The user types
// the reason's number or picks it through the search; only an active reason
// of the dialog's kind is taken, and OK needs one.

#include "framework/C_Filter.h"
#include "framework/NumEdit.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_Motivo_Bloqueio : public framework::TFilter {
public:
    explicit TF_Motivo_Bloqueio(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Motivo_Bloqueio"; }

    // 'B' a block's reasons, 'D' an unblock's; set before the dialog shows.
    String tipoMotivo;

    ui::TLabel* lblMotivo;
    framework::TNumEdit* edtMotivo;
    ui::TSpeedButton* btnMotivo;
    ui::TLabel* txtMotivo;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;

    void FormShow(rtl::TComponent* Sender);
    void btnMotivoClick(rtl::TComponent* Sender);
    void edtMotivoExit(rtl::TComponent* Sender);
    void edtMotivoKeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);
    // Refuses an empty or unknown reason; the dialog's result is then OK.
    void B_OKClick(rtl::TComponent* Sender) override;
    // The reason's description in the label; an unknown reason is told and
    // aborts, 0 only clears the label.
    void LocalizaMotivoBloqueio(double Motivo);
};

}  // namespace products
