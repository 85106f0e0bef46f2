#pragma once
// TF_FichaTecnicaCopiar ("Copiar Ficha Técnica..."): a new technical sheet
// made from an existing one, chosen by its code, under a new description,
// by the stored copy of the sheet package.

#include "framework/C_Filter5.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_FichaTecnicaCopiar : public framework::TFilter5 {
public:
    explicit TF_FichaTecnicaCopiar(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_FichaTecnicaCopiar"; }

    ui::TLabel* lblFichaOrigem;
    ui::TEdit* EdFichaOrigem;
    ui::TSpeedButton* btnFichaOrigem;
    ui::TLabel* lbDescricaoFicha;
    ui::TLabel* lblDescricaoNova;
    ui::TEdit* EdDescricaoNova;

    void btnFichaOrigemClick(rtl::TComponent* Sender);
    void EdFichaOrigemKeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);
    void EdFichaOrigemExit(rtl::TComponent* Sender);
    void SpeedButton2Click(rtl::TComponent* Sender) override;
};

}  // namespace products
