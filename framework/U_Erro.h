#pragma once
// TF_Erro: the window every unhandled exception of the library ends in.
// Translate is the application's exception handler.

#include "platform/ui/forms.h"

namespace framework {

class TF_Erro : public ui::TForm {
public:
    explicit TF_Erro(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Erro"; }

    // Shows the exception to the user.
    void Translate(rtl::TComponent* sender, const rtl::Exception& e);
};

extern TF_Erro* F_Erro;

}  // namespace framework
