/*
 * Clamps a requested page into the document's page range and formats the page caption.
 */
#include "platform/ui/paging.h"

#include <algorithm>
#include <string>

namespace ui {

// Example: pedida 9 with total 5 gives 5; pedida 0 gives 1.
int PaginaMaisProxima(int pedida, int total) { return total < 1 ? 0 : std::clamp(pedida, 1, total); }

rtl::String LegendaDaPagina(int pagina, int total) {
    return "Página " + std::to_string(pagina) + " de " + std::to_string(total);
}

}  // namespace ui
