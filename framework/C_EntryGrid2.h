#pragma once
// TF_EntryGrid2: the base of the product and family lists. Its filter is
// the criterion window TF_FiltroGlobal, which always starts from the
// statement the list showed first; the last criterion, order and extra
// condition are offered again at each filtering. Texts are Portuguese in
// every language.

#include "framework/U_EntryGrid.h"

namespace framework {

class TF_EntryGrid2 : public TF_EntryGridBase {
public:
    explicit TF_EntryGrid2(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_EntryGrid2"; }

    // The statement of MainTableFiltro when the list showed.
    String SQL_INICIAL_Filtro;
    String ULTIMO_CRITERIO_Filtro;
    // The comma text of the filter window's order list, or the quoted
    // column of the last title sort.
    String ULTIMO_ORDER_BY_Filtro;
    String ULTIMA_CONDICAO_EXTRA;
    // The query filters act on; MainTable unless set.
    db::TQuery* MainTableFiltro = nullptr;

    ui::TMenuItem* N1;
    ui::TMenuItem* Permissoes1;

    void SetMaintableFiltro(db::TQuery* Query) { MainTableFiltro = Query; }
    String GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    String GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Filters with CONDICAO added to the user's criterion, without showing
    // the filter window.
    void AplicaFiltro(const String& Condicao);
    // The current row of MainTable shows the database's values for it as
    // unchanged data; PCHAVEUNICA names its key column. The other rows keep
    // their pending changes.
    void AtualizaValueFields(const String& pChaveUnica);
    // Each click on the same column reverses the order.
    void OnCliqueTitulo(ui::TColumn* Column);

    void FormShow(rtl::TComponent* Sender) override;
    // The window previews keys: Enter always moves to the next control.
    void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key) override;
    void B_FiltroClick(rtl::TComponent* Sender) override;
    void B_PrintClick(rtl::TComponent* Sender) override;

private:
    // OCULTO: the filter window is not shown and CONDICAO is its extra
    // condition.
    void Filtra(bool oculto, const String& condicao);
};

// The title sort of the lists' own title-click handlers; the sorted column
// is remembered as the order of the next filtering.
void OrdenaPorTitulo(ui::TDBGrid*& Grid, ui::TColumn* Column);

}  // namespace framework
