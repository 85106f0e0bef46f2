/*
 * Builds each dialog as a TDialogRequest, hands it to the current TDialogService and turns the
 * TDialogAnswer back into the result the caller expects. MessageDlg, MessageBox, InputQuery,
 * InputBox and the file and print dialogs' Execute each fill a request and call Dialogs().Show.
 * Dialogs() returns the service installed with SetDialogService, or else a console service that
 * prints the request and returns DefaultAnswer. Button captions and modal results come from tables
 * indexed by TMsgDlgBtn. A test script or renderer can therefore replace every dialog by swapping
 * one pointer.
 */
#include "platform/ui/dialogs.h"

#include <iostream>
#include <vector>

#include "platform/ui/application.h"

namespace ui {

namespace {

// Every button in enumeration order: the console lists offered buttons in this order, and
// MessageDlg falls back to the first one here that the set contains.
constexpr TMsgDlgBtn kAllButtons[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose};

class TConsoleDialogs : public TDialogService {
public:
    // Answers exactly as DefaultAnswer would, so a run on the console takes the same path as a
    // user pressing Enter; the printed line only reports that answer.
    TDialogAnswer Show(const TDialogRequest& r) override {
        TDialogAnswer answer = DefaultAnswer(r);
        std::cout << "[" << r.Caption << "] ";
        switch (r.Kind) {
            case dkMessage: {
                std::cout << r.Text << " (";
                const char* sep = "";
                for (TMsgDlgBtn b : kAllButtons)
                    if (r.Buttons.Contains(b)) {
                        // Offered buttons are joined with "/", for example a set of OK and Cancel
                        // prints "(OK/Cancelar)".
                        std::cout << sep << ButtonCaption(b);
                        sep = "/";
                    }
                std::cout << ") -> " << ButtonCaption(r.DefaultButton);
                break;
            }
            case dkInput: std::cout << r.Text << " -> \"" << answer.Value << "\""; break;
            // DefaultAnswer gives file dialogs mrCancel, so the printed caption matches the answer
            // returned.
            case dkOpenFile: case dkSaveFile: std::cout << "file dialog -> " << ButtonCaption(mbCancel); break;
            case dkPrint: case dkPrinterSetup: std::cout << "print dialog -> " << ButtonCaption(mbOK); break;
        }
        std::cout << "\n" << std::flush;
        return answer;
    }
};

// The installed service, or nullptr for the console one; it is never deleted here, so whoever
// installs it must keep it alive while it is in place.
TDialogService* g_service = nullptr;

// The buttons of a message box style, left to right.
std::vector<TMsgDlgBtn> BoxButtons(int flags) {
    // The low four bits pick the button layout; any value without a case, MB_OK included, gives OK
    // alone.
    switch (flags & 0x0F) {
        case MB_OKCANCEL: return {mbOK, mbCancel};
        case MB_ABORTRETRYIGNORE: return {mbAbort, mbRetry, mbIgnore};
        case MB_YESNOCANCEL: return {mbYes, mbNo, mbCancel};
        case MB_YESNO: return {mbYes, mbNo};
        case MB_RETRYCANCEL: return {mbRetry, mbCancel};
        default: return {mbOK};
    }
}

}  // namespace

// Both tables are indexed by the enumerator's value, so their entries must stay in TMsgDlgBtn's
// order.
const char* ButtonCaption(TMsgDlgBtn button) {
    // The desktop's own words, in the users' language.
    static constexpr const char* kNames[] = {"Sim", "Não", "OK", "Cancelar", "Abortar", "Repetir",
                                             "Ignorar", "Todos", "Não para todos", "Sim para todos", "Ajuda", "Fechar"};
    return kNames[static_cast<int>(button)];
}

TModalResult ButtonResult(TMsgDlgBtn button) {
    static constexpr TModalResult kResults[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry,
                                                mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone, mrClose};
    return kResults[static_cast<int>(button)];
}

String DialogCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "Aviso";
        case mtError: return "Erro";
        case mtInformation: return "Informação";
        case mtConfirmation: return "Confirmação";
        // mtCustom, and any type without a case, takes the application's title.
        default: return Application->Title;
    }
}

// The console service is built on first use and serves whenever no service is installed.
TDialogService& Dialogs() {
    static TConsoleDialogs console;
    return g_service ? *g_service : console;
}

void SetDialogService(TDialogService* service) { g_service = service; }

// For a message this is the default button's result, e.g. mbYes gives mrYes; an input box returns
// its offered text unchanged, and a file dialog returns its offered name with mrCancel.
TDialogAnswer DefaultAnswer(const TDialogRequest& request) {
    switch (request.Kind) {
        case dkMessage: return {ButtonResult(request.DefaultButton), ""};
        case dkInput: return {mrOk, request.Value};
        case dkOpenFile: case dkSaveFile: return {mrCancel, request.Value};
        default: return {mrOk, ""};
    }
}

