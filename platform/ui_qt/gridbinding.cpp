#include "platform/ui_qt/gridbinding.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/cxfilterdialog.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/useractions.h"

namespace ui::qt {

namespace {

// A column fitted to its content is at most this many characters wide.
constexpr int kWidestFit = 50;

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
        // The header resizes a column from a title's edge; a click on a
        // title is the model's (MouseRelease).
        QHeaderView* header = table_->horizontalHeader();
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Interactive);
        QObject::connect(header, &QHeaderView::sectionResized, table_, [this](int column, int, int) {
            if (title_.pressed && !fitting_) title_.sized = column;
        });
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
        count_ = new QLabel(Widget());
        count_->hide();
        layout->addWidget(count_, 2, 0, 1, 2);
        QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int) {
            const int target = bar_->sliderPosition();
            Act([this, target] { Move([this, target](db::TDataSet&) { MoveTo(target); }); });
        });
        QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, bands_, [this] { PlaceBands(); });
        // A resize reads rows too, and nothing may be thrown through Qt.
        table_->installEventFilter(new TResizeWatch(table_, [this] {
            if (Widget()->isVisible()) Act([this] { Sync(); });
        }));
    }

    bool MousePress(QMouseEvent& event, QWidget* target) override {
        if (event.button() != Qt::LeftButton) return false;
        const QPoint at = event.position().toPoint();
        if (target == table_->horizontalHeader()->viewport()) {
            // The header goes on with the press: from a title's edge it resizes the column.
            title_ = {true, at, table_->horizontalHeader()->logicalIndexAt(at), OnTitleEdge(at.x()), -1};
            return false;
        }
        if (target != table_->viewport()) return TBinding::MousePress(event, target);
        const int row = table_->rowAt(at.y());
        const int column = table_->columnAt(at.x());
        if (row < 0 || row >= shownRows_ || column < 0) return TBinding::MousePress(event, target);
        const int delta = currentRow_ >= 0 ? row - currentRow_ : 0;
        Act([this, delta, column] { user::Choose(grid_, [this, delta, column] { CellClick(delta, column); }); });
        return true;
    }

    bool MouseRelease(QMouseEvent& event, QWidget* target) override {
        if (target != table_->horizontalHeader()->viewport()) return TBinding::MouseRelease(event, target);
        if (event.button() != Qt::LeftButton || !std::exchange(title_.pressed, false)) return false;
        const QPoint at = event.position().toPoint();
        if (const int column = title_.sized; column >= 0) {
            // The column keeps the width it was dragged to.
            const int width = table_->horizontalHeader()->sectionSize(column);
            Act([this, column, width] {
                if (TColumnWidth* given = WidthOf(column)) user::SizeColumn(grid_, *given, width);
            });
        } else if (const int column = title_.column; column >= 0 && !title_.edge &&
                   table_->horizontalHeader()->logicalIndexAt(at) == column &&
                   (at - title_.at).manhattanLength() < QApplication::startDragDistance()) {
            // The title's last characters hold the mark of its filter.
            const QHeaderView* header = table_->horizontalHeader();
            const int mark = header->fontMetrics().horizontalAdvance(QStringLiteral(" \u25be")) + 8;
            const bool filter = at.x() >= header->sectionViewportPosition(column) + header->sectionSize(column) - mark;
            Act([this, column, filter] { TitleClick(column, filter); });
        }
        return false;
    }

    bool MouseDoubleClick(QMouseEvent& event, QWidget* target) override {
        if (target != table_->viewport()) return false;
        TBinding::MouseDoubleClick(event, target);
        return true;
    }

    bool Wheel(QWheelEvent& event) override {
        const int steps = event.angleDelta().y() / 120;
        if (steps != 0) Act([this, steps] { Move([this, steps](db::TDataSet&) { MoveTo(Position() - steps); }); });
        return true;
    }

