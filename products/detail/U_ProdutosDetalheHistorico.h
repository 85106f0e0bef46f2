#pragma once
// The product's change log on the detail window's tab "Histórico
// Alteração": the changes of the product's row between two days, newest
// first.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/stdctrls.h"

namespace products {

class IProdutosDetalhe;

// The tab's controls and query, owned by the detail window.
class THistoricoAlteracao : public rtl::TComponent {
public:
    // Makes the tab on PAGINAS.
    THistoricoAlteracao(IProdutosDetalhe& produto, ui::TPageControl* paginas);

    // The first and last days; blank ("  /  /    ") when none is given.
    ui::TDateEdit* dedtDataInicial;
    ui::TDateEdit* dedtDataFinal;
    ui::TButton* b_executa;
    db::TQuery* Q_Historico;
    db::TDataSource* DS_Historico;
    ui::TDBGrid* cxGridHistorico;

    // "Pesquisar": both days are required, the first not after the last.
    void b_executaClick(rtl::TComponent* Sender);

private:
    IProdutosDetalhe& produto_;
};

}  // namespace products
