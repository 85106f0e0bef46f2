// The data grids on Qt, driven by real mouse events: a title's edge dragged
// widens its column (and the model's width follows, in a tree list too), a click on a title
// sorts and a drag never does; columns the window leaves at the default fit
// their content and share the room left; check box columns draw boxes that
// a click ticks, and the current row keeps the window's colours meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>

#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/treelist.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/windows.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::qt::ToQt;

namespace windowtest {

namespace {

const char* const kLonga = "CORTE BOVINO TRASEIRO RESFRIADO A VACUO";

// The same rows in a grid of each kind: a code, a long description, a
// quantity the window gives a width, and a tick.
class TF_Grades : public TForm {
public:
    explicit TF_Grades(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Grades");
        Caption = "Grades";
        Width = 900;
        Height = 520;
        Dados = new uitest::TMemDataSet(this,
                                        {{"CODIGO", db::ftInteger, 0, 0, 0},
                                         {"DESCRICAO", db::ftString, 60, 0, 0},
                                         {"QUANTIDADE", db::ftFloat, 0, 0, 0},
                                         {"ATIVO", db::ftString, 1, 0, 0}},
                                        {{1, kLonga, 2.5, "1"}, {2, "PICANHA", 1.0, "0"}, {3, "CUPIM", 4.0, "0"}});
        DS = new db::TDataSource(this);
        DS->SetDataSet(Dados);

        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->Align = alTop;
        DBGrid1->Height = 200;
        DBGrid1->SetDataSource(DS);
        for (const char* campo : {"CODIGO", "DESCRICAO", "QUANTIDADE"}) DBGrid1->Columns.Add()->FieldName = campo;
        DBGrid1->Columns[2]->Width = 90;
        DBGrid1->OnTitleClick = [this](TColumn* c) { TituloDB = c; };

        cxGrid1 = NewControl<TcxGrid>(this, this, "cxGrid1");
        cxGrid1->Align = alClient;
        View = new TcxGridDBTableView(this);
        View->SetName("View");
        View->DataController.SetDataSource(DS);
        cxGrid1->AddLevel()->SetGridView(View);
        auto coluna = [this](const char* campo, const char* titulo) {
            TcxGridDBColumn* c = View->CreateColumn();
            c->DataBinding.FieldName = campo;
            c->Caption = titulo;
            c->Options.Editing = false;
            return c;
        };
        coluna("CODIGO", "Código");
        coluna("DESCRICAO", "Descrição");
        coluna("QUANTIDADE", "Quantidade")->Width = 90;
        Ativo = coluna("ATIVO", "Ativo");
        Ativo->Options.Editing = true;
        Ativo->CheckBox = TcxCheckBoxProperties{"1", "0"};
        View->OnColumnHeaderClick = [this](TcxGridDBTableView*, TcxGridDBColumn* c) { TituloCx = c; };
        // The current row in the window's own colours, as the search windows paint it.
        View->OnGetContentColors = [](TcxGridDBTableView*, int, bool selected, TColor& text, TColor& color) {
            if (!selected) return;
            text = clWhite;
            color = clNavy;
        };
        Dados->Open();
    }
    const char* ClassName() const override { return "TF_Grades"; }
    uitest::TMemDataSet* Dados;
    db::TDataSource* DS;
    TDBGrid* DBGrid1;
    TcxGrid* cxGrid1;
    TcxGridDBTableView* View;
    TcxGridDBColumn* Ativo;
    TColumn* TituloDB = nullptr;
    TcxGridDBColumn* TituloCx = nullptr;
};

QTableWidget* TableOf(const TControl& grid) { return qt::WidgetOf(grid)->findChild<QTableWidget*>(); }

class QtGrids : public ::testing::Test {
protected:
    ui::qt::TQtRenderer renderer;
    ui::qt::TWindows& windows = *ui::qt::TWindows::Current();
    rtl::TComponent owner;

