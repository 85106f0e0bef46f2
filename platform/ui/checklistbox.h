#pragma once
// TCheckListBox: a list box whose items each carry a tick. Choosing an item
// (a click on it, or the space bar on the current one) ticks or unticks it.

#include <vector>

#include "platform/ui/stdctrls.h"

namespace ui {

class TCheckListBox : public TListBox {
public:
    using TListBox::TListBox;
    const char* ClassName() const override { return "TCheckListBox"; }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The user's choice of an item: it becomes the current one and changes its tick.
    void ToggleItem(int index);

    void KeyPress(Char& key) override;
    std::vector<String> ViewRows() const override;

private:
    std::vector<bool> checked_;
};

}  // namespace ui
