#pragma once
// TF_ProdutosDetalhe_Rotulo: a product's label registration with one
// company; a product has at most one per company. Made for each use.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"

namespace products {

class TF_ProdutosDetalhe_Rotulo : public framework::TF_DetailGrid2 {
public:
    TF_ProdutosDetalhe_Rotulo(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalhe_Rotulo"; }

    ui::TDBEdit* edtEmpresa;
    ui::TSpeedButton* btnEmpresa;
    ui::TDBText* DBText_RazaoSocial;
    ui::TDBEdit* edtRotulo;

    void FormShow(rtl::TComponent* Sender) override;
    void B_GravaClick(rtl::TComponent* Sender) override;
    void btnEmpresaClick(rtl::TComponent* Sender);
    void edtEmpresaExit(rtl::TComponent* Sender);

private:
    // True when the product already has a registration with the company.
    bool ValidaEmpresaRotulo(double sequencialProduto, double empresa) const;
};

extern TF_ProdutosDetalhe_Rotulo* F_ProdutosDetalhe_Rotulo;

}  // namespace products
