#pragma once
// TF_DetailGrid5: the base of the technical-sheet windows, which edit one
// record of their caller's query. Its questions follow the active language;
// a delete may come already answered; the title click sorts its grids.

#include "framework/U_DetailGrid.h"
#include "platform/i18n/silang.h"
#include "platform/ui/dbgrids.h"

namespace framework {

class TF_DetailGrid5 : public TF_DetailGridBase {
public:
    explicit TF_DetailGrid5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_DetailGrid5"; }

    // IDS_0 (the delete question) and IDS_1 (the close question).
    i18n::TsiLang* siLang_F_DetailGrid5;

    // Asks IDS_0 when Pergunta is set; otherwise Retorno is the answer.
    // Anything but Yes (6) does nothing.
    void ExcluiRegistro(db::TQuery* MTable, bool Pergunta, int Retorno);

    // Not replaceable by subclasses: the window's own calls always run these.
    void Novo() final;
    void Grava() final;
    // The focus leaves whatever control has it.
    void ExecutaOnExit() override;
    void CliqueTitulo(ui::TColumn* Column);

    void B_NovoClick(rtl::TComponent* Sender) override;
    void B_GravaClick(rtl::TComponent* Sender) override;
    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action) override;
};

}  // namespace framework
