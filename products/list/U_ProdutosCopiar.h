#pragma once
// TF_ProdutosCopiar: the copy dialog of the product list. It makes a new
// product from an existing one (new key, code and bar code, the product row
// and its child rows) in one transaction, publishes it before the commit,
// and offers another copy.

#include "framework/C_Filter5.h"
#include "framework/NumEdit.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_ProdutosCopiar : public framework::TFilter5 {
public:
    // VNOMETELA names what is copied in the caption; it must be given.
    TF_ProdutosCopiar(rtl::TComponent* AOwner, const String& vNomeTela);
    const char* ClassName() const override { return "TF_ProdutosCopiar"; }

    double vSQ_Produto = 0;
    double vCOD_Produto = 0;
    double vCOD_Material = 0;
    // The next exit of the source code generates a new key and code.
    bool geraNumero = true;

    ui::TLabel* Label1;
    framework::TNumEdit* edt_CodigoOrigem;
    ui::TSpeedButton* b_CodigoOrigem;
    ui::TDBText* txt_DescricaoOrigem;
    ui::TLabel* Label2;
    framework::TNumEdit* edt_NovoCodigo;
    db::TQuery* Q_DescricaoMaterial;
    db::TDataSource* DS_DescricaoMaterial;

    void b_CodigoOrigemClick(rtl::TComponent* Sender);
    void edt_CodigoOrigemKeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);
    void edt_CodigoOrigemExit(rtl::TComponent* Sender);
    void edt_NovoCodigoExit(rtl::TComponent* Sender);
    // The copy; on success the dialog stays open when another copy is wanted.
    void SpeedButton2Click(rtl::TComponent* Sender) override;
    // Publishes the new product; raises when the web service refuses it.
    void PublicaProdutoCopiado(const String& SequencialProduto);

private:
    void Copia(double origem);
};

}  // namespace products
