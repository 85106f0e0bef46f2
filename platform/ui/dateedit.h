#pragma once
// A date edit: a single-line edit whose text always has the shape
// "dd/mm/yyyy". Typing a digit fills the next free place (the separators are
// skipped), Backspace and Del clear a place, other characters are refused;
// the empty edit shows the blank mask "  /  /    ".

#include "platform/rtl/datetime.h"
#include "platform/ui/stdctrls.h"

namespace ui {

class TDateEdit : public TCustomEdit {
public:
    explicit TDateEdit(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDateEdit"; }

    // The text of an edit without a date.
    static constexpr const char* BlankMask = "  /  /    ";

    // The day shown; 0 when the text is blank or not a valid date.
    rtl::TDateTime Date() const;
    // Shows the day of VALUE (its time is not shown); 0 empties the edit.
    void SetDate(rtl::TDateTime value);
    // Back to the blank mask.
    void Clear();

    void KeyDown(Word& key, TShiftState shift) override;

protected:
    void EditChar(Char key) override;

private:
    // Writes TEXT, the caret at AT, as the user's change.
    void Put(const String& text, int at);
    // Blanks the selected places; the caret goes to the selection's start.
    String BlankSelection(int& at) const;
};

}  // namespace ui
