#pragma once
// TF_ProdutosDetalheTabelaNutricional: one line of a product's nutrition
// table, a nutrient with its amount per serving and its share of the daily
// value. The line's number is given when the line is added.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"

namespace products {

class TF_ProdutosDetalheTabelaNutricional : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the nutrition lines.
    TF_ProdutosDetalheTabelaNutricional(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheTabelaNutricional"; }

    ui::TDBText* DBText_Codigo;  // CODIGO
    ui::TDBEdit* DBEdit1;        // DESCRICAO
    ui::TDBEdit* DBEdit2;        // QUANTIDADE
    ui::TDBEdit* DBEdit3;        // PERCENTUAL_DIARIO

    void FormShow(rtl::TComponent* Sender) override;
};

extern TF_ProdutosDetalheTabelaNutricional* F_ProdutosDetalheTabelaNutricional;

}  // namespace products
