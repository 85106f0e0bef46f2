/*
 * Implements the standard controls on top of TEditBuffer, a text of code points with an anchor and
 * a caret, the selection lying between them. The edit, memo and combo box feed key events into the
 * buffer. KeyDown turns clipboard shortcuts into the control characters Type handles and passes
 * caret keys and Del to EditKey, while KeyPress passes typed characters to Type. When the buffer
 * reports a changed text, the control sets Modified (edit) or drops its item index (combo) and
 * then calls Change. Each control gives a one-line text form through ViewText or ViewRows, and
 * named text properties through Get/SetTextProperty. TMemo keeps Lines and its buffer in step
 * through the loading_ flag.
 */
#include "platform/ui/stdctrls.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"

namespace ui {

namespace {

// rtl::utf8::Next advances i past each code point, so buffer positions and lengths count code
// points, not bytes.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += rtl::utf8::Next(s, i);
    return out;
}

String Encode(std::u32string_view s) {
    String out;
    for (char32_t c : s) rtl::utf8::Append(out, c);
    return out;
}

String ApplyCase(const String& text, TEditCharCase charCase) {
    switch (charCase) {
        case ecUpperCase: return rtl::AnsiUpperCase(text);
        case ecLowerCase: return rtl::AnsiLowerCase(text);
        default: return text;
    }
}

String Quoted(const String& text) { return "\"" + text + "\""; }

// Whether a typed character would change the text (and so must ask first).
bool Modifying(Char key) { return key == 8 || key == 22 || key == 24 || key >= 32; }

}  // namespace

// ---------------------------------------------------------------- TEditBuffer

namespace {

// What a word is made of, for Ctrl with the arrows and the double click:
// letters and digits (any beyond ASCII among them), the spaces and line
// breaks between words, and every other sign.
enum class TCharKind { space, word, sign };

TCharKind KindOf(char32_t c) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return TCharKind::space;
    // Every code point above 127 counts as part of a word.
    if (c > 127 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return TCharKind::word;
    return TCharKind::sign;
}

}  // namespace

String TEditBuffer::Text() const { return Encode(text_); }

void TEditBuffer::SetText(const String& text) {
    text_ = Decode(text);
    // A new text leaves the caret at 0 with nothing selected.
    anchor_ = caret_ = 0;
}

void TEditBuffer::SetSelStart(int start) { anchor_ = caret_ = std::clamp(start, 0, Length()); }

void TEditBuffer::SetSelLength(int length) {
    anchor_ = SelStart();
    // For a text of length 10, start 8 and length 5, the caret is clamped to 10.
    caret_ = anchor_ + std::clamp(length, 0, Length() - anchor_);
}

String TEditBuffer::SelText() const {
    return Encode(std::u32string_view(text_).substr(size_t(SelStart()), size_t(SelLength())));
}

void TEditBuffer::SelectAll() { Select(0, Length()); }

void TEditBuffer::Select(int anchor, int caret) {
    anchor_ = std::clamp(anchor, 0, Length());
    caret_ = std::clamp(caret, 0, Length());
}

// With extend, the anchor stays where it was, so the selection grows or shrinks toward the target.
void TEditBuffer::MoveTo(int at, bool extend) { Select(extend ? anchor_ : at, at); }

void TEditBuffer::SelectWord(int at) {
    at = std::clamp(at, 0, Length());
    // At the very end the character before is taken; an empty text selects nothing.
    if (at == Length()) --at;
    if (at < 0) return;
    const TCharKind kind = KindOf(text_[size_t(at)]);
    int from = at, to = at + 1;
    while (from > 0 && KindOf(text_[size_t(from - 1)]) == kind) --from;
    while (to < Length() && KindOf(text_[size_t(to)]) == kind) ++to;
    Select(from, to);
}

void TEditBuffer::ReplaceSelection(const String& text) {
    std::u32string inserted = Decode(text);
    const int start = SelStart();
    text_.replace(size_t(start), size_t(SelLength()), inserted);
    // The caret lands just after the inserted text, with nothing selected.
    anchor_ = caret_ = start + int(inserted.size());
}

int TEditBuffer::Step(int at, int direction) const {
    const std::u32string_view t(text_);
    if (direction < 0) {
        if (at <= 0) return 0;
        // A CR LF pair is one step. In "a\r\nb", one step back from 3 lands on 1.
        return at >= 2 && t.substr(size_t(at - 2), 2) == U"\r\n" ? at - 2 : at - 1;
    }
    if (at >= Length()) return Length();
    return t.substr(size_t(at), 2) == U"\r\n" ? at + 2 : at + 1;
}

