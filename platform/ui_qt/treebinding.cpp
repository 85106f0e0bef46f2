/*
 * Shows a TTreeList as the rows of a QTreeWidget and turns mouse actions into model changes
 * through Act. SyncOwn makes the rows again only when some node's level, text or image differs
 * from the last sync, then copies each node's expansion and the selection onto the items. Every
 * item holds its node's index in tree_.Items.All() under Qt::UserRole, which is how clicks,
 * expansion and drops find their node again. syncing_ keeps expansion set from the model from
 * coming back as a user action, and the press and release handlers pair up to select, drag or keep
 * a column width.
 */
#include "platform/ui_qt/treebinding.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/ui/treelist.h"
#include "platform/ui/useractions.h"

namespace ui::qt {

namespace {

// What one node shows; a change anywhere makes the rows again.
struct TShownNode {
    int level;
    String text;
    int image;
    bool operator==(const TShownNode&) const = default;
};

class TTreeListBinding : public TBinding {
public:
    TTreeListBinding(TTreeList& tree, QWidget* parent) : TBinding(tree, new QTreeWidget(parent)), tree_(tree) {
        QTreeWidget* w = Tree();
        // The tree takes focus from a click only, not from Tab.
        w->setFocusPolicy(Qt::ClickFocus);
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        // Cells are never edited in place.
        w->setEditTriggers(QAbstractItemView::NoEditTriggers);
        w->setRootIsDecorated(true);
        w->setUniformRowHeights(true);
        // Opening and closing a branch is the user's, kept in the model.
        QObject::connect(w, &QTreeWidget::itemExpanded, w, [this](QTreeWidgetItem* item) { Expand(item, true); });
        QObject::connect(w, &QTreeWidget::itemCollapsed, w, [this](QTreeWidgetItem* item) { Expand(item, false); });
        // A column the user widens or narrows from its title's edge keeps that width.
        QObject::connect(w->header(), &QHeaderView::sectionResized, w, [this](int column, int, int) {
            // Only a resize made while the left button is down on the titles counts, so widths set
            // from the model are not stored back as the user's.
            if (titlePressed_) titleSized_ = column;
        });
    }

    bool MousePress(QMouseEvent& event, QWidget* target) override {
        // Cleared on every press, so only a left press on a row starts a drag.
        pressed_ = -1;
        if (target == Tree()->header()->viewport() && event.button() == Qt::LeftButton) {
            titlePressed_ = true;
            titleSized_ = -1;
        }
        if (event.button() != Qt::LeftButton || target != Tree()->viewport()) return TBinding::MousePress(event, target);
        const int index = IndexAt(event);
        // The branch sign opens and closes; only a row selects.
        if (index < 0 || OnBranchSign(event)) return index < 0 ? TBinding::MousePress(event, target) : false;
        pressed_ = index;
        Act([&] {
            // The node is looked up inside the action from a fresh list, and an index past its end
            // selects nothing.
            user::Choose(tree_, [this, index] {
                const std::vector<TTreeNode*> nodes = tree_.Items.All();
                if (index < int(nodes.size())) tree_.SetSelected(nodes[size_t(index)]);
            });
        });
        // The press is consumed, so the selection Qt shows comes only from the model at the next
        // sync.
        return true;
    }