protected:
    virtual TTextTable Table(int rows) const = 0;
    virtual bool HasTitles() const = 0;
    virtual bool HasFooter() const { return false; }
    virtual db::TDataSet* DataSet() const = 0;
    // The model's width of a shown column; nullptr for none.
    virtual TColumnWidth* WidthOf(int column) const = 0;
    // The check box of a shown column that ticks; nullptr for a column of text.
    virtual const TcxCheckBoxProperties* CheckBoxOf(int) const { return nullptr; }
    // The bands over the shown columns: each one's caption and columns.
    virtual std::vector<std::pair<String, std::vector<int>>> Bands() const { return {}; }
    // The colours of the row of a record (counted from 0), where the window sets them.
    virtual void RowColors(int, TColor& text, TColor& back) const {
        text = clWindowText;
        back = clWindow;
    }
    // A click on a title; FILTER: on the mark at its end.
    virtual void TitleClick(int column, bool filter) = 0;
    // The rows the grid shows (also those still on the server), the place
    // of the current one among them (counted from 1), a move to a place.
    virtual int Count() const {
        db::TDataSet* ds = DataSet();
        return ds && ds->Active() ? ds->TotalRecordCount() : 0;
    }
    virtual int Position() const {
        db::TDataSet* ds = DataSet();
        return ds && ds->Active() ? ds->RecNo() : 0;
    }
    virtual void MoveTo(int position) {
        if (db::TDataSet* ds = DataSet()) ds->MoveBy(position - ds->RecNo());
    }
    // The line under the rows that tells how many the grid shows; empty for none.
    virtual String CountText() const { return ""; }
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
        table_->verticalHeader()->setVisible(t.Indicator);
        if (const TFit fit = Widths(t); fit.widths != widths_) {
            // The widths set here are the grid's own, not a drag of the user's.
            fitting_ = true;
            for (int c = 0; c < columns; ++c) table_->setColumnWidth(c, fit.widths[size_t(c)]);
            fitting_ = false;
            widths_ = fit.widths;
            // The model keeps the widths its texts were fitted to, for the
            // listing to print them whole; the room left over is only the
            // screen's.
            for (int c = 0; c < columns; ++c)
                if (TColumnWidth* width = WidthOf(c))
                    width->Shown(fit.widths[size_t(c)] - (c == fit.filled ? fit.filler : 0));
        }
        QStringList marks;
        currentRow_ = -1;
        for (int r = 0; r < shownRows_; ++r)
            if (r < int(t.Marks.size()) && !t.Marks[size_t(r)].empty()) currentRow_ = r;
        const QPalette palette = table_->palette();
        for (int r = 0; r < shownRows_; ++r) {
            const String mark = r < int(t.Marks.size()) ? t.Marks[size_t(r)] : String();
            marks << ToQt(mark);
            TColor ink = clWindowText, paper = clWindow;
            // The window colours the rows of stored records (not one being inserted).
            if (const int record = r < int(t.Records.size()) ? t.Records[size_t(r)] : 0; record > 0)
                RowColors(record - 1, ink, paper);
            for (int c = 0; c < columns; ++c) {
                const String text = c < int(t.Rows[size_t(r)].size()) ? t.Rows[size_t(r)][size_t(c)] : String();
                QTableWidgetItem* item = Item(r, c);
                const TcxCheckBoxProperties* box = CheckBoxOf(c);
                item->setText(box ? QString() : ToQt(text));
                item->setData(Qt::CheckStateRole,
                              box ? QVariant(int(text == box->ValueChecked ? Qt::Checked : Qt::Unchecked)) : QVariant());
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
                item->setData(Qt::CheckStateRole, QVariant());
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
    // Each shown column as wide as the model makes it. One left at the
    // default fits its title and the texts in view (a long text up to a
    // bound), and the room the columns leave goes to the last such column
    // of text.
    struct TFit {
        std::vector<int> widths;
        int filled = -1;  // the column given the room left, and how much
        int filler = 0;
    };
    TFit Widths(const TTextTable& t) const {
        const QFontMetrics titles = table_->horizontalHeader()->fontMetrics();
        const QFontMetrics cells = table_->fontMetrics();
        const int margin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 4);
        const int box = table_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, table_) + margin;
        const int widest = cells.averageCharWidth() * kWidestFit;
        const int columns = int(t.Alignments.size());
        std::vector<int> widths(size_t(columns), 0);
        int fitted = -1, used = 0;
        for (int c = 0; c < columns; ++c) {
            int& width = widths[size_t(c)];
            if (const TColumnWidth* given = WidthOf(c); given && given->Given()) {
                width = *given;
            } else {
                width = std::max(cells.averageCharWidth() * 3 + margin, box);
                if (c < int(t.Titles.size()))
                    width = std::max(width, titles.horizontalAdvance(ToQt(t.Titles[size_t(c)])) + margin);
                if (!CheckBoxOf(c)) {
                    for (const auto& row : t.Rows) {
                        if (c >= int(row.size())) continue;
                        const int text = cells.horizontalAdvance(ToQt(row[size_t(c)])) + margin;
                        width = std::max(width, std::min(widest, text));
                    }
                    fitted = c;
                }
            }
            used += width;
        }
        TFit fit;
        if (const int room = table_->viewport()->width(); fitted >= 0 && used < room) {
            fit.filled = fitted;
            fit.filler = room - used;
            widths[size_t(fitted)] += fit.filler;
        }
        fit.widths = std::move(widths);
        return fit;
    }

    // Whether X (in the header) is on the edge between two titles, where a press resizes.
    bool OnTitleEdge(int x) const {
        const QHeaderView* header = table_->horizontalHeader();
        const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
            if (std::abs(x - right) <= grip) return true;
        }
        return false;
    }

    QTableWidgetItem* Item(int r, int c) {
        QTableWidgetItem* item = table_->item(r, c);
        if (!item) {
            item = new QTableWidgetItem;
            table_->setItem(r, c, item);
        }
        return item;
    }

    // The bar spans every row shown, also those still on the server.
    void SyncScrollBar(int room) {
        const int count = Count();
        QSignalBlocker block(bar_);
        bar_->setRange(count > 0 ? 1 : 0, std::max(0, count));
        bar_->setPageStep(room);
        if (const int at = Position(); at > 0) bar_->setValue(at);
        bar_->setEnabled(count > room);
        // While the server counts, the bar spans the estimate and asks again
        // shortly, without waiting for the count, as a user's action does:
        // a failure is shown, not thrown through Qt. A count that cannot be
        // had leaves the estimate.
        if (db::TDataSet* ds = DataSet(); ds && ds->Active() && ds->TotalRecordCountPending() && !counting_) {
            counting_ = true;
            QTimer::singleShot(kCountPoll, bar_, [this] {
                counting_ = false;
                if (Widget()->isVisible()) Act([this] { Sync(); });
            });
        }
        const String text = CountText();
        count_->setVisible(!text.empty());
        count_->setText(ToQt(text));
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
    QLabel* count_;
    int rowHeight_ = 20;
    int shownRows_ = 0;
    int currentRow_ = -1;
    std::vector<int> widths_;
    // The left button on the titles: where it went down, on which title,
    // whether on an edge, and the column the header resized since.
    struct {
        bool pressed = false;
        QPoint at;
        int column = -1;
        bool edge = false;
        int sized = -1;
    } title_;
    bool fitting_ = false;
    // A look at the server's count is due.
    bool counting_ = false;
    static constexpr int kCountPoll = 50;  // ms
};

