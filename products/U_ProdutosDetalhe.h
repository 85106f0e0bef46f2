#pragma once
// TF_ProdutosDetalhe: the product detail window, which edits the current row
// of the product list's query. This is the part of it that the list window
// and the product's record rules reach: the publication fields, the
// stock-change flag, the code the product had when the window opened, the
// controls the rules focus and the pages of the language and GTIN rows.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"

namespace products {

using rtl::String;

class TF_ProdutosDetalhe : public framework::TF_DetailGrid2 {
public:
    // DADOS: the list window's data source, which the controls show.
    TF_ProdutosDetalhe(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalhe"; }

    // "I" insert, "U" update, "N" none: what the publication sends.
    String Tipo_Operacao = "N";
    // "S" when a change is due to be published.
    String EnviaWebHooks = "N";
    // A change of the stock settings is under way: the field checks wait.
    bool V_ALTERANDO_ESTOQUE = false;
    // The code the product had when the window opened.
    double v_codigo_produto_old = 0;

    ui::TPageControl* PageControl2;
    ui::TTabSheet* TabFichaTecnica;
    ui::TTabSheet* TabIdiomas;
    ui::TTabSheet* tabGtin;
    ui::TPageControl* pgFichaTecnica;
    ui::TTabSheet* TabGeral;
    ui::TDBEdit* DBEdit1;
    ui::TDBEdit* DBEdit_Descricao;
    ui::TDBEdit* DBEdit2;
    ui::TDBEdit* DBEdit17;
    ui::TcxDBSpinEdit* cxDBSpinEdit1;
    ui::TDBEdit* edtCamara;
    ui::TDBEdit* edtCategoriaSIF;
    // The product's descriptions per language and its GTIN rows.
    db::TQuery* Q_Descricao;
    db::TQuery* Q_EAN13;

    void FormShow(rtl::TComponent* Sender) override;
};

extern TF_ProdutosDetalhe* F_ProdutosDetalhe;

// A query of the registry's windows on "Data_Base", owned by DONO.
db::TQuery* NovaConsulta(rtl::TComponent* dono, const char* nome, const String& sql);

}  // namespace products
