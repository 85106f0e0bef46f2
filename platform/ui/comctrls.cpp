/*
 * Holds tool bars, status bars, page controls with their sheets, tab controls and progress bars. A
 * page control keeps its own ordered list of sheets, which is filled and emptied through
 * ChildAdded and ChildRemoved whenever a sheet's parent changes. Only the active sheet stays
 * visible: the first sheet added becomes active and later ones start hidden. Tab clicks and the
 * keyboard go through SelectTab with OnChanging and OnChange, while SetActivePage and SetTabIndex
 * change the selection silently.
 */
#include "platform/ui/comctrls.h"

#include <algorithm>

#include "platform/ui/forms.h"

namespace ui {

TToolBar::TToolBar(rtl::TComponent* owner) : TWinControl(owner) {
    Align = alTop;
    Height = 29;
}

TStatusBar::TStatusBar(rtl::TComponent* owner) : TWinControl(owner) {
    Align = alBottom;
    Height = 19;
}

TStatusPanel* TStatusBar::Panels(int index) const {
    if (index < 0 || index >= PanelCount()) throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return panels_[size_t(index)].get();
}

TStatusPanel* TStatusBar::AddPanel() {
    panels_.push_back(std::make_unique<TStatusPanel>());
    return panels_.back().get();
}

String TStatusBar::ViewText() const {
    // With panels "Pronto" and "Linha 3", the text is "Pronto | Linha 3" in quotes.
    if (SimplePanel) return "\"" + SimpleText + "\"";
    String text;
    for (const auto& panel : panels_) text += (text.empty() ? "" : " | ") + panel->Text;
    return "\"" + text + "\"";
}

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(rtl::TComponent* owner) : TWinControl(owner) { Align = alClient; }

// nullptr when the parent is not a page control.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* pageControl) { SetParent(pageControl); }

// -1 without a page control. A sheet parented to one was added to pages_ by ChildAdded, so the
// search finds it.
int TTabSheet::PageIndex() const {
    TPageControl* pc = PageControl();
    if (!pc) return -1;
    return int(std::find(pc->pages_.begin(), pc->pages_.end(), this) - pc->pages_.begin());
}

// The index is clamped after the sheet is taken out. With three sheets, 10 puts the sheet last and
// -1 puts it first. Only the tab order changes, not the order of the controls.
void TTabSheet::SetPageIndex(int index) {
    TPageControl* pc = PageControl();
    if (!pc) return;
    std::erase(pc->pages_, this);
    index = std::clamp(index, 0, int(pc->pages_.size()));
    pc->pages_.insert(pc->pages_.begin() + index, this);
}

String TTabSheet::ViewText() const { return "\"" + StripHotkey(Caption) + "\""; }

// ---------------------------------------------------------------- TPageControl

TPageControl::TPageControl(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 289;
    Height = 193;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return pages_[size_t(index)];
}

// Children that are not sheets are ignored.
void TPageControl::ChildAdded(TControl* child) {
    auto* page = dynamic_cast<TTabSheet*>(child);
    if (!page) return;
    pages_.push_back(page);
    if (active_)
        page->SetVisible(false);
    else
        active_ = page;
}

// Losing the active sheet makes the first remaining sheet active and visible, without OnChange.
void TPageControl::ChildRemoved(TControl* child) {
    auto* page = dynamic_cast<TTabSheet*>(child);
    if (!page) return;
    std::erase(pages_, page);
    if (active_ != page) return;
    active_ = pages_.empty() ? nullptr : pages_.front();
    if (active_) active_->SetVisible(true);
}

// nullptr hides the active sheet and leaves none active. If the focus lies inside the old sheet,
// it moves to the page control first, and if it does not arrive there, the old sheet stays active.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page == active_) return;
    if (page && page->PageControl() != this) throw EInvalidOperation("A aba não pertence a este controle");
    TForm* form = ParentForm();
    if (form && active_ && form->ActiveControl() && active_->ContainsControl(form->ActiveControl())) {
        form->SetActiveControl(this);
        if (form->ActiveControl() != this) return;
    }
    if (active_) active_->SetVisible(false);
    active_ = page;
    if (active_) active_->SetVisible(true);
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr);
}

void TPageControl::SelectTab(TTabSheet* page) {
    if (page == active_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    // OnChange fires only when the sheet actually changed, since SetActivePage can keep the old
    // one.
    if (active_ == page && OnChange) OnChange(this);
}

// OnKeyDown runs first and may change the key. Ctrl+Tab and Right move forward, Ctrl+Shift+Tab and
// Left move back, wrapping around and skipping sheets whose tab is hidden.
void TPageControl::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    const bool ctrlTab = key == VK_TAB && shift.Contains(ssCtrl);
    if (!ctrlTab && key != VK_LEFT && key != VK_RIGHT) return;
    const bool forward = ctrlTab ? !shift.Contains(ssShift) : key == VK_RIGHT;
    const int n = PageCount();
    for (int step = 1; step < n; ++step) {
        // With three sheets and sheet 0 active, one step back gives ((0-1)%3+3)%3 = 2. With none
        // active (-1), one step forward gives 0. Stopping at n-1 steps never reselects the active
        // sheet.
        int i = ((ActivePageIndex() + (forward ? step : -step)) % n + n) % n;
        if (pages_[size_t(i)]->TabVisible) {
            SelectTab(pages_[size_t(i)]);
            return;
        }
    }
}

// Hidden tabs are left out and the active one is bracketed, as in "tabs: Geral [Avançado]".
String TPageControl::ViewText() const {
    String text;
    for (TTabSheet* page : pages_) {
        if (!page->TabVisible) continue;
        String caption = StripHotkey(page->Caption);
        text += (text.empty() ? "" : " ") + (page == active_ ? "[" + caption + "]" : caption);
    }
    return "tabs: " + text;
}

// ---------------------------------------------------------------- TTabControl

TTabControl::TTabControl(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 289;
    Height = 193;
}

// tabIndex_ can be left past the end when Tabs shrinks, and it then reads as -1.
int TTabControl::TabIndex() const { return tabIndex_ < Tabs.Count() ? tabIndex_ : -1; }

void TTabControl::SetTabIndex(int index) {
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= Tabs.Count()) throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    tabIndex_ = index;
}

void TTabControl::SelectTab(int index) {
    if (index == TabIndex()) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    // An out-of-range index raises here, before OnChange. Otherwise OnChange always follows an
    // allowed change.
    SetTabIndex(index);
    if (OnChange) OnChange(this);
}

String TTabControl::ViewText() const {
    String text;
    for (int i = 0; i < Tabs.Count(); ++i) {
        const String caption = StripHotkey(Tabs.Strings(i));
        text += (text.empty() ? "" : " ") + (i == TabIndex() ? "[" + caption + "]" : caption);
    }
    return "tabs: " + text;
}

// ---------------------------------------------------------------- TProgressBar

TProgressBar::TProgressBar(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 150;
    Height = 16;
}

// For example "30 of 0-100".
String TProgressBar::ViewText() const { return std::to_string(Position) + " of " + std::to_string(Min) + "-" + std::to_string(Max); }

}  // namespace ui
