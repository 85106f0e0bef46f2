#pragma once
// TControl and TWinControl: the window model's controls. A control has an
// owner (who frees it, and finds it by name) and a parent (the windowed
// control it sits on). Only windowed controls take the focus and keys;
// graphic controls (labels, speed buttons, bevels) never do, so clicking one
// leaves the focus, and the exit handling, where it was.
//
// Properties whose setting does nothing else are plain fields (Caption,
// Hint, Left); those whose setting has effects are a getter and a setter
// (Enabled() / SetEnabled, Text() / SetText).
//
// Nothing here draws: a renderer, or the text view, reads the model.

#include <string_view>
#include <vector>

#include "platform/ui/keys.h"

namespace ui {

class TEditBuffer;
class TWinControl;
class TForm;
class TPopupMenu;

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle>;

struct TFont {
    String Name = "Tahoma";
    int Size = 8;
    TColor Color = clWindowText;
    TFontStyles Style;
};

// The caption as a person reads it: "&Sair" is "Sair", "&&" one "&".
String StripHotkey(std::string_view caption);

class TControl : public rtl::TComponent, public TTextProperties {
public:
    explicit TControl(rtl::TComponent* owner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    // The form the control sits on (a form is its own); nullptr when none.
    TForm* ParentForm() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Visible here and in every parent, on a shown form.
    bool Showing() const;
    // Enabled here and in every parent.
    bool EnabledChain() const;

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TAlign Align = alNone;
    String Hint;
    bool ShowHint = false;
    // The mouse pointer over the control.
    TCursor Cursor = crDefault;
    TFont Font;
    TColor Color = clBtnFace;

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // The mouse pointer coming over the control and leaving it, and the left
    // button going down and coming up on it (a link's look follows them).
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnMouseDown;
    TNotifyEvent OnMouseUp;
    // What a click does; a programmatic call runs it even when disabled.
    virtual void Click();
    virtual void DblClick();

    // For the text view: what a person reads on the control (its caption or
    // value), the lines it shows below that (grid rows), and whether it
    // refuses typing.
    virtual String ViewText() const { return ""; }
    virtual std::vector<String> ViewRows() const { return {}; }
    virtual bool ViewReadOnly() const { return false; }

    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

protected:
    // Published by the controls that show one.
    String Caption;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    TPopupMenu* popupMenu_ = nullptr;
};

class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TGraphicControl"; }
};

class TWinControl : public TControl {
public:
    explicit TWinControl(rtl::TComponent* owner);
    // Frees the child controls first, as the platform does, whoever owns them.
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;

    bool TabStop = false;
    int TabOrder() const;
    void SetTabOrder(int order);

    virtual bool CanFocus() const;
    // Whether a mouse click on the control gives it the focus (containers
    // such as panels and tool bars never take it so).
    virtual bool MouseFocusable() const { return true; }
    // EInvalidOperation "Um controle desabilitado ou invisível não pode receber o foco".
    void SetFocus();
    bool Focused() const;
    // The next (or previous) control after Current in tab order, through
    // the nested containers, wrapping at the end; nullptr when none.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    // Focuses that control (the exit handling of the current one may raise).
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // The keys the form would otherwise use itself (Tab moving on, Enter
    // clicking the default button, Esc the cancel button).
    virtual bool WantsKey(Word key, TShiftState shift) const;
    // Key handling of the control: the event first, then, unless it zeroed
    // the key, what the control does by itself. Overrides call the base first.
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(Char& key);
    // Focus arriving and leaving; an exit that raises keeps the focus here.
    virtual void DoEnter();
    virtual void DoExit();
    // The text the user edits in the control, with its caret and selection
    // (edits, memos, combo boxes with a text); nullptr for other controls.
    virtual TEditBuffer* TextBuffer() { return nullptr; }

protected:
    // Frees every child control now (a form does it before its own parts go).
    void DestroyControls();
    // A child arrived or is leaving (a page control keeps its pages so).
    virtual void ChildAdded(TControl*) {}
    virtual void ChildRemoved(TControl*) {}
    // Moves a child to another place among the children.
    void SetChildIndex(TControl* child, int index);

private:
    friend class TControl;
    void AppendTabList(std::vector<TWinControl*>& list) const;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
};

// Creates a control owned by Owner, named, on Parent.
template <class T>
T* NewControl(rtl::TComponent* owner, TWinControl* parent, const String& name) {
    T* control = new T(owner);
    if (!name.empty()) control->SetName(name);
    control->SetParent(parent);
    return control;
}

}  // namespace ui
