/*
 * Creates the product registry's main window with its name and caption.
 */
#include "products/U_Produtos.h"

namespace products {

TF_Produtos* F_Produtos = nullptr;

TF_Produtos::TF_Produtos(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Produtos");
    Caption = "Cadastro de Produtos";
}

}  // namespace products
