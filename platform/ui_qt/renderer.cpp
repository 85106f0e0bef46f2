#include "platform/ui_qt/renderer.h"

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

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

// Qt accepts only a folder owned by the user with mode 0700.
void EnsureRuntimeFolder() {
    if (const char* given = std::getenv("XDG_RUNTIME_DIR"); given && *given) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/torel-runtime-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    // Someone else's folder, or a link, under that name is not ours to use.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return;
    if ((st.st_mode & 07777) != 0700 && chmod(folder.c_str(), 0700) != 0) return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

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
        EnsureRuntimeFolder();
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
