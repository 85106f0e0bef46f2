/*
 * Shows each request of the dialog service as a modal Qt dialog over the active window and turns
 * the user's choice into an answer. Show picks Message, Input, File or Printer by the request's
 * kind, then has every window shown again. Message adds the requested buttons in the order of
 * kButtons and maps each Qt button back to its model button, so the clicked one gives the result.
 * A dialog that is cancelled or closed answers mrCancel; Input and File then hand back the
 * request's own Value.
 */
#include "platform/ui_qt/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <map>

#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/windows.h"

namespace ui::qt {

namespace {

constexpr const char* kAllFiles = "Todos os arquivos (*)";

// The order in which requested buttons are added to the box; a button in the request's set but not
// listed here is never shown.
constexpr TMsgDlgBtn kButtons[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose};

QMessageBox::Icon Icon(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return QMessageBox::Warning;
        case mtError: return QMessageBox::Critical;
        case mtInformation: return QMessageBox::Information;
        case mtConfirmation: return QMessageBox::Question;
        default: return QMessageBox::NoIcon;
    }
}

// The role decides what closing the box means for the button; mbRetry and mbIgnore fall to
// ActionRole.
QMessageBox::ButtonRole Role(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: case mbYesToAll: case mbAll: return QMessageBox::YesRole;
        case mbNo: case mbNoToAll: return QMessageBox::NoRole;
        case mbOK: return QMessageBox::AcceptRole;
        case mbCancel: case mbAbort: case mbClose: return QMessageBox::RejectRole;
        case mbHelp: return QMessageBox::HelpRole;
        default: return QMessageBox::ActionRole;
    }
}

TDialogAnswer Message(const TDialogRequest& r) {
    QMessageBox box(Icon(r.Type), ToQt(r.Caption), ToQt(r.Text), QMessageBox::NoButton, QApplication::activeWindow());
    std::map<QAbstractButton*, TMsgDlgBtn> buttons;
    QPushButton* escape = nullptr;
    int escapeRank = 0;
    for (TMsgDlgBtn b : kButtons) {
        if (!r.Buttons.Contains(b)) continue;
        QPushButton* button = box.addButton(ButtonCaption(b), Role(b));
        buttons[button] = b;
        if (b == r.DefaultButton) box.setDefaultButton(button);
        // Esc answers Cancel, else No, else the only button there is.
        const int rank = b == mbCancel ? 3 : b == mbNo ? 2 : b == mbClose ? 1 : 0;
        // A rank-0 button becomes the escape one only when it is the whole set: with {mbOK} Esc
        // presses OK, with {mbYes, mbOK} no escape button is set. With Yes, No and Cancel,
        // Cancel's rank 3 wins.
        if (rank > escapeRank || (!escape && r.Buttons == TMsgDlgButtons{b})) {
            escape = button;
            escapeRank = rank;
        }
    }
    if (escape) box.setEscapeButton(escape);
    box.exec();
    // A box that closes without any mapped button answers mrCancel; the text part of a message
    // answer is always empty.
    auto it = buttons.find(box.clickedButton());
    return {it == buttons.end() ? mrCancel : ButtonResult(it->second), ""};
}

TDialogAnswer Input(const TDialogRequest& r) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setOkButtonText(ButtonCaption(mbOK));
    dialog.setCancelButtonText(ButtonCaption(mbCancel));
    dialog.setWindowTitle(ToQt(r.Caption));
    dialog.setLabelText(ToQt(r.Text));
    dialog.setTextValue(ToQt(r.Value));
    // Cancelling gives back the request's Value unchanged, so the caller keeps its text.
    if (dialog.exec() != QDialog::Accepted) return {mrCancel, r.Value};
    return {mrOk, FromQt(dialog.textValue())};
}

TDialogAnswer File(const TDialogRequest& r) {
    QFileDialog dialog(QApplication::activeWindow(), ToQt(r.Caption), ToQt(r.InitialDir));
    // The Qt-drawn dialog, so the label texts set below are the ones shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(r.Kind == dkSaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists; saving accepts any name.
    dialog.setFileMode(r.Kind == dkSaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog's own words in the users' language, whatever translations
    // of Qt the desktop has.
    const bool save = r.Kind == dkSaveFile;
    dialog.setLabelText(QFileDialog::LookIn, save ? "Salvar em:" : "Examinar:");
    dialog.setLabelText(QFileDialog::FileName, "Nome do arquivo:");
    dialog.setLabelText(QFileDialog::FileType, save ? "Salvar como tipo:" : "Arquivos do tipo:");
    dialog.setLabelText(QFileDialog::Accept, save ? "Salvar" : "Abrir");
    dialog.setLabelText(QFileDialog::Reject, ButtonCaption(mbCancel));
    // No filter gives the single all-files entry.
    dialog.setNameFilters(r.Filter.empty() ? QStringList{kAllFiles} : NameFilters(r.Filter));
    // The request's Value is offered as the preselected file.
    if (!r.Value.empty()) dialog.selectFile(ToQt(r.Value));
    // Only the first selected file is answered.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {mrCancel, r.Value};
    return {mrOk, FromQt(dialog.selectedFiles().front())};
}

// Both print kinds show the same print dialog; only whether it was accepted reaches the answer.
TDialogAnswer Printer(const TDialogRequest& r) {
    // The set-up chooses the printer and its paper, as the print dialog does.
    QPrinter printer;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(ToQt(r.Caption));
    return {dialog.exec() == QDialog::Accepted ? mrOk : mrCancel, ""};
}

}  // namespace

// "PDF (*.pdf)|*.pdf|Texts|*.txt;*.csv" splits into four parts and gives "PDF (*.pdf)" and "Texts
// (*.txt *.csv)"; an odd trailing part without its patterns is dropped.
QStringList NameFilters(const String& filter) {
    QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // "PDF (*.pdf)" already names its patterns; else they follow.
        const QString& name = parts[i];
        // The patterns part is copied before replace, which changes a string in place, so parts
        // stays as split.
        filters << (name.contains('(') ? name : name + " (" + QString(parts[i + 1]).replace(';', ' ') + ")");
    }
    return filters;
}

TDialogAnswer TQtDialogs::Show(const TDialogRequest& request) {
    TDialogAnswer answer;
    // A kind with no case here returns a default-constructed answer.
    switch (request.Kind) {
        case dkMessage: answer = Message(request); break;
        case dkInput: answer = Input(request); break;
        case dkOpenFile: case dkSaveFile: answer = File(request); break;
        case dkPrint: case dkPrinterSetup: answer = Printer(request); break;
    }
    // The windows show what the model became meanwhile.
    if (TWindows* windows = TWindows::Current()) windows->SyncAll();
    return answer;
}

}  // namespace ui::qt
