#include "framework/C_PesquisaGlobal5Report.h"

namespace framework {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_PesquisaGlobal5Report");
    Caption = "Pesquisa";
}

}  // namespace framework
