#pragma once
// TF_PesquisaGlobal5: a shared search window, created once when the library loads.

#include "platform/ui/forms.h"

namespace framework {

class TF_PesquisaGlobal5 : public ui::TForm {
public:
    explicit TF_PesquisaGlobal5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal5"; }
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace framework
