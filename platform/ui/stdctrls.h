#pragma once
// The standard controls: labels, edits, memos, buttons, check boxes, radio
// buttons, combo boxes, list boxes and group boxes.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/ui/controls.h"

namespace ui {

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

// The text of an edit box with its caret and selection, counted in
// characters, and what the editing keys do to it. Edits, memos, combo boxes
// and the grids' cell editor share it. The selection runs from its anchor
// (where it began) to the caret; Shift with a caret key moves the caret and
// keeps the anchor.
class TEditBuffer {
public:
    String Text() const;
    // Puts the caret at the start without a selection.
    void SetText(const String& text);
    int Length() const { return int(text_.size()); }
    int SelStart() const { return std::min(anchor_, caret_); }
    int SelLength() const { return std::abs(caret_ - anchor_); }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    // The caret there, nothing selected.
    void SetSelStart(int start);
    // Selects Length characters from SelStart, the caret at their end.
    void SetSelLength(int length);
    String SelText() const;
    void SelectAll();
    // Selects from Anchor to Caret (each kept inside the text).
    void Select(int anchor, int caret);
    // The caret goes to At; with Extend the selection stretches from its anchor.
    void MoveTo(int at, bool extend);
    // The word (or the run of spaces or of other signs) at At.
    void SelectWord(int at);
    // Replaces the selection, leaving the caret after the new text.
    void ReplaceSelection(const String& text);
    // Lines of their own: Home and End go to the line's ends, Up and Down
    // to the line above and below. A line break is "\r\n", one step for
    // the caret keys, Backspace and Del.
    bool MultiLine = false;

    // A typed character: printable ones replace the selection (within
    // MaxLength, beeping past it), Backspace deletes, Ctrl+A selects all,
    // Ctrl+C/X/V use the clipboard. True when the text changed.
    bool Type(Char key, int maxLength, TEditCharCase charCase, bool canModify);
    // Del (the selection or the next character) and the caret keys:
    // arrows, Home and End, Ctrl going by words (Home and End to the whole
    // text's ends), Shift selecting. True when the text changed.
    bool EditKey(Word key, TShiftState shift, bool canModify);
    // Whether the key is one that moves the caret.
    bool IsCaretKey(Word key, TShiftState shift) const;
    // The clipboard keys that type nothing, as the character of the same
    // command: Ctrl+Ins copies (Ctrl+C), Shift+Ins pastes (Ctrl+V),
    // Shift+Del cuts (Ctrl+X); 0 for any other key.
    static Char ClipboardKey(Word key, TShiftState shift);

private:
    // Where the caret key takes the caret (-1: a key that moves nothing).
    int CaretTarget(Word key, TShiftState shift) const;
    // One step from At (a line break is one step).
    int Step(int at, int direction) const;
    int WordStep(int at, int direction) const;
    int LineStart(int at) const;
    int LineEnd(int at) const;
    std::u32string text_;
    int anchor_ = 0;
    int caret_ = 0;
};

class TLabel : public TGraphicControl {
public:
    explicit TLabel(rtl::TComponent* owner);
    const char* ClassName() const override { return "TLabel"; }
    using TControl::Caption;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool WordWrap = false;
    bool Transparent = false;
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    String ViewText() const override;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    TWinControl* focusControl_ = nullptr;
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(rtl::TComponent* owner);
    const char* ClassName() const override { return "TCustomEdit"; }

    String Text() const { return buffer_.Text(); }
    // Runs OnChange when the text changes.
    void SetText(const String& text);
    bool ReadOnly = false;
    int MaxLength = 0;
    TEditCharCase CharCase = ecNormal;
    bool AutoSelect = true;
    // Set by the user's typing, cleared by SetText.
    bool Modified = false;

    int SelStart() const { return buffer_.SelStart(); }
    void SetSelStart(int start) { buffer_.SetSelStart(start); }
    int SelLength() const { return buffer_.SelLength(); }
    void SetSelLength(int length) { buffer_.SetSelLength(length); }
    String SelText() const { return buffer_.SelText(); }
    void SetSelText(const String& text);
    void SelectAll() { buffer_.SelectAll(); }
    void Clear() { SetText(""); }
    TEditBuffer* TextBuffer() override { return &buffer_; }

