// What only the Qt renderer does: the windows as they show (screenshots,
// checked for their size and their captions), the dialogs on Qt, the
// controls following the model and handing the user's clicks to it, and a
// long list opening at the speed of its first screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QMenu>
#include <QMenuBar>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "platform/charprint/rdprint.h"
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/treelist.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/window.h"
#include "platform/ui_qt/windows.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/platform/ui_qt/qthost.h"
#include "tests/platform/ui_qt/windows_fixture.h"
#include "tests/support/produtos_gerados.h"
#include "tests/support/uitest.h"
#include "tools/host/host.h"

using namespace ui;
using ui::qt::FromQt;
using ui::qt::ToQt;

namespace windowtest {

namespace {

// Runs Answer on the next dialog Qt shows (inside its own event loop).
void WhenDialogShows(std::function<void(QWidget*)> answer) {
    // The poll function lives behind a shared pointer so that every timer lambda can reach it and
    // call it again; setting it to null after the answer makes any timer still queued do nothing.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, answer] {
        // Only a modal widget that is not one of the renderer's own TWindow windows counts, so a
        // form shown modally is passed over and polling goes on until a real dialog comes up.
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && !dynamic_cast<ui::qt::TWindow*>(dialog)) {
            // Answer runs while the dialog's own exec loop is running, so a click or accept inside
            // it ends that loop and lets the caller's call return.
            answer(dialog);
            *poll = nullptr;
            return;
        }
        // No dialog yet: check again in 5 ms. Qt timers fire in whichever event loop is running,
        // including the one the dialog starts, so the polling carries on inside it.
        QTimer::singleShot(5, [poll] {
            if (*poll) (*poll)();
        });
    };
    // The first check is queued with zero delay. It runs only once control is back in an event
    // loop, normally the loop of the call that opens the dialog, and not before that call starts.
    QTimer::singleShot(0, [poll] {
        if (*poll) (*poll)();
    });
}

// Returns the first button at any depth under the dialog whose text equals TEXT exactly, or null
// when there is none. A text with a mnemonic marker such as "&OK" would not match "OK".
QAbstractButton* ButtonOf(QWidget* dialog, const QString& text) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The text a label shows, drawn where its alignment puts it.
void ExpectLabelShows(const QImage& shot, QLabel* label, const QString& text) {
    // An ASSERT inside a void helper returns only from the helper. The calling test goes on, with
    // its later checks still running.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    // TextBounds is where the label draws TEXT, given its alignment and margin, in window
    // coordinates. Ink therefore counts only that area of the screenshot, not the whole label.
    const QRect bounds = qt::TextBounds(label, text, label->alignment(), label->margin());
    // A text whose advance is wider than the label cannot fit and is clipped, so this catches a
    // cut caption even when some ink still shows.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << "cut: " << FromQt(text);
    // More than 10 pixels that differ clearly from the area's border colour count as text having
    // been drawn there.
    EXPECT_GT(qt::Ink(shot, bounds), 10) << "nothing drawn for " << FromQt(text);
}

// The gtest fixture combined with WindowsFixture. Members initialise in declaration order, so
// renderer is built before windows reads TWindows::Current().
class QtWindows : public ::testing::Test, public WindowsFixture {
protected:
    ui::qt::TQtRenderer renderer;
    ui::qt::TWindows& windows = *ui::qt::TWindows::Current();
};

}  // namespace

