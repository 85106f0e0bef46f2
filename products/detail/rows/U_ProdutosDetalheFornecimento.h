#pragma once
// TF_ProdutosDetalheFornecimento: a supplier of the product's material,
// with the supplier's own code and description for it. A supplier may
// supply the material under several codes, each once.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class TF_ProdutosDetalheFornecimento : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the suppliers.
    TF_ProdutosDetalheFornecimento(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheFornecimento"; }

    ui::TDBEdit* DBEdit1;  // CODIGO_FORNECEDOR
    ui::TSpeedButton* b_fornecedor;
    ui::TDBText* DBText_RazaoSocial;
    ui::TDBEdit* DBEdit2;  // DESCRICAO
    // The unit, chosen among the registry's units by their description.
    ui::TDBLookupComboBox* DBLookupComboBox1;
    db::TQuery* Q_Unidade;
    db::TDataSource* DS_Unidade;
    ui::TDBEdit* DBEdit3;  // CODIGO_MATERIAL_FORNECEDOR
    ui::TDBEdit* DBEdit4;  // CATEGORIA
    ui::TDBEdit* DBEdit5;  // SUBCATEGORIA
    ui::TDBEdit* DBEdit6;  // GRUPO
    ui::TDBEdit* DBEdit7;  // SUBGRUPO

    void FormShow(rtl::TComponent* Sender) override;
    void b_fornecedorClick(rtl::TComponent* Sender);
    void DBEdit1Exit(rtl::TComponent* Sender);
};

extern TF_ProdutosDetalheFornecimento* F_ProdutosDetalheFornecimento;

// The suppliers of the product's material ("Compra").
extern const TTabelaFilha kFornecimento;

}  // namespace products
