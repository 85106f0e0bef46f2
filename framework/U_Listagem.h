#pragma once
// Listings of the first generation: the rows behind a data grid in the
// grid's visible columns, on the TF_Relatorio_Default template. Also the
// column placement both generations share.

#include <vector>

#include "framework/U_Relatorio_Default.h"
#include "platform/ui/dbgrids.h"

namespace framework {

using rtl::String;

// One column as its grid gives it: caption, field, width in screen pixels
// (listing units), and how its title and its values are aligned.
struct TColunaListagem {
    String Titulo;
    String Campo;
    int Largura = 0;
    report::TAlignment AlinhamentoTitulo = report::taLeftJustify;
    report::TAlignment AlinhamentoValor = report::taLeftJustify;
};

// Where a listing puts its columns: the titles in the column header band,
// the values in the detail band; the footer items follow the page when it
// turns to landscape.
struct TBandasListagem {
    report::TReport* Relatorio = nullptr;
    report::TReportBand* Cabecalho = nullptr;
    report::TReportBand* Detalhe = nullptr;
    std::vector<report::TReportItem*> Rodape;
};

// The report's dataset becomes DATASET; without one nothing more is done.
// Each column goes to the right of the ones before it, 10 units apart. The
// first that does not fit across a portrait page turns the page to
// landscape, once, and moves the footer items 328 units to the right (the
// page is that much wider). A column that does not fit even then is left
// out; narrower ones after it may still fit.
void MontaListagem(const TBandasListagem& bandas, db::TDataSet* dataSet, const std::vector<TColunaListagem>& colunas);

class TF_Listagem : public TF_Relatorio_Default {
public:
    explicit TF_Listagem(rtl::TComponent* owner);
    ~TF_Listagem() override;
    const char* ClassName() const override { return "TF_Listagem"; }

    report::TReportBand* ColumnHeaderBand1;
    report::TReportBand* DetailBand1;

    // The visible columns of the grid, in grid order; titles aligned as the
    // column titles, values as the columns.
    void CriaRelatorio(ui::TDBGrid* Grid);
};

extern TF_Listagem* F_Listagem;

}  // namespace framework
