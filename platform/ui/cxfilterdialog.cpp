/*
 * Builds a modal form for one grid column's filter: a check list of the column's distinct texts, a
 * drop-down of operators and a value edit, placed at fixed positions and preloaded from the
 * column's current filter. Filter() reads the three controls back into a filter. ShowColumnFilter
 * creates the dialog and runs it modally. It then sets that filter, sets an empty one or leaves
 * the column as it was, depending on the button pressed, and frees the dialog on every path out.
 */
#include "platform/ui/cxfilterdialog.h"

#include <algorithm>
#include <tuple>

namespace ui {

namespace {

// The third button's modal result; ShowColumnFilter tests the result against this same constant,
// so the two stay in step.
constexpr TModalResult kLimpar = mrAll;

void Place(TControl& c, int left, int top, int width, int height) {
    std::tie(c.Left, c.Top, c.Width, c.Height) = std::tie(left, top, width, height);
}

}  // namespace

TcxFilterDialog::TcxFilterDialog(rtl::TComponent* owner, TcxGridDBTableView& view, TcxGridDBColumn& column)
    : TForm(owner) {
    SetName("cxFilterDialog");
    Caption = "Filtrar: " + column.DisplayCaption();
    Width = 320;
    Height = 380;
    // Each label is made after the control it names and gets it as its focus control, so the
    // label's hotkey moves the focus to that control.
    auto label = [this](const char* name, const char* caption, TWinControl* to, int top) {
        auto* l = NewControl<TLabel>(this, this, name);
        l->Caption = caption;
        l->SetFocusControl(to);
        Place(*l, 8, top, 300, 16);
        return l;
    };
    lstValores = NewControl<TCheckListBox>(this, this, "lstValores");
    Place(*lstValores, 8, 26, 296, 200);
    lblValores = label("lblValores", "&Valores", lstValores, 8);
    cmbOperador = NewControl<TComboBox>(this, this, "cmbOperador");
    cmbOperador->Style = csDropDownList;
    // The empty first item stands for no condition, which the grid's filter test treats as passing
    // every record.
    for (const char* op : {"", "=", "<>", "<", "<=", ">", ">=", "Contendo", "Iniciado", "Finalizado"}) cmbOperador->Items.Add(op);
    Place(*cmbOperador, 8, 252, 120, 21);
    lblOperador = label("lblOperador", "&Condição", cmbOperador, 234);
    edtValor = NewControl<TEdit>(this, this, "edtValor");
    Place(*edtValor, 136, 252, 168, 21);
    auto button = [this](const char* name, const char* caption, TModalResult result, int left) {
        auto* b = NewControl<TButton>(this, this, name);
        b->Caption = caption;
        b->ModalResult = result;
        Place(*b, left, 300, 92, 25);
        return b;
    };
    btnOK = button("btnOK", "&OK", mrOk, 8);
    btnOK->Default = true;
    btnLimpar = button("btnLimpar", "&Limpar", kLimpar, 110);
    btnCancela = button("btnCancela", "&Cancela", mrCancel, 212);
    btnCancela->Cancel = true;
    lblValor = label("lblValor", "V&alor", edtValor, 234);
    lblValor->Left = 136;
    lblValor->Width = 168;
    lblOperador->Width = 120;

    // One row per distinct text, ticked when the column's current filter lists it; with ticked
    // values {"SP"} and texts "RJ", "SP", only the second row is ticked.
    for (const String& value : view.FilterValues(&column)) {
        lstValores->Items.Add(value);
        const auto& ticked = column.Filter.Values;
        lstValores->SetChecked(lstValores->Items.Count() - 1, std::find(ticked.begin(), ticked.end(), value) != ticked.end());
    }
    // IndexOf gives -1 for an operator not in the list; std::max turns that into 0, the empty
    // item.
    cmbOperador->SetItemIndex(std::max(0, cmbOperador->Items.IndexOf(column.Filter.Operator)));
    edtValor->SetText(column.Filter.Value);
}

TcxGridColumnFilter TcxFilterDialog::Filter() const {
    TcxGridColumnFilter filter;
    for (int i = 0; i < lstValores->Items.Count(); ++i)
        if (lstValores->Checked(i)) filter.Values.push_back(lstValores->Items[i]);
    filter.Operator = cmbOperador->Text();
    filter.Value = edtValor->Text();
    return filter;
}

bool OffersFilter(const TcxGridDBTableView& view, const TcxGridDBColumn& column) {
    return view.SortsAndFilters() && view.OptionsCustomize.ColumnFiltering && column.Options.Filtering;
}

void ShowColumnFilter(TcxGridDBTableView& view, TcxGridDBColumn& column) {
    TcxFilterDialog* dialog = CreateForm<TcxFilterDialog>(nullptr, view, column);
    // The guard's destructor frees the dialog whether ShowModal returns or raises.
    struct TFree {
        TcxFilterDialog* dialog;
        ~TFree() { dialog->Free(); }
    } free{dialog};
    const TModalResult result = dialog->ShowModal();
    // OK stores the filter read from the controls, the third button stores a default-constructed
    // one, and any other result, such as mrCancel, changes nothing.
    if (result == mrOk) view.SetColumnFilter(&column, dialog->Filter());
    if (result == kLimpar) view.SetColumnFilter(&column, {});
}

}  // namespace ui
