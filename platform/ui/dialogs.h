#pragma once
// The dialog service: every message dialog, message box, input box, file
// dialog and print dialog goes through the one TDialogService in place.
// Tests put a script there (ui/testing.h); a renderer puts real dialogs.
// The default service (no display, no script) prints each dialog on the
// standard output and answers as a user pressing Enter would: the default
// button of a message (OK, else Yes, else Retry, else the first button; for
// a message box the MB_DEFBUTTON one), OK with the given text for an input
// box, Cancel for a file dialog (no file to choose), OK for the print dialogs.

#include "platform/ui/uitypes.h"

namespace ui {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using enum TMsgDlgBtn;
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
// Each unit's own copies: as inline variables they would become unique
// symbols of the process, which keep a library that uses them from being
// unloaded (dlclose).
constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The button's caption in the users' language: "Sim", "Não para todos".
const char* ButtonCaption(TMsgDlgBtn button);
// The modal result a button gives (mrNone for Help).
TModalResult ButtonResult(TMsgDlgBtn button);
// "Aviso", "Erro", "Informação", "Confirmação"; the application title for mtCustom.
String DialogCaption(TMsgDlgType type);

// Message boxes: MB_ flags in, ID results out (the same numbers as mr*).
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ABORTRETRYIGNORE = 0x02;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_RETRYCANCEL = 0x05;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON1 = 0x000;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class TDialogKind { dkMessage, dkInput, dkOpenFile, dkSaveFile, dkPrint, dkPrinterSetup };
using enum TDialogKind;

// One dialog as the service is asked to show it.
struct TDialogRequest {
    TDialogKind Kind = dkMessage;
    String Text;     // the message, or the input box's prompt
    String Caption;  // the title bar
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons;            // messages: the buttons offered, in enumeration order
    TMsgDlgBtn DefaultButton = mbOK;   // messages: what Enter presses
    String Value;   // input box: the text offered; file dialogs: the file name
    String Filter;  // file dialogs
    String InitialDir;
};

struct TDialogAnswer {
    TModalResult Result = mrCancel;  // the button pressed (mrOk accepts the other kinds)
    String Value;                    // input box text, chosen file name
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    virtual TDialogAnswer Show(const TDialogRequest& request) = 0;
};

TDialogService& Dialogs();
// nullptr restores the default service.
void SetDialogService(TDialogService* service);
// The default service's answer to a request, without showing anything.
TDialogAnswer DefaultAnswer(const TDialogRequest& request);

TModalResult MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);
void ShowMessage(const String& msg);
int MessageBox(const String& text, const String& caption, int flags);
String InputBox(const String& caption, const String& prompt, const String& defaultValue);
bool InputQuery(const String& caption, const String& prompt, String& value);

// File dialogs: Execute() asks the service; on OK FileName holds the choice.
class TOpenDialog : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    const char* ClassName() const override { return "TOpenDialog"; }
    String FileName;
    String Filter;  // "PDF (*.pdf)|*.pdf|All (*.*)|*.*"
    int FilterIndex = 1;
    String InitialDir;
    // Added ("." + DefaultExt) to a chosen name that has no extension.
    String DefaultExt;
    String Title;
    bool Execute();

protected:
    virtual TDialogKind Kind() const { return dkOpenFile; }
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    const char* ClassName() const override { return "TSaveDialog"; }

protected:
    TDialogKind Kind() const override { return dkSaveFile; }
};

class TPrintDialog : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    const char* ClassName() const override { return "TPrintDialog"; }
    int Copies = 1;
    bool Execute();
};

class TPrinterSetupDialog : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    const char* ClassName() const override { return "TPrinterSetupDialog"; }
    bool Execute();
};

}  // namespace ui
