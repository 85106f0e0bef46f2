#include "framework/C_PesquisaGlobal.h"

namespace framework {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_PesquisaGlobal");
    Caption = "Pesquisa";
}

}  // namespace framework
