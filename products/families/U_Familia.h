#pragma once
// TF_Familia: the family list. The product detail window creates it without
// showing it, to open an incomplete family for completion; its list query
// is the dataset the family detail window edits, so the family's defaults,
// required fields and publication trigger live here.

#include "framework/C_EntryGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbgrids.h"

namespace products {

using rtl::String;

class TF_Familia : public framework::TF_EntryGrid2 {
public:
    explicit TF_Familia(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Familia"; }

    db::TQuery* Q_Familia;
    db::TDataSource* DS_Familia;
    db::TUpdateSQL* Upd_Familia;
    ui::TDBGrid* DBGrid1;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormDestroy(rtl::TComponent* Sender) override;
    void B_NovoClick(rtl::TComponent* Sender);
    void B_AlteraClick(rtl::TComponent* Sender) override;
    void B_ExcluiClick(rtl::TComponent* Sender) override;
    void B_PrintClick(rtl::TComponent* Sender) override;
    void DBGrid1DblClick(rtl::TComponent* Sender);
    void DBGrid1TitleClick(ui::TColumn* Column);
    void Q_FamiliaAfterInsert(db::TDataSet* DataSet);
    void Q_FamiliaBeforePost(db::TDataSet* DataSet);

    // Opens the family of that code for completion when one of its required
    // fields is empty; a complete or unknown family opens nothing, and no
    // failure leaves here.
    void ValidarAbrirModoEdicao(double codigoFamilia);

private:
    String SQLFamilia;
};

}  // namespace products
