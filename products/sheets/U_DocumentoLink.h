#pragma once
// What the windows showing a technical sheet's document share: the label
// with the document's file name works as a link.

#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"

namespace products {

// The link's look on LABEL: underlined navy text, bold with the hand pointer
// while the mouse is over it, red while the button is pressed on it.
void PareceLink(ui::TLabel& rotulo);

// What the link shows for the document stored as CAMINHO: its file name
// (after the last "/" or "\\", so a path a Windows workstation stored shows
// its name too), or the last part of an address's path without its query;
// "Nenhum" when there is none.
rtl::String NomeDocumento(const rtl::String& caminho);

// The document chosen in DIALOGO; empty when the dialog is cancelled. A
// file that is not there is refused: "O arquivo não foi encontrado!" and the
// silent abort.
rtl::String EscolheDocumento(ui::TOpenDialog& dialogo);

// Copies the stored document (a path of this machine, or an http or https
// address) into the user's private folder under its file name and hands
// the copy to the desktop's viewer, only when it is a PDF. An address is
// fetched with the server's certificate checked, within a size bound and a
// stall limit, straight into the copy, while the window "TF_Progresso"
// shows how far it got and lets the user cancel (the silent abort).
// rtl::Exception, with nothing opened and no copy left, when the document
// cannot be had or is no PDF.
void AbreDocumento(const rtl::String& caminho);

}  // namespace products
