#pragma once
// TF_ProdutosDetalheGuiaEan13 ("Detalhes GTIN"): one bar code of a product
// for a company, of a standard (GTIN-8, -12, -13, -14 or internal use). A
// new row proposes the product's own bar code; a GTIN code is checked for
// its length and its digits before it is stored, an internal one is not.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class TF_ProdutosDetalheGuiaEan13 : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the GTIN rows.
    TF_ProdutosDetalheGuiaEan13(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheGuiaEan13"; }

    ui::TDBEdit* DBEdit1;    // CODIGO_EMPRESA
    ui::TSpeedButton* b_idioma;  // the company search
    ui::TLabel* Label4;      // the company's name, "-" until one is known
    ui::TDBEdit* DBEdit2;    // EMPRESA
    ui::TDBEdit* DBEdit3;    // CODIGO_EAN
    ui::TDBLookupComboBox* DBLookupComboBox1;  // PADRAO
    // The standards the list offers.
    db::TQuery* Q_padrao;
    db::TDataSource* DS_Padrao;

    void FormShow(rtl::TComponent* Sender) override;
    void b_idiomaClick(rtl::TComponent* Sender);
    // The company's name; on a new row, the product's bar code proposed
    // unless a row of the company already has it.
    void DBEdit1Exit(rtl::TComponent* Sender);
    // Only digits and backspace, unless the standard chosen is internal use.
    void DBEdit3KeyPress(rtl::TComponent* Sender, ui::Char& Key);
};

extern TF_ProdutosDetalheGuiaEan13* F_ProdutosDetalheGuiaEan13;

// The product's GTIN rows ("GTIN" tab).
extern const TTabelaFilha kEan13;

}  // namespace products
