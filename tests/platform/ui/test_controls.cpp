#include <gtest/gtest.h>

#include "platform/ui/comctrls.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/useractions.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TUser;

namespace {

struct TF_Controles : TForm {
    explicit TF_Controles(rtl::TComponent* owner) : TForm(owner) {
        Caption = "Controles";
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        Combo1 = NewControl<TComboBox>(this, this, "Combo1");
        Combo1->Style = csDropDownList;
        Combo1->Items.SetText("Contendo\nIniciado\nFinalizado");
        Pages = NewControl<TPageControl>(this, this, "Pages");
        Geral = NewControl<TTabSheet>(this, Pages, "tabGeral");
        Geral->Caption = "Geral";
        Fiscal = NewControl<TTabSheet>(this, Pages, "tabFiscal");
        Fiscal->Caption = "Fiscal";
        EditGeral = NewControl<TEdit>(this, Geral, "EditGeral");
        EditFiscal = NewControl<TEdit>(this, Fiscal, "EditFiscal");
        Data1 = NewControl<TDateEdit>(this, this, "Data1");
    }
    TEdit* Edit1;
    TComboBox* Combo1;
    TPageControl* Pages;
    TTabSheet* Geral;
    TTabSheet* Fiscal;
    TEdit* EditGeral;
    TEdit* EditFiscal;
    TDateEdit* Data1;
};

}  // namespace

TEST(UiControls, AnEditTypesWithinItsLimitsAndEditsAtTheCaret) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Controles>(&owner);
    f->Show();
    TUser user(*f);
    TEdit& edit = *f->Edit1;
    int changes = 0;
    edit.OnChange = [&](rtl::TComponent*) { ++changes; };
    edit.MaxLength = 5;
    edit.CharCase = ecUpperCase;
    const int beeps = Application->BeepCount();
    user.Type("Edit1", "ação123");
    EXPECT_EQ(edit.Text(), "AÇÃO1");
    EXPECT_EQ(Application->BeepCount(), beeps + 2);
    edit.SetSelStart(1);
    user.Press(VK_DELETE);
    user.Press(VK_BACK);
    EXPECT_EQ(edit.Text(), "ÃO1");
    edit.SelectAll();
    user.Press('C', {ssCtrl});
    user.Press(VK_END);
    user.Press('V', {ssCtrl});  // no room left for the pasted text
    EXPECT_EQ(edit.Text(), "ÃO1ÃO");
    EXPECT_EQ(Clipboard()->AsText(), "ÃO1");
    EXPECT_EQ(changes, 8);
    EXPECT_TRUE(edit.Modified);
    edit.SetText("x");
    EXPECT_FALSE(edit.Modified);
}

TEST(UiControls, ChoicesByTheUserRunTheEventsAndChoicesByTheProgramDoNot) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Controles>(&owner);
    f->Show();
    TUser user(*f);
    std::vector<String> events;
    f->Combo1->OnChange = [&](rtl::TComponent*) { events.push_back("combo " + f->Combo1->Text()); };
    f->Combo1->SetItemIndex(1);
    EXPECT_EQ(f->Combo1->Text(), "Iniciado");
    user.Select("Combo1", "Finalizado");
    user.Press(VK_UP);
    user.Type("c");  // a letter chooses the next item that begins with it
    EXPECT_EQ(events, (std::vector<String>{"combo Finalizado", "combo Iniciado", "combo Contendo"}));
    f->Combo1->SetText("Nenhum");
    EXPECT_EQ(f->Combo1->ItemIndex(), -1);
}

TEST(UiControls, APageChangeCanBeRefusedAndTakesTheFocusOffTheOldPage) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Controles>(&owner);
    f->Show();
    TUser user(*f);
    EXPECT_EQ(f->Pages->ActivePage(), f->Geral);
    EXPECT_FALSE(f->EditFiscal->CanFocus());  // on a hidden page
    bool allow = false;
    int changes = 0;
    f->Pages->OnChanging = [&](rtl::TComponent*, bool& allowChange) { allowChange = allow; };
    f->Pages->OnChange = [&](rtl::TComponent*) { ++changes; };
    user.Focus("EditGeral");
    user.Select("Pages", "Fiscal");
    EXPECT_EQ(f->Pages->ActivePage(), f->Geral);
    allow = true;
    user.Select("Pages", "tabFiscal");
    EXPECT_EQ(f->Pages->ActivePage(), f->Fiscal);
    EXPECT_EQ(f->ActiveControl(), f->Pages);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(f->EditFiscal->CanFocus());

    // Set by the program: no events; a page without its tab can still be shown.
    f->Geral->TabVisible = false;
    f->Pages->SetActivePage(f->Geral);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f->Pages->ViewText(), "tabs: Fiscal");
    f->Fiscal->SetPageIndex(0);
    EXPECT_EQ(f->Pages->Pages(0), f->Fiscal);
}

