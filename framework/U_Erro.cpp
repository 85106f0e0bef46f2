#include "framework/U_Erro.h"

#include "platform/ui/dialogs.h"

namespace framework {

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(rtl::TComponent* owner) : ui::TForm(owner) {
    SetName("F_Erro");
    Caption = "Mensagem";
}

void TF_Erro::Translate(rtl::TComponent*, const rtl::Exception& e) {
    ui::MessageDlg(e.Message, ui::mtError, {ui::mbOK}, 0);
}

}  // namespace framework