int TEditBuffer::WordStep(int at, int direction) const {
    auto kind = [this](int i) { return KindOf(text_[size_t(i)]); };
    // For "foo, bar" from 0: the word stops at 3, and from 3 the sign and the space take it to 5.
    // Backwards from 8, it goes over "bar" to 5.
    if (direction > 0) {
        // Past the rest of this word (or these signs), then the spaces after it.
        if (at < Length() && kind(at) != TCharKind::space) {
            const TCharKind k = kind(at);
            while (at < Length() && kind(at) == k) ++at;
        }
        while (at < Length() && kind(at) == TCharKind::space) ++at;
        return at;
    }
    // Back over the spaces, then to the start of the word before them.
    while (at > 0 && kind(at - 1) == TCharKind::space) --at;
    if (at > 0) {
        const TCharKind k = kind(at - 1);
        while (at > 0 && kind(at - 1) == k) --at;
    }
    return at;
}

int TEditBuffer::LineStart(int at) const {
    while (at > 0 && text_[size_t(at - 1)] != '\n') --at;
    return at;
}

// The end stops before a CR or an LF, so the caret never lands inside a CR LF pair.
int TEditBuffer::LineEnd(int at) const {
    while (at < Length() && text_[size_t(at)] != '\r' && text_[size_t(at)] != '\n') ++at;
    return at;
}

// Returns -1 for keys that move nothing, which IsCaretKey and EditKey treat as not a caret key.
int TEditBuffer::CaretTarget(Word key, TShiftState shift) const {
    const bool ctrl = shift.Contains(ssCtrl);
    const bool extend = shift.Contains(ssShift);
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT: {
            const int direction = key == VK_LEFT ? -1 : 1;
            if (ctrl) return WordStep(caret_, direction);
            // Without Shift a selection collapses to its end on that side.
            if (!extend && SelLength() > 0) return direction < 0 ? SelStart() : SelStart() + SelLength();
            return Step(caret_, direction);
        }
        case VK_HOME: return MultiLine && !ctrl ? LineStart(caret_) : 0;
        case VK_END: return MultiLine && !ctrl ? LineEnd(caret_) : Length();
        case VK_UP:
        case VK_DOWN: {
            if (!MultiLine || ctrl) return -1;
            const int start = LineStart(caret_);
            const int column = caret_ - start;
            if (key == VK_UP) {
                // On the first line, Up keeps the caret where it is.
                if (start == 0) return caret_;
                // One step back from the line's start goes past its CR LF to the end of the line
                // above. In "ab\r\ncdef" with the caret at 7 (column 3), the line above starts at
                // 0 and ends at 2, so the target is 2.
                const int above = LineStart(Step(start, -1));
                return std::min(above + column, LineEnd(above));
            }
            const int end = LineEnd(caret_);
            if (end == Length()) return caret_;
            const int below = Step(end, 1);
            return std::min(below + column, LineEnd(below));
        }
        default: return -1;
    }
}

bool TEditBuffer::IsCaretKey(Word key, TShiftState shift) const {
    return !shift.Contains(ssAlt) && CaretTarget(key, shift) >= 0;
}

Char TEditBuffer::ClipboardKey(Word key, TShiftState shift) {
    // The shift state must match exactly, so Ctrl+Shift+Ins is no clipboard key.
    if (shift == TShiftState{ssCtrl} && key == VK_INSERT) return 3;
    if (shift == TShiftState{ssShift} && key == VK_INSERT) return 22;
    if (shift == TShiftState{ssShift} && key == VK_DELETE) return 24;
    return 0;
}