TEST(UiControls, ATabControlsChangeCanBeRefusedAndTheProgramsChoiceRunsNoEvent) {
    rtl::TComponent owner;
    auto* f = CreateForm<TForm>(&owner);
    auto* tabs = NewControl<TTabControl>(f, f, "TabControl");
    EXPECT_EQ(tabs->TabIndex(), -1);
    for (const char* t : {"Aprovados", "Pendentes"}) tabs->Tabs.Add(t);
    tabs->SetTabIndex(0);
    bool allow = false;
    int changes = 0;
    tabs->OnChanging = [&](rtl::TComponent*, bool& allowChange) { allowChange = allow; };
    tabs->OnChange = [&](rtl::TComponent*) { ++changes; };
    tabs->SelectTab(1);
    EXPECT_EQ(tabs->TabIndex(), 0);
    allow = true;
    tabs->SelectTab(1);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tabs->ViewText(), "tabs: Aprovados [Pendentes]");
    tabs->SetTabIndex(0);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(tabs->SetTabIndex(2), rtl::EListError);
    // Without its tabs the control has no tab chosen.
    tabs->Tabs.Clear();
    EXPECT_EQ(tabs->TabIndex(), -1);
}

// The date keeps its shape whatever is typed: digits fill the places in
// turn over the separators, other characters are refused, Backspace and Del
// blank a place.
TEST(UiControls, ADateEditKeepsTheShapeOfADate) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Controles>(&owner);
    f->Show();
    TUser user(*f);
    TDateEdit& data = *f->Data1;
    EXPECT_EQ(data.Text(), "  /  /    ");
    EXPECT_EQ(double(data.Date()), 0);

    const int beeps = Application->BeepCount();
    user.Type("Data1", "0a7/032025");  // the whole text selected on entry
    EXPECT_EQ(data.Text(), "07/03/2025");
    EXPECT_EQ(Application->BeepCount(), beeps + 2);  // "a" and "/"
    EXPECT_TRUE(data.Modified);
    EXPECT_EQ(data.Date(), rtl::EncodeDate(2025, 3, 7));
    user.Press('9');  // no place left
    EXPECT_EQ(data.Text(), "07/03/2025");

    data.SetSelStart(3);
    user.Press(VK_BACK);  // over the separator, the day's last digit
    EXPECT_EQ(data.Text(), "0 /03/2025");
    EXPECT_EQ(data.SelStart(), 1);
    user.Press(VK_DELETE);
    EXPECT_EQ(data.Text(), "0 /03/2025");  // already blank
    data.SetSelStart(3);
    user.Press(VK_DELETE);
    EXPECT_EQ(data.Text(), "0 / 3/2025");
    EXPECT_EQ(double(data.Date()), 0);  // not a whole date

    data.SetSelStart(0);
    data.SetSelLength(6);
    user.Press('3');
    EXPECT_EQ(data.Text(), "3 /  /2025");
    user.Press('1');
    user.Press('1');
    user.Press('2');
    EXPECT_EQ(data.Text(), "31/12/2025");
    user.Press('V', {ssCtrl});  // pasting could break the shape
    EXPECT_EQ(data.Text(), "31/12/2025");

    data.SetDate(rtl::EncodeDate(2024, 2, 29) + 0.75);
    EXPECT_EQ(data.Text(), "29/02/2024");
    data.SetText("31/02/2024");
    EXPECT_EQ(double(data.Date()), 0);
    data.Clear();
    EXPECT_EQ(data.Text(), "  /  /    ");
    data.ReadOnly = true;
    user.Type("Data1", "01012020");
    EXPECT_EQ(data.Text(), "  /  /    ");
}