TEST_F(QtWindows, TheDetailWindowShowsItsLabelsBesideTheirFieldsAndTheFocusFollowsTheModel) {
    auto* form = CreateForm<TF_Detalhe>(&owner, tabela);
    // Locate makes record ID 1 current, so the description edit opens showing "Alcatra".
    tabela->Locate("ID", 1);
    auto driver = QtDriver();
    // The callback runs once F_Detalhe shows. Nothing happens until driver->Run below starts the
    // action that opens the window.
    driver->Window("F_Detalhe", [&](TDriver& d) {
        QWidget* window = qt::WindowOf(*form);
        auto* descricao = static_cast<QLineEdit*>(qt::WidgetOf(*form->DBEdit_Descricao));
        auto* quantidade = static_cast<QLineEdit*>(qt::WidgetOf(*form->DBEdit_Quantidade));
        auto* label = static_cast<QLabel*>(qt::WidgetOf(*form->Label_Descricao));
        EXPECT_EQ(window->windowTitle(), ToQt(form->Caption));
        EXPECT_EQ(descricao->text(), "Alcatra");
        EXPECT_EQ(QApplication::activeWindow(), window);
        // The focus lands on the description edit on Qt's side as well as in the model.
        EXPECT_EQ(QApplication::focusWidget(), descricao);
        // The label sits on the left of its field, on the same line.
        const QRect l(label->mapTo(window, QPoint()), label->size());
        // Both rectangles are mapped into window coordinates, so label and edit compare correctly
        // even if their parents differ.
        const QRect e(descricao->mapTo(window, QPoint()), descricao->size());
        EXPECT_LT(l.right(), e.left());
        // The label's vertical centre lies strictly inside the edit's top and bottom, which puts
        // the two on one line.
        EXPECT_TRUE(l.center().y() > e.top() && l.center().y() < e.bottom());
        const QImage shot = qt::Screenshot(window, "detail_window");
        EXPECT_GE(shot.width(), 300);
        EXPECT_GE(shot.height(), 100);
        ExpectLabelShows(shot, label, "Descrição");
        ExpectLabelShows(shot, static_cast<QLabel*>(qt::WidgetOf(*form->Label_Quantidade)), "Quantidade");
        auto* grava = static_cast<QToolButton*>(qt::WidgetOf(*form->B_Grava));
        EXPECT_EQ(grava->text(), "Grava");
        // adjusted(3, 3, -3, -3) trims 3 pixels from each side, leaving out the button's frame, so
        // the ink counted comes from its caption.
        EXPECT_GT(qt::Ink(shot, QRect(grava->mapTo(window, QPoint()), grava->size()).adjusted(3, 3, -3, -3)), 10);

        // Letters the keyboard makes beyond the keys' own codes arrive as typed.
        d.Type("DBEdit_Descricao", "Acém ç");
        EXPECT_EQ(form->DBEdit_Descricao->Text(), "Acém ç");
        EXPECT_EQ(descricao->text(), "Acém ç");
        // With six characters typed, the caret sits after the last one, at position 6.
        EXPECT_EQ(descricao->cursorPosition(), 6);
        // Enter writes the edit's text into the DESCRICAO field and moves the focus on to
        // Quantidade.
        d.Press(VK_RETURN);
        EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Acém ç");
        EXPECT_EQ(QApplication::focusWidget(), quantidade);
        // What the model's controls are, the widgets are.
        form->DBEdit_Quantidade->ReadOnly = true;
        form->B_Novo->SetEnabled(false);
        form->Label_Quantidade->Font.Style << fsBold;
        form->Label_Quantidade->Font.Color = clRed;
        form->DBEdit_Descricao->Color = clYellow;
        windows.SyncAll();
        EXPECT_TRUE(quantidade->isReadOnly());
        EXPECT_FALSE(qt::WidgetOf(*form->B_Novo)->isEnabled());
        EXPECT_TRUE(qt::WidgetOf(*form->Label_Quantidade)->font().bold());
        // clRed is checked as (255, 0, 0) and clYellow as (255, 255, 0): the model's colours
        // carried into the widget palettes.
        EXPECT_EQ(qt::WidgetOf(*form->Label_Quantidade)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(descricao->palette().color(QPalette::Base), QColor(255, 255, 0));
        form->DBEdit_Quantidade->Hide();
        windows.SyncAll();
        // After Hide and a sync, the widget is no longer visible either.
        EXPECT_FALSE(quantidade->isVisible());
        // B_Sair closes the window. The record has changed, so the close asks the question queued
        // below.
        d.Click("B_Sair");
    });
    // Queues the answer No for the message with exactly this text, whenever it shows during Run.
    driver->Message("Dados alterados. Deseja gravar o registro?", mrNo);
    // Run performs the action that opens the window. The Window and Message callbacks queued above
    // are handled while it runs.
    driver->Run([&] { form->AlteraRegistro(tabela); });
    // The expected stored rows still say Alcatra for ID 1: answering No kept the typed description
    // from being saved.
    EXPECT_EQ(Gravado(), "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00");
    form->Free();
}

TEST_F(QtWindows, TheErrorWindowShowsTheMessageAndItsButton) {
    auto* origem = CreateForm<TF_Origem>(&owner);
    // The exception text holds an ORA-20001 line followed by an ORA-06512 line.
    origem->Acao = [] { throw rtl::Exception("ORA-20001: Produto bloqueado para venda\nORA-06512: at line 3"); };
    auto driver = QtDriver();
    driver->Window("F_Origem", [&](TDriver& d) {
        d.Click("Button1");
        // CloseBox closes F_Origem once its button click has returned.
        d.CloseBox();
    });
    driver->Window("TF_Erro", [&](TDriver& d) {
        framework::TF_Erro& erro = *framework::F_Erro;
        QWidget* window = qt::WindowOf(erro);
        auto* memo = static_cast<QPlainTextEdit*>(qt::WidgetOf(*erro.Memo1));
        // The memo shows only the text after the code prefix of the first line; the second ORA
        // line does not appear.
        EXPECT_EQ(memo->toPlainText(), "Produto bloqueado para venda");
        const QImage shot = qt::Screenshot(window, "error_window");
        // The window keeps the size it gives itself.
        EXPECT_GE(shot.width(), erro.Width);
        EXPECT_GE(shot.height(), erro.Height);
        // The text area begins 4 pixels in and 2 down from the memo viewport's corner. It is one
        // line tall and as wide as the text's advance.
        const QRect text(memo->viewport()->mapTo(window, QPoint(4, 2)),
                         QSize(memo->fontMetrics().horizontalAdvance(memo->toPlainText()), memo->fontMetrics().height()));
        EXPECT_GT(qt::Ink(shot, text), 20);
        auto* ok = static_cast<QToolButton*>(qt::WidgetOf(*erro.SpeedButton1));
        EXPECT_EQ(ok->text(), "OK");
        // The threshold here is 5, lower than for larger captions, because the OK caption is
        // short.
        EXPECT_GT(qt::Ink(shot, QRect(ok->mapTo(window, QPoint()), ok->size()).adjusted(3, 3, -3, -3)), 5);
        d.Click("SpeedButton1");
    });
    driver->Run([&] { origem->ShowModal(); });
    // After OK the error window is hidden, though the form object itself stays in place.
    EXPECT_FALSE(framework::F_Erro->Visible());
    origem->Free();
}

namespace {

// A list in the grid pack's grid, with the total of its quantities.
class TF_Totais : public TForm {
public:
    // DS binds tabela to a single-level grid whose DB table view has two columns. The footer sums
    // QUANTIDADE and formats it as "0.00".
    TF_Totais(rtl::TComponent* owner, db::TQuery* tabela) : TForm(owner) {
        SetName("F_Totais");
        Caption = "Totais";
        DS = new db::TDataSource(this);
        DS->SetDataSet(tabela);
        cxGrid1 = NewControl<TcxGrid>(this, this, "cxGrid1");
        cxGrid1->Align = alClient;
        View = new TcxGridDBTableView(this);
        View->SetName("View");
        View->DataController.SetDataSource(DS);
        View->OptionsView.Footer = true;
        cxGrid1->AddLevel()->SetGridView(View);
        // Creates one column on View, binds it to CAMPO, gives it a caption and width, and returns
        // it so the caller can keep it.
        auto coluna = [this](const char* campo, const char* titulo, int largura) {
            TcxGridDBColumn* c = View->CreateColumn();
            c->DataBinding.FieldName = campo;
            c->Caption = titulo;
            c->Width = largura;
            return c;
        };
        coluna("DESCRICAO", "Descrição", 160);
        Quantidade = coluna("QUANTIDADE", "Quantidade", 100);
        TcxGridDBTableSummaryItem* total = View->DataController.Summary.FooterSummaryItems.Add();
        total->Kind = skSum;
        total->FieldName = "QUANTIDADE";
        total->Format = "0.00";
        // Records which column header was clicked, so the test can see the click reached the
        // model.
        View->OnColumnHeaderClick = [this](TcxGridDBTableView*, TcxGridDBColumn* c) { Clicado = c; };
        // The window paints the rows of big quantities.
        View->OnGetContentColors = [this](TcxGridDBTableView*, int, bool, TColor& text, TColor& color) {
            // Reads QUANTIDADE from the dataset's current record when the callback runs. Cupim
            // (4.00) is above 3 and is expected in white on navy; the 2.50 and 1.25 rows are not.
            if (DS->DataSet()->FieldByName("QUANTIDADE")->AsFloat() > 3) {
                text = clWhite;
                color = clNavy;
            }
        };
    }
    const char* ClassName() const override { return "TF_Totais"; }
    db::TDataSource* DS;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* View;
    TcxGridDBColumn* Quantidade;
    // Stays null until a column header click arrives.
    TcxGridDBColumn* Clicado = nullptr;
};

}  // namespace

TEST_F(QtWindows, AGridShowsItsRowsTheCurrentOneAndItsFooterAndHandsClicksToTheModel) {
    auto* form = CreateForm<TF_Totais>(&owner, tabela);
    form->Show();
    windows.SyncAll();
    auto* table = qt::WidgetOf(*form->cxGrid1)->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    // The footer text is taken from the model, so the widget's last row can be compared with
    // exactly that text.
    const String total = form->View->DataController.Summary.FooterSummaryText(0);
    // Rows 0 to 2 hold the three records and row 3 holds the footer, making four rows.
    ASSERT_EQ(table->rowCount(), 4);  // three rows and the footer
    EXPECT_EQ(table->item(0, 0)->text(), "Alcatra");
    EXPECT_EQ(table->item(3, 1)->text(), ToQt(total));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Quantidade");
    const QImage shot = qt::Screenshot(qt::WindowOf(*form), "grid_footer");
    const QRect footer = table->visualItemRect(table->item(3, 1));
    // The footer cell's rectangle is in viewport coordinates. It is mapped into window coordinates
    // so it lines up with the screenshot.
    EXPECT_GT(qt::Ink(shot, QRect(table->viewport()->mapTo(table->window(), footer.topLeft()), footer.size())), 10);

    // A click on the third row makes it the current record.
    qt::ClickAt(table->viewport(), table->visualItemRect(table->item(2, 0)).center());
    EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Cupim");
    EXPECT_EQ(form->ActiveControl(), form->cxGrid1);
    // The current row takes the palette's highlight colour. Row 0, not current, keeps the plain
    // base colour.
    EXPECT_EQ(table->item(2, 0)->background().color(), table->palette().color(QPalette::Highlight));
    EXPECT_EQ(table->item(0, 1)->background().color(), table->palette().color(QPalette::Base));
    // Cupim's row in the window's colours, current or not.
    EXPECT_EQ(table->item(2, 1)->background().color(), QColor(0, 0, 0x80));
    EXPECT_EQ(table->item(2, 1)->foreground().color(), QColor(255, 255, 255));
    // Up moves it back, through the model's keys.
    qt::PressKey(qt::KeyTarget(*form), VK_UP);
    EXPECT_EQ(tabela->FieldByName("DESCRICAO")->AsString(), "Picanha");
    // Row 1, no longer current, shows the alternate base colour used for every second row.
    EXPECT_EQ(table->item(1, 1)->background().color(), table->palette().color(QPalette::AlternateBase));
    // A header click sorts the column in the model.
    QHeaderView* header = table->horizontalHeader();
    // The click point is 10 pixels into section 1 (Quantidade) and halfway down the header.
    qt::ClickAt(header->viewport(), QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    EXPECT_EQ(form->Clicado, form->Quantidade);
    // A single header click sorts the column ascending in the model.
    EXPECT_EQ(form->Quantidade->SortOrder, soAscending);
    form->Free();
}

TEST_F(QtWindows, AListOfTenThousandRowsReadsOnlyTheRowsInView) {
    std::vector<std::vector<Variant>> rows;
    // Each row is (i, "Item i") for i from 1 to 10000, with RecNo equal to ID.
    for (int i = 1; i <= 10000; ++i) rows.push_back({Variant(i), Variant("Item " + std::to_string(i))});
    auto* ds = new uitest::TMemDataSet(&owner, {{"ID", db::ftInteger, 0}, {"NOME", db::ftString, 30}}, rows);
    ds->Open();
    auto* source = new db::TDataSource(&owner);
    source->SetDataSet(ds);
    auto* form = CreateForm<TForm>(&owner);
    auto* grid = NewControl<TDBGrid>(form, form, "DBGrid1");
    grid->Align = alClient;
    grid->SetDataSource(source);
    form->Show();
    windows.SyncAll();
    auto* table = qt::WidgetOf(*grid)->findChild<QTableWidget*>();
    auto* bar = qt::WidgetOf(*grid)->findChild<QScrollBar*>();
    ASSERT_NE(table, nullptr);
    // The table holds more than 3 but fewer than 100 rows, only about a screenful and not 10000.
    EXPECT_GT(table->rowCount(), 3);
    EXPECT_LT(table->rowCount(), 100);
    // The scroll bar stands for record numbers: the maximum is the record count and the value is
    // RecNo, 1 at the start.
    EXPECT_EQ(bar->maximum(), 10000);
    EXPECT_EQ(bar->value(), 1);
    // The click gives the grid the focus, so the Ctrl+End that follows reaches it.
    qt::Click(table->viewport());
    // Ctrl+End moves to the last record; the table's last row then shows "Item 10000".
    qt::PressKey(qt::KeyTarget(*form), VK_END, {ssCtrl});
    EXPECT_EQ(ds->RecNo(), 10000);
    EXPECT_EQ(bar->value(), 10000);
    EXPECT_EQ(table->item(table->rowCount() - 1, 1)->text(), "Item 10000");
    // The scroll bar moves the current record a page at a time, and to the top.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Paging up moves the record back by the bar's page step. For example, a step of 20 leaves
    // RecNo at 9980, and the bar's value follows it.
    EXPECT_EQ(ds->RecNo(), 10000 - bar->pageStep());
    EXPECT_EQ(bar->value(), ds->RecNo());
    // SliderToMinimum moves to record 1, and the table's first row again shows "Item 1".
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), "Item 1");
    form->Free();
}

