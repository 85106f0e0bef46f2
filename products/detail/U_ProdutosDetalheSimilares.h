#pragma once
// The other products a product relates to, besides its components: its
// similar products (which may replace it; edited in their grid), the
// products whose traceability it carries, and its similar pallet products.
// Each row is written at once.

#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class IProdutosDetalhe;

// Q_Grupo_Produto, Q_ComposicaoRastreabilidade and Q_Similar_Pallet.
extern const TTabelaFilha kGrupoProduto;
extern const TTabelaFilha kComposicaoRastreabilidade;
extern const TTabelaFilha kSimilarPallet;

// The three datasets, the "Similares" tab with its grid and the group
// "Similares Pallet", and the group "Composição Rastreabilidade" at the
// bottom of the "Composição" tab, with their buttons and menus.
void CriaSimilares(IProdutosDetalhe& produto);

// A product with a composition gets no similar products: refused with the
// message and the grid's editing off; otherwise a new row in the grid.
void b_add_grupo_Click(IProdutosDetalhe& produto);
// The current similar product goes, after the question, unless the
// product has a composition.
void b_exclui_grupo_Click(IProdutosDetalhe& produto);
// The button of the grid's "Produto" column: a product not yet similar
// (nor the product itself) chosen in a search, and the row posted.
void cxGridDBColumn5PropertiesButtonClick(IProdutosDetalhe& produto);

void btnAddComposicaoRastClick(IProdutosDetalhe& produto);
void btnExcluiComposicaoRastClick(IProdutosDetalhe& produto);
void btnAddSimilaresPalletClick(IProdutosDetalhe& produto);
void btnExcluiSimilaresPalletClick(IProdutosDetalhe& produto);

}  // namespace products
