/*
 * Builds the control tree. Each control points to its parent, and a windowed control keeps its
 * children twice: in controls_, in the order SetChildIndex sets, and in tabList_, in tab order.
 * SetParent keeps both lists and the parent's ChildAdded and ChildRemoved hooks in step, and tells
 * the form first when a control leaves it. Visibility and enabled state are judged along the whole
 * parent chain, focus goes through the owning form, and tab navigation walks the nested tab lists
 * depth-first.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

namespace ui {

// A single '&' is dropped and "&&" gives a literal '&', so "&Salvar && sair" becomes "Salvar &
// sair". A trailing lone '&' vanishes.
String StripHotkey(std::string_view caption) {
    String out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// Detaching here drops the menu's free notification and removes the control from its parent's
// lists, so neither keeps a pointer to it.
TControl::~TControl() {
    SetPopupMenu(nullptr);
    SetParent(nullptr);
}

// The form is told while the control is still in the tree, and parent_ is cleared before
// ChildRemoved, so the old parent's hook sees the control already detached.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation("Um controle não pode estar dentro de si mesmo");
    if (parent_) {
        // A focused control that leaves its form takes the focus with it.
        if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
        TWinControl* old = parent_;
        std::erase(old->controls_, this);
        if (auto* win = dynamic_cast<TWinControl*>(this)) std::erase(old->tabList_, win);
        parent_ = nullptr;
        old->ChildRemoved(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
        if (auto* win = dynamic_cast<TWinControl*>(this)) parent_->tabList_.push_back(win);
        parent_->ChildAdded(this);
    }
}

// The root of the parent chain when it is a form; a control under an unparented panel has no form.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

void TControl::SetVisible(bool visible) { visible_ = visible; }

// Every control up to the root must be visible, and the root must be a form.
bool TControl::Showing() const {
    const TControl* c = this;
    for (; c; c = c->parent_) {
        if (!c->visible_) return false;
        if (!c->parent_) return dynamic_cast<const TForm*>(c) != nullptr;
    }
    return false;
}

bool TControl::EnabledChain() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

// The free notification makes Notification clear popupMenu_ when the menu is destroyed.
void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TControl::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// Only Caption and Hint are known; any other name answers false and leaves value untouched.
bool TControl::GetTextProperty(std::string_view name, String& value) const {
    if (name == "Caption") {
        value = Caption;
        return true;
    }
    if (name == "Hint") {
        value = Hint;
        return true;
    }
    return false;
}

bool TControl::SetTextProperty(std::string_view name, const String& value) {
    if (name == "Caption") {
        Caption = value;
        return true;
    }
    if (name == "Hint") {
        Hint = value;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(rtl::TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() { DestroyControls(); }

// Each child's destructor calls SetParent(nullptr), which erases it from controls_, and that is
// what ends the loop.
void TWinControl::DestroyControls() {
    while (!controls_.empty()) delete controls_.back();
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return controls_[size_t(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void TWinControl::SetChildIndex(TControl* child, int index) {
    auto it = std::find(controls_.begin(), controls_.end(), child);
    if (it == controls_.end()) return;
    controls_.erase(it);
    index = std::clamp(index, 0, int(controls_.size()));
    controls_.insert(controls_.begin() + index, child);
}

// -1 without a parent; otherwise the position in the parent's tabList_.
int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

// The order is clamped, so 99 puts the control last and a negative number first.
void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    std::erase(list, this);
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const { return Showing() && EnabledChain(); }

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    return form && form != this && form->ActiveControl() == this;
}

// Raises when there is no form or the control cannot take the focus. Focusing a form brings it to
// the front; any other control becomes its form's active control.
void TWinControl::SetFocus() {
    TForm* form = ParentForm();
    if (!form || !CanFocus()) throw EInvalidOperation("Um controle desabilitado ou invisível não pode receber o foco");
    if (form == this) {
        form->BringToFront();
        return;
    }
    form->SetActiveControl(this);
}

// Depth-first: each child is followed by all of its descendants before the next sibling.
void TWinControl::AppendTabList(std::vector<TWinControl*>& list) const {
    for (TWinControl* child : tabList_) {
        list.push_back(child);
        child->AppendTabList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
    std::vector<TWinControl*> list;
    AppendTabList(list);
    const int n = int(list.size());
    if (n == 0) return nullptr;
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    // Going forward from a control outside the list starts at the last index, so the first step
    // wraps to 0; going backward starts at 0, so the first step lands on the last control.
    if (start == n) start = goForward ? n - 1 : 0;  // not in the list: begin at either end
    for (int step = 1; step <= n; ++step) {
        int i = goForward ? (start + step) % n : ((start - step) % n + n) % n;
        TWinControl* candidate = list[size_t(i)];
        // Candidates skip the current control, controls that cannot take the focus and, when
        // asked, controls without TabStop; with [A, B, C] and B current, forward gives C, then
        // wraps to A if C is refused.
        if (candidate != current && candidate->CanFocus() && (!checkTabStop || candidate->TabStop)) return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) next->SetFocus();
}

// No key is wanted by default.
bool TWinControl::WantsKey(Word, TShiftState) const { return false; }

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(Char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

}  // namespace ui
