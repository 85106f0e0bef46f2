#pragma once
// TF_PesquisaGlobal: a shared search window, created once when the library loads.

#include "platform/ui/forms.h"

namespace framework {

class TF_PesquisaGlobal : public ui::TForm {
public:
    explicit TF_PesquisaGlobal(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal"; }
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace framework
