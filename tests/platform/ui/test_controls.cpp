#include <gtest/gtest.h>

#include "platform/ui/comctrls.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/extctrls.h"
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