namespace {

class TF_Controles : public TForm {
public:
    // One control of each kind on a form: check box, radio group, combo box, two pages with an
    // edit on the second, a tab control holding a progress bar, list, memo, image, status bar and
    // an OK button.
    explicit TF_Controles(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Controles");
        Caption = "Controles";
        Ativo = NewControl<TCheckBox>(this, this, "Ativo");
        Ativo->Caption = "&Ativo";
        Tipo = NewControl<TRadioGroup>(this, this, "Tipo");
        Tipo->Caption = "Tipo";
        Tipo->Items.Add("Bovino");
        Tipo->Items.Add("Suíno");
        Unidade = NewControl<TComboBox>(this, this, "Unidade");
        Unidade->Style = csDropDownList;
        Unidade->Items.Add("KG");
        Unidade->Items.Add("UN");
        Paginas = NewControl<TPageControl>(this, this, "Paginas");
        for (const char* nome : {"Geral", "Fiscal"}) {
            // The pages are named TabGeral and TabFiscal, captioned Geral and Fiscal.
            auto* page = NewControl<TTabSheet>(this, Paginas, String("Tab") + nome);
            page->Caption = nome;
        }
        // Pages(1) is the Fiscal page, so Nome lives on the second tab.
        Nome = NewControl<TEdit>(this, Paginas->Pages(1), "Nome");
        Abas = NewControl<TTabControl>(this, this, "Abas");
        Abas->Tabs.Add("&Ativos");
        Abas->Tabs.Add("&Inativos");
        Abas->SetTabIndex(0);
        Progresso = NewControl<TProgressBar>(this, Abas, "Progresso");
        Progresso->Position = 40;
        Cortes = NewControl<TListBox>(this, this, "Cortes");
        Cortes->Items.Add("Alcatra");
        Cortes->Items.Add("Picanha");
        Obs = NewControl<TMemo>(this, this, "Obs");
        Foto = NewControl<TImage>(this, this, "Foto");
        Status = NewControl<TStatusBar>(this, this, "Status");
        Status->Align = alBottom;
        Status->AddPanel()->Text = "Empresa 1";
        Status->AddPanel()->Text = "Usuário TESTE";
        OK = NewControl<TButton>(this, this, "OK");
        OK->Caption = "OK";
        // The OK click ends ShowModal with mrOk, which the Run below checks.
        OK->ModalResult = mrOk;
    }
    const char* ClassName() const override { return "TF_Controles"; }
    TListBox* Cortes;
    TMemo* Obs;
    TImage* Foto;
    TStatusBar* Status;
    TCheckBox* Ativo;
    TRadioGroup* Tipo;
    TComboBox* Unidade;
    TPageControl* Paginas;
    TEdit* Nome;
    TTabControl* Abas;
    TProgressBar* Progresso;
    TButton* OK;
};

}  // namespace

TEST_F(QtWindows, ClicksOnTheControlsReachTheModelAndRefusedFocusKeepsTheClickAway) {
    auto* form = CreateForm<TF_Controles>(&owner);
    // Counts OnChange calls, so the check can see that one user choice fires it exactly once.
    int mudancas = 0;
    form->Unidade->OnChange = [&](rtl::TComponent*) { ++mudancas; };
    auto driver = QtDriver();
    driver->Window("F_Controles", [&](TDriver&) {
        QWidget* ativo = qt::WidgetOf(*form->Ativo);
        // Clicks 8 pixels from the left edge, where the check box indicator sits, halfway down.
        qt::ClickAt(ativo, QPoint(8, ativo->height() / 2));
        EXPECT_TRUE(form->Ativo->Checked());
        EXPECT_EQ(static_cast<QCheckBox*>(qt::WidgetOf(*form->Ativo))->checkState(), Qt::Checked);

        auto radios = qt::WidgetOf(*form->Tipo)->findChildren<QRadioButton*>();
        // Each radio group item becomes its own QRadioButton under the group's widget.
        ASSERT_EQ(radios.size(), 2);
        EXPECT_EQ(radios[1]->text(), "Suíno");
        qt::ClickAt(radios[1], QPoint(8, radios[1]->height() / 2));
        EXPECT_EQ(form->Tipo->ItemIndex(), 1);
        EXPECT_TRUE(radios[1]->isChecked());
        // A disabled item shows disabled and takes no click.
        form->Tipo->SetItemEnabled(0, false);
        qt::ClickAt(radios[1], QPoint(8, radios[1]->height() / 2));
        EXPECT_FALSE(radios[0]->isEnabled());
        qt::ClickAt(radios[0], QPoint(8, radios[0]->height() / 2));
        // A click on the disabled Bovino leaves the model's index at 1.
        EXPECT_EQ(form->Tipo->ItemIndex(), 1);
        form->Tipo->SetItemEnabled(0, true);

        auto* combo = static_cast<QComboBox*>(qt::WidgetOf(*form->Unidade));
        EXPECT_EQ(combo->count(), 2);
        // Emitting activated acts as the user's pick from the open list, without opening the popup
        // and its event loop.
        emit combo->activated(1);  // the user's choice in the open list
        EXPECT_EQ(form->Unidade->Text(), "UN");
        // The choice fired OnChange once and set the text to "UN".
        EXPECT_EQ(mudancas, 1);

        auto* tabs = static_cast<QTabWidget*>(qt::WidgetOf(*form->Paginas));
        QTabBar* bar = tabs->tabBar();
        qt::ClickAt(bar, bar->tabRect(1).center());
        EXPECT_EQ(form->Paginas->ActivePageIndex(), 1);
        EXPECT_EQ(tabs->currentIndex(), 1);
        // A tab change the window refuses leaves both where they were.
        form->Paginas->OnChanging = [](rtl::TComponent*, bool& allow) { allow = false; };
        qt::ClickAt(bar, bar->tabRect(0).center());
        EXPECT_EQ(form->Paginas->ActivePageIndex(), 1);
        // Both the model and the QTabWidget stay on page 1.
        EXPECT_EQ(tabs->currentIndex(), 1);

        // The tab control's widget holds a QTabBar child. Its tab text has no "&" marker:
        // "&Inativos" shows as "Inativos".
        auto* abas = qt::WidgetOf(*form->Abas)->findChild<QTabBar*>();
        ASSERT_NE(abas, nullptr);
        EXPECT_EQ(abas->tabText(1), "Inativos");
        qt::ClickAt(abas, abas->tabRect(1).center());
        EXPECT_EQ(form->Abas->TabIndex(), 1);
        EXPECT_EQ(abas->currentIndex(), 1);
        // Position 40 in the model shows as value 40.
        EXPECT_EQ(static_cast<QProgressBar*>(qt::WidgetOf(*form->Progresso))->value(), 40);

        auto* cortes = static_cast<QListWidget*>(qt::WidgetOf(*form->Cortes));
        qt::ClickAt(cortes->viewport(), cortes->visualItemRect(cortes->item(1)).center());
        EXPECT_EQ(form->Cortes->ItemIndex(), 1);
        EXPECT_EQ(cortes->currentRow(), 1);

        // A memo takes Enter as a line break.
        auto* obs = static_cast<QPlainTextEdit*>(qt::WidgetOf(*form->Obs));
        // Clicking the memo makes it the form's active control, so KeyTarget sends the typed keys
        // to it.
        qt::Click(obs);
        EXPECT_EQ(form->ActiveControl(), form->Obs);
        qt::TypeText(qt::KeyTarget(*form), "Sem");
        // In a memo Enter makes a line break: the memo ends with two lines, and Enter does not end
        // the form as the OK button would.
        qt::PressKey(qt::KeyTarget(*form), VK_RETURN);
        qt::TypeText(qt::KeyTarget(*form), "osso");
        EXPECT_EQ(form->Obs->Lines.Count(), 2);
        EXPECT_EQ(obs->toPlainText(), "Sem\nosso");
        EXPECT_EQ(form->ModalResult, mrNone);

        // A picture shows as its bytes decode.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        // The String is built from a pointer and length because PNG bytes contain zeros that would
        // cut a C string short.
        form->Foto->Picture.Data = String(png.constData(), size_t(png.size()));
        windows.SyncAll();
        EXPECT_EQ(static_cast<QLabel*>(qt::WidgetOf(*form->Foto))->pixmap().size(), QSize(12, 8));

        // Each status panel shows as its own QLabel, in order.
        const auto panels = qt::WidgetOf(*form->Status)->findChildren<QLabel*>();
        ASSERT_EQ(panels.size(), 2);
        EXPECT_EQ(panels[1]->text(), "Usuário TESTE");

        // An edit whose exit refuses keeps the focus, and the button is not clicked.
        form->Nome->SetFocus();
        // OnExit throws EAbort, so leaving Nome is refused. The OK click is then lost: ModalResult
        // stays mrNone and Nome keeps the focus.
        form->Nome->OnExit = [](rtl::TComponent*) { throw rtl::EAbort(""); };
        qt::Click(qt::WidgetOf(*form->OK));
        EXPECT_EQ(form->ModalResult, mrNone);
        EXPECT_EQ(form->ActiveControl(), form->Nome);
        // With OnExit cleared, the second click reaches OK and ShowModal returns mrOk.
        form->Nome->OnExit = nullptr;
        qt::Click(qt::WidgetOf(*form->OK));
    });
    driver->Run([&] { EXPECT_EQ(form->ShowModal(), mrOk); });
    form->Free();
}

