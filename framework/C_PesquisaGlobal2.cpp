#include "framework/C_PesquisaGlobal2.h"

namespace framework {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_PesquisaGlobal2");
    Caption = "Pesquisa";
}

}  // namespace framework