    bool MouseRelease(QMouseEvent& event, QWidget* target) override {
        if (target == Tree()->header()->viewport()) {
            // Both header flags are reset whatever the outcome.
            const int column = std::exchange(titleSized_, -1);
            // Only a column the model has gets the width.
            if (std::exchange(titlePressed_, false) && column >= 0 && column < int(tree_.Columns.size())) {
                const int width = Tree()->header()->sectionSize(column);
                Act([&] { tree_.Columns[size_t(column)].Width = width; });
            }
            return false;
        }
        const int from = std::exchange(pressed_, -1);
        if (event.button() != Qt::LeftButton || target != Tree()->viewport() || from < 0) return false;
        const int index = IndexAt(event);
        // A release on the row that was pressed is just the click.
        if (index == from) return true;
        Act([&] {
            const std::vector<TTreeNode*> nodes = tree_.Items.All();
            // A release over no row drops onto nullptr.
            user::DragDrop(tree_, index >= 0 && index < int(nodes.size()) ? nodes[size_t(index)] : nullptr);
        });
        return true;
    }

protected:
    void SyncOwn() override {
        QTreeWidget* w = Tree();
        QStringList headers;
        for (const TTreeColumn& c : tree_.Columns) headers << ToQt(c.Header);
        // A list with no columns still gets one untitled column, so its rows can show.
        if (headers.isEmpty()) headers << QString();
        // Widths are set only when the titles change, so widths the user set survive later syncs.
        if (headers != headers_) {
            w->setColumnCount(int(headers.size()));
            w->setHeaderLabels(headers);
            for (int c = 0; c < int(tree_.Columns.size()); ++c) w->setColumnWidth(c, tree_.Columns[size_t(c)].Width);
            headers_ = headers;
        }
        w->setIndentation(tree_.Indent);
        const std::vector<TTreeNode*> nodes = tree_.Items.All();
        std::vector<TShownNode> shown;
        shown.reserve(nodes.size());
        for (TTreeNode* n : nodes) shown.push_back({n->Level(), n->Text, n->ImageIndex});
        if (tree_.Images) w->setIconSize(QSize(tree_.Images->Width, tree_.Images->Height));
        // Without a change items_ is kept, and items_[i] still stands for nodes[i] since both
        // lists have the same length.
        if (shown != shown_) Rebuild(nodes);
        // Setting expansion fires itemExpanded and itemCollapsed; syncing_ makes Expand ignore
        // them.
        syncing_ = true;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (items_[i]->isExpanded() != nodes[i]->Expanded) items_[i]->setExpanded(nodes[i]->Expanded);
        syncing_ = false;
        shown_ = std::move(shown);
        TTreeNode* selected = tree_.Selected();
        QTreeWidgetItem* current = nullptr;
        if (selected)
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i] == selected) current = items_[i];
        if (w->currentItem() != current) w->setCurrentItem(current);
        // No selected node leaves no row selected.
        if (!current) w->clearSelection();
    }

private:
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(Widget()); }

    void Rebuild(const std::vector<TTreeNode*>& nodes) {
        QTreeWidget* w = Tree();
        syncing_ = true;
        w->clear();
        items_.clear();
        const int columns = w->columnCount();
        for (TTreeNode* n : nodes) {
            QTreeWidgetItem* parent = nullptr;
            // The parent is searched among the items made so far; a node whose parent was not
            // listed before it becomes a top-level row.
            if (n->Parent())
                for (size_t i = 0; i < items_.size(); ++i)
                    if (nodes[i] == n->Parent()) parent = items_[i];
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(w);
            // This index is what IndexAt and Expand read back to find the node.
            item->setData(0, Qt::UserRole, int(items_.size()));
            if (tree_.Images) item->setIcon(0, Icon(n->ImageIndex));
            // Every widget column gets its text, even the untitled one; alignment comes only from
            // columns the model has.
            for (int c = 0; c < columns; ++c) {
                item->setText(c, ToQt(n->ColumnText(c)));
                if (c < int(tree_.Columns.size()))
                    item->setTextAlignment(c, ToQtAlignment(tree_.Columns[size_t(c)].Alignment));
            }
            items_.push_back(item);
        }
        syncing_ = false;
    }

    // The picture of the image list's INDEX; none for an index it lacks.
    QIcon Icon(int index) {
        const String& bytes = tree_.Images->Picture(index);
        // A picture the list lacks gives an empty icon.
        if (bytes.empty()) return {};
        QPixmap picture;
        // Qt guesses the format from the bytes; unreadable bytes give a null pixmap and so an
        // empty icon.
        picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
        return QIcon(picture);
    }

    int IndexAt(const QMouseEvent& event) const {
        QTreeWidgetItem* item = Tree()->itemAt(event.position().toPoint());
        return item ? item->data(0, Qt::UserRole).toInt() : -1;
    }

    bool OnBranchSign(const QMouseEvent& event) const {
        QTreeWidgetItem* item = Tree()->itemAt(event.position().toPoint());
        if (!item || item->childCount() == 0) return false;
        const QRect row = Tree()->visualItemRect(item);
        // The sign is the indentation-wide strip left of the row: with indentation 20 and a row
        // starting at x = 60, a press at 40 to 59 hits it. Rows without children have no sign.
        return event.position().x() < row.left() && event.position().x() >= row.left() - Tree()->indentation();
    }

    void Expand(QTreeWidgetItem* item, bool expanded) {
        if (syncing_) return;
        const int index = item->data(0, Qt::UserRole).toInt();
        Act([&] {
            const std::vector<TTreeNode*> nodes = tree_.Items.All();
            // An index past the end of the list changes nothing.
            if (index < int(nodes.size())) nodes[size_t(index)]->Expanded = expanded;
        });
    }

    TTreeList& tree_;
    QStringList headers_;
    std::vector<TShownNode> shown_;
    std::vector<QTreeWidgetItem*> items_;
    // Index of the row a left press started on, or -1; MouseRelease drops from it.
    int pressed_ = -1;
    bool syncing_ = false;
    // The left button on the titles, and the column the header resized since.
    bool titlePressed_ = false;
    int titleSized_ = -1;
};

}  // namespace

TBinding* MakeTreeBinding(TControl& control, QWidget* parent) {
    auto* tree = dynamic_cast<TTreeList*>(&control);
    return tree ? new TTreeListBinding(*tree, parent) : nullptr;
}

}  // namespace ui::qt
