#pragma once
// The composition of a product: its component products per warehouse, with
// quantity, financial and weight shares. TF_ProdutosDetalheComposicaoProduto
// edits one row; the rules every row keeps run before it is posted.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class IProdutosDetalhe;

class TF_ProdutosDetalheComposicaoProduto : public framework::TF_DetailGrid2 {
public:
    TF_ProdutosDetalheComposicaoProduto(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheComposicaoProduto"; }

    ui::TDBEdit* DBEdit2;  // CODIGO_PRODUTO of the component
    ui::TSpeedButton* b_material;
    ui::TDBText* DBText_Descricao;
    ui::TDBEdit* DBEdit3;  // QUANTIDADE
    ui::TDBCheckBox* DBCheckBox_Bonificado;
    ui::TDBEdit* DBEdit4;  // PERCENTUAL_FINANCEIRO
    ui::TDBEdit* DBEdit5;  // PERCENTUAL_PESO
    ui::TDBCheckBox* DBCheckBox_BaixaEstoque;
    ui::TDBEdit* DBEdit1;  // CODIGO_ALMOXARIFADO
    ui::TSpeedButton* b_almoxarifado;
    ui::TDBText* DBText_Almoxarifado;

    // The commit hook sets the composition and similar-product buttons.
    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    void b_materialClick(rtl::TComponent* Sender);
    // The component's description and key from the typed code.
    void DBEdit2Exit(rtl::TComponent* Sender);
    void b_almoxarifadoClick(rtl::TComponent* Sender);
    void DBEdit1Exit(rtl::TComponent* Sender);
};

extern TF_ProdutosDetalheComposicaoProduto* F_ProdutosDetalheComposicaoProduto;

// The composition rows (Q_Composicao) of the "Composição" tab.
extern const TTabelaFilha kComposicao;

// The composition dataset with its tab, its grid's menu and the rules of
// its rows; the rows' window is made by CriaJanelasFilhas.
void CriaComposicao(IProdutosDetalhe& produto);

// The composition delete: refused silently, after the warning, while an
// order of the warehouse's company has the product shipped; otherwise the
// row's window asks and deletes it. The last row's delete clears the
// product's "Por Composição Produto".
void b_exclui_composicao_Click(IProdutosDetalhe& produto);

// With the research-and-development permission: the composition buttons
// are off while the product has similar products, the similar-product
// buttons while it has a composition (a product has one or the other).
void controlaBotoesComposicao(IProdutosDetalhe& produto);

}  // namespace products
