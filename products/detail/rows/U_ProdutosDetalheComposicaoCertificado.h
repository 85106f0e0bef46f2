#pragma once
// TF_ProdutosDetalheComposicaoCertificado: one line of the composition a
// product's certificate and transit guide declare.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"

namespace products {

class TF_ProdutosDetalheComposicaoCertificado : public framework::TF_DetailGrid2 {
public:
    TF_ProdutosDetalheComposicaoCertificado(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheComposicaoCertificado"; }

    ui::TDBEdit* DBEdit1;  // DESCRICAO
    ui::TDBEdit* DBEdit2;  // QUANTIDADE
    ui::TDBEdit* DBEdit3;  // PERCENTUAL
    // The line's percentage as stored when the window opened (0 on a new
    // line): the stored sum still holds it while the line is changed.
    double porcentagem_anterior = 0;

    void FormShow(rtl::TComponent* Sender) override;
};

extern TF_ProdutosDetalheComposicaoCertificado* F_ProdutosDetalheComposicaoCertificado;

// The before-post rule of the certificate lines: the product's percentages
// add up to at most 100.
void ValidaComposicaoCertificado(db::TDataSet* linha, double sequencialProduto);

}  // namespace products
