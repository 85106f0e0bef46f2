#include "platform/ui_qt/renderer.h"

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <memory>

#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui_qt/qtdialogs.h"
#include "platform/ui_qt/reportprinter.h"
#include "platform/ui_qt/windows.h"

namespace ui::qt {

namespace {

// The desktop's clipboard, which the editing keys of the windows use.
class TDesktopClipboard : public TClipboard {
public:
    String AsText() const override { return QApplication::clipboard()->text().toStdString(); }
    void SetAsText(const String& text) override {
        QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
};

}  // namespace

struct TQtRenderer::TState {
    std::unique_ptr<QApplication> app;  // when the renderer made it
    // Qt's own texts (its dialogs' buttons, labels and menus) in the users'
    // language, where the desktop has Qt's translations.
    QTranslator qtTexts;
    bool translated = false;
    std::unique_ptr<TWindows> windows;
    TQtDialogs dialogs;
    TDesktopClipboard clipboard;
    TBackend* previousBackend = nullptr;
    TDialogService* previousDialogs = nullptr;
    TClipboard* previousClipboard = nullptr;
    std::function<void(report::TReport&, const report::TPages&)> previousPrint;
};

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

TQtRenderer::TQtRenderer() : state_(new TState) {
    TState* state = state_;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "torel";
        static char* argv[] = {name, nullptr};
        state->app = std::make_unique<QApplication>(argc, argv);
    }
    state->translated = state->qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                        QCoreApplication::installTranslator(&state->qtTexts);
    state->windows = std::make_unique<TWindows>();
    state->previousBackend = &Application->Backend();
    state->previousDialogs = &Dialogs();
    Application->SetBackend(state->windows.get());
    SetDialogService(&state->dialogs);
    state->previousClipboard = Clipboard();
    SetClipboard(&state->clipboard);
    // On a desktop a report prints through its print dialog, to a printer
    // or a PDF file the user chooses there.
    state->previousPrint = report::TReport::PrintPages;
    report::TReport::PrintPages = [](report::TReport& report, const report::TPages& pages) {
        PrintReportPages(pages, report.ReportTitle);
    };
}

TQtRenderer::~TQtRenderer() {
    TState* state = state_;
    Application->SetBackend(state->previousBackend);
    SetDialogService(state->previousDialogs);
    SetClipboard(state->previousClipboard);
    report::TReport::PrintPages = state->previousPrint;
    state->windows.reset();
    if (state->translated) QCoreApplication::removeTranslator(&state->qtTexts);
    delete state;
}

void TQtRenderer::RunWhileShowing() {
    TWindows& windows = *state_->windows;
    windows.SyncAll();
    while (windows.Showing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace ui::qt
