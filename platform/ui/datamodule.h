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

    // Runs OnCreate (CreateForm calls it once the object is complete); an
    // exception there is handed to the application's handler, as a
    // window's is.
    void DoCreate();
    // Runs OnDestroy, then frees the module.
    void Free() {
        if (OnDestroy) OnDestroy(this);
        delete this;
    }
};

}  // namespace ui
