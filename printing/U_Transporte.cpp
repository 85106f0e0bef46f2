/*
 * Carried-forward paging for item areas. TransportaPagina closes a page and opens the next. Each
 * area's `linha` refers to the form's own line counter, so the resets here move the form's next
 * print too. An area with `antesDoItem` defers its brought-forward line to TrazTransporte, which
 * prints it before the area's next item.
 */
#include "printing/U_Transporte.h"

#include <cmath>

namespace printing {

namespace {

// An area with `somentePositivo` carries only a total above zero; any other area carries every
// total, zero and negative included.
bool Transporta(const TAreaEmCurso& a) { return !a.area.somentePositivo || a.total > 0; }

// Prints at the area's current line, then moves the next print one line down.
void ImprimeDeTransporte(charprint::TRDprint& printer, TAreaEmCurso& a) {
    printer.Imp(a.linha, a.area.deTransporte.coluna, TextoTransporte(a.area.deTransporte, a.total));
    ++a.linha;
    a.transportou = true;
}

}  // namespace

String TextoTransporte(const TLinhaTransporte& linha, double total) {
    return linha.rotulo + rtl::FormatFloat(linha.formato, total);
}

void ImprimeMascaras(charprint::TRDprint& printer, const std::vector<TMascara>& mascaras) {
    for (const TMascara& m : mascaras) printer.Imp(m.linha, m.coluna, m.texto);
}

void TransportaPagina(charprint::TRDprint& printer, std::span<TAreaEmCurso> areas,
                      const std::vector<TMascara>& mascaras, const std::function<void()>& rodape,
                      const std::function<void()>& cabecalho) {
    // The carried-forward lines go first, below each area's last printed line, and come before the
    // masks and the foot, so the foot can't overwrite them.
    for (const TAreaEmCurso& a : areas)
        if (Transporta(a)) printer.Imp(a.linha, a.area.aTransportar.coluna, TextoTransporte(a.area.aTransportar, a.total));
    ImprimeMascaras(printer, mascaras);
    if (rodape) rodape();
    printer.NovaPagina();
    cabecalho();
    for (TAreaEmCurso& a : areas) {
        a.linha = a.area.primeiraLinha;
        a.transportou = false;
        a.aTrazer = a.area.antesDoItem;
        if (!a.aTrazer && Transporta(a)) ImprimeDeTransporte(printer, a);
    }
}

// Clearing `aTrazer` first means only the first item after a page break gets the line. For
// example, a total of 0.004 prints nothing, while -0.01 prints.
void TrazTransporte(charprint::TRDprint& printer, TAreaEmCurso& area) {
    if (!area.aTrazer) return;
    area.aTrazer = false;
    // What prints as 0,00 is no amount to bring forward.
    if (std::abs(area.total) >= 0.005) ImprimeDeTransporte(printer, area);
}

}  // namespace printing