namespace {

// A name that works as a link: bold under the pointer, red while pressed.
class TF_Link : public TForm {
public:
    // A label whose look follows the mouse. Entering gives a hand cursor and bold underline,
    // leaving undoes it, pressing turns it red, and releasing turns it navy and logs "up ". A
    // click logs "click ".
    explicit TF_Link(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Link");
        Caption = "Link";
        Link = NewControl<TLabel>(this, this, "Link");
        Link->Caption = "Ficha 12.pdf";
        Link->Left = 10;
        Link->Top = 10;
        Link->Width = 120;
        Link->Height = 20;
        Link->Font.Style = TFontStyles{fsUnderline};
        Link->OnMouseEnter = [this](rtl::TComponent*) {
            Link->Cursor = crHandPoint;
            Link->Font.Style = TFontStyles{fsBold, fsUnderline};
        };
        Link->OnMouseLeave = [this](rtl::TComponent*) {
            Link->Cursor = crDefault;
            Link->Font.Style = TFontStyles{fsUnderline};
        };
        Link->OnMouseDown = [this](rtl::TComponent*) { Link->Font.Color = clRed; };
        Link->OnMouseUp = [this](rtl::TComponent*) {
            Link->Font.Color = clNavy;
            Eventos += "up ";
        };
        Link->OnClick = [this](rtl::TComponent*) { Eventos += "click "; };
    }
    const char* ClassName() const override { return "TF_Link"; }
    TLabel* Link;
    String Eventos;
};

}  // namespace

TEST_F(QtWindows, TheMouseComingOverALabelAndItsButtonReachTheModelAndItsLookFollows) {
    auto* form = CreateForm<TF_Link>(&owner);
    auto driver = QtDriver();
    driver->Window("F_Link", [&](TDriver& d) {
        auto* link = static_cast<QLabel*>(qt::WidgetOf(*form->Link));
        // Before the pointer enters, the widget has no cursor of its own set.
        EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
        // Local, window and global positions of a point 5 pixels into the label, as Qt reports a
        // pointer entering.
        QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(link, &entra);
        // The enter handler changed the model; SyncAll carries the cursor and font to the widget.
        windows.SyncAll();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(link->font().bold());
        EXPECT_TRUE(link->font().underline());
        qt::ClickAt(link, QPoint(5, 5));
        windows.SyncAll();
        // Release comes before click, so the log reads "up click ".
        EXPECT_EQ(form->Eventos, "up click ");
        // The release's navy (0, 0, 128) replaces the red set on press.
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QEvent sai(QEvent::Leave);
        QApplication::sendEvent(link, &sai);
        windows.SyncAll();
        // Going back to crDefault unsets the widget's own cursor instead of setting an arrow.
        EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
        EXPECT_FALSE(link->font().bold());
        d.CloseBox();
    });
    driver->Run([&] { form->ShowModal(); });
    form->Free();
}

namespace {

class TF_Arvore : public TForm {
public:
    explicit TF_Arvore(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Arvore");
        Caption = "Itens";
        Arvore = NewControl<TTreeList>(this, this, "Arvore");
        // Two columns: Item, 160 wide and left-aligned, and Consumo, 70 wide and right-aligned.
        Arvore->Columns = {{"Item", 160, taLeftJustify}, {"Consumo", 70, taRightJustify}};
        Arvore->DragMode = dmAutomatic;
        // A node's text is split at ';' into columns: "Sal;0,5" gives "Sal" and "0,5", and
        // "Tempero;" leaves Consumo empty.
        Grupo = Arvore->Items.AddChild(nullptr, "Tempero;");
        Sal = Arvore->Items.AddChild(Grupo, "Sal;0,5");
        Carne = Arvore->Items.AddChild(nullptr, "Carne;10");
        Arvore->FullExpand();
        // A drop is accepted only onto a node other than the selected one. A null node, over empty
        // space, is refused.
        Arvore->OnDragOver = [this](rtl::TComponent*, rtl::TComponent*, TTreeNode* node, bool& accept) {
            accept = node && node != Arvore->Selected();
        };
        Arvore->OnDragDrop = [this](rtl::TComponent*, rtl::TComponent*, TTreeNode* node) {
            // The drop moves the selected node to be a child of the target node.
            Arvore->Selected()->MoveToChildOf(node);
        };
        Arvore->OnDblClick = [this](rtl::TComponent*) { ++Duplos; };
    }
    const char* ClassName() const override { return "TF_Arvore"; }
    TTreeList* Arvore;
    TTreeNode *Grupo, *Sal, *Carne;
    int Duplos = 0;
};

}  // namespace