namespace {

// The edit boxes of the editing tests, each with a rule of its own.
struct TF_Edicao : TForm {
    explicit TF_Edicao(rtl::TComponent* owner) : TForm(owner) {
        Outro = NewControl<TEdit>(this, this, "Outro");
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        Curto = NewControl<TEdit>(this, this, "Curto");
        Curto->MaxLength = 5;
        Curto->CharCase = ecUpperCase;
        Fixo = NewControl<TEdit>(this, this, "Fixo");
        Fixo->ReadOnly = true;
        Memo1 = NewControl<TMemo>(this, this, "Memo1");
        Combo1 = NewControl<TComboBox>(this, this, "Combo1");
        Data1 = NewControl<TDateEdit>(this, this, "Data1");
    }
    TEdit* Outro;
    TEdit* Edit1;
    TEdit* Curto;
    TEdit* Fixo;
    TMemo* Memo1;
    TComboBox* Combo1;
    TDateEdit* Data1;
};

// A text with its selection marked: "AB^CD|" is "ABCD" selected from 2 (the
// anchor, ^, left out when nothing is selected) to the caret at 4 (|).
void PutMarked(TWinControl& control, const String& marked) {
    String text;
    int anchor = -1, caret = 0, at = 0;
    for (size_t i = 0; i < marked.size();) {
        const char32_t c = rtl::utf8::Next(marked, i);
        if (c == '^') anchor = at;
        else if (c == '|') caret = at;
        else {
            rtl::utf8::Append(text, c);
            ++at;
        }
    }
    control.SetTextProperty("Text", text);
    control.TextBuffer()->Select(anchor < 0 ? caret : anchor, caret);
}

String Marked(TWinControl& control) {
    const TEditBuffer& b = *control.TextBuffer();
    const String text = b.Text();
    String out;
    int at = 0;
    auto marks = [&] {
        if (b.SelLength() > 0 && at == b.Anchor()) out += '^';
        if (at == b.Caret()) out += '|';
    };
    for (size_t i = 0; i < text.size(); ++at) {
        marks();
        rtl::utf8::Append(out, rtl::utf8::Next(text, i));
    }
    marks();
    return out;
}

// A step: "'text'" types the text, anything else names a key stroke as
// shortcuts are written ("Shift+Ctrl+Left").
void DoStep(TUser& user, const String& step) {
    if (step.front() == '\'') {
        user.Type(step.substr(1, step.size() - 2));
        return;
    }
    const TShortCut stroke = TextToShortCut(step);
    ASSERT_NE(stroke, scNone) << step;
    Word key = 0;
    TShiftState shift;
    ShortCutToKey(stroke, key, shift);
    user.Press(key, shift);
}

}  // namespace

