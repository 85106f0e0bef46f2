// How the report previews page: where each move and each typed page number
// lands, at the document's bounds.

#include <gtest/gtest.h>

#include "platform/ui/paging.h"

namespace {

using ui::LegendaDaPagina;
using ui::PaginaMaisProxima;

// The result is the request clamped into 1..total, or 0 whenever total is 0. For example, 1000 of
// 3 gives 3, and -7 of 3 gives 1.
TEST(UiPaging, AMoveLandsOnTheNearestPageThereIs) {
    struct Caso {
        const char* what;
        int pedida, total, pagina;
    };
    const Caso casos[] = {
        {"an empty document, first page", 1, 0, 0},
        {"an empty document, previous from nothing", -1, 0, 0},
        {"an empty document, a typed number", 5, 0, 0},
        {"one page, first", 1, 1, 1},
        {"one page, next", 2, 1, 1},
        {"one page, previous", 0, 1, 1},
        {"the first page of three", 1, 3, 1},
        {"previous from the first", 0, 3, 1},
        {"a negative number typed", -7, 3, 1},
        {"a middle page", 2, 3, 2},
        {"the last page", 3, 3, 3},
        {"next from the last", 4, 3, 3},
        {"a number typed far beyond the last", 1000, 3, 3},
    };
    // The case's description is streamed into the failure message to show which row failed.
    for (const Caso& c : casos) EXPECT_EQ(PaginaMaisProxima(c.pedida, c.total), c.pagina) << c.what;
}

TEST(UiPaging, TheCaptionSaysThePageAndHowMany) {
    // The caption puts the page number before the total page count.
    EXPECT_EQ(LegendaDaPagina(1, 1), "Página 1 de 1");
    EXPECT_EQ(LegendaDaPagina(12, 305), "Página 12 de 305");
}

}  // namespace
