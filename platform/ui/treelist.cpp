/*
 * Holds the node tree and the list control that shows it. Nodes own their children through
 * unique_ptr and TTreeNodes owns the roots, so erasing a node from its sibling vector frees its
 * whole subtree. Each delete path calls TTreeList::Forget first, so the selection never outlives
 * its node. Count, Item, All and AbsoluteIndex each make a preorder pass through Walk rather than
 * a lookup.
 */
#include "platform/ui/treelist.h"

#include <algorithm>

namespace ui {

// ---------------------------------------------------------------- TTreeNode

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) throw rtl::Exception("Índice de nó fora dos limites (" + rtl::IntToStr(index) + ")");
    return children_[size_t(index)].get();
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

int TTreeNode::AbsoluteIndex() const {
    int index = 0, found = -1;
    tree_->Items.Walk([&](TTreeNode* n) {
        if (n == this) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    // Stays -1 when the walk never meets this node.
    return found;
}

bool TTreeNode::Contains(const TTreeNode* node) const {
    // Walks upward from Node through its ancestors, so a node contains itself and everything
    // beneath it, but nothing above it.
    for (; node; node = node->parent_)
        if (node == this) return true;
    return false;
}

String TTreeNode::ColumnText(int column) const {
    const String& separator = tree_->Separator;
    size_t start = 0;
    // With an empty separator, the whole text is column 0 and every later column is empty. For
    // "1;Alcatra;kg", column 1 starts at 2 and ends at the separator at 9, giving "Alcatra";
    // column 3 finds no third separator and gives "".
    for (int c = 0; c < column; ++c) {
        const size_t at = separator.empty() ? String::npos : Text.find(separator, start);
        if (at == String::npos) return "";
        start = at + separator.size();
    }
    const size_t end = separator.empty() ? String::npos : Text.find(separator, start);
    return Text.substr(start, end == String::npos ? String::npos : end - start);
}

// Each Delete removes the last child from children_, so the vector shrinks until it is empty.
void TTreeNode::DeleteChildren() {
    while (!children_.empty()) children_.back()->Delete();
}

void TTreeNode::Delete() { tree_->Items.Delete(this); }

void TTreeNode::MoveToChildOf(TTreeNode* destination) {
    // Refusing any destination inside this subtree keeps a node from becoming its own ancestor and
    // cutting its subtree off from the roots.
    if (!destination || Contains(destination))
        throw rtl::Exception("Um nó não pode ser movido para debaixo de si mesmo");
    std::unique_ptr<TTreeNode> self = tree_->Items.Take(this);
    parent_ = destination;
    destination->children_.push_back(std::move(self));
}

// ---------------------------------------------------------------- TTreeNodes

void TTreeNodes::Walk(const std::function<bool(TTreeNode*)>& visit) const {
    std::function<bool(const std::vector<std::unique_ptr<TTreeNode>>&)> level =
        [&](const std::vector<std::unique_ptr<TTreeNode>>& nodes) {
            for (const auto& n : nodes)
                if (!visit(n.get()) || !level(n->children_)) return false;
            return true;
        };
    level(roots_);
}

int TTreeNodes::Count() const {
    int count = 0;
    Walk([&](TTreeNode*) { return ++count, true; });
    return count;
}

TTreeNode* TTreeNodes::Item(int index) const {
    TTreeNode* found = nullptr;
    int i = 0;
    Walk([&](TTreeNode* n) {
        if (i++ != index) return true;
        found = n;
        return false;
    });
    if (!found) throw rtl::Exception("Índice de nó fora dos limites (" + rtl::IntToStr(index) + ")");
    return found;
}

std::vector<TTreeNode*> TTreeNodes::All() const {
    std::vector<TTreeNode*> all;
    Walk([&](TTreeNode* n) { return all.push_back(n), true; });
    return all;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const String& text) {
    std::unique_ptr<TTreeNode> node(new TTreeNode(tree_, parent));
    node->Text = text;
    TTreeNode* made = node.get();
    (parent ? parent->children_ : roots_).push_back(std::move(node));
    return made;
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* node) {
    return node->parent_ ? node->parent_->children_ : roots_;
}

std::unique_ptr<TTreeNode> TTreeNodes::Take(TTreeNode* node) {
    auto& siblings = SiblingsOf(node);
    auto at = std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; });
    // The node must be among its siblings; its pointer is moved out before the erase, so the node
    // outlives the removal.
    std::unique_ptr<TTreeNode> taken = std::move(*at);
    siblings.erase(at);
    return taken;
}

void TTreeNodes::Delete(TTreeNode* node) {
    // Forget runs while the node still exists, because discarding the result of Take frees the
    // node and its subtree.
    tree_->Forget(node);
    Take(node);
}

void TTreeNodes::Clear() {
    tree_->Forget(nullptr);
    roots_.clear();
}

// ---------------------------------------------------------------- TTreeList

TTreeList::TTreeList(rtl::TComponent* owner) : TWinControl(owner), Items(this) {
    TabStop = true;
    Width = 200;
    Height = 150;
    Color = clWindow;
}

TTreeList::~TTreeList() { Items.Clear(); }

void TTreeList::Forget(TTreeNode* node) {
    // Clears the selection, without OnChange, when the selected node lies under the going node or
    // when nullptr says that every node goes.
    if (selected_ && (!node || node->Contains(selected_))) selected_ = nullptr;
}

void TTreeList::SetSelected(TTreeNode* node) {
    if (node == selected_) return;
    selected_ = node;
    if (OnChange) OnChange(this, node);
}

void TTreeList::FullExpand() {
    for (TTreeNode* node : Items.All()) node->Expanded = true;
}

bool TTreeList::DragOver(TTreeNode* node) {
    if (DragMode != dmAutomatic || !selected_) return false;
    bool accept = false;
    if (OnDragOver) OnDragOver(this, this, node, accept);
    return accept;
}

void TTreeList::DragDrop(TTreeNode* node) {
    if (DragOver(node) && OnDragDrop) OnDragDrop(this, this, node);
}

void TTreeList::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    if (key != VK_UP && key != VK_DOWN) return;
    const int count = Items.Count();
    if (count == 0) return;
    // Up and Down step one place in index order, counting collapsed nodes, clamped to the ends.
    // With no selection (-1), Down gives 0 and Up clamps -2 to 0.
    const int index = selected_ ? selected_->AbsoluteIndex() : -1;
    SetSelected(Items.Item(std::clamp(index + (key == VK_DOWN ? 1 : -1), 0, count - 1)));
}

std::vector<String> TTreeList::ViewRows() const {
    std::vector<String> rows;
    // With no Columns, one column is still shown, holding the text before the first separator. A
    // selected level-1 node "1;Alcatra" with two columns gives ">   1 | Alcatra".
    const int columns = std::max<int>(1, int(Columns.size()));
    for (TTreeNode* node : Items.All()) {
        String row = (node == selected_ ? "> " : "  ") + String(size_t(node->Level()) * 2, ' ');
        for (int c = 0; c < columns; ++c) row += (c ? " | " : "") + node->ColumnText(c);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace ui