    TNotifyEvent OnChange;

    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    void DoEnter() override;
    String ViewText() const override;
    bool ViewReadOnly() const override { return !CanEditText(); }
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

protected:
    // After every change of the text.
    virtual void Change();
    // Whether the user's typing may change the text; a data-aware edit puts
    // its dataset into edit state here.
    virtual bool EditCanModify();
    // Whether it could, without doing anything.
    virtual bool CanEditText() const { return !ReadOnly; }
    // What a typed character does to the text (after OnKeyPress).
    virtual void EditChar(Char key);
    // The most characters the text may have (0: no limit).
    virtual int TextLimit() const { return MaxLength; }
    // Text the user put in at the caret.
    void TypeText(const String& text);

private:
    TEditBuffer buffer_;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    const char* ClassName() const override { return "TEdit"; }
};

class TMemo;

// The lines of a memo: a view of its text, kept in step both ways.
class TMemoLines : public rtl::TStringList {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    void Changed() override;

private:
    friend class TMemo;
    TMemo& memo_;
    bool loading_ = false;
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(rtl::TComponent* owner);
    const char* ClassName() const override { return "TMemo"; }
    // Each line ends with a line break in Text, as on the platform.
    TMemoLines Lines{*this};
    bool WantReturns = true;
    bool WantTabs = false;
    bool WordWrap = true;

    bool WantsKey(Word key, TShiftState shift) const override;
    String ViewText() const override { return ""; }
    std::vector<String> ViewRows() const override;
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

protected:
    void Change() override;
    void EditChar(Char key) override;
};

class TButton : public TWinControl {
public:
    explicit TButton(rtl::TComponent* owner);
    const char* ClassName() const override { return "TButton"; }
    using TControl::Caption;
    TModalResult ModalResult = mrNone;
    // Enter clicks the default button, Esc the cancel button, wherever the
    // focus is (unless the focused control wants the key).
    bool Default = false;
    bool Cancel = false;

    // Gives the window the button's ModalResult, then runs OnClick.
    void Click() override;
    void KeyPress(Char& key) override;
    String ViewText() const override;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TCheckBox"; }
    using TControl::Caption;
    bool AllowGrayed = false;

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    // A change runs OnClick, as on the platform.
    void SetState(TCheckBoxState state);
    // What the user's click does: the next state.
    virtual void Toggle();

    void KeyPress(Char& key) override;
    String ViewText() const override;

private:
    TCheckBoxState state_ = cbUnchecked;
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(rtl::TComponent* owner);
    const char* ClassName() const override { return "TRadioButton"; }
    using TControl::Caption;
    bool Checked() const { return checked_; }
    // Checking one clears the other radio buttons on the same parent; a
    // change runs OnClick.
    void SetChecked(bool checked);
    String ViewText() const override;

private:
    bool checked_ = false;
};

// The items of a list control; keeps itself sorted when its control asks.
class TListItems : public rtl::TStringList {
public:
    bool Sorted = false;
    void Changed() override;

private:
    bool sorting_ = false;
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };
using enum TComboBoxStyle;

class TComboBox : public TWinControl {
public:
    explicit TComboBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TComboBox"; }

    TListItems Items;
    TComboBoxStyle Style = csDropDown;
    TEditCharCase CharCase = ecNormal;
    int MaxLength = 0;
    int DropDownCount = 8;
    bool Sorted() const { return Items.Sorted; }
    void SetSorted(bool sorted);

    int ItemIndex() const;
    // Programmatic: no OnChange, as on the platform.
    void SetItemIndex(int index);
    String Text() const { return buffer_.Text(); }
    // In a drop-down list the text selects the item of that text (or none).
    void SetText(const String& text);

    TNotifyEvent OnChange;
    // What the user's choice of an item does: the text follows, then
    // OnClick and OnChange.
    void SelectItem(int index);

    TEditBuffer* TextBuffer() override { return Style == csDropDownList ? nullptr : &buffer_; }
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    String ViewText() const override;
    bool ViewReadOnly() const override { return !CanEditText(); }
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

protected:
    virtual void Change();
    virtual bool EditCanModify() { return true; }
    virtual bool CanEditText() const { return true; }

private:
    // What a typed character does to the text of a combo box that has one.
    void EditChar(Char key);
    TEditBuffer buffer_;
    int itemIndex_ = -1;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TListBox"; }
    TListItems Items;
    bool Sorted() const { return Items.Sorted; }
    void SetSorted(bool sorted);
    int ItemIndex() const { return itemIndex_ < Items.Count() ? itemIndex_ : -1; }
    void SetItemIndex(int index);
    // The user's choice of an item: selects it, then OnClick.
    void SelectItem(int index);

    void KeyDown(Word& key, TShiftState shift) override;
    std::vector<String> ViewRows() const override;
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

private:
    int itemIndex_ = -1;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(rtl::TComponent* owner);
    const char* ClassName() const override { return "TGroupBox"; }
    using TControl::Caption;
    bool MouseFocusable() const override { return false; }
    String ViewText() const override;
};

}  // namespace ui
