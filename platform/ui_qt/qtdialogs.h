#pragma once
// The dialog service on Qt: message dialogs with their icon, caption and
// buttons (Enter presses the default one, Esc the Cancel one), input boxes,
// file dialogs, the print and printer set-up dialogs.

#include <QStringList>

#include "platform/ui/dialogs.h"

namespace ui::qt {

class TQtDialogs : public TDialogService {
public:
    TDialogAnswer Show(const TDialogRequest& request) override;
};

// "PDF (*.pdf)|*.pdf|All (*.*)|*.*" as Qt's name filters.
QStringList NameFilters(const String& filter);

}  // namespace ui::qt
