#pragma once
// TF_PesquisaGlobal5Report: a shared search window, created once when the library loads.

#include "platform/ui/forms.h"

namespace framework {

class TF_PesquisaGlobal5Report : public ui::TForm {
public:
    explicit TF_PesquisaGlobal5Report(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal5Report"; }
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace framework