TEST_F(QtWindows, ATreeListShowsItsColumnsAndHandsSelectionDoubleClicksAndDropsToTheModel) {
    auto* form = CreateForm<TF_Arvore>(&owner);
    auto driver = QtDriver();
    driver->Window("F_Arvore", [&](TDriver& d) {
        auto* tree = static_cast<QTreeWidget*>(qt::WidgetOf(*form->Arvore));
        ASSERT_EQ(tree->columnCount(), 2);
        EXPECT_EQ(tree->headerItem()->text(1), "Consumo");
        EXPECT_EQ(tree->columnWidth(0), 160);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* grupo = tree->topLevelItem(0);
        ASSERT_EQ(grupo->childCount(), 1);
        EXPECT_EQ(grupo->child(0)->text(0), "Sal");
        EXPECT_EQ(grupo->child(0)->text(1), "0,5");
        EXPECT_TRUE(grupo->isExpanded());
        // Masks out the vertical flags and checks only for right alignment.
        EXPECT_EQ(grupo->child(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
        qt::Screenshot(qt::WindowOf(*form), "tree_list");

        QWidget* area = tree->viewport();
        const QPoint carne = tree->visualItemRect(tree->topLevelItem(1)).center();
        qt::ClickAt(area, carne);
        EXPECT_EQ(form->Arvore->Selected(), form->Carne);
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
        // A double click is sent straight to the viewport at Carne's centre. It reaches OnDblClick
        // once.
        QMouseEvent duplo(QEvent::MouseButtonDblClick, carne, area->mapToGlobal(carne), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &duplo);
        EXPECT_EQ(form->Duplos, 1);

        // Carne dragged onto the group: the model moves it, the tree shows it there.
        qt::DragAt(area, carne, tree->visualItemRect(grupo).center());
        EXPECT_EQ(form->Carne->Parent(), form->Grupo);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Carne");
        // Let go over the node it started on: no drop.
        const QPoint sal = tree->visualItemRect(tree->topLevelItem(0)->child(0)).center();
        // Press and release on Sal selects it, but OnDragOver refuses a drop onto the selected
        // node, so Sal stays under Tempero.
        qt::DragAt(area, sal, sal);
        EXPECT_EQ(form->Arvore->Selected(), form->Sal);
        EXPECT_EQ(form->Sal->Parent(), form->Grupo);
        // Clearing the model's items empties the tree after a sync.
        form->Arvore->Items.Clear();
        windows.SyncAll();
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        d.CloseBox();
    });
    driver->Run([&] { form->ShowModal(); });
    form->Free();
}

namespace {

class TF_Menus : public TForm {
public:
    explicit TF_Menus(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Menus");
        // Makes a menu item with caption and shortcut whose click logs the caption without its "&"
        // marker, and adds it to PARENT. The caption pointer is a string literal, so the lambda
        // can keep it.
        auto item = [this](TMenuItem* parent, const char* caption, TShortCut shortCut) {
            auto* i = new TMenuItem(this);
            i->Caption = caption;
            i->ShortCut = shortCut;
            i->OnClick = [this, caption](rtl::TComponent*) { Clicados.push_back(StripHotkey(caption)); };
            parent->Add(i);
            return i;
        };
        Menu1 = new TMainMenu(this);
        TMenuItem* arquivo = item(Menu1->Items(), "&Arquivo", scNone);
        item(arquivo, "&Gravar", ShortCut('G', {ssCtrl}));
        Bloqueado = item(arquivo, "&Bloquear", scNone);
        // Bloquear is disabled in the model; its QAction shows it disabled.
        Bloqueado->SetEnabled(false);
        SetMenu(Menu1);
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        Popup1 = new TPopupMenu(this);
        Popup1->OnPopup = [this](rtl::TComponent*) { Clicados.push_back("popup"); };
        item(Popup1->Items(), "&Copiar", scNone);
        // The popup menu belongs to the edit. Its OnPopup logs "popup" before any item is chosen.
        Edit1->SetPopupMenu(Popup1);
    }
    const char* ClassName() const override { return "TF_Menus"; }
    TMainMenu* Menu1;
    TMenuItem* Bloqueado;
    TPopupMenu* Popup1;
    TEdit* Edit1;
    std::vector<String> Clicados;
};

// Finds an action whose text equals TEXT exactly: first among the menu's QAction children at any
// depth, then among the actions added to the widget. Returns null when neither has it.
QAction* ActionOf(QWidget* menu, const QString& text) {
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->text() == text) return a;
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

TEST_F(QtWindows, MenusShowTheirItemsAndShortcutsAndTheirClicksReachTheItems) {
    auto* form = CreateForm<TF_Menus>(&owner);
    form->Show();
    windows.SyncAll();
    auto* bar = qt::WindowOf(*form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* arquivo = bar->actions()[0]->menu();
    ASSERT_NE(arquivo, nullptr);
    EXPECT_EQ(bar->actions()[0]->text(), "Arquivo");
    // The item's text carries its shortcut after a tab: "Gravar\tCtrl+G".
    QAction* gravar = ActionOf(arquivo, "Gravar\tCtrl+G");
    QAction* bloquear = ActionOf(arquivo, "Bloquear");
    ASSERT_NE(gravar, nullptr);
    ASSERT_NE(bloquear, nullptr);
    EXPECT_FALSE(bloquear->isEnabled());
    // Triggering the action acts as choosing the item; it reaches the model's OnClick.
    gravar->trigger();
    EXPECT_EQ(form->Clicados, std::vector<String>{"Gravar"});
    // The shortcut goes through the model's keys, not through Qt's.
    qt::PressKey(qt::KeyTarget(*form), 'G', {ssCtrl});
    EXPECT_EQ(form->Clicados, (std::vector<String>{"Gravar", "Gravar"}));

    // The edit's popup menu: opened by the context-menu click, its item chosen.
    QTimer::singleShot(20, [] {
        if (auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (QAction* copiar = ActionOf(menu, "Copiar")) copiar->trigger();
            menu->close();
        }
    });
    QWidget* edit = qt::WidgetOf(*form->Edit1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    // OnPopup runs before the item is chosen, so "popup" comes before "Copiar".
    EXPECT_EQ(form->Clicados, (std::vector<String>{"Gravar", "Gravar", "popup", "Copiar"}));
    form->Free();
}

TEST_F(QtWindows, MessagesShowTheirIconCaptionAndButtonsAndAnswerWithThePressedOne) {
    QString icon, title;
    QStringList buttons;
    WhenDialogShows([&](QWidget* dialog) {
        auto* box = dynamic_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        // The icon is turned into a string so it can be checked after the dialog has gone.
        icon = box->icon() == QMessageBox::Question ? "question" : "other";
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        EXPECT_EQ(box->defaultButton()->text(), "Sim");
        QAbstractButton* nao = ButtonOf(box, "Não");
        EXPECT_NE(nao, nullptr);
        // If Não is missing, reject still closes the box, so MessageDlg returns and the test fails
        // on the result instead of waiting.
        if (nao)
            qt::Click(nao);
        else
            box->reject();
    });
    // mtConfirmation gives a question icon and the caption "Confirmação". mbYesNoCancel gives Sim,
    // Não and Cancelar, and Não answers mrNo.
    EXPECT_EQ(MessageDlg("Excluir o registro?", mtConfirmation, mbYesNoCancel, 0), mrNo);
    EXPECT_EQ(icon, "question");
    EXPECT_EQ(title, "Confirmação");
    // Sorted because QMessageBox orders its buttons by the platform's button layout.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancelar", "Não", "Sim"}));

    // Esc answers Cancel; Enter the default button (the second here).
    WhenDialogShows([](QWidget* dialog) { qt::PressKey(dialog, VK_ESCAPE); });
    EXPECT_EQ(MessageDlg("Gravar?", mtWarning, mbYesNoCancel, 0), mrCancel);
    WhenDialogShows([](QWidget* dialog) {
        EXPECT_EQ(static_cast<QMessageBox*>(dialog)->icon(), QMessageBox::Warning);
        // Enter goes to the focused widget when there is one, else to the dialog itself.
        qt::PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, VK_RETURN);
    });
    // MB_DEFBUTTON2 makes the second button, Não, the default, so Enter returns IDNO.
    EXPECT_EQ(MessageBox("Sair sem gravar?", "Produtos", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), IDNO);
}

TEST_F(QtWindows, InputBoxesAndFileDialogsGiveWhatWasTypedOrChosen) {
    WhenDialogShows([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The third argument of InputBox, "1", shows already typed.
        EXPECT_EQ(edit->text(), "1");
        EXPECT_NE(ButtonOf(dialog, "OK"), nullptr);
        EXPECT_NE(ButtonOf(dialog, "Cancelar"), nullptr);
        // Selecting all makes the typed "25" replace the "1" instead of being appended to it.
        edit->selectAll();
        qt::TypeText(edit, "25");
        qt::PressKey(edit, VK_RETURN);
    });
    EXPECT_EQ(InputBox("Cópias", "Quantas cópias?", "1"), "25");

    // The chosen path lies in the screenshot folder.
    const std::string chosen = std::string(TOREL_SCREENSHOT_DIR) + "/escolhido.txt";
    WhenDialogShows([&](QWidget* dialog) {
        auto* files = dynamic_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), (QStringList{"Texto (*.txt)", "Todos (*.*)"}));
        // Its words, its own and Qt's, in the users' language.
        EXPECT_EQ(files->windowTitle(), "Salvar como");
        EXPECT_NE(ButtonOf(files, "Salvar"), nullptr);
        EXPECT_NE(ButtonOf(files, "Cancelar"), nullptr);
        auto* lista = files->findChild<QTreeView*>("treeView");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->model()->headerData(0, Qt::Horizontal).toString(), "Nome");
        // The file is selected, then the dialog accepted; Execute returns true with that FileName.
        files->selectFile(QString::fromStdString(chosen));
        static_cast<QDialog*>(files)->accept();
    });
    TSaveDialog save(nullptr);
    save.Filter = "Texto (*.txt)|*.txt|Todos (*.*)|*.*";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, chosen);

    WhenDialogShows([](QWidget* dialog) {
        auto* files = dynamic_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "Abrir");
        EXPECT_EQ(files->nameFilters(), QStringList{"Todos os arquivos (*)"});
        EXPECT_NE(ButtonOf(files, "Abrir"), nullptr);
        files->reject();
    });
    TOpenDialog open(nullptr);
    // A rejected dialog makes Execute return false.
    EXPECT_FALSE(open.Execute());

    // The printer's set-up dialog: OK goes on, Cancel abandons.
    for (bool aceita : {true, false}) {
        WhenDialogShows([aceita](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Configurar impressão");
            if (aceita)
                static_cast<QDialog*>(dialog)->accept();
            else
                static_cast<QDialog*>(dialog)->reject();
        });
        TPrinterSetupDialog setup(nullptr);
        EXPECT_EQ(setup.Execute(), aceita);
    }
}

}  // namespace windowtest

