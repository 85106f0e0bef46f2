#pragma once
// TF_ProdutosDetalheConversaoUnidade: a unit the product's material is
// bought in, with its factor to the material's own unit; at most one of a
// material's units is its default. The conversion of the product's own
// unit keeps its unit and factor.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class TF_ProdutosDetalheConversaoUnidade : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the conversions.
    TF_ProdutosDetalheConversaoUnidade(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheConversaoUnidade"; }

    ui::TDBEdit* DBEdit11;  // UNIDADE_MEDIDA_CONVERSAO
    ui::TSpeedButton* b_unidade;
    ui::TDBText* DBText_Unidade;
    ui::TDBEdit* DBEdit12;         // FATOR_CONVERSAO
    ui::TDBCheckBox* DBCheckBox1;  // UNIDADE_DEFAULT

    void FormShow(rtl::TComponent* Sender) override;
    // Both refuse a second default unit of the material before saving.
    void B_GravaClick(rtl::TComponent* Sender) override;
    void B_NovoClick(rtl::TComponent* Sender) override;
    void b_unidadeClick(rtl::TComponent* Sender);
    void DBEdit11Exit(rtl::TComponent* Sender);

private:
    void ValidaUnidadeDefault();
};

extern TF_ProdutosDetalheConversaoUnidade* F_ProdutosDetalheConversaoUnidade;

// The unit conversions of the product's material ("Conversão Unidades").
extern const TTabelaFilha kConversaoUnidade;

}  // namespace products
