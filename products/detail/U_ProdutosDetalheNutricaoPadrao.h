#pragma once
// The nutrition table and the quality standards of a product's technical
// sheet: the nutrition lines (edited through their child-row window, each
// numbered after the product's highest), the microbiological standard and
// the quality characteristics (one dataset of the visible type, edited in
// the tab's grid, every posted line written at once), and the copy of
// either list from another product.

#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class IProdutosDetalhe;

// The product's nutrition lines ("Tabela Nutricional" tab).
extern const TTabelaFilha kTabelaNutricional;

// The standards' dataset, tabs and copies, owned by the detail window. The
// nutrition tab (made from kTabelaNutricional) must exist first: its copy
// button is put on it.
class TNutricaoPadrao : public rtl::TComponent {
public:
    explicit TNutricaoPadrao(IProdutosDetalhe& produto);

    // The lines of the type whose tab is visible ("M" microbiological, "Q"
    // quality), by the product and TIPO_PADRAO.
    db::TQuery* Q_PadraoProduto;
    ui::TSpeedButton* btnAddMicrobiologico;
    ui::TSpeedButton* btnAlteraMicrobiologico;
    ui::TSpeedButton* btnExcluiMicrobiologico;
    ui::TSpeedButton* btnCopiaMicrobiologico;
    ui::TSpeedButton* btnAddCaracteristicasQualidade;
    ui::TSpeedButton* btnAlteraCaracteristicasQualidade;
    ui::TSpeedButton* btnExcluiCaracteristicasQualidade;
    ui::TSpeedButton* btnCopiaCaracteristicasQualidade;
    ui::TDBGrid* cxGridPadraoMicrobiologico;
    ui::TDBGrid* cxGridCaracteristicasQualidade;
    // The standards grids' menu: add, change, delete and copy of the
    // visible tab.
    ui::TPopupMenu* PopupPadrao;
    ui::TSpeedButton* b_copiar;  // "Copiar Tabela" of the nutrition tab
    // The product's INGREDIENTES, beside its nutrition lines; saved with the product.
    ui::TDBMemo* DBMemoIngredientes;

    // Each only while its button is enabled, after the product first: a
    // new line, the current line into edit, the current line deleted once
    // the user confirms.
    void EditaPadrao(ui::TSpeedButton* botao, TOperacaoFilha operacao);
    // The nutrition lines of another product added after this product's,
    // keeping their numbers.
    void b_copiar_Click(rtl::TComponent* Sender);
    // The standard lines of the visible type of another product that has
    // some, added after the user confirms.
    void btnCopiaMicrobiologicoClick(rtl::TComponent* Sender);

private:
    // "Q" while the quality characteristics tab is visible, else "M".
    String TipoVisivel() const;
    // The other product chosen in the search over SQL (its key), after the
    // product first, which happens also when the search is cancelled.
    rtl::Variant EscolheOrigem(const String& sql);
    // The copy block BLOCO with this product's key and the chosen one bound.
    void Copia(const char* bloco, const rtl::Variant& origem, const String& tipo);
    IProdutosDetalhe& produto_;
};

}  // namespace products
