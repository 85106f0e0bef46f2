#pragma once
// TF_PesquisaGlobal2: a shared search window, created once when the library loads.

#include "platform/ui/forms.h"

namespace framework {

class TF_PesquisaGlobal2 : public ui::TForm {
public:
    explicit TF_PesquisaGlobal2(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal2"; }
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace framework