namespace windowtest {

// The real shared object, loaded by the host stand-in, its registry window
// shown on Qt; the library unloads afterwards with its windows gone.
TEST(QtHost, TheProductRegistryOpensAsARealWindowAndTheLibraryUnloadsAfterIt) {
    // HostLigado adds a torel.config_torel row when the table is empty, then connects, loads the
    // library and syncs.
    auto ligado = HostLigado();
    hoststandin::THost& host = *ligado;
    auto driver = QtDriver();
    driver->Window("TF_Produtos", [&](TDriver& d) {
        QWidget* window = qt::WindowOf(d.Form());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), ToQt(d.Form().Caption));
        const QImage shot = qt::Screenshot(window, "product_registry");
        EXPECT_GE(shot.width(), 600);
        EXPECT_GE(shot.height(), 400);
        // The first band (the approval one is hidden without the workflow)
        // spans its own columns, over them.
        auto* view = dynamic_cast<TcxGridDBBandedTableView*>(d.Form().FindComponent("grdMaterialDBTableView1"));
        ASSERT_NE(view, nullptr);
        auto* table = window->findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        // The band captions sit in their strip over the table; the grid's
        // own line under the rows (its count) is no band.
        auto bands = table->parentWidget()->findChildren<QLabel*>();
        bands.removeIf([&](QLabel* l) { return l->parentWidget() == table->parentWidget(); });
        ASSERT_EQ(bands.size(), 1);
        QLabel* band = bands.front();
        const auto shown = view->ShownColumns();
        int width = 0, first = -1;
        // Adds up the widths of the shown columns in band 0 and notes the first one's index.
        for (size_t i = 0; i < shown.size(); ++i)
            if (static_cast<TcxGridDBBandedColumn*>(shown[i])->Position.BandIndex == 0) {
                width += table->columnWidth(int(i));
                if (first < 0) first = int(i);
            }
        ASSERT_GE(first, 0);
        EXPECT_EQ(band->width(), width);
        // The band's left edge lines up with its first column's left edge, both in window
        // coordinates.
        EXPECT_EQ(band->mapTo(window, QPoint()).x(),
                  table->viewport()->mapTo(window, QPoint(table->columnViewportPosition(first), 0)).x());
        d.CloseBox();
    });
    driver->Run([&] { host.ExProdutos(true); });
    // LibExit and then Unload. Afterwards Screen lists no TF_Produtos form.
    host.LibExit();
    host.Unload();
    for (int i = 0; i < Screen->FormCount(); ++i) EXPECT_STRNE(Screen->Forms(i)->ClassName(), "TF_Produtos");
}

// Text in columns needs a face whose letters are all as wide. A family's
// name does not promise one: here the desktop gives "Courier Estreita" a
// face of other widths, as a desktop may give "Courier New" a look-alike.
TEST_F(QtWindows, ATypewriterFaceAskedForShowsFixedPitchWhateverTheDesktopGivesForItsName) {
    // Maps the name to a proportional face. The assert checks that the desktop does give it a face
    // whose letters vary in width.
    QFont::insertSubstitution("Courier Estreita", "DejaVu Sans");
    QFont estreita("Courier Estreita");
    // The TypeWriter hint alone is checked not to give a fixed-pitch face here.
    estreita.setStyleHint(QFont::TypeWriter);
    ASSERT_FALSE(QFontInfo(estreita).fixedPitch()) << "the desktop gives the name a fixed-pitch face";
    const char* const nomes[] = {"Courier New", "Courier Estreita", "Lucida Console", "DejaVu Sans Mono"};
    struct TF_Fontes : TForm {
        explicit TF_Fontes(rtl::TComponent* o, const char* const (&nomes)[4]) : TForm(o) {
            SetName("F_Fontes");
            for (const char* nome : nomes) {
                // The memos are named Memo0 to Memo3 after the vector's size at the time.
                auto* memo = NewControl<TMemo>(this, this, String("Memo") + std::to_string(Memos.size()));
                memo->Font.Name = nome;
                memo->Font.Size = 10;
                Memos.push_back(memo);
            }
        }
        const char* ClassName() const override { return "TF_Fontes"; }
        std::vector<TMemo*> Memos;
    };
    auto* form = CreateForm<TF_Fontes>(&owner, nomes);
    auto driver = QtDriver();
    driver->Window("F_Fontes", [&](TDriver& d) {
        for (TMemo* memo : form->Memos)
            EXPECT_TRUE(QFontInfo(qt::WidgetOf(*memo)->font()).fixedPitch()) << memo->Font.Name;
        d.CloseBox();
    });
    driver->Run([&] { form->ShowModal(); });
    form->Free();
    // Removes the substitution so later tests see the desktop's own mapping.
    QFont::removeSubstitutions("Courier Estreita");
}

// The multi-select search's tick buttons are small squares with no caption:
// each shows its picture.
TEST_F(QtWindows, TheMultiSelectSearchsTickButtonsShowTheirPictures) {
    auto* pesquisa = CreateForm<framework::TF_PesquisaGlobal5Report>(&owner);
    // The query's first column, SEL, holds 0 for every row, and multi-select is turned on.
    pesquisa->parametrosPesquisa.Sql = "SELECT 0 SEL, ID, DESCRICAO FROM torel.teste_detalhe ORDER BY ID";
    pesquisa->parametrosPesquisa.utilizaMultiplasSelecao = true;
    auto driver = QtDriver();
    driver->Window("TF_PesquisaGlobal5Report", [&](TDriver& d) {
        // An empty vector means every button shows text or a picture.
        EXPECT_EQ(qt::BlankButtons(d.Form()), std::vector<String>{});
        qt::Screenshot(qt::WindowOf(d.Form()), "multi_select_search");
        for (TSpeedButton* b : {pesquisa->b_SelecionarTodos, pesquisa->b_DesmarcarTodos, pesquisa->b_InverterSelecao}) {
            auto* button = static_cast<QToolButton*>(qt::WidgetOf(*b));
            EXPECT_FALSE(button->icon().isNull()) << b->Name();
            // Each tick button's tooltip shows its Hint.
            EXPECT_EQ(button->toolTip(), ToQt(b->Hint));
        }
        d.Click("B_Cancela");
    });
    // Cancelling the search makes Open return null.
    driver->Run([&] { EXPECT_EQ(pesquisa->Open(), nullptr); });
    pesquisa->Free();
}