// The result is true only when the text changed, which is when the callers call Change.
bool TEditBuffer::Type(Char key, int maxLength, TEditCharCase charCase, bool canModify) {
    auto insert = [&](const String& typed) {
        String text = ApplyCase(typed, charCase);
        if (maxLength > 0) {
            // The selection counts as free room. With maxLength 5, length 4 and nothing selected,
            // pasting "xyz" beeps and inserts "x".
            const int room = maxLength - (Length() - SelLength());
            if (room < rtl::Length(text)) {
                Beep();
                if (room <= 0) return false;
                text = rtl::Copy(text, 1, room);
            }
        }
        ReplaceSelection(text);
        return true;
    };
    switch (key) {
        case 1:  // Ctrl+A
            SelectAll();
            return false;
        case 3:  // Ctrl+C
            // Copying needs no permission to modify, and a cut copies even when it cannot remove
            // the text.
            if (SelLength() > 0) Clipboard()->SetAsText(SelText());
            return false;
        case 24:  // Ctrl+X
            if (SelLength() == 0) return false;
            Clipboard()->SetAsText(SelText());
            if (!canModify) return false;
            ReplaceSelection("");
            return true;
        case 22:  // Ctrl+V
            return canModify && insert(Clipboard()->AsText());
        case 8:  // Backspace
            if (!canModify) return false;
            if (SelLength() == 0) {
                if (caret_ == 0) return false;
                // With nothing selected, the selection is widened one step back, so a CR LF pair
                // goes as one.
                anchor_ = Step(caret_, -1);
            }
            ReplaceSelection("");
            return true;
        default:
            break;
    }
    if (key < 32 || !canModify) return false;
    String typed;
    rtl::utf8::Append(typed, key);
    return insert(typed);
}

bool TEditBuffer::EditKey(Word key, TShiftState shift, bool canModify) {
    if (key == VK_DELETE && shift.Empty()) {
        if (!canModify) return false;
        if (SelLength() == 0) {
            if (caret_ >= Length()) return false;
            anchor_ = Step(caret_, 1);
        }
        ReplaceSelection("");
        return true;
    }
    if (shift.Contains(ssAlt)) return false;
    const int target = CaretTarget(key, shift);
    if (target >= 0) MoveTo(target, shift.Contains(ssShift));
    // Caret moves return false because they leave the text as it is.
    return false;
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(rtl::TComponent* owner) : TGraphicControl(owner) {
    Width = 65;
    Height = 13;
}

void TLabel::SetFocusControl(TWinControl* control) {
    if (control == focusControl_) return;
    // The free notification lets Notification clear the pointer when the control is destroyed.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TLabel::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

String TLabel::ViewText() const { return Quoted(StripHotkey(Caption)); }

// ---------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 121;
    Height = 21;
    Color = clWindow;
}

void TCustomEdit::SetText(const String& text) {
    String value = ApplyCase(text, CharCase);
    // Modified is cleared even when the text is unchanged, and then Change is not called.
    Modified = false;
    if (value == buffer_.Text()) return;
    buffer_.SetText(value);
    Change();
}

void TCustomEdit::SetSelText(const String& text) {
    // Unlike TypeText, this leaves Modified as it was.
    buffer_.ReplaceSelection(text);
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

bool TCustomEdit::EditCanModify() { return CanEditText(); }

void TCustomEdit::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // A zero key was consumed by the base handler, for example an OnKeyDown handler.
    if (key == 0) return;
    if (Char command = TEditBuffer::ClipboardKey(key, shift)) {
        EditChar(command);
        return;
    }
    // Only an unshifted Del changes the text; every other key here only moves the caret.
    const bool can = key == VK_DELETE && shift.Empty() && EditCanModify();
    if (buffer_.EditKey(key, shift, can)) {
        Modified = true;
        Change();
    }
}

void TCustomEdit::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    if (key != 0) EditChar(key);
}

void TCustomEdit::EditChar(Char key) {
    const bool modifying = Modifying(key);
    // Ctrl+A and Ctrl+C need no permission, so they work in a read-only edit.
    const bool can = modifying && EditCanModify();
    if (buffer_.Type(key, TextLimit(), CharCase, can)) {
        Modified = true;
        Change();
    }
}

void TCustomEdit::TypeText(const String& text) {
    // The text is inserted without the character case or TextLimit that Type applies.
    buffer_.ReplaceSelection(text);
    Modified = true;
    Change();
}

void TCustomEdit::DoEnter() {
    if (AutoSelect) SelectAll();
    TWinControl::DoEnter();
}

String TCustomEdit::ViewText() const { return Quoted(Text()); }

bool TCustomEdit::GetTextProperty(std::string_view name, String& value) const {
    if (name != "Text") return TWinControl::GetTextProperty(name, value);
    value = Text();
    return true;
}

bool TCustomEdit::SetTextProperty(std::string_view name, const String& value) {
    if (name != "Text") return TWinControl::SetTextProperty(name, value);
    SetText(value);
    return true;
}

// ---------------------------------------------------------------- TMemo

