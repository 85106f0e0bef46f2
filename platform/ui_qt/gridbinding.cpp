#include "platform/ui_qt/gridbinding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include "platform/ui/application.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/useractions.h"

namespace ui::qt {

namespace {

// The width a column has until the window gives it one.
constexpr int kDefaultColumnWidth = 64;

Qt::Alignment CellAlignment(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The table asks for the size the grid has in the model.
class TGridTable : public QTableWidget {
public:
    TGridTable(QWidget* parent, const TControl& grid) : QTableWidget(parent), grid_(grid) {}
    QSize sizeHint() const override { return QSize(std::max(grid_.Width, 120), std::max(grid_.Height, 80)); }

private:
    const TControl& grid_;
};

// Shows the grid again when the table's room changes.
class TResizeWatch : public QObject {
public:
    TResizeWatch(QObject* parent, std::function<void()> resized) : QObject(parent), resized_(std::move(resized)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

class TGridBinding : public TBinding {
public:
    TGridBinding(TWinControl& grid, QWidget* parent) : TBinding(grid, new QWidget(parent)), grid_(grid) {
        auto* layout = new QGridLayout(Widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The bands sit over their columns, and scroll with them.
        bands_ = new QWidget(Widget());
        bands_->hide();
        strip_ = new QWidget(bands_);
        new QHBoxLayout(strip_);
        strip_->layout()->setContentsMargins(0, 0, 0, 0);
        strip_->layout()->setSpacing(0);
        table_ = new TGridTable(Widget(), grid);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionMode(QAbstractItemView::NoSelection);
        table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table_->setFocusPolicy(Qt::ClickFocus);
        table_->horizontalHeader()->setSectionsClickable(false);
        table_->horizontalHeader()->setHighlightSections(false);
        table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        rowHeight_ = table_->fontMetrics().height() + 6;
        table_->verticalHeader()->setDefaultSectionSize(rowHeight_);
        table_->verticalHeader()->setMinimumSectionSize(rowHeight_);
        Widget()->setFocusProxy(table_);
        bar_ = new QScrollBar(Qt::Vertical, Widget());
        bar_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(bands_, 0, 0);
        layout->addWidget(table_, 1, 0);
        layout->addWidget(bar_, 1, 1);
        QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int) {
            const int target = bar_->sliderPosition();
            Act([this, target] { Move([this, target](db::TDataSet& ds) { ds.MoveBy(target - ds.RecNo()); }); });
        });
        QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, bands_, [this] { PlaceBands(); });
        table_->installEventFilter(new TResizeWatch(table_, [this] {
            if (Widget()->isVisible()) Sync();
        }));
    }

    bool MousePress(QMouseEvent& event, QWidget* target) override {
        if (event.button() != Qt::LeftButton) return false;
        const QPoint at = event.position().toPoint();
        if (target == table_->horizontalHeader()->viewport()) {
            const int column = table_->horizontalHeader()->logicalIndexAt(at);
            if (column >= 0) Act([this, column] { TitleClick(column); });
            return true;
        }
        if (target != table_->viewport()) return TBinding::MousePress(event, target);
        const int row = table_->rowAt(at.y());
        const int column = table_->columnAt(at.x());
        if (row < 0 || row >= shownRows_ || column < 0) return TBinding::MousePress(event, target);
        const int delta = currentRow_ >= 0 ? row - currentRow_ : 0;
        Act([this, delta, column] { user::Choose(grid_, [this, delta, column] { CellClick(delta, column); }); });
        return true;
    }

    bool MouseDoubleClick(QMouseEvent& event, QWidget* target) override {
        if (target != table_->viewport()) return false;
        TBinding::MouseDoubleClick(event, target);
        return true;
    }

    bool Wheel(QWheelEvent& event) override {
        const int steps = event.angleDelta().y() / 120;
        if (steps != 0) Act([this, steps] { Move([steps](db::TDataSet& ds) { ds.MoveBy(-steps); }); });
        return true;
    }

protected:
    virtual TTextTable Table(int rows) const = 0;
    virtual bool HasTitles() const = 0;
    virtual bool HasFooter() const { return false; }
    virtual db::TDataSet* DataSet() const = 0;
    // The widths of the shown columns.
    virtual std::vector<int> ColumnWidths() const = 0;
    // The bands over the shown columns: each one's caption and columns.
    virtual std::vector<std::pair<String, std::vector<int>>> Bands() const { return {}; }
    // The colours of the row of a record (counted from 0), where the window sets them.
    virtual void RowColors(int, TColor& text, TColor& back) const {
        text = clWindowText;
        back = clWindow;
    }
    virtual void TitleClick(int column) = 0;
    // Inside the user's click: the row Delta rows from the current one, the column.
    virtual void CellClick(int delta, int column) = 0;

    void SyncOwn() override {
        // The room below the titles (the viewport follows the table only once shown).
        const int titleHeight = HasTitles() ? table_->horizontalHeader()->sizeHint().height() : 0;
        const int height = table_->height() - titleHeight - 2 * table_->frameWidth();
        const int room = std::max(1, height / rowHeight_ - (HasFooter() ? 1 : 0));
        const TTextTable t = Table(room);
        const int columns = int(t.Alignments.size());
        const bool footer = !t.Footer.empty();
        shownRows_ = int(t.Rows.size());
        table_->setColumnCount(columns);
        table_->setRowCount(shownRows_ + (footer ? 1 : 0));
        table_->horizontalHeader()->setVisible(!t.Titles.empty());
        QStringList titles;
        for (const String& title : t.Titles) titles << ToQt(title);
        if (!t.Titles.empty()) table_->setHorizontalHeaderLabels(titles);
        std::vector<int> widths = ColumnWidths();
        // A column left at the default width is as wide as its title at least.
        for (size_t c = 0; c < widths.size() && c < t.Titles.size(); ++c)
            if (widths[c] == kDefaultColumnWidth)
                widths[c] = std::max(widths[c], table_->horizontalHeader()->fontMetrics().horizontalAdvance(ToQt(t.Titles[c])) + 16);
        if (widths != widths_) {
            for (int c = 0; c < columns && c < int(widths.size()); ++c) table_->setColumnWidth(c, widths[size_t(c)]);
            widths_ = widths;
        }
        table_->verticalHeader()->setVisible(t.Indicator);
        QStringList marks;
        currentRow_ = -1;
        for (int r = 0; r < shownRows_; ++r)
            if (r < int(t.Marks.size()) && !t.Marks[size_t(r)].empty()) currentRow_ = r;
        // The record of each row: counted from the current one.
        db::TDataSet* ds = DataSet();
        const int currentRecord = ds && ds->Active() && ds->State() == db::dsBrowse ? ds->RecNo() - 1 : -1;
        const QPalette palette = table_->palette();
        for (int r = 0; r < shownRows_; ++r) {
            const String mark = r < int(t.Marks.size()) ? t.Marks[size_t(r)] : String();
            marks << ToQt(mark);
            TColor ink = clWindowText, paper = clWindow;
            if (currentRecord >= 0 && currentRow_ >= 0) RowColors(currentRecord + r - currentRow_, ink, paper);
            for (int c = 0; c < columns; ++c) {
                const String text = c < int(t.Rows[size_t(r)].size()) ? t.Rows[size_t(r)][size_t(c)] : String();
                QTableWidgetItem* item = Item(r, c);
                item->setText(ToQt(text));
                item->setTextAlignment(CellAlignment(t.Alignments[size_t(c)]));
                const bool current = !mark.empty();
                const bool selectedCell = current && c == t.Selected && grid_.Focused();
                item->setBackground(selectedCell ? palette.brush(QPalette::Highlight)
                                    : !SystemColor(paper) ? QBrush(ToQColor(paper))
                                    : palette.brush(current ? QPalette::AlternateBase : QPalette::Base));
                item->setForeground(selectedCell         ? palette.brush(QPalette::HighlightedText)
                                    : !SystemColor(ink) ? QBrush(ToQColor(ink))
                                                         : palette.brush(QPalette::Text));
                item->setFont(table_->font());
            }
        }
        if (footer) {
            marks << QString();
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem* item = Item(shownRows_, c);
                item->setText(ToQt(c < int(t.Footer.size()) ? t.Footer[size_t(c)] : String()));
                item->setTextAlignment(CellAlignment(t.Alignments[size_t(c)]));
                item->setBackground(palette.brush(QPalette::Button));
                QFont bold = table_->font();
                bold.setBold(true);
                item->setFont(bold);
            }
        }
        if (t.Indicator) table_->setVerticalHeaderLabels(marks);
        SyncScrollBar(room);
        SyncBands();
    }

    // Runs a move of the dataset as one user action on the grid.
    void Move(const std::function<void(db::TDataSet&)>& move) {
        Application->Dispatch(&grid_, [this, &move] {
            if (db::TDataSet* ds = DataSet(); ds && ds->Active() && ds->RecordCount() > 0) move(*ds);
        });
    }

    TWinControl& grid_;

private:
    QTableWidgetItem* Item(int r, int c) {
        QTableWidgetItem* item = table_->item(r, c);
        if (!item) {
            item = new QTableWidgetItem;
            table_->setItem(r, c, item);
        }
        return item;
    }

    void SyncScrollBar(int room) {
        db::TDataSet* ds = DataSet();
        const int count = ds && ds->Active() ? ds->RecordCount() : 0;
        QSignalBlocker block(bar_);
        bar_->setRange(count > 0 ? 1 : 0, std::max(0, count));
        bar_->setPageStep(room);
        if (ds && ds->Active() && ds->RecNo() > 0) bar_->setValue(ds->RecNo());
        bar_->setEnabled(count > room);
    }

    void SyncBands() {
        const auto bands = Bands();
        bands_->setVisible(!bands.empty());
        if (bands.empty()) return;
        auto* layout = static_cast<QHBoxLayout*>(strip_->layout());
        while (int(bandLabels_.size()) > int(bands.size())) {
            delete bandLabels_.back();
            bandLabels_.pop_back();
        }
        while (bandLabels_.size() < bands.size()) {
            auto* label = new QLabel(strip_);
            label->setFrameStyle(QFrame::Panel | QFrame::Raised);
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
            bandLabels_.push_back(label);
        }
        int height = 0;
        for (size_t i = 0; i < bands.size(); ++i) {
            int width = 0;
            for (int c : bands[i].second) width += c < table_->columnCount() ? table_->columnWidth(c) : 0;
            bandLabels_[i]->setText(ToQt(bands[i].first));
            bandLabels_[i]->setFixedWidth(std::max(1, width));
            height = std::max(height, bandLabels_[i]->sizeHint().height());
        }
        bands_->setFixedHeight(height);
        PlaceBands();
    }

    void PlaceBands() {
        const int left = table_->frameWidth() + (table_->verticalHeader()->isVisible() ? table_->verticalHeader()->width() : 0);
        strip_->adjustSize();
        strip_->move(left - table_->horizontalScrollBar()->value(), 0);
    }

    QWidget* bands_;
    QWidget* strip_;
    std::vector<QLabel*> bandLabels_;
    TGridTable* table_;
    QScrollBar* bar_;
    int rowHeight_ = 20;
    int shownRows_ = 0;
    int currentRow_ = -1;
    std::vector<int> widths_;
};

class TDBGridBinding : public TGridBinding {
public:
    TDBGridBinding(TDBGrid& grid, QWidget* parent) : TGridBinding(grid, parent), db_(grid) {}

protected:
    TTextTable Table(int rows) const override { return db_.Table(rows); }
    bool HasTitles() const override { return db_.Options.Contains(dgTitles); }
    db::TDataSet* DataSet() const override { return db_.DataSet(); }
    std::vector<int> ColumnWidths() const override {
        std::vector<int> widths;
        for (TColumn* c : Shown()) widths.push_back(c->Width);
        return widths;
    }
    void TitleClick(int column) override {
        if (TColumn* c = ShownColumn(column)) user::ClickTitle(db_, *c);
    }
    void CellClick(int delta, int column) override {
        if (db::TDataSet* ds = db_.DataSet(); ds && delta != 0) ds->MoveBy(delta);
        db_.CellClick(ShownColumn(column));
    }

private:
    std::vector<TColumn*> Shown() const {
        std::vector<TColumn*> shown;
        for (int i = 0; i < db_.Columns.Count(); ++i)
            if (db_.Columns[i]->Visible) shown.push_back(db_.Columns[i]);
        return shown;
    }
    TColumn* ShownColumn(int index) const {
        const auto shown = Shown();
        return index >= 0 && index < int(shown.size()) ? shown[size_t(index)] : nullptr;
    }
    TDBGrid& db_;
};

class TcxGridBinding : public TGridBinding {
public:
    TcxGridBinding(TcxGrid& grid, QWidget* parent) : TGridBinding(grid, parent), cx_(grid) {}

protected:
    TTextTable Table(int rows) const override { return View() ? View()->Table(rows) : TTextTable{}; }
    bool HasTitles() const override { return View() && View()->OptionsView.Header; }
    bool HasFooter() const override { return View() && View()->OptionsView.Footer; }
    db::TDataSet* DataSet() const override { return View() ? View()->DataController.DataSet() : nullptr; }
    std::vector<int> ColumnWidths() const override {
        std::vector<int> widths;
        if (View())
            for (TcxGridDBColumn* c : View()->ShownColumns()) widths.push_back(c->Width);
        return widths;
    }
    std::vector<std::pair<String, std::vector<int>>> Bands() const override {
        auto* banded = dynamic_cast<TcxGridDBBandedTableView*>(View());
        if (!banded || banded->BandCount() == 0) return {};
        std::vector<std::pair<String, std::vector<int>>> bands;
        const auto shown = banded->ShownColumns();
        for (int b = 0; b < banded->BandCount(); ++b) {
            if (!banded->Bands(b)->Visible) continue;
            std::vector<int> columns;
            for (size_t i = 0; i < shown.size(); ++i) {
                auto* column = dynamic_cast<TcxGridDBBandedColumn*>(shown[i]);
                if ((column ? column->Position.BandIndex : 0) == b) columns.push_back(int(i));
            }
            bands.push_back({banded->Bands(b)->Caption, columns});
        }
        return bands;
    }
    void RowColors(int record, TColor& text, TColor& back) const override {
        if (View()) View()->ContentColors(record, text, back);
    }
    void TitleClick(int column) override {
        TcxGridDBTableView* view = View();
        if (!view) return;
        const auto shown = view->ShownColumns();
        if (column < int(shown.size()))
            Application->Dispatch(&cx_, [view, c = shown[size_t(column)]] { view->HeaderClick(c); });
    }
    void CellClick(int delta, int column) override {
        TcxGridDBTableView* view = View();
        if (!view) return;
        if (db::TDataSet* ds = view->DataController.DataSet(); ds && delta != 0) ds->MoveBy(delta);
        const auto shown = view->ShownColumns();
        if (column < int(shown.size())) view->Controller.SetFocusedColumn(shown[size_t(column)]);
    }

private:
    TcxGridDBTableView* View() const { return cx_.FocusedView(); }
    TcxGrid& cx_;
};

}  // namespace

TBinding* MakeGridBinding(TControl& control, QWidget* parent) {
    if (auto* grid = dynamic_cast<TDBGrid*>(&control)) return new TDBGridBinding(*grid, parent);
    if (auto* grid = dynamic_cast<TcxGrid*>(&control)) return new TcxGridBinding(*grid, parent);
    return nullptr;
}

}  // namespace ui::qt
