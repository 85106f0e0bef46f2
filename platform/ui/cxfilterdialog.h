#pragma once
// The filter a column of a grid that filters its rows offers: the column's
// distinct texts to tick and a typed condition (an operator and a value).
// "&OK" sets the column's filter, "&Limpar" takes it away, "&Cancela" leaves
// it as it was.

#include "platform/ui/checklistbox.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/forms.h"

namespace ui {

class TcxFilterDialog : public TForm {
public:
    TcxFilterDialog(rtl::TComponent* owner, TcxGridDBTableView& view, TcxGridDBColumn& column);
    const char* ClassName() const override { return "TcxFilterDialog"; }

    TLabel* lblValores;
    TCheckListBox* lstValores;
    TLabel* lblOperador;
    TComboBox* cmbOperador;
    TLabel* lblValor;
    TEdit* edtValor;
    TButton* btnOK;
    TButton* btnLimpar;
    TButton* btnCancela;

    // The filter as the dialog holds it.
    TcxGridColumnFilter Filter() const;
};

// The column offers its filter (the mark at the end of its title).
bool OffersFilter(const TcxGridDBTableView& view, const TcxGridDBColumn& column);

// Shows the column's filter dialog and sets what the user chose.
void ShowColumnFilter(TcxGridDBTableView& view, TcxGridDBColumn& column);

}  // namespace ui