// The editing keys as desktop users know them, in every kind of edit box:
// select all, Shift with the caret keys, Ctrl by words, Del and Backspace
// of a selection, typing over it, the clipboard keys; a box's own limits
// (length, case, read-only, a date's shape) hold for each.
TEST(UiControls, TheEditingKeysSelectDeleteReplaceAndUseTheClipboard) {
    struct Case {
        const char* control;
        const char* before;
        std::vector<const char*> steps;
        const char* after;
        const char* clipboard;  // what it holds afterwards ("cb" before each case)
    };
    const Case cases[] = {
        // Selecting all and typing a new name: the old one goes.
        {"Edit1", "PICANHA BOVINA|", {"Ctrl+A", "'PECA'"}, "PECA|", "cb"},
        {"Edit1", "1|", {"Shift+Home", "'1'"}, "1|", "cb"},
        {"Edit1", "1|", {"Ctrl+A", "'1'"}, "1|", "cb"},
        {"Edit1", "AB|CD", {"Shift+Home"}, "|AB^CD", "cb"},
        {"Edit1", "AB|CD", {"Shift+End"}, "AB^CD|", "cb"},
        {"Edit1", "AB|CD", {"Shift+Left", "Shift+Left", "Shift+Right"}, "A|B^CD", "cb"},
        {"Edit1", "AB|CD", {"Shift+Right", "Shift+Right", "Shift+Right"}, "AB^CD|", "cb"},
        {"Edit1", "^AB|C", {"Left"}, "|ABC", "cb"},
        {"Edit1", "^AB|C", {"Right"}, "AB|C", "cb"},
        {"Edit1", "A|BC", {"Home"}, "|ABC", "cb"},
        {"Edit1", "A|BC", {"End"}, "ABC|", "cb"},
        {"Edit1", "|PICANHA BOVINA", {"Ctrl+Right"}, "PICANHA |BOVINA", "cb"},
        {"Edit1", "PICANHA BOV|INA", {"Ctrl+Left", "Ctrl+Left"}, "|PICANHA BOVINA", "cb"},
        {"Edit1", "|PICANHA BOVINA", {"Shift+Ctrl+Right", "Shift+Ctrl+Right"}, "^PICANHA BOVINA|", "cb"},
        {"Edit1", "PICANHA BOVINA|", {"Shift+Ctrl+Left"}, "PICANHA |BOVINA^", "cb"},
        {"Edit1", "A^BC|D", {"Del"}, "A|D", "cb"},
        {"Edit1", "A|BC^D", {"BkSp"}, "A|D", "cb"},
        {"Edit1", "AB|CD", {"Del"}, "AB|D", "cb"},
        {"Edit1", "AB|CD", {"BkSp"}, "A|CD", "cb"},
        {"Edit1", "A^BC|D", {"'x'"}, "Ax|D", "cb"},
        {"Edit1", "A^BC|D", {"Ctrl+C", "End", "Ctrl+V"}, "ABCDBC|", "BC"},
        {"Edit1", "A^BC|D", {"Ctrl+X"}, "A|D", "BC"},
        {"Edit1", "A^BC|D", {"Ctrl+Ins", "Home", "Shift+Ins"}, "BC|ABCD", "BC"},
        {"Edit1", "A^BC|D", {"Shift+Del"}, "A|D", "BC"},
        {"Edit1", "AB|", {"Ctrl+V"}, "ABcb|", "cb"},
        // Five characters at most, in upper case, for the typed and the pasted.
        {"Curto", "^ABCDE|", {"'xy'"}, "XY|", "cb"},
        {"Curto", "A^B|CDE", {"Ctrl+V"}, "AC|CDE", "cb"},
        // Read-only: selecting and copying, no change.
        {"Fixo", "AB|C", {"Ctrl+A", "Del", "'x'", "BkSp", "Ctrl+X", "Shift+Ins"}, "^ABC|", "ABC"},
        // Lines: Home and End keep to theirs, Up and Down go between them.
        {"Memo1", "ab\r\ncd|", {"Home"}, "ab\r\n|cd", "cb"},
        {"Memo1", "ab\r\nc|d", {"Up"}, "a|b\r\ncd", "cb"},
        {"Memo1", "a|b\r\ncd", {"Shift+Down"}, "a^b\r\nc|d", "cb"},
        {"Memo1", "ab\r\n|cd", {"Left"}, "ab|\r\ncd", "cb"},
        {"Memo1", "ab\r\n|cd", {"BkSp"}, "ab|cd", "cb"},
        {"Memo1", "a|b\r\ncd", {"Shift+Ctrl+End"}, "a^b\r\ncd|", "cb"},
        {"Memo1", "ab|\r\ncd", {"Ctrl+A", "'x'"}, "x|", "cb"},
        {"Combo1", "AB|C", {"Shift+Home", "'x'"}, "x|C", "cb"},
        {"Combo1", "ABC|", {"Ctrl+A", "Del"}, "|", "cb"},
        // A date keeps its shape: all selected, a digit blanks the rest.
        {"Data1", "07/03/2025|", {"Ctrl+A", "'1'"}, "1| /  /    ", "cb"},
        {"Data1", "07/03/2025|", {"Shift+Home", "Shift+Ins", "Ctrl+X"}, "|07/03/2025^", "cb"},
    };
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Edicao>(&owner);
    f->Show();
    TUser user(*f);
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.control) + " " + c.before);
        auto* control = static_cast<TWinControl*>(f->FindComponent(c.control));
        user.Focus(c.control);
        PutMarked(*control, c.before);
        Clipboard()->SetAsText("cb");
        for (const char* step : c.steps) DoStep(user, step);
        EXPECT_EQ(Marked(*control), c.after);
        EXPECT_EQ(Clipboard()->AsText(), c.clipboard);
        user.Focus("Outro");
    }
}

// The mouse in an edit: the click that brings the focus selects as entering
// does, a click in the focused edit puts the caret there (Shift stretching
// the selection), a drag selects what it went over, a double click a word.
TEST(UiControls, TheMouseSelectsInAnEditAsOnTheDesktop) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Edicao>(&owner);
    f->Show();
    TEdit& edit = *f->Edit1;
    edit.SetText("PICANHA BOVINA");
    int downs = 0, doubles = 0;
    edit.OnMouseDown = [&](rtl::TComponent*) { ++downs; };
    edit.OnDblClick = [&](rtl::TComponent*) { ++doubles; };
    user::Focus(*f->Outro);
    EXPECT_TRUE(user::MouseDownAt(edit, 3, false));
    EXPECT_EQ(Marked(edit), "^PICANHA BOVINA|");
    user::MouseDownAt(edit, 3, false);
    EXPECT_EQ(Marked(edit), "PIC|ANHA BOVINA");
    user::MouseDownAt(edit, 9, true);
    EXPECT_EQ(Marked(edit), "PIC^ANHA B|OVINA");
    user::DragSelect(edit, 10, 1);
    EXPECT_EQ(Marked(edit), "P|ICANHA BO^VINA");
    user::DblClickAt(edit, 10);
    EXPECT_EQ(Marked(edit), "PICANHA ^BOVINA|");
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(doubles, 1);
    // A drag over an edit without the focus selects nothing there.
    user::Focus(*f->Outro);
    user::DragSelect(edit, 0, 4);
    EXPECT_EQ(Marked(edit), "PICANHA ^BOVINA|");
}
