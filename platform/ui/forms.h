#pragma once
// TForm: a window. A window class derives from TForm, creates its controls
// in its constructor (owner the form, parent the form or a panel) and is made
// with CreateForm<T>(owner), which runs OnCreate once the whole object
// exists, as the platform runs it after loading the window's components.
// A form is freed with Free() (or Release()), which runs OnDestroy first.
//
// Keys reach a window through KeyboardKey / KeyboardChar, in the platform's
// order: a menu shortcut (focused control's popup menu, its parents', the
// window's menus); then the dialog keys the focused control does not want
// (Tab moves on, Enter clicks the default button, Esc the cancel button);
// then the window's OnKeyDown when KeyPreview is set; then the focused
// control; a handler that zeroes the key swallows it. The character the key
// types follows the same road through OnKeyPress. Enter does nothing by
// itself: windows that move on with Enter do it in their OnKeyPress with
// SelectNext.

#include <functional>

#include "platform/ui/controls.h"

namespace ui {

class TMainMenu;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
using enum TPosition;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;

using TCloseEvent = std::function<void(rtl::TComponent* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(rtl::TComponent* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(rtl::TComponent* owner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    using TControl::Caption;
    TPosition Position = poDesigned;
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
    TWindowState WindowState = wsNormal;
    bool KeyPreview = false;
    TModalResult ModalResult = mrNone;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // The control with the focus. Setting it on the active window moves the
    // focus: the old control's exit handling runs first, and when it raises
    // the focus stays and the exception goes on. Setting nullptr only takes
    // the focus away (so the focused control delivers its text).
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);

    // Shows the window, modeless; it becomes the active window.
    void Show();
    // Runs the window modally through the application's backend until a
    // handler sets ModalResult and the close is not refused. Closing
    // without a result gives mrCancel; the last assignment wins.
    TModalResult ShowModal();
    // Modal: ModalResult := mrCancel. Modeless: OnCloseQuery, OnClose
    // (Action caHide by default), then hides, frees later or minimises.
    void Close();
    void Hide() { SetVisible(false); }
    // A close command in the window's message queue (the platform's posted
    // WM_CLOSE): it runs once the show has ended, when a modal run first
    // looks at its messages, or right after a modeless show.
    void PostClose() { closePosted_ = true; }
    // Frees the window once the current user action has ended.
    void Release();
    // Runs OnDestroy and frees the window now.
    void Free();
    void BringToFront();
    bool CloseQuery();
    bool Active() const { return active_; }
    bool Modal() const { return modal_; }
    void SetVisible(bool visible) override;
    bool MouseFocusable() const override { return false; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;

    // A key stroke and a typed character, as the window system delivers
    // them to this window (see the top of this file). Exceptions go on to
    // the caller; the application's Dispatch hands them to its handler.
    void KeyboardKey(Word key, TShiftState shift = {});
    // Typed: the character the keyboard makes of the key (its layout's,
    // where the platform's own translation would differ); 0 for none.
    void KeyboardKey(Word key, TShiftState shift, Char typed);
    void KeyboardChar(Char key);
    // Clicks the menu item with the shortcut, from the focused control out.
    bool IsShortCut(Word key, TShiftState shift);

    // Runs OnCreate (CreateForm calls it once the object is complete);
    // an exception there is handed to the application's handler.
    void DoCreate();
    bool Created() const { return created_; }

    String ViewText() const override;

    // For the window model.
    void ControlRemoved(TControl* control);
    void Activate();
    void Deactivate();

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    bool DialogKey(TWinControl* target, Word key, TShiftState shift);
    void CloseModal();
    void CheckCreated() const;

    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    // While an exit handler runs: a focus request made from inside it.
    TWinControl* exiting_ = nullptr;
    TWinControl* redirect_ = nullptr;
    bool redirected_ = false;
    bool focusEntered_ = false;
    bool active_ = false;
    bool modal_ = false;
    bool created_ = false;
    bool closePosted_ = false;
    void RunPostedClose();
};

// Makes a window: constructs it, then runs its OnCreate.
template <class T, class... Args>
T* CreateForm(rtl::TComponent* owner, Args&&... args) {
    T* form = new T(owner, std::forward<Args>(args)...);
    form->DoCreate();
    return form;
}

// The form a control sits on.
inline TForm* GetParentForm(const TControl* control) { return control ? control->ParentForm() : nullptr; }

}  // namespace ui
