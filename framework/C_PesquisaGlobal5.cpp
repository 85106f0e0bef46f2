#include "framework/C_PesquisaGlobal5.h"

namespace framework {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_PesquisaGlobal5");
    Caption = "Pesquisa";
}

}  // namespace framework
