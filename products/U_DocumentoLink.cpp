#include "products/U_DocumentoLink.h"

namespace products {

using namespace ui;

void PareceLink(TLabel& rotulo) {
    TLabel* l = &rotulo;
    l->Font.Style = TFontStyles{fsUnderline};
    l->Font.Color = clNavy;
    l->OnMouseEnter = [l](rtl::TComponent*) {
        l->Cursor = crHandPoint;
        l->Font.Style = TFontStyles{fsBold, fsUnderline};
    };
    l->OnMouseLeave = [l](rtl::TComponent*) {
        l->Cursor = crDefault;
        l->Font.Style = TFontStyles{fsUnderline};
    };
    l->OnMouseDown = [l](rtl::TComponent*) { l->Font.Color = clRed; };
    l->OnMouseUp = [l](rtl::TComponent*) { l->Font.Color = clNavy; };
}

}  // namespace products
