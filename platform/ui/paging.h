#pragma once
// How the report previews page: the page a move or a typed number lands on,
// and the caption that tells where the user is. The window preview and the
// character printer's preview both page this way.

#include "platform/rtl/strings.h"

namespace ui {

// The page of a document of TOTAL pages that a move to PEDIDA shows: the
// nearest page there is (1..TOTAL), so that a number typed beyond the last
// page shows the last; 0 when the document has no page.
int PaginaMaisProxima(int pedida, int total);
// "Página N de M".
rtl::String LegendaDaPagina(int pagina, int total);

}  // namespace ui