// The product detail window of the real shared object: every button on
// each of its pages shows a caption or a picture, and the message it asks
// when closed with changes shows on the screen as drawn (the driver looks
// at the screen's pixels of every message).
TEST(QtHost, TheDetailWindowsButtonsAreNeverBlankAndItsMessagesShowDrawn) {
    // Three generated products give the registry rows to open.
    testsupport::GeraProdutos(testsupport::TestDatabase::Get(), 3);
    auto ligado = HostLigado();
    hoststandin::THost& host = *ligado;
    auto driver = QtDriver();
    driver->Window("TF_Produtos", [&](TDriver& d) {
        // B_Altera opens the detail window. CloseBox then closes the registry once the detail
        // window has finished.
        d.Click("B_Altera");
        d.CloseBox();
    });
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        EXPECT_EQ(qt::BlankButtons(d.Form()), std::vector<String>{});
        qt::Screenshot(qt::WindowOf(d.Form()), "product_detail");
        // Typing changes the record, so B_Sair asks the question answered No below.
        d.Type("DBEdit_Descricao", "X");
        d.Click("B_Sair");
    });
    driver->Message("Dados alterados. Deseja gravar o registro?", mrNo);
    driver->Run([&] { host.ExProdutos(true); });
    host.LibExit();
    host.Unload();
}

}  // namespace windowtest

namespace windowtest {

TEST(QtPreview, TheCharacterPrintersPreviewShowsItsPagesInColumns) {
    charprint::TRDprint printer;
    // A page of 10 lines by 40 columns.
    printer.TamanhoQteLinhas = 10;
    printer.TamanhoQteColunas = 40;
    printer.OpcoesPreview.Preview = true;
    auto driver = QtDriver();
    driver->Window("RDpreview", [&](TDriver& d) {
        QWidget* window = qt::WindowOf(d.Form());
        auto* pages = window->findChild<QPlainTextEdit*>();
        ASSERT_NE(pages, nullptr);
        const QStringList lines = pages->toPlainText().split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], "NOTA DE ENTRADA");
        // Row 3 has "Item" at column 1 and "Quantidade" at column 19, so 14 spaces fill columns 5
        // to 18. Row 2 was not written and shows as an empty line.
        EXPECT_EQ(lines[2], "Item              Quantidade");
        // Columns line up: a face whose letters are all as wide.
        EXPECT_TRUE(QFontInfo(pages->font()).fixedPitch());
        // The preview cannot be edited.
        EXPECT_TRUE(pages->isReadOnly());
        qt::Screenshot(window, "print_preview");
        d.CloseBox();
    });
    driver->Run([&] {
        // The printing runs between Abrir and Fechar; the preview window is handled by the
        // callback above.
        printer.Abrir();
        printer.Imp(1, 1, "NOTA DE ENTRADA");
        printer.Imp(3, 1, "Item");
        printer.Imp(3, 19, "Quantidade");
        printer.Fechar();
    });
}

}  // namespace windowtest

namespace windowtest {

TEST_F(QtWindows, DataAwareChoicesWriteTheirFieldsAndShowTheRecord) {
    auto* familias = new uitest::TMemDataSet(&owner, {{"SEQ", db::ftInteger, 0}, {"NOME", db::ftString, 20}},
                                             {{Variant(1), Variant("Bovinos")}, {Variant(2), Variant("Suínos")}});
    auto* produtos = new uitest::TMemDataSet(&owner, {{"CODIGO", db::ftInteger, 0}, {"FAMILIA", db::ftInteger, 0},
                                                      {"ATIVO", db::ftString, 1}},
                                             {{Variant(10), Variant(1), Variant("S")}});
    auto* dsFamilias = new db::TDataSource(&owner);
    dsFamilias->SetDataSet(familias);
    auto* dsProdutos = new db::TDataSource(&owner);
    dsProdutos->SetDataSet(produtos);
    // Two families (1 Bovinos, 2 Suínos) and one product of family 1, marked active with "S".
    familias->Open();
    produtos->Open();
    auto* form = CreateForm<TForm>(&owner);
    auto* familia = NewControl<TDBLookupComboBox>(form, form, "Familia");
    familia->SetDataSource(dsProdutos);
    familia->SetDataField("FAMILIA");
    familia->SetListSource(dsFamilias);
    familia->KeyField = "SEQ";
    familia->ListField = "NOME";
    auto* ativo = NewControl<TDBCheckBox>(form, form, "Ativo");
    ativo->Caption = "Ativo";
    ativo->SetDataSource(dsProdutos);
    ativo->SetDataField("ATIVO");
    ativo->ValueChecked = "S";
    ativo->ValueUnchecked = "N";
    form->Show();
    windows.SyncAll();

    auto* combo = static_cast<QComboBox*>(qt::WidgetOf(*familia));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Suínos");
    // FAMILIA 1 matches SEQ 1, so the combo opens on Bovinos.
    EXPECT_EQ(combo->currentText(), "Bovinos");
    // Choosing row 1 writes its key, SEQ 2, into FAMILIA.
    emit combo->activated(1);
    EXPECT_EQ(produtos->FieldByName("FAMILIA")->AsInteger(), 2);
    EXPECT_EQ(combo->currentText(), "Suínos");

    auto* check = static_cast<QCheckBox*>(qt::WidgetOf(*ativo));
    // "S" is ValueChecked, so the box opens checked.
    EXPECT_EQ(check->checkState(), Qt::Checked);
    // Clicking the box makes it the active control and unchecks it.
    qt::ClickAt(check, QPoint(8, check->height() / 2));
    EXPECT_EQ(form->ActiveControl(), ativo);
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    qt::PressKey(qt::KeyTarget(*form), VK_TAB);  // leaving it writes the field
    // The field receives ValueUnchecked, "N", only once Tab leaves the box.
    EXPECT_EQ(produtos->FieldByName("ATIVO")->AsString(), "N");
    form->Free();
}

TEST_F(QtWindows, ADateEditShowsItsBlankMaskAndTakesTheDigitsTypedOnQt) {
    auto* form = CreateForm<TForm>(&owner);
    auto* data = NewControl<TDateEdit>(form, form, "Data");
    form->Show();
    windows.SyncAll();
    auto* linha = static_cast<QLineEdit*>(qt::WidgetOf(*data));
    // The blank mask keeps a space for every digit: "  /  /    ", ten characters.
    EXPECT_EQ(linha->text(), "  /  /    ");
    qt::ClickAt(linha, QPoint(4, linha->height() / 2));
    EXPECT_EQ(form->ActiveControl(), data);
    // The mask drops the leading "x". The digits fill day, month and year, giving 7 March 2025.
    qt::TypeText(qt::KeyTarget(*form), "x07032025");
    EXPECT_EQ(data->Date(), rtl::EncodeDate(2025, 3, 7));
    EXPECT_EQ(linha->text(), "07/03/2025");
    qt::PressKey(qt::KeyTarget(*form), VK_BACK);
    // Backspace blanks the last digit back to a space, keeping the slashes and the length.
    EXPECT_EQ(linha->text(), "07/03/202 ");
    data->ReadOnly = true;
    windows.SyncAll();
    EXPECT_TRUE(linha->isReadOnly());
    form->Free();
}

TEST_F(QtWindows, ALockedOrDimmedEditShowsTheButtonFaceAndGoesBackToTheDesktopsLook) {
    auto* form = CreateForm<TForm>(&owner);
    auto* edit = NewControl<TEdit>(form, form, "Campo");
    edit->SetText("123");
    form->Show();
    windows.SyncAll();
    auto* linha = static_cast<QLineEdit*>(qt::WidgetOf(*edit));
    const QColor base = linha->palette().color(QPalette::Base);
    const QColor texto = linha->palette().color(QPalette::Text);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // The premise: the desktop's edit colours differ from the button face, otherwise the checks
    // below could not tell them apart.
    ASSERT_NE(base, face);
    ASSERT_NE(texto, face);
    // clBtnFace as the edit's colour shows the desktop's button colour as its base. The text
    // colour is left as it was.
    edit->Color = clBtnFace;  // locked
    windows.SyncAll();
    EXPECT_EQ(linha->palette().color(QPalette::Base), face);
    EXPECT_EQ(linha->palette().color(QPalette::Text), texto);
    // clBtnFace as the font colour makes the text the same colour as the face.
    edit->Font.Color = clBtnFace;  // dimmed: the text does not show
    windows.SyncAll();
    EXPECT_EQ(linha->palette().color(QPalette::Text), face);
    // clWindow and clWindowText bring back the exact colours the edit had at first.
    edit->Color = clWindow;
    edit->Font.Color = clWindowText;
    windows.SyncAll();
    EXPECT_EQ(linha->palette().color(QPalette::Base), base);
    EXPECT_EQ(linha->palette().color(QPalette::Text), texto);
    form->Free();
}

}  // namespace windowtest