class TDBGridBinding : public TGridBinding {
public:
    TDBGridBinding(TDBGrid& grid, QWidget* parent) : TGridBinding(grid, parent), db_(grid) {}

protected:
    TTextTable Table(int rows) const override { return db_.Table(rows); }
    bool HasTitles() const override { return db_.Options.Contains(dgTitles); }
    db::TDataSet* DataSet() const override { return db_.DataSet(); }
    TColumnWidth* WidthOf(int column) const override {
        TColumn* c = ShownColumn(column);
        return c ? &c->Width : nullptr;
    }
    void TitleClick(int column, bool) override {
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
    TColumnWidth* WidthOf(int column) const override {
        TcxGridDBColumn* c = ShownColumn(column);
        return c ? &c->Width : nullptr;
    }
    const TcxCheckBoxProperties* CheckBoxOf(int column) const override {
        TcxGridDBColumn* c = ShownColumn(column);
        return c && c->CheckBox ? &*c->CheckBox : nullptr;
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
    void TitleClick(int column, bool filter) override {
        TcxGridDBColumn* c = ShownColumn(column);
        if (!c) return;
        if (filter && OffersFilter(*View(), *c))
            Application->Dispatch(&cx_, [view = View(), c] { ShowColumnFilter(*view, *c); });
        else
            Application->Dispatch(&cx_, [view = View(), c] { view->HeaderClick(c); });
    }
    void CellClick(int delta, int column) override {
        TcxGridDBTableView* view = View();
        if (!view) return;
        if (delta != 0) view->MoveToShown(view->ShownPosition() + delta);
        view->CellClick(ShownColumn(column));
    }
    int Count() const override { return View() ? View()->ShownRecordCount() : 0; }
    int Position() const override { return View() ? View()->ShownPosition() : 0; }
    void MoveTo(int position) override {
        if (View()) View()->MoveToShown(position);
    }
    String CountText() const override { return View() ? View()->ShownRecordCountText() : String(); }

private:
    TcxGridDBTableView* View() const { return cx_.FocusedView(); }
    TcxGridDBColumn* ShownColumn(int index) const {
        if (!View()) return nullptr;
        const auto shown = View()->ShownColumns();
        return index >= 0 && index < int(shown.size()) ? shown[size_t(index)] : nullptr;
    }
    TcxGrid& cx_;
};

}  // namespace

TBinding* MakeGridBinding(TControl& control, QWidget* parent) {
    if (auto* grid = dynamic_cast<TDBGrid*>(&control)) return new TDBGridBinding(*grid, parent);
    if (auto* grid = dynamic_cast<TcxGrid*>(&control)) return new TcxGridBinding(*grid, parent);
    return nullptr;
}

}  // namespace ui::qt
