/*
 * Keeps the ticks in a vector separate from Items that grows only when a tick is written. An index
 * past its end, or outside the items, reads as unticked. Space and ToggleItem are the user paths;
 * SetChecked is the program's path and changes only the tick.
 */
#include "platform/ui/checklistbox.h"

namespace ui {

bool TCheckListBox::Checked(int index) const {
    return index >= 0 && index < Items.Count() && size_t(index) < checked_.size() && checked_[size_t(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    if (index < 0 || index >= Items.Count()) return;
    // On the first write, the vector grows to cover every current item, and the new entries start
    // unticked.
    if (checked_.size() < size_t(Items.Count())) checked_.resize(size_t(Items.Count()), false);
    checked_[size_t(index)] = checked;
}

void TCheckListBox::ToggleItem(int index) {
    if (index < 0 || index >= Items.Count()) return;
    SetChecked(index, !Checked(index));
    SelectItem(index);
}

void TCheckListBox::KeyPress(Char& key) {
    TListBox::KeyPress(key);
    // The list box handles the key first. A space with no current item changes nothing.
    if (key != ' ' || ItemIndex() < 0) return;
    ToggleItem(ItemIndex());
    // Zeroing the key marks the space as consumed.
    key = 0;
}

std::vector<String> TCheckListBox::ViewRows() const {
    std::vector<String> rows;
    // For example, the current item "Banana" with its tick renders as "> [x] Banana".
    for (int i = 0; i < Items.Count(); ++i)
        rows.push_back(String(i == ItemIndex() ? "> " : "  ") + (Checked(i) ? "[x] " : "[ ] ") + Items[i]);
    return rows;
}

}  // namespace ui
