/*
 * Tests TComponent ownership: a component created with an owner joins the owner's list, can be
 * found there by name whatever the case, and is destroyed by the owner in reverse order of
 * creation. Free notifications and free handlers tell other objects when a component is destroyed.
 * The global g_freed lets TTracked destructors record names, so a test points it at a vector
 * before the owner dies and clears it afterwards. TWatcher keeps a raw pointer to another
 * component and depends on the opRemove notification to null it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/component.h"

using namespace rtl;

namespace {

// Records the order in which components are freed.
std::vector<std::string>* g_freed = nullptr;

class TTracked : public TComponent {
public:
    // SetName runs after the base constructor has already attached the object to its owner.
    TTracked(TComponent* owner, const String& name) : TComponent(owner) { SetName(name); }
    ~TTracked() override {
        // Records only while a test has pointed g_freed at a vector, so components destroyed in
        // other tests add nothing.
        if (g_freed) g_freed->push_back(Name());
    }
    const char* ClassName() const override { return "TTracked"; }
};

class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* watched = nullptr;
    void Watch(TComponent* c) {
        watched = c;
        // Registers this watcher with c, so destroying c calls Notification here with opRemove.
        c->FreeNotification(this);
    }

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        // The base handling runs first. The pointer is cleared only when the removed component is
        // the watched one, so notifications about any other component leave it alone.
        if (op == TOperation::opRemove && c == watched) watched = nullptr;
    }
};

}  // namespace

TEST(Component, OwnerFindsByNameWithoutCaseAndFreesLastCreatedFirst) {
    std::vector<std::string> freed;
    g_freed = &freed;
    {
        // The owner lives in an inner scope, so it and its three components are destroyed before
        // the recorded order is checked below.
        TComponent owner;
        auto* a = new TTracked(&owner, "Q_Produto");
        new TTracked(&owner, "B_Grava");
        // An empty name is allowed, and FindComponent("") below still returns null instead of
        // matching this component.
        new TTracked(&owner, "");
        EXPECT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.FindComponent("q_PRODUTO"), a);
        EXPECT_EQ(owner.FindComponent("missing"), nullptr);
        EXPECT_EQ(owner.FindComponent(""), nullptr);
        EXPECT_STREQ(owner.Components(0)->ClassName(), "TTracked");
        // The component named Q_Produto exists, but it is a TTracked, so asking for it as a
        // TWatcher gives null.
        EXPECT_EQ(FindComponentAs<TWatcher>(owner, "Q_Produto"), nullptr);
        // Index 3 is one past the last of three, and this access throws instead of returning null.
        EXPECT_THROW(owner.Components(3), EListError);
    }
    g_freed = nullptr;
    // The unnamed component, created last, is destroyed first.
    EXPECT_EQ(freed, (std::vector<std::string>{"", "B_Grava", "Q_Produto"}));
}

TEST(Component, FreedAloneLeavesItsOwner) {
    TComponent owner;
    auto* a = new TTracked(&owner, "A");
    new TTracked(&owner, "B");
    // Deleting an owned component directly also takes it off the owner's list, which drops the
    // count to 1.
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0)->Name(), "B");
}

TEST(Component, NamesAreCheckedWithinTheOwner) {
    TComponent owner;
    new TTracked(&owner, "Edit1");
    auto* other = new TComponent(&owner);
    // The duplicate check ignores case, so EDIT1 clashes with the Edit1 the owner already holds.
    EXPECT_THROW(other->SetName("EDIT1"), EComponentError);
    EXPECT_THROW(other->SetName("1abc"), EComponentError);
    EXPECT_THROW(other->SetName("a b"), EComponentError);
    // After the refused attempts, a valid and unique name is accepted.
    other->SetName("Edit2");
    EXPECT_EQ(other->Name(), "Edit2");
}

TEST(Component, FreeNotificationClearsTheWatchersPointerEitherWay) {
    auto* watched = new TComponent;
    TWatcher watcher;
    watcher.Watch(watched);
    // Destroying the watched component sends opRemove to the watcher, which nulls its pointer.
    delete watched;
    EXPECT_EQ(watcher.watched, nullptr);

    // The watcher going first must leave nothing behind in the watched one.
    TComponent target;
    {
        // If target kept a link to shortLived after the scope ends, destroying target at the end
        // of the test would notify a watcher that no longer exists.
        TWatcher shortLived;
        shortLived.Watch(&target);
    }
    bool heard = false;
    {
        auto* c = new TComponent;
        // The handler gets the pointer of the component being destroyed, and heard becomes true
        // only when that pointer is c.
        c->AddFreeHandler([&](TComponent* gone) { heard = gone == c; });
        delete c;
    }
    EXPECT_TRUE(heard);
}

TEST(Component, InsertComponentMovesOwnership) {
    TComponent first, second;
    auto* c = new TTracked(&first, "X");
    // The component moves from first's list to second's, so only second will free it.
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(second.FindComponent("x"), c);
}
