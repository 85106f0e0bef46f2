/*
 * Turns a print export's owner into the entry-note window, refusing any other owner with an
 * exception, and reads a number from the window's current note row.
 */
#include "printing/U_JanelaNotaEntrada.h"

namespace printing {

TJanelaNotaEntrada& JanelaNotaEntrada(rtl::TComponent* owner) {
    if (auto* janela = dynamic_cast<TJanelaNotaEntrada*>(owner)) return *janela;
    throw rtl::Exception(
        "Esta nota só pode ser impressa pela janela de notas de entrada: é dela que vêm o cliente e a transportadora.");
}

double CampoJanela(TJanelaNotaEntrada& janela, const char* campo) {
    return janela.NotaEntrada().FieldByName(campo)->AsFloat();
}

}  // namespace printing