    // A shown window whose grid fills it over Q, read screen by screen by
    // its key N; the grid's vertical scroll bar.
    QScrollBar* ShownOver(db::TQuery& q, TForm*& form) {
        q.FetchOnDemand = true;
        q.FetchKeyFields = "N";
        form = CreateForm<TForm>(&owner);
        auto* ds = new db::TDataSource(form);
        ds->SetDataSet(&q);
        auto* grade = NewControl<TDBGrid>(form, form, "Grade");
        grade->Align = alClient;
        grade->SetDataSource(ds);
        form->Show();
        windows.SyncAll();
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : qt::WidgetOf(*grade)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            if (b->orientation() == Qt::Vertical) bar = b;
        return bar;
    }
};

}  // namespace

TEST_F(QtGrids, ColumnsTheWindowLeavesAtTheDefaultFitTheirTextsAndShareTheRoomLeft) {
    auto* form = CreateForm<TF_Grades>(&owner);
    form->Show();
    windows.SyncAll();
    const QImage shot = qt::Screenshot(qt::WindowOf(*form), "grids_widths");
    for (TControl* grid : std::initializer_list<TControl*>{form->DBGrid1, form->cxGrid1}) {
        SCOPED_TRACE(grid->Name());
        QTableWidget* table = TableOf(*grid);
        ASSERT_NE(table, nullptr);
        // The description is shown whole; the code column stays narrow.
        EXPECT_GE(table->columnWidth(1), table->fontMetrics().horizontalAdvance(kLonga));
        EXPECT_LT(table->columnWidth(0), table->columnWidth(1) / 3);
        EXPECT_EQ(table->columnWidth(2), 90);
        const QRect cell = table->visualItemRect(table->item(0, 1));
        EXPECT_GT(qt::Ink(shot, QRect(table->viewport()->mapTo(table->window(), cell.topLeft()), cell.size())), 10);
        // The room the columns leave goes to the description, the last fitted column of text.
        int total = 0;
        for (int c = 0; c < table->columnCount(); ++c) total += table->columnWidth(c);
        EXPECT_EQ(total, table->viewport()->width());
    }
    QTableWidget* cx = TableOf(*form->cxGrid1);
    EXPECT_LT(cx->columnWidth(3), cx->columnWidth(1) / 3);
    form->Free();
}

TEST_F(QtGrids, ATitlesEdgeDraggedWidensItsColumnAndOnlyAClickOnATitleSorts) {
    auto* form = CreateForm<TF_Grades>(&owner);
    form->Show();
    windows.SyncAll();
    struct TCaso {
        TControl* grid;
        std::function<TColumnWidth&()> largura;  // the model's width of the first column
        std::function<bool()> ordenou;           // whether the title click reached the window
    };
    const TCaso casos[] = {
        {form->DBGrid1, [&]() -> TColumnWidth& { return form->DBGrid1->Columns[0]->Width; },
         [&] { return std::exchange(form->TituloDB, nullptr) != nullptr; }},
        {form->cxGrid1, [&]() -> TColumnWidth& { return form->View->Columns(0)->Width; },
         [&] { return std::exchange(form->TituloCx, nullptr) != nullptr; }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.grid->Name());
        QTableWidget* table = TableOf(*caso.grid);
        QHeaderView* header = table->horizontalHeader();
        const int y = header->height() / 2;
        const int antes = header->sectionSize(0);
        const int borda = header->sectionViewportPosition(0) + antes - 1;
        // From the edge: the column widens, the model keeps the width, nothing sorts.
        qt::DragAt(header->viewport(), QPoint(borda, y), QPoint(borda + 40, y));
        EXPECT_EQ(header->sectionSize(0), antes + 40);
        EXPECT_TRUE(caso.largura().Given());
        EXPECT_EQ(int(caso.largura()), antes + 40);
        EXPECT_FALSE(caso.ordenou());
        // The width stays when the grid is shown again.
        windows.SyncAll();
        EXPECT_EQ(table->columnWidth(0), antes + 40);
        // A drag that starts inside a title does not sort either.
        const int meio = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
        qt::DragAt(header->viewport(), QPoint(meio, y), QPoint(meio + 60, y));
        EXPECT_FALSE(caso.ordenou());
        // A click does.
        qt::ClickAt(header->viewport(), QPoint(meio, y));
        EXPECT_TRUE(caso.ordenou());
    }
    EXPECT_EQ(form->View->Columns(1)->SortOrder, soAscending);
    form->Free();
}

TEST_F(QtGrids, ATickColumnDrawsBoxesThatAClickTicksAndTheCurrentRowKeepsItsColours) {
    auto* form = CreateForm<TF_Grades>(&owner);
    form->Show();
    windows.SyncAll();
    QTableWidget* table = TableOf(*form->cxGrid1);
    const int tick = 3;
    auto estado = [&](int r) { return table->item(r, tick)->checkState(); };
    EXPECT_EQ(table->item(0, tick)->text(), "");
    EXPECT_EQ(estado(0), Qt::Checked);
    EXPECT_EQ(estado(1), Qt::Unchecked);
    // A click on the second row's box moves there and ticks it.
    qt::ClickAt(table->viewport(), table->visualItemRect(table->item(1, tick)).center());
    EXPECT_EQ(form->Dados->RecNo(), 2);
    EXPECT_EQ(form->Dados->FieldByName("ATIVO")->AsString(), "1");
    EXPECT_EQ(form->Dados->State(), db::dsEdit);
    const QImage shot = qt::Screenshot(qt::WindowOf(*form), "grids_tick");
    const struct {
        int linha;
        Qt::CheckState marca;
        QColor fundo;
    } linhas[] = {{0, Qt::Checked, table->palette().color(QPalette::Base)},
                  {1, Qt::Checked, QColor(0, 0, 0x80)},
                  {2, Qt::Unchecked, table->palette().color(QPalette::Base)}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.linha);
        EXPECT_EQ(estado(l.linha), l.marca);
        // The ticked current row keeps the window's colours.
        for (int c : {0, 1}) EXPECT_EQ(table->item(l.linha, c)->background().color(), l.fundo);
    }
    const QRect caixa = table->visualItemRect(table->item(1, tick));
    EXPECT_GT(qt::Ink(shot, QRect(table->viewport()->mapTo(table->window(), caixa.topLeft()), caixa.size())), 10)
        << "no box drawn";
    const QRect texto = table->visualItemRect(table->item(1, 1));
    const QPoint fundo = table->viewport()->mapTo(table->window(), texto.topRight() + QPoint(-3, texto.height() / 2));
    EXPECT_EQ(shot.pixelColor(fundo), QColor(0, 0, 0x80));
    // Clicked again, it unticks; the row is posted when it is left.
    qt::ClickAt(table->viewport(), caixa.center());
    EXPECT_EQ(estado(1), Qt::Unchecked);
    qt::PressKey(qt::KeyTarget(*form), VK_DOWN);
    EXPECT_EQ(form->Dados->State(), db::dsBrowse);
    EXPECT_EQ(estado(1), Qt::Unchecked);
    EXPECT_EQ(table->item(2, 1)->background().color(), QColor(0, 0, 0x80));
    form->Free();
}

