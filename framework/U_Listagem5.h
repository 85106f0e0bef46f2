#pragma once
// Listings of the second generation, on the TF_Relatorio_Default5
// template: the rows behind a data grid or a grid-pack view, one column per
// grid column, values aligned by the kind of their field.

#include "framework/U_Relatorio_Default5.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"

namespace framework {

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    explicit TF_Listagem5(rtl::TComponent* owner);
    ~TF_Listagem5() override;
    const char* ClassName() const override { return "TF_Listagem5"; }

    report::TReportBand* ColumnHeaderBand1;
    report::TReportBand* DetailBand1;

    // Every column of the grid, hidden ones too; numbers right-aligned.
    void CriaRelatorio(ui::TDBGrid* Grid);
    // Every column of the view, hidden ones too; texts, numbers and dates
    // right-aligned.
    void CriaRelatorio(ui::TcxGridDBTableView* cxGridTV);
    // The visible columns of the view, aligned as for the table view.
    void CriaRelatorio(ui::TcxGridDBBandedTableView* cxGridBDTV);

private:
    void Monta(db::TDataSet* dataSet, const std::vector<ui::TcxGridDBColumn*>& colunas);
};

extern TF_Listagem5* F_Listagem5;

}  // namespace framework
