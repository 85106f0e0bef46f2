#pragma once
// TF_PesquisaGlobal: the shared search window over a statement that the
// caller writes into its query. The word box feeds the bound parameter
// WordSearch (containing, starting or ending with the typed text), and a
// title click sorts the list by that column, ascending and descending in
// turn. Open hands back one column of the chosen row and keeps them all.

#include <vector>

#include "framework/C_PesquisaBase.h"
#include "platform/ui/stdctrls.h"

namespace framework {

// The toggling title sort: the statement behind the grid, cut at its first
// "where" and "order by", ordered by the clicked column (ascending, or
// descending when it was ascending by it), its parameter values kept. When
// the new statement fails, "Erro no filtro!" and the previous statement
// opens again.
void OrdenaGridPorColuna(ui::TDBGrid* Grid, ui::TColumn* Column);

class TF_PesquisaGlobal : public TF_PesquisaBase {
public:
    explicit TF_PesquisaGlobal(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal"; }

    ui::TSpeedButton* B_Pesquisa;
    ui::TRadioButton* RadioButton1;  // "Conteúdo"
    ui::TRadioButton* RadioButton2;  // "Iniciado por"
    ui::TRadioButton* RadioButton3;  // "Finalizado por"
    ui::TLabel* Label1;

    // The 1-based column whose value Open returns.
    int ResultField = 1;
    // Shows the word panel; the statement then uses the parameter WordSearch.
    bool WordSearch = false;

    // Runs the statement the caller put into Query: the value of column
    // ResultField of the chosen row, Null when the user cancelled.
    Variant Open();
    // Column INDEX (1-based) of the row chosen by the last confirmed Open.
    Variant GetResults(int index) const;

    virtual void B_PesquisaClick(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
    virtual void DBGrid1TitleClick(ui::TColumn* Column);

private:
    // The parameter WordSearch from the typed text and the search mode.
    void DefineParametro();
    std::vector<Variant> Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace framework