TModalResult MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    TDialogRequest r;
    r.Kind = dkMessage;
    r.Text = msg;
    r.Caption = DialogCaption(type);
    r.Type = type;
    r.Buttons = buttons;
    // The platform's choice of the default button.
    r.DefaultButton = buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
    // Example: buttons {mbNo, mbCancel} contain neither OK nor Yes, so Retry is tried, is absent,
    // and the scan of kAllButtons settles on mbNo. With an empty set DefaultButton stays mbRetry.
    if (!buttons.Contains(r.DefaultButton))
        for (TMsgDlgBtn b : kAllButtons)
            if (buttons.Contains(b)) {
                r.DefaultButton = b;
                break;
            }
    return Dialogs().Show(r).Result;
}

void ShowMessage(const String& msg) { MessageDlg(msg, mtCustom, {mbOK}, 0); }

int MessageBox(const String& text, const String& caption, int flags) {
    TDialogRequest r;
    r.Kind = dkMessage;
    r.Text = text;
    r.Caption = caption;
    // Bits 4 to 7 pick the icon, which becomes the dialog type; MB_ICONEXCLAMATION and
    // MB_ICONASTERISK share values with the warning and information icons.
    switch (flags & 0xF0) {
        case MB_ICONERROR: r.Type = mtError; break;
        case MB_ICONQUESTION: r.Type = mtConfirmation; break;
        case MB_ICONWARNING: r.Type = mtWarning; break;
        case MB_ICONINFORMATION: r.Type = mtInformation; break;
        default: r.Type = mtCustom; break;
    }
    std::vector<TMsgDlgBtn> buttons = BoxButtons(flags);
    for (TMsgDlgBtn b : buttons) r.Buttons << b;
    // Bits 8 to 11 are the default button's position. Example: MB_YESNO | MB_DEFBUTTON2 (0x104)
    // gives index 1, which is No. MB_DEFBUTTON3 with only two buttons gives index 2, which is out
    // of range, so the first button is used.
    size_t defaultIndex = size_t((flags & 0xF00) >> 8);
    r.DefaultButton = buttons[defaultIndex < buttons.size() ? defaultIndex : 0];
    return Dialogs().Show(r).Result;
}

bool InputQuery(const String& caption, const String& prompt, String& value) {
    TDialogRequest r;
    r.Kind = dkInput;
    r.Text = prompt;
    r.Caption = caption;
    r.Value = value;
    r.Buttons = mbOKCancel;
    TDialogAnswer answer = Dialogs().Show(r);
    // On any result other than mrOk the caller's value is left as it was.
    if (answer.Result != mrOk) return false;
    value = answer.Value;
    return true;
}

String InputBox(const String& caption, const String& prompt, const String& defaultValue) {
    String value = defaultValue;
    // InputQuery changes value only on OK, so a cancelled box returns the default text.
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

bool TOpenDialog::Execute() {
    TDialogRequest r;
    r.Kind = Kind();
    // Without a title of its own the dialog says what it does.
    r.Caption = !Title.empty() ? Title : r.Kind == dkSaveFile ? "Salvar como" : "Abrir";
    // The current FileName is offered as the starting choice.
    r.Value = FileName;
    r.Filter = Filter;
    r.InitialDir = InitialDir;
    r.Buttons = mbOKCancel;
    TDialogAnswer answer = Dialogs().Show(r);
    if (answer.Result != mrOk) return false;
    FileName = answer.Value;
    // A name typed without an extension gets the default one, as the
    // platform's file dialogs give it.
    const auto base = FileName.rfind('/') == String::npos ? 0 : FileName.rfind('/') + 1;
    // Only the part after the last '/' is checked for a dot. Example: "dir.v2/report" with
    // DefaultExt "pdf" becomes "dir.v2/report.pdf". An empty name is left empty.
    if (!DefaultExt.empty() && !FileName.empty() && FileName.find('.', base) == String::npos)
        FileName += "." + DefaultExt;
    return true;
}

bool TPrintDialog::Execute() {
    TDialogRequest r;
    r.Kind = dkPrint;
    r.Caption = "Imprimir";
    r.Buttons = mbOKCancel;
    return Dialogs().Show(r).Result == mrOk;
}

bool TPrinterSetupDialog::Execute() {
    TDialogRequest r;
    r.Kind = dkPrinterSetup;
    r.Caption = "Configurar impressão";
    r.Buttons = mbOKCancel;
    return Dialogs().Show(r).Result == mrOk;
}

}  // namespace ui
