#pragma once
// TTreeList: a tree whose nodes show their text split into columns at a
// separator, each column with its header, width and alignment. Nodes keep
// a record of the caller's (Data), an image index, and their children in
// order; the tree numbers its nodes in index order (each node followed by
// its children, depth first).
//
// Images, when set, gives each node the picture of its ImageIndex before
// the text of the first column.
//
// A drag inside the tree (automatic drag mode) drops the selected node on
// another node: OnDragOver decides whether the node under the pointer
// takes it, OnDragDrop does the move. The tree never moves nodes by itself.

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/imagelist.h"

namespace ui {

class TTreeList;

class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    String Text;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    bool Expanded = false;
    // The caller's record; freed with the node.
    std::any Data;
    template <class T>
    T* DataAs() {
        return std::any_cast<T>(&Data);
    }

    TTreeNode* Parent() const { return parent_; }
    TTreeList* Owner() const { return tree_; }
    int Count() const { return int(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    // 0 at the root.
    int Level() const;
    // The node's place in the tree's index order.
    int AbsoluteIndex() const;
    // Whether Node is this node or lies under it.
    bool Contains(const TTreeNode* node) const;
    // The text's part between separators (column 0 is the first).
    String ColumnText(int column) const;

    // Frees the node's children.
    void DeleteChildren();
    // Frees the node with everything under it.
    void Delete();
    // Becomes the last child of Destination (which must not lie under this node).
    void MoveToChildOf(TTreeNode* destination);

private:
    friend class TTreeNodes;
    TTreeNode(TTreeList* tree, TTreeNode* parent) : tree_(tree), parent_(parent) {}
    TTreeList* tree_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

// The nodes of a tree.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeList* tree) : tree_(tree) {}
    // Every node, in index order.
    int Count() const;
    TTreeNode* Item(int index) const;
    // Every node, in index order.
    std::vector<TTreeNode*> All() const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    int RootCount() const { return int(roots_.size()); }
    // A new last child of Parent; a new last root node when Parent is nullptr.
    TTreeNode* AddChild(TTreeNode* parent, const String& text);
    void Delete(TTreeNode* node);
    void Clear();

private:
    friend class TTreeNode;
    std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* node);
    std::unique_ptr<TTreeNode> Take(TTreeNode* node);
    void Walk(const std::function<bool(TTreeNode*)>& visit) const;
    TTreeList* tree_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
};

struct TTreeColumn {
    String Header;
    int Width = 64;
    TAlignment Alignment = taLeftJustify;
};

enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;

using TTVChangedEvent = std::function<void(rtl::TComponent* Sender, TTreeNode* Node)>;
// Node: the node under the pointer (nullptr over no node).
using TTreeDragOverEvent =
    std::function<void(rtl::TComponent* Sender, rtl::TComponent* Source, TTreeNode* Node, bool& Accept)>;
using TTreeDragDropEvent = std::function<void(rtl::TComponent* Sender, rtl::TComponent* Source, TTreeNode* Node)>;

class TTreeList : public TWinControl {
public:
    explicit TTreeList(rtl::TComponent* owner);
    ~TTreeList() override;
    const char* ClassName() const override { return "TTreeList"; }

    TTreeNodes Items;
    std::vector<TTreeColumn> Columns;
    String Separator = ";";
    bool ReadOnly = false;
    TDragMode DragMode = dmManual;
    int Indent = 19;
    int ItemHeight = 16;
    TImageList* Images = nullptr;

    TTreeNode* Selected() const { return selected_; }
    // Selects the node (nullptr: none) and runs OnChange when it changed.
    void SetSelected(TTreeNode* node);
    void FullExpand();

    TTVChangedEvent OnChange;
    TTreeDragOverEvent OnDragOver;
    TTreeDragDropEvent OnDragDrop;

    // The selected node dragged over NODE: whether it may be dropped there
    // (only in automatic drag mode, with a node selected; OnDragOver decides).
    bool DragOver(TTreeNode* node);
    // The selected node dropped on NODE: OnDragDrop when DragOver accepts.
    void DragDrop(TTreeNode* node);

    void KeyDown(Word& key, TShiftState shift) override;
    // One row per node, expanded or not: indented by level, "> " before the selected
    // one, the columns joined by " | ".
    std::vector<String> ViewRows() const override;
    bool ViewReadOnly() const override { return ReadOnly; }

private:
    friend class TTreeNodes;
    // A node is going: the selection does not keep it.
    void Forget(TTreeNode* node);
    TTreeNode* selected_ = nullptr;
};

}  // namespace ui
