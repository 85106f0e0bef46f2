#pragma once
// Tool bars, status bars and page controls with their tab sheets.

#include <memory>
#include <vector>

#include "platform/ui/controls.h"

namespace ui {

class TToolBar : public TWinControl {
public:
    explicit TToolBar(rtl::TComponent* owner);
    const char* ClassName() const override { return "TToolBar"; }
    using TControl::Caption;
    int ButtonWidth = 23;
    int ButtonHeight = 22;
    bool Flat = false;
    bool ShowCaptions = false;
    bool MouseFocusable() const override { return false; }
};

struct TStatusPanel {
    String Text;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(rtl::TComponent* owner);
    const char* ClassName() const override { return "TStatusBar"; }
    bool SimplePanel = false;
    String SimpleText;
    bool MouseFocusable() const override { return false; }

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Panels(int index) const;
    TStatusPanel* AddPanel();
    void ClearPanels() { panels_.clear(); }

    String ViewText() const override;

private:
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(rtl::TComponent* owner);
    const char* ClassName() const override { return "TTabSheet"; }
    using TControl::Caption;
    // Whether the sheet's tab shows; a sheet without its tab can still be
    // made the active page by the program.
    bool TabVisible = true;
    bool MouseFocusable() const override { return false; }

    // The page control is the sheet's parent.
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* pageControl);
    int PageIndex() const;
    void SetPageIndex(int index);
    String ViewText() const override;
};

using TTabChangingEvent = std::function<void(rtl::TComponent* Sender, bool& AllowChange)>;

// Only the active page is visible; the others are hidden with their controls.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(rtl::TComponent* owner);
    const char* ClassName() const override { return "TPageControl"; }

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return active_; }
    // Programmatic: no OnChanging / OnChange. When the focus is on the old
    // page it moves to the page control first (whose exit handling may
    // raise and keep the old page).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    // The user's click on a tab: OnChanging may refuse, then OnChange.
    void SelectTab(TTabSheet* page);

    void KeyDown(Word& key, TShiftState shift) override;
    String ViewText() const override;

protected:
    void ChildAdded(TControl* child) override;
    void ChildRemoved(TControl* child) override;

private:
    friend class TTabSheet;
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
};

// Tabs over one client area (the controls stay the same whatever the tab).
class TTabControl : public TWinControl {
public:
    explicit TTabControl(rtl::TComponent* owner);
    const char* ClassName() const override { return "TTabControl"; }

    rtl::TStringList Tabs;
    // -1 without tabs.
    int TabIndex() const;
    // Programmatic: no OnChanging / OnChange.
    void SetTabIndex(int index);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    // The user's click on a tab: OnChanging may refuse, then OnChange.
    void SelectTab(int index);

    String ViewText() const override;

private:
    int tabIndex_ = -1;
};

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(rtl::TComponent* owner);
    const char* ClassName() const override { return "TProgressBar"; }
    int Min = 0;
    int Max = 100;
    int Position = 0;
    bool MouseFocusable() const override { return false; }
    String ViewText() const override;
};

}  // namespace ui
