#pragma once
// TF_Produtos: the product registry's main window, the one window the host
// reaches directly.

#include "platform/ui/forms.h"

namespace products {

class TF_Produtos : public ui::TForm {
public:
    explicit TF_Produtos(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Produtos"; }
};

extern TF_Produtos* F_Produtos;

}  // namespace products
