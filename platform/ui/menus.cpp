/*
 * Keeps menu items as a tree of raw pointers, where each item owns its sub-items and knows its
 * parent, and lets a menu find and click the item bound to a shortcut. Insert and Remove keep
 * items_ and parent_ in agreement, which the destructor relies on. TMenu holds an ownerless root
 * item whose children are the menu's entries.
 */
#include "platform/ui/menus.h"

#include <algorithm>

#include "platform/ui/controls.h"

namespace ui {

TMenuItem::TMenuItem(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TMenuItem::~TMenuItem() {
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw rtl::EListError("Índice de menu fora dos limites");
    return items_[size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    // An item already in a tree must be removed first, so no item has two parents.
    if (item->parent_) throw EInvalidOperation("Item de menu incluído duas vezes");
    // An index past either end inserts at that end: -5 goes first, 99 goes last.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    if (!item || item->parent_ != this) return;
    std::erase(items_, item);
    item->parent_ = nullptr;
}

int TMenuItem::MenuIndex() const {
    if (!parent_) return -1;
    const auto& list = parent_->items_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TMenuItem* TMenuItem::Find(std::string_view caption) const {
    String wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (rtl::AnsiSameText(StripHotkey(item->Caption), wanted)) return item;
    return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    // A disabled item hides its whole subtree from the search; the first match in depth-first item
    // order wins.
    if (!enabled_ || shortCut == scNone) return nullptr;
    if (ShortCut == shortCut) return this;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    return nullptr;
}

bool TMenuItem::GetTextProperty(std::string_view name, String& value) const {
    if (name == "Caption") value = Caption;
    else if (name == "Hint") value = Hint;
    else return false;
    return true;
}

bool TMenuItem::SetTextProperty(std::string_view name, const String& value) {
    if (name == "Caption") Caption = value;
    else if (name == "Hint") Hint = value;
    else return false;
    return true;
}

// The root has no owner; the unique_ptr frees it, and with it every item in the tree.
TMenu::TMenu(rtl::TComponent* owner) : rtl::TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {}

TMenu::~TMenu() = default;

bool TMenu::IsShortCut(TShortCut shortCut) {
    TMenuItem* item = nullptr;
    // Only the root's sub-items are searched, in order, so the root's own shortcut is never
    // matched.
    for (int i = 0; i < items_->Count() && !item; ++i) item = items_->Items(i)->FindShortCut(shortCut);
    if (!item) return false;
    item->Click();
    return true;
}

void TPopupMenu::Popup(int, int) {
    if (OnPopup) OnPopup(this);
}

}  // namespace ui
