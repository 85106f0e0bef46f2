#pragma once
// Menus: TMenuItem trees under a TMainMenu (the window's menu bar) or a
// TPopupMenu (a control's or the window's context menu). A shortcut works
// while the focus is inside the control that carries the menu: the focused
// control's popup menu is asked first, then its parents' up to the window,
// then the window's main menu (TForm does that walk).

#include <memory>
#include <vector>

#include "platform/ui/keys.h"

namespace ui {

class TMenuItem : public rtl::TComponent, public TTextProperties {
public:
    explicit TMenuItem(rtl::TComponent* owner);
    // Frees its sub-items with itself.
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    String Caption;  // "-" is a separator line
    String Hint;
    TShortCut ShortCut = scNone;
    bool Checked = false;
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsLine() const { return Caption == "-"; }

    TNotifyEvent OnClick;
    // Runs OnClick when the item is enabled.
    virtual void Click();

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out of this one without freeing it.
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    // The sub-item with this caption (ignoring "&" and case); nullptr when none.
    TMenuItem* Find(std::string_view caption) const;
    // The enabled item with the shortcut, here or below, whose parents are
    // enabled too; hidden items keep their shortcuts, as on the platform.
    TMenuItem* FindShortCut(TShortCut shortCut);

    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

private:
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    bool visible_ = true;
    bool enabled_ = true;
};

class TMenu : public rtl::TComponent {
public:
    explicit TMenu(rtl::TComponent* owner);
    ~TMenu() override;
    const char* ClassName() const override { return "TMenu"; }

    // The root item, whose sub-items are the menu's items.
    TMenuItem* Items() const { return items_.get(); }
    // Clicks the item with the shortcut; false when no enabled item has it.
    bool IsShortCut(TShortCut shortCut);

private:
    std::unique_ptr<TMenuItem> items_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    const char* ClassName() const override { return "TMainMenu"; }
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    const char* ClassName() const override { return "TPopupMenu"; }
    bool AutoPopup = true;
    TNotifyEvent OnPopup;
    // Shows the menu at a screen position: here, it only runs OnPopup.
    void Popup(int x, int y);
};

}  // namespace ui
