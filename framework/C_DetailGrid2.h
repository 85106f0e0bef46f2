#pragma once
// TF_DetailGrid2: the base of the product, family and product child-row
// windows, which edit one record of their caller's query. Its texts are
// Portuguese in every language; Novo and Grava may be replaced by a
// subclass, and every call of them inside the window goes through the
// replacement.

#include "framework/U_DetailGrid.h"
#include "platform/i18n/silang.h"

namespace framework {

class TF_DetailGrid2 : public TF_DetailGridBase {
public:
    explicit TF_DetailGrid2(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_DetailGrid2"; }

    i18n::TsiLang* siLang_F_DetailGrid2;

    // Asks "Deseja excluir registro?", then deletes MTable's current record
    // without showing the window.
    void ExcluiRegistro(db::TQuery* MTable);

    // The focused edit's exit check runs first.
    void Grava() override;
    // Only a focused TDBEdit delivers its text.
    void ExecutaOnExit() override;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action) override;
};

}  // namespace framework
