// Editing on Qt as desktop users edit: real key and mouse events on the
// widgets of a record window over the database (select all, Shift with the
// caret keys, Shift+click, a drag, a double click, Del, the clipboard), the
// widget showing the model's selection, and the row as "Grava" stored it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/windows.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/platform/ui_qt/windows_fixture.h"

using namespace ui;

namespace windowtest {

namespace {

QLineEdit* LineOf(const TControl& control) { return static_cast<QLineEdit*>(qt::WidgetOf(control)); }

struct TEditCase {
    const char* name;
    // What the user does in the window (the description has the focus and
    // its text is selected, as the window opens on record 2, "Picanha").
    std::function<void(TDriver&, TF_Detalhe&)> steps;
    const char* stored;  // record 2 as "Grava" stores it
};

void PrintTo(const TEditCase& c, std::ostream* os) { *os << c.name; }

QLineEdit* Descricao(TF_Detalhe& f) { return LineOf(*f.DBEdit_Descricao); }

void End(TF_Detalhe& f) {
    QLineEdit* line = Descricao(f);
    qt::ClickAt(line, qt::CharPoint(line, line->text().size()));
}

const TEditCase kEditCases[] = {
    {"SelectAllAndRetype",
     [](TDriver& d, TF_Detalhe& f) {
         End(f);  // in the focused edit the caret goes where the click is
         EXPECT_FALSE(Descricao(f)->hasSelectedText());
         d.Press('A', {ssCtrl});
         EXPECT_EQ(Descricao(f)->selectedText(), "Picanha");
         d.Type("DBEdit_Descricao", "Picanha Nobre");
     },
     "2=Picanha Nobre/1.25"},
    {"ShiftHomeAndRetype",
     [](TDriver& d, TF_Detalhe& f) {
         End(f);
         d.Press(VK_HOME, {ssShift});
         EXPECT_EQ(Descricao(f)->selectedText(), "Picanha");
         d.Type("DBEdit_Descricao", "Maminha");
     },
     "2=Maminha/1.25"},
    {"ShiftLeftSelectsTheLastLetters",
     [](TDriver& d, TF_Detalhe& f) {
         End(f);
         for (int i = 0; i < 3; ++i) d.Press(VK_LEFT, {ssShift});
         EXPECT_EQ(Descricao(f)->selectedText(), "nha");
         EXPECT_EQ(Descricao(f)->cursorPosition(), 4);
         d.Type("DBEdit_Descricao", "ninha");
     },
     "2=Picaninha/1.25"},
    {"AClickInTheFocusedEditPutsTheCaretThere",
     [](TDriver& d, TF_Detalhe& f) {
         qt::ClickAt(Descricao(f), qt::CharPoint(Descricao(f), 4));
         EXPECT_EQ(f.DBEdit_Descricao->SelLength(), 0);
         EXPECT_EQ(f.DBEdit_Descricao->SelStart(), 4);
         d.Type("DBEdit_Descricao", "x");
     },
     "2=Picaxnha/1.25"},
    {"ShiftClickStretchesTheSelection",
     [](TDriver& d, TF_Detalhe& f) {
         qt::ClickAt(Descricao(f), qt::CharPoint(Descricao(f), 0));
         qt::ClickAt(Descricao(f), qt::CharPoint(Descricao(f), 4), Qt::ShiftModifier);
         EXPECT_EQ(Descricao(f)->selectedText(), "Pica");
         d.Type("DBEdit_Descricao", "Fraldi");
     },
     "2=Fraldinha/1.25"},
    {"ADragSelectsWhatItWentOver",
     [](TDriver& d, TF_Detalhe& f) {
         qt::SweepAt(Descricao(f), qt::CharPoint(Descricao(f), 7), qt::CharPoint(Descricao(f), 4));
         EXPECT_EQ(f.DBEdit_Descricao->SelText(), "nha");
         EXPECT_EQ(Descricao(f)->selectedText(), "nha");
         EXPECT_EQ(Descricao(f)->cursorPosition(), 4);
         d.Press(VK_DELETE);
     },
     "2=Pica/1.25"},
    {"ADoubleClickSelectsAWord",
     [](TDriver& d, TF_Detalhe& f) {
         d.Type("DBEdit_Descricao", "Picanha Nobre");
         qt::DoubleClickAt(Descricao(f), qt::CharPoint(Descricao(f), 10));
         EXPECT_EQ(Descricao(f)->selectedText(), "Nobre");
         d.Type("DBEdit_Descricao", "Fina");
     },
     "2=Picanha Fina/1.25"},
    {"CutAndPaste",
     [](TDriver& d, TF_Detalhe& f) {
         d.Press('X', {ssCtrl});
         EXPECT_EQ(QApplication::clipboard()->text(), "Picanha");
         EXPECT_EQ(Descricao(f)->text(), "");
         d.Type("DBEdit_Descricao", "Contra ");
         d.Press('V', {ssCtrl});
     },
     "2=Contra Picanha/1.25"},
    {"TheClipboardKeysOfInsAndDel",
     [](TDriver& d, TF_Detalhe& f) {
         d.Press(VK_INSERT, {ssCtrl});
         d.Press(VK_END);
         d.Type("DBEdit_Descricao", " ");
         d.Press(VK_INSERT, {ssShift});
         d.Press(VK_HOME);
         d.Press(VK_RIGHT, {ssShift, ssCtrl});
         EXPECT_EQ(Descricao(f)->selectedText(), "Picanha ");
         d.Press(VK_DELETE, {ssShift});
         EXPECT_EQ(QApplication::clipboard()->text(), "Picanha ");
     },
     "2=Picanha/1.25"},
    // A quantity of 1 retyped as 1, whichever way it was selected.
    {"AOneRetypedStaysOne",
     [](TDriver& d, TF_Detalhe& f) {
         QLineEdit* quantidade = LineOf(*f.DBEdit_Quantidade);
         qt::ClickAt(quantidade, qt::CharPoint(quantidade, 0));  // the focus comes: all selected
         EXPECT_EQ(quantidade->selectedText(), quantidade->text());
         d.Type("DBEdit_Quantidade", "1");
         qt::DoubleClickAt(quantidade, qt::CharPoint(quantidade, 0));
         d.Type("DBEdit_Quantidade", "1");
         qt::ClickAt(quantidade, qt::CharPoint(quantidade, 1));
         d.Press(VK_HOME, {ssShift});
         d.Type("DBEdit_Quantidade", "1");
         EXPECT_EQ(quantidade->text(), "1");
     },
     "2=Picanha/1.00"},
};

class QtEditing : public ::testing::TestWithParam<TEditCase>, public WindowsFixture {
protected:
    ui::qt::TQtRenderer renderer;
};

}  // namespace

TEST_P(QtEditing, TheRecordWindowStoresWhatWasTypedAndSelected) {
    const TEditCase& c = GetParam();
    auto* form = CreateForm<TF_Detalhe>(&owner, tabela);
    tabela->Locate("ID", 2);
    QApplication::clipboard()->clear();
    auto driver = QtDriver();
    driver->Window("F_Detalhe", [&](TDriver& d) {
        ASSERT_EQ(Descricao(*form)->selectedText(), "Picanha");
        c.steps(d, *form);
        d.Click("B_Grava");
    });
    driver->Run([&] { form->AlteraRegistro(tabela); });
    EXPECT_EQ(Gravado(), String("1=Alcatra/2.50,") + c.stored + ",3=Cupim/4.00");
    EXPECT_TRUE(driver->Messages().empty());
    form->Free();
}

// A memo and a combo box with a text: the mouse and the keys select in
// them as in an edit, across a memo's lines too.
TEST(QtEditingControls, AMemoAndAComboBoxSelectWithTheMouseAndTheKeys) {
    ui::qt::TQtRenderer renderer;
    rtl::TComponent owner;
    auto* form = CreateForm<TForm>(&owner);
    auto* memo = NewControl<TMemo>(form, form, "Memo1");
    memo->SetText("Linha um\r\nLinha dois");
    auto* combo = NewControl<TComboBox>(form, form, "Combo1");
    combo->Top = 100;
    combo->Width = 200;
    combo->SetText("Bovinos Inteiros");
    form->Show();
    ui::qt::TWindows::Current()->SyncAll();
    auto* edit = static_cast<QPlainTextEdit*>(qt::WidgetOf(*memo));
    // A point over the memo's text before the character At (as the widget counts).
    auto point = [edit](int at) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(at);
        return edit->cursorRect(cursor).center();
    };
    // "Linha um\nLinha dois" as the widget has it: "um" at 6, "dois" at 15.
    qt::ClickAt(edit->viewport(), point(6));
    EXPECT_EQ(form->ActiveControl(), memo);
    EXPECT_EQ(memo->SelStart(), 6);  // no select all on entering a memo
    qt::SweepAt(edit->viewport(), point(6), point(19));
    EXPECT_EQ(memo->SelText(), "um\r\nLinha dois");
    EXPECT_EQ(edit->textCursor().anchor(), 6);
    EXPECT_EQ(edit->textCursor().position(), 19);
    qt::PressKey(qt::KeyTarget(*form), VK_UP, {ssShift});
    EXPECT_EQ(memo->SelText(), "um");
    EXPECT_EQ(edit->textCursor().position(), 8);
    qt::DoubleClickAt(edit->viewport(), point(16));
    EXPECT_EQ(memo->SelText(), "dois");
    qt::PressKey(qt::KeyTarget(*form), 'X', {ssCtrl});
    EXPECT_EQ(QApplication::clipboard()->text(), "dois");
    EXPECT_EQ(memo->Text(), "Linha um\r\nLinha ");

    QLineEdit* line = static_cast<QComboBox*>(qt::WidgetOf(*combo))->lineEdit();
    ASSERT_NE(line, nullptr);
    qt::ClickAt(line, qt::CharPoint(line, 8));
    EXPECT_EQ(form->ActiveControl(), combo);
    qt::PressKey(qt::KeyTarget(*form), VK_END, {ssShift});
    EXPECT_EQ(line->selectedText(), "Inteiros");
    qt::TypeText(qt::KeyTarget(*form), "Meios");
    EXPECT_EQ(combo->Text(), "Bovinos Meios");
    qt::DoubleClickAt(line, qt::CharPoint(line, 2));
    EXPECT_EQ(line->selectedText(), "Bovinos");
    qt::PressKey(qt::KeyTarget(*form), 'C', {ssCtrl});
    EXPECT_EQ(QApplication::clipboard()->text(), "Bovinos");
    form->Free();
}

INSTANTIATE_TEST_SUITE_P(Cases, QtEditing, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<TEditCase>& info) { return String(info.param.name); });

}  // namespace windowtest
