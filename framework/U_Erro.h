#pragma once
// TF_Erro: the window every unhandled exception of the library ends in.
// Translate is the application's exception handler: it shows the text that
// the database gives for the raw message, keeping the raw message for
// support, or, for a failed accounting run ("CTB_ONLINE"), lists the
// inconsistencies that the database recorded.

#include <exception>

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

namespace framework {

using rtl::String;

class TF_Erro : public ui::TForm {
public:
    explicit TF_Erro(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Erro"; }

    // The raw message of the last exception shown.
    String sMensagemTecnica;

    ui::TImage* Image1;
    ui::TImage* Image2;
    ui::TMemo* Memo1;
    ui::TSpeedButton* SpeedButton1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Copiarinformaestcnicas1;
    ui::TMenuItem* Fechar1;

    // The application's exception handler.
    void Translate(rtl::TComponent* sender, const rtl::Exception& e);
    virtual void SpeedButton1Click(rtl::TComponent* Sender);
    // Both texts under their headings, as plain text on the clipboard.
    virtual void Copiarinformaestcnicas1Click(rtl::TComponent* Sender);

private:
    void MostraMensagem(const rtl::Exception& e);
    static bool ConexaoPerdida(const rtl::Exception& e);
    bool MostraInconsistencias();
};

extern TF_Erro* F_Erro;

// What the user reads when the database connection was lost: with a change
// typed and not saved, and with nothing typed.
extern const char* const kConexaoPerdida;
extern const char* const kConexaoPerdidaSemDigitacao;

// The text a user reads for a failure, from the database's error-text
// routine: a refusal of the server in the system's words, with what to do;
// a text of the system's own as it is. When the routine cannot be asked, a
// refusal of the server still reads in the system's words. For the windows
// that tell a failure in a message of their own.
String TextoDoErro(const std::exception& e);

}  // namespace framework