TEST_F(QtGrids, ATreeListsColumnKeepsTheWidthItsTitlesEdgeIsDraggedTo) {
    auto* form = CreateForm<TForm>(&owner);
    auto* arvore = NewControl<TTreeList>(form, form, "Arvore");
    arvore->Align = alClient;
    arvore->Columns = {{"Item", 160, taLeftJustify}, {"Consumo", 70, taRightJustify}};
    arvore->Items.AddChild(nullptr, "Carne;10");
    form->Show();
    windows.SyncAll();
    QHeaderView* header = static_cast<QTreeWidget*>(qt::WidgetOf(*arvore))->header();
    const int borda = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    qt::DragAt(header->viewport(), QPoint(borda, header->height() / 2), QPoint(borda + 30, header->height() / 2));
    EXPECT_EQ(header->sectionSize(0), 190);
    EXPECT_EQ(arvore->Columns[0].Width, 190);
    EXPECT_EQ(arvore->Columns[1].Width, 70);
    form->Free();
}

// A grid that sorts and filters the rows it holds, on Qt: a click on a title
// sorts the rows drawn, again the other way, a third time back to the
// dataset's order; a typed condition and ticked values of two columns
// combine; the line under the rows and the scroll bar count the rows shown.
TEST_F(QtGrids, AGridThatSortsAndFiltersDrawsItsOwnOrderAndCountsTheRowsShown) {
    auto* form = CreateForm<TF_Grades>(&owner);
    form->View->OptionsCustomize.ColumnSorting = true;
    form->View->OptionsCustomize.ColumnFiltering = true;
    form->Show();
    windows.SyncAll();
    QTableWidget* table = TableOf(*form->cxGrid1);
    QHeaderView* header = table->horizontalHeader();
    QWidget* grade = qt::WidgetOf(*form->cxGrid1);
    QLabel* contagem = grade->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QScrollBar* barra = nullptr;
    for (QScrollBar* b : grade->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (b->orientation() == Qt::Vertical) barra = b;
    ASSERT_NE(contagem, nullptr);
    ASSERT_NE(barra, nullptr);
    auto codigos = [&] {
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)) shown << table->item(r, 0)->text();
        return shown.join(",");
    };
    auto titulo = [&] {
        const int meio = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
        qt::ClickAt(header->viewport(), QPoint(meio, header->height() / 2));
    };
    struct TCaso {
        const char* passo;
        std::function<void()> faz;
        const char* codigos;
        const char* contagem;
    } casos[] = {
        {"a title click", titulo, "1,3,2", "3 registros"},
        {"again", titulo, "2,3,1", "3 registros"},
        {"a third time", titulo, "1,2,3", "3 registros"},
        {"a typed condition",
         [&] { form->View->SetColumnFilter(form->View->Columns(2), {{}, ">=", "2"}); }, "1,3", "2 registros"},
        {"and ticked values of another column",
         [&] { form->View->SetColumnFilter(form->View->Columns(1), {{"CUPIM", "PICANHA"}, "", ""}); }, "3", "1 registro"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.passo);
        c.faz();
        windows.SyncAll();
        EXPECT_EQ(codigos(), c.codigos);
        EXPECT_TRUE(contagem->isVisible());
        EXPECT_EQ(contagem->text(), c.contagem);
        EXPECT_EQ(barra->maximum(), QString(c.codigos).split(",").size());
    }
    form->Free();
}

