#pragma once
// TDataModule: a container of non-visual components (connections, queries,
// translation dispatchers), made with CreateForm<T> like a window so that its
// OnCreate runs once the whole object exists.

#include "platform/ui/uitypes.h"

namespace ui {

class TDataModule : public rtl::TComponent {
public:
    explicit TDataModule(rtl::TComponent* owner) : rtl::TComponent(owner) {}
    const char* ClassName() const override { return "TDataModule"; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

    void DoCreate() {
        if (OnCreate) OnCreate(this);
    }
    // Runs OnDestroy, then frees the module.
    void Free() {
        if (OnDestroy) OnDestroy(this);
        delete this;
    }
};

}  // namespace ui
