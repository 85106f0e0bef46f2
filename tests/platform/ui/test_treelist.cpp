// The tree with columns: nodes in index order, moves, deletes that take
// the selection with them, and drops that the tree's events decide.

#include <gtest/gtest.h>

#include "platform/ui/treelist.h"
#include "platform/ui/useractions.h"
#include "tests/support/uitest.h"

using namespace ui;

namespace {

struct TF_Arvore : TForm {
    explicit TF_Arvore(rtl::TComponent* owner) : TForm(owner) {
        Arvore = NewControl<TTreeList>(this, this, "Arvore");
        // Each node's text is split on ';' into its column cells.
        Arvore->Columns = {{"Item", 100, taLeftJustify}, {"Qtde", 40, taRightJustify}};
        // A: B (C), D; E
        A = Arvore->Items.AddChild(nullptr, "A;1");
        B = Arvore->Items.AddChild(A, "B;2");
        C = Arvore->Items.AddChild(B, "C;3");
        D = Arvore->Items.AddChild(A, "D");
        E = Arvore->Items.AddChild(nullptr, "E;;x");
    }
    TTreeList* Arvore;
    TTreeNode *A, *B, *C, *D, *E;
};

// Collects the Text of every node, in the order Items.All() gives, which is the order of their
// indexes.
std::vector<String> Textos(TTreeList& tree) {
    std::vector<String> texts;
    for (TTreeNode* n : tree.Items.All()) texts.push_back(n->Text);
    return texts;
}

}  // namespace

TEST(UiTreeList, NodesComeInIndexOrderAndSplitTheirTextIntoColumns) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Arvore>(&owner);
    EXPECT_EQ(Textos(*f->Arvore), (std::vector<String>{"A;1", "B;2", "C;3", "D", "E;;x"}));
    EXPECT_EQ(f->Arvore->Items.Count(), 5);
    EXPECT_EQ(f->Arvore->Items.Item(3), f->D);
    EXPECT_EQ(f->D->AbsoluteIndex(), 3);
    EXPECT_EQ(f->C->Level(), 2);
    EXPECT_TRUE(f->A->Contains(f->C));
    EXPECT_FALSE(f->C->Contains(f->A));
    // "E;;x" splits into "E", "" and "x". D has no ';', so its column 1 is empty.
    EXPECT_EQ(f->E->ColumnText(0), "E");
    EXPECT_EQ(f->E->ColumnText(1), "");
    EXPECT_EQ(f->E->ColumnText(2), "x");
    EXPECT_EQ(f->D->ColumnText(1), "");
    // With five nodes, index 5 is out of range and throws.
    EXPECT_THROW(f->Arvore->Items.Item(5), rtl::Exception);

    f->Arvore->SetSelected(f->B);
    // Each row is indented by 2 + 2*level characters, and its first character becomes '>' when the
    // node is selected. Only the two declared columns are shown, so E's "x" is missing.
    EXPECT_EQ(f->Arvore->ViewRows(),
              (std::vector<String>{"  A | 1", ">   B | 2", "      C | 3", "    D | ", "  E | "}));
}

TEST(UiTreeList, MovesAndDeletesKeepTheOrderAndDropTheSelectionOfWhatWent) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Arvore>(&owner);
    // B takes its child C along and lands after E in index order.
    f->B->MoveToChildOf(f->E);
    EXPECT_EQ(Textos(*f->Arvore), (std::vector<String>{"A;1", "D", "E;;x", "B;2", "C;3"}));
    EXPECT_EQ(f->B->Parent(), f->E);
    // Under itself it cannot go.
    EXPECT_THROW(f->E->MoveToChildOf(f->C), rtl::Exception);

    int mudancas = 0;
    f->Arvore->OnChange = [&](rtl::TComponent*, TTreeNode*) { ++mudancas; };
    f->Arvore->SetSelected(f->C);
    // Selecting the node that is already selected does not fire OnChange again.
    f->Arvore->SetSelected(f->C);
    EXPECT_EQ(mudancas, 1);
    // Deleting the selected C clears the selection.
    f->E->DeleteChildren();
    EXPECT_EQ(f->Arvore->Selected(), nullptr);
    EXPECT_EQ(Textos(*f->Arvore), (std::vector<String>{"A;1", "D", "E;;x"}));
    f->Arvore->SetSelected(f->D);
    // Deleting A removes D with it, so the selection is cleared again.
    f->A->Delete();
    EXPECT_EQ(f->Arvore->Selected(), nullptr);
    EXPECT_EQ(Textos(*f->Arvore), (std::vector<String>{"E;;x"}));
    f->Arvore->Items.Clear();
    EXPECT_EQ(f->Arvore->Items.Count(), 0);
    EXPECT_EQ(f->Arvore->Items.GetFirstNode(), nullptr);
}

TEST(UiTreeList, ADropReachesTheTreeOnlyWhenItsDragOverAcceptsIt) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Arvore>(&owner);
    std::vector<String> largados;
    f->Arvore->OnDragOver = [&](rtl::TComponent*, rtl::TComponent* source, TTreeNode* node, bool& accept) {
        // Only drags from this tree, onto a node other than the selected one, are accepted.
        accept = source == f->Arvore && node && node != f->Arvore->Selected();
    };
    f->Arvore->OnDragDrop = [&](rtl::TComponent*, rtl::TComponent*, TTreeNode* node) {
        largados.push_back(node->Text);
        // The silent abort on E still leaves E recorded in largados, because the push happens
        // first.
        if (node == f->E) rtl::Abort();
    };
    f->Arvore->SetSelected(f->D);
    // A tree in manual drag mode takes no drops.
    EXPECT_FALSE(f->Arvore->DragOver(f->A));
    f->Arvore->DragMode = dmAutomatic;
    // In automatic drag mode, OnDragOver decides, and A is accepted.
    EXPECT_TRUE(f->Arvore->DragOver(f->A));
    EXPECT_FALSE(f->Arvore->DragOver(f->D));
    // D is the selected node, and a null node is refused, so OnDragDrop runs for neither and
    // largados lists only A and E.
    user::DragDrop(*f->Arvore, f->D);
    user::DragDrop(*f->Arvore, nullptr);
    user::DragDrop(*f->Arvore, f->A);
    // The drop's silent abort ends the user action quietly.
    user::DragDrop(*f->Arvore, f->E);
    EXPECT_EQ(largados, (std::vector<String>{"A;1", "E;;x"}));
    // Without a selected node nothing is dragged.
    f->Arvore->SetSelected(nullptr);
    // With no node selected, even A is refused.
    EXPECT_FALSE(f->Arvore->DragOver(f->A));
}