void TMemoLines::Changed() {
    rtl::TStringList::Changed();
    // loading_ is set while the memo fills Lines from its own text, so that change is not written
    // back into the memo.
    if (!loading_) memo_.SetText(Text());
}

TMemo::TMemo(rtl::TComponent* owner) : TCustomEdit(owner) {
    Width = 185;
    Height = 89;
    AutoSelect = false;
    TextBuffer()->MultiLine = true;
}

void TMemo::Change() {
    // Without the flag, TMemoLines::Changed would call the memo's SetText with the same text and
    // clear Modified.
    Lines.loading_ = true;
    Lines.SetText(Text());
    Lines.loading_ = false;
    TCustomEdit::Change();
}

bool TMemo::WantsKey(Word key, TShiftState) const {
    return (key == VK_RETURN && WantReturns) || (key == VK_TAB && WantTabs);
}

void TMemo::EditChar(Char key) {
    // Enter inserts CR LF and Tab a tab only when wanted and modifiable. Otherwise they go to the
    // default, where Type drops them as control characters.
    if ((key == 13 && WantReturns) || (key == 9 && WantTabs)) {
        if (EditCanModify()) TypeText(key == 13 ? "\r\n" : "\t");
        return;
    }
    TCustomEdit::EditChar(key);
}

std::vector<String> TMemo::ViewRows() const {
    std::vector<String> rows;
    for (const String& line : Lines) rows.push_back(Quoted(line));
    return rows;
}

bool TMemo::GetTextProperty(std::string_view name, String& value) const {
    return TCustomEdit::GetTextProperty(name == "Lines" ? "Text" : name, value);
}

bool TMemo::SetTextProperty(std::string_view name, const String& value) {
    return TCustomEdit::SetTextProperty(name == "Lines" ? "Text" : name, value);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 75;
    Height = 25;
}

void TButton::Click() {
    // The form's ModalResult is set before the base Click runs, so the click handlers see it.
    if (TForm* form = ParentForm()) form->ModalResult = ModalResult;
    TWinControl::Click();
}

void TButton::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    if (key == ' ') Click();
}

String TButton::ViewText() const { return "[" + StripHotkey(Caption) + "]"; }

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 97;
    Height = 17;
}

void TCheckBox::SetState(TCheckBoxState state) {
    // Click runs only on a real change of state.
    if (state == state_) return;
    state_ = state;
    Click();
}

void TCheckBox::Toggle() {
    switch (state_) {
        // Each toggle goes unchecked, grayed (only with AllowGrayed), checked, then unchecked
        // again.
        case cbUnchecked: SetState(AllowGrayed ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

void TCheckBox::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    if (key == ' ') Toggle();
}

String TCheckBox::ViewText() const {
    const char* box = state_ == cbChecked ? "[x]" : state_ == cbGrayed ? "[?]" : "[ ]";
    return box + (" " + Quoted(StripHotkey(Caption)));
}

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 113;
    Height = 17;
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (!checked) return;
    // Siblings are unchecked through the field directly, so only this button's Click runs.
    // Unchecking a button touches no sibling.
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
                sibling->checked_ = false;
    Click();
}

String TRadioButton::ViewText() const { return (checked_ ? "(o) " : "( ) ") + Quoted(StripHotkey(Caption)); }

// ---------------------------------------------------------------- lists

void TListItems::Changed() {
    // sorting_ guards against re-entry. The stable sort is case-insensitive and keeps items that
    // compare equal in their previous order.
    if (Sorted && !sorting_) {
        sorting_ = true;
        std::stable_sort(items_.begin(), items_.end(),
                         [](const String& a, const String& b) { return rtl::AnsiCompareText(a, b) < 0; });
        sorting_ = false;
    }
    rtl::TStringList::Changed();
}

TComboBox::TComboBox(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 145;
    Height = 21;
    Color = clWindow;
}

void TComboBox::SetSorted(bool sorted) {
    Items.Sorted = sorted;
    // Turning sorting on sorts at once; turning it off keeps the present order.
    if (sorted) Items.Changed();
}

// An index left beyond the items, after some were removed, reads as -1.
int TComboBox::ItemIndex() const { return itemIndex_ < Items.Count() ? itemIndex_ : -1; }

void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= Items.Count()) index = -1;
    itemIndex_ = index;
    // The edit text follows the chosen item, or becomes empty for -1.
    buffer_.SetText(index >= 0 ? Items[index] : String());
}

