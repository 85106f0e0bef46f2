/*
 * Implements ownership, naming and free notification for TComponent. A component joins its owner's
 * list when built and leaves it when destroyed, and an owner deletes what it owns, the last first.
 * Free notifications are recorded on both sides in notified_, so the destructor can tell each
 * holder and a freed holder can be forgotten. Free handlers serve holders that are not components.
 * A process-wide counter tracks live components.
 */
#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

bool IsValidIdent(const String& s) {
    if (s.empty()) return false;
    // OR-ing 0x20 folds ASCII upper case onto lower: 'Q' (0x51) becomes 'q' (0x71). So "_a1"
    // passes, while "1a" and any non-ASCII byte fail.
    auto alpha = [](unsigned char c) { return c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](unsigned char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

template <class V, class T>
void EraseValue(V& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

long g_vivos = 0;

}  // namespace

TComponent::TComponent(TComponent* owner) {
    // The owner's Notification runs while this object's derived parts are not yet built.
    if (owner) owner->InsertComponent(this);
    ++g_vivos;
}

long TComponent::LiveCount() { return g_vivos; }

TComponent::~TComponent() {
    --g_vivos;
    destroying_ = true;
    // Whoever holds a pointer to this component hears of it first, while the
    // owned components still exist.
    auto notified = std::move(notified_);
    for (TComponent* other : notified) {
        EraseValue(other->notified_, this);
        other->Notification(this, TOperation::opRemove);
    }
    auto handlers = std::move(freeHandlers_);
    for (auto& h : handlers) h.second(this);
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const String& name) {
    if (name == name_) return;
    // An empty name is always accepted and never clashes; "Band1" and "band1" clash because
    // FindComponent ignores case.
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' não é um nome de componente válido");
    if (!name.empty() && owner_) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError("Já existe um componente com o nome " + name + " já existe");
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return components_[size_t(index)];
}

TComponent* TComponent::FindComponent(const String& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_ == this) return;
    // The name check runs before the component leaves its old owner, so a failed move leaves it
    // where it was.
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError("Já existe um componente com o nome " + component->name_ + " já existe");
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->owner_ != this) return;
    // The owner is told before the component leaves the list.
    Notification(component, TOperation::opRemove);
    EraseValue(components_, component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    // The last created goes first; each one leaves the list as it is freed.
    while (!components_.empty()) delete components_.back();
}

void TComponent::FreeNotification(TComponent* other) {
    if (!other || other == this) return;
    // Both sides know each other, so neither keeps a pointer to the other
    // once it is gone, whichever goes first.
    if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) notified_.push_back(other);
    if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
        other->notified_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    EraseValue(notified_, other);
    EraseValue(other->notified_, this);
}

int TComponent::AddFreeHandler(FreeHandler handler) {
    // Ids start at 1 and only grow, so removing an unknown or already removed id does nothing.
    int id = nextHandlerId_++;
    freeHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void TComponent::RemoveFreeHandler(int id) {
    std::erase_if(freeHandlers_, [id](const auto& h) { return h.first == id; });
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // Dropping the removed component keeps this one from calling it later from its own destructor.
    if (operation == TOperation::opRemove) EraseValue(notified_, component);
}

}  // namespace rtl
