/*
 * Runs the module's OnCreate, handing any exception to the application instead of propagating it.
 */
#include "platform/ui/datamodule.h"

#include "platform/ui/application.h"

namespace ui {

void TDataModule::DoCreate() {
    try {
        if (OnCreate) OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

}  // namespace ui