void TComboBox::SetText(const String& text) {
    String value = ApplyCase(text, CharCase);
    if (Style == csDropDownList) {
        // A drop-down list accepts only an item's text; any other text selects nothing and empties
        // the text.
        SetItemIndex(Items.IndexOf(value));
        return;
    }
    buffer_.SetText(value);
    // A typed text that matches an item also selects it.
    itemIndex_ = Items.IndexOf(value);
}

void TComboBox::SelectItem(int index) {
    // A read-only combo box ignores selection by keys.
    if (!EditCanModify()) return;
    SetItemIndex(index);
    Click();
    Change();
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (key == 0) return;
    if (key == VK_UP || key == VK_DOWN) {
        // With no selection, Down selects the first item (index -1 + 1 = 0).
        int index = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, Items.Count() - 1);
        if (index != ItemIndex()) SelectItem(index);
        return;
    }
    if (Style == csDropDownList) return;
    if (Char command = TEditBuffer::ClipboardKey(key, shift)) {
        EditChar(command);
        return;
    }
    if (buffer_.EditKey(key, shift, key == VK_DELETE && shift.Empty() && EditCanModify())) {
        // Edited text no longer stands for an item.
        itemIndex_ = -1;
        Change();
    }
}

void TComboBox::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    // Enter, Esc and Tab are left to the form.
    if (key == 0 || key == 13 || key == 27 || key == 9) return;
    if (Style == csDropDownList) {
        if (key < 32) return;
        String typed;
        rtl::utf8::Append(typed, key);
        const int n = Items.Count();
        for (int step = 1; step <= n; ++step) {
            // The search starts after the current item and wraps. With 4 items and item 2 selected
            // it tries 3, 0, 1, then 2; with none selected it starts at 0.
            int i = (ItemIndex() + step) % n;
            if (rtl::AnsiSameText(rtl::Copy(Items[i], 1, 1), typed)) {
                SelectItem(i);
                return;
            }
        }
        return;
    }
    EditChar(key);
}

void TComboBox::EditChar(Char key) {
    if (buffer_.Type(key, MaxLength, CharCase, Modifying(key) && EditCanModify())) {
        itemIndex_ = -1;
        Change();
    }
}

String TComboBox::ViewText() const { return Quoted(Text()); }

bool TComboBox::GetTextProperty(std::string_view name, String& value) const {
    if (name == "Text") value = Text();
    else if (name == "Items") value = Items.Text();
    else return TWinControl::GetTextProperty(name, value);
    return true;
}

bool TComboBox::SetTextProperty(std::string_view name, const String& value) {
    if (name == "Text") SetText(value);
    else if (name == "Items") {
        // The selection is kept by position, and the text is reloaded from whatever item now sits
        // there.
        const int index = ItemIndex();
        Items.SetText(value);
        if (index >= 0) SetItemIndex(index);
    } else {
        return TWinControl::SetTextProperty(name, value);
    }
    return true;
}

TListBox::TListBox(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 121;
    Height = 97;
    Color = clWindow;
}

void TListBox::SetSorted(bool sorted) {
    Items.Sorted = sorted;
    if (sorted) Items.Changed();
}

// Any index outside the items becomes -1.
void TListBox::SetItemIndex(int index) { itemIndex_ = index >= 0 && index < Items.Count() ? index : -1; }

void TListBox::SelectItem(int index) {
    SetItemIndex(index);
    Click();
}

void TListBox::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (key != VK_UP && key != VK_DOWN) return;
    int index = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, Items.Count() - 1);
    if (index != ItemIndex()) SelectItem(index);
}

std::vector<String> TListBox::ViewRows() const {
    std::vector<String> rows;
    // The selected item is marked "> " and the others are indented to line up.
    for (int i = 0; i < Items.Count(); ++i) rows.push_back((i == ItemIndex() ? "> " : "  ") + Items[i]);
    return rows;
}

bool TListBox::GetTextProperty(std::string_view name, String& value) const {
    if (name != "Items") return TWinControl::GetTextProperty(name, value);
    value = Items.Text();
    return true;
}

bool TListBox::SetTextProperty(std::string_view name, const String& value) {
    if (name != "Items") return TWinControl::SetTextProperty(name, value);
    Items.SetText(value);
    return true;
}

TGroupBox::TGroupBox(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 185;
    Height = 105;
}

String TGroupBox::ViewText() const { return Quoted(StripHotkey(Caption)); }

}  // namespace ui