// A click on the filter mark at the end of a title opens the column's
// filter: its distinct texts to tick, and a condition to type; a click on
// an item ticks it, and OK leaves the rows that pass.
TEST_F(QtGrids, AClickOnATitlesFilterMarkOpensItsFilterWhoseTicksFilterTheRows) {
    auto* form = CreateForm<TF_Grades>(&owner);
    form->View->OptionsCustomize.ColumnFiltering = true;
    form->Show();
    windows.SyncAll();
    QTableWidget* table = TableOf(*form->cxGrid1);
    QHeaderView* header = table->horizontalHeader();
    auto driver = QtDriver();
    driver->Window("TcxFilterDialog", [&](TDriver& d) {
        auto* lista = static_cast<QListWidget*>(qt::WidgetOf(*static_cast<TControl*>(d.Form().FindComponent("lstValores"))));
        ASSERT_EQ(lista->count(), 3);
        EXPECT_EQ(lista->item(1)->text(), "CUPIM");
        // A tick changes its own item only, however long the list.
        std::vector<int> mudados;
        QObject::connect(lista->model(), &QAbstractItemModel::dataChanged, lista,
                         [&](const QModelIndex& de, const QModelIndex& ate) {
                             for (int r = de.row(); r <= ate.row(); ++r) mudados.push_back(r);
                         });
        qt::ClickAt(lista->viewport(), lista->visualItemRect(lista->item(1)).center());
        EXPECT_EQ(mudados, std::vector<int>{1});
        EXPECT_EQ(lista->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(lista->item(2)->checkState(), Qt::Unchecked);
        d.Click("btnOK");
    });
    driver->Run([&] {
        // On the mark, clear of the edge that resizes the column.
        const int borda = header->sectionViewportPosition(1) + header->sectionSize(1) - 12;
        qt::ClickAt(header->viewport(), QPoint(borda, header->height() / 2));
    });
    windows.SyncAll();
    EXPECT_EQ(form->View->Columns(1)->Filter.Values, std::vector<String>{"CUPIM"});
    EXPECT_EQ(form->View->SortsAndFilters(), true);
    EXPECT_EQ(form->View->Columns(1)->SortOrder, soNone);
    ASSERT_GE(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "3");
    EXPECT_EQ(form->View->ShownRecordCount(), 1);
    form->Free();
}

// A grid over a query read screen by screen: its scroll bar spans every row
// of the statement, not the first screen it holds; while the server counts
// it spans the planner's guess (here too many rows) and takes the count by
// itself once it is in; dragged to the end it shows the last row.
TEST_F(QtGrids, TheScrollBarSpansEveryRowAlsoThoseStillOnTheServer) {
    testsupport::TestConnection conn;
    auto q = conn.Query("SELECT g AS N FROM generate_series(1, 1000) g WHERE MOD(g, 7) <> 0 ORDER BY g");
    TForm* form = nullptr;
    QScrollBar* barra = ShownOver(*q, form);
    ASSERT_NE(barra, nullptr);
    // The window settled first, so that only the grid's own asking can
    // bring the count in.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    q->Open();
    windows.SyncAll();
    EXPECT_EQ(q->RecordCount(), db::TDataSet::kRowsOnDemand);
    EXPECT_GT(barra->maximum(), db::TDataSet::kRowsOnDemand);
    // Nothing but the window's own events brings the count in.
    for (int i = 0; i < 10000 && barra->maximum() != 858; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(barra->maximum(), 858);
    EXPECT_TRUE(barra->isEnabled());
    barra->triggerAction(QAbstractSlider::SliderToMaximum);
    windows.SyncAll();
    EXPECT_EQ(q->RecNo(), 858);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1000);
    form->Free();
}

// The connection lost while the server counts (the server restarted): the
// grid's asking for the count meets it in the window's events, not in Qt's
// own code, and stops; the bar keeps the planner's guess.
TEST_F(QtGrids, TheScrollBarKeepsTheGuessWhenTheConnectionIsLostWhileCounting) {
    testsupport::TestConnection conn;
    auto pid = conn.Query("SELECT pg_backend_pid() AS P");
    pid->Open();
    // Every row waits a little on the server, so that the count is still running.
    auto q = conn.Query(
        "SELECT g AS N FROM generate_series(1, 1000) g "
        "WHERE (SELECT g FROM pg_sleep(0.001 + 0 * g)) IS NOT NULL ORDER BY g");
    TForm* form = nullptr;
    QScrollBar* barra = ShownOver(*q, form);
    ASSERT_NE(barra, nullptr);
    q->Open();
    windows.SyncAll();
    const int guess = barra->maximum();
    EXPECT_GT(guess, db::TDataSet::kRowsOnDemand);
    ASSERT_TRUE(q->TotalRecordCountPending());
    const std::string backend = std::to_string(pid->FieldByName("P")->AsInteger());
    testsupport::TestDatabase::Get().Scalar("SELECT pg_terminate_backend(" + backend + ")");
    for (int i = 0; i < 10000 && q->TotalRecordCountPending(); ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_FALSE(q->TotalRecordCountPending());
    EXPECT_EQ(barra->maximum(), guess);
    form->Free();
}

}  // namespace windowtest
