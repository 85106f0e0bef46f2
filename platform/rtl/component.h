#pragma once
// TComponent: the platform's owned, named object. An owner frees the
// components it owns with itself (the last created first); a component freed
// on its own leaves its owner's list; components that asked for a free
// notification learn when it goes, so that nobody keeps a dangling pointer.
// A class whose owned components still use its members while they are freed
// calls DestroyComponents() in its own destructor, before those members go.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

enum class TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The platform's class name of the object ("TComponent", "TQuery", ...).
    virtual const char* ClassName() const { return "TComponent"; }

    const String& Name() const { return name_; }
    // EComponentError when another component of the same owner has the name
    // (compared without regard to case) or the name is not an identifier.
    void SetName(const String& name);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return components_; }
    // Owned component by name, without regard to case; nullptr when absent.
    TComponent* FindComponent(const String& name) const;

    // Moves ownership: the component leaves its owner and joins this one.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last created first.
    void DestroyComponents();

    intptr_t Tag = 0;

    // Whoever keeps a pointer to this component asks to hear of its freeing:
    // Other->Notification(this, opRemove) runs from this one's destructor.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);
    // The same for holders that are not components.
    using FreeHandler = std::function<void(TComponent*)>;
    int AddFreeHandler(FreeHandler handler);
    void RemoveFreeHandler(int id);

    bool Destroying() const { return destroying_; }

    // Components alive in the process: what a program that frees all it
    // made leaves as it found.
    static long LiveCount();

protected:
    virtual void Notification(TComponent* component, TOperation operation);

private:
    String name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> notified_;
    std::vector<std::pair<int, FreeHandler>> freeHandlers_;
    int nextHandlerId_ = 1;
    bool destroying_ = false;
};

// Finds the owned component by name and checks its class: nullptr when it is
// absent or of another class.
template <class T>
T* FindComponentAs(const TComponent& owner, const String& name) {
    return dynamic_cast<T*>(owner.FindComponent(name));
}

}  // namespace rtl