namespace windowtest {

namespace {

// Controls a window places itself: Edit (and Other) at Left, Top, Width.
struct TColocado {
    // Given position and width; height is set to 21 where they are placed.
    int left, top, width;
};

}  // namespace

// A freed form's window goes with it at once: a form made next, which may
// take the freed one's address, gets a window of its own, not the old one.
TEST_F(QtWindows, AFreedFormsWindowGoesWithIt) {
    auto* form = CreateForm<TForm>(&owner);
    NewControl<TEdit>(form, form, "Campo");
    form->Show();
    windows.SyncAll();
    // A QPointer becomes null if the widget is deleted, so the check works whether the window is
    // deleted or only hidden.
    QPointer<QWidget> window = qt::WindowOf(*form);
    ASSERT_TRUE(window && window->isVisible());
    form->Free();
    EXPECT_TRUE(!window || !window->isVisible());
    auto* next = CreateForm<TForm>(&owner);
    // The new form has no window until it is shown, even if it sits at the freed form's address.
    EXPECT_EQ(windows.WindowOf(*next), nullptr);
    next->Free();
}

// A window's own positions stay where they are complete and apart; where
// two overlap or one has no size the controls are laid out instead, each
// field on the line of its label with its search button and looked-up name.
TEST_F(QtWindows, GivenPositionsStayOnlyWhenCompleteAndApartElseFieldsLineUpWithTheirButtonsAndNames) {
    // For example, the overlapping case has the edit at x 120 to 220, y 10 to 31 and Outro at x
    // 150 to 250, y 15 to 36. They share an area, so the positions are dropped.
    const struct {
        const char* caso;
        TColocado edit, outro;
        bool mantidas;
    } casos[] = {
        {"apart", {120, 10, 100}, {120, 40, 100}, true},
        {"overlapping", {120, 10, 100}, {150, 15, 100}, false},
        {"without a size", {120, 10, 100}, {120, 40, 0}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto* form = CreateForm<TForm>(&owner);
        auto* label = NewControl<TLabel>(form, form, "Rotulo");
        label->Caption = "Família";
        auto* edit = NewControl<TEdit>(form, form, "Campo");
        label->SetFocusControl(edit);
        auto* botao = NewControl<TSpeedButton>(form, form, "Busca");
        botao->Caption = "...";
        auto* nome = NewControl<TLabel>(form, form, "Nome");
        nome->Caption = "CORTES BOVINOS";
        auto* outro = NewControl<TEdit>(form, form, "Outro");
        // Every control is 21 high. In the apart case the edit covers y 10 to 31 and Outro covers
        // y 40 to 61, so they do not touch.
        auto place = [](TControl* x, int left, int top, int width) {
            x->Left = left;
            x->Top = top;
            x->Width = width;
            x->Height = 21;
        };
        place(label, 10, 10, 80);
        place(edit, c.edit.left, c.edit.top, c.edit.width);
        place(botao, 230, 10, 21);
        place(nome, 260, 10, 140);
        place(outro, c.outro.left, c.outro.top, c.outro.width);
        form->Show();
        windows.SyncAll();
        // No layout faults in any case, whether the positions were kept or replaced.
        EXPECT_EQ(qt::LayoutFaults(*form), std::vector<std::string>{});
        QWidget* window = qt::WindowOf(*form);
        auto at = [&](TControl* x) {
            QWidget* w = qt::WidgetOf(*x);
            return QRect(w->mapTo(window, QPoint()), w->size());
        };
        if (c.mantidas) {
            // Kept positions come through unchanged, in the edit's parent's coordinates.
            EXPECT_EQ(qt::WidgetOf(*edit)->geometry(), QRect(c.edit.left, c.edit.top, c.edit.width, 21));
            EXPECT_EQ(qt::WidgetOf(*outro)->geometry(), QRect(c.outro.left, c.outro.top, c.outro.width, 21));
        } else {
            // Label, field, button and name from left to right on one line.
            const QRect l = at(label), e = at(edit), b = at(botao), n = at(nome);
            EXPECT_LT(l.right(), e.left());
            EXPECT_LT(e.right(), b.left());
            EXPECT_LT(b.right(), n.left());
            // The label, button and name centres each fall inside the edit's height, putting all
            // four on one line.
            for (const QRect& r : {l, b, n}) EXPECT_TRUE(r.center().y() > e.top() && r.center().y() < e.bottom());
            // Outro moves below the line instead of overlapping it.
            EXPECT_GT(at(outro).top(), e.bottom());
        }
        form->Free();
    }
}

}  // namespace windowtest

namespace windowtest {

// A start outside a desktop session (no runtime folder given) gets a private
// folder that Qt accepts without a complaint; a folder of that name that is
// not the user's own is never taken.
TEST(QtRuntimeFolder, AStartWithoutADesktopSessionGetsAPrivateFolderQtAccepts) {
    struct TCase {
        const char* given;  // what stands under the name beforehand
        bool taken;
    };
    // Nothing and an open folder are taken; a folder owned by another user and a symbolic link are
    // refused.
    for (const TCase& c : {TCase{"nothing", true}, TCase{"open folder", true}, TCase{"another's folder", false},
                           TCase{"link", false}}) {
        SCOPED_TRACE(c.given);
        // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
        char tmp[] = "/tmp/torel-xdg-XXXXXX";
        ASSERT_NE(mkdtemp(tmp), nullptr);
        // The expected folder is named after the user's id, inside the TMPDIR set below.
        const std::string folder = std::string(tmp) + "/torel-runtime-" + std::to_string(getuid());
        const std::string given = c.given;
        if (given == "open folder") {
            // An open folder with mode 0755 still counts as taken.
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        } else if (given == "another's folder") {
            // Only root can give a folder to another user, so this case is skipped otherwise.
            if (getuid() != 0) continue;  // only root can make a folder another's
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            ASSERT_EQ(chown(folder.c_str(), getuid() + 1, getgid()), 0);
        } else if (given == "link") {
            // A link under the expected name pointing at the temporary folder.
            ASSERT_EQ(symlink(tmp, folder.c_str()), 0);
        }
        // With no XDG_RUNTIME_DIR set, EnsureRuntimeFolder has to work from TMPDIR.
        setenv("TMPDIR", tmp, 1);
        unsetenv("XDG_RUNTIME_DIR");

        ui::qt::EnsureRuntimeFolder();
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // In refused cases XDG_RUNTIME_DIR is left unset.
        if (!c.taken) {
            EXPECT_EQ(runtime, nullptr);
            continue;
        }
        ASSERT_NE(runtime, nullptr);
        EXPECT_EQ(std::string(runtime), folder);
        // Static because a QtMessageHandler is a plain function pointer, so the lambda cannot
        // capture a local vector.
        static std::vector<std::string> warnings;
        warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(FromQt(text)); });
        // Qt resolves the runtime location from XDG_RUNTIME_DIR; any message it logs while
        // checking the folder is collected.
        EXPECT_EQ(FromQt(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)), folder);
        // Restores the previous handler so later tests log as before.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

}  // namespace windowtest
