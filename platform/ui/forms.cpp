/*
 * Runs a window's life from construction to deletion. A new form registers with Screen and stays
 * hidden, and it may be shown only after DoCreate marks it created. SetActiveControl moves the
 * focus in two phases: the old control's exit runs, and a focus request made during that exit
 * replaces the original target. Show, ShowModal, Close and CloseModal share modal_, ModalResult
 * and the posted-close flag, so closing a modal window only records a result, which the backend's
 * loop checks. Keys pass through shortcuts, dialog keys, the form's preview and then the focused
 * control, and any handler can stop a key by zeroing it.
 */
#include "platform/ui/forms.h"

#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

namespace ui {

TForm::TForm(rtl::TComponent* owner) : TWinControl(owner) {
    // created_ is still false here, so hiding fires no OnHide and no Screen notice.
    SetVisible(false);
    Width = 640;
    Height = 480;
    Screen->AddForm(this);
}

TForm::~TForm() {
    // The application and Screen forget the form first and the focus pointer is cleared, so
    // nothing reaches the form through them while its controls are destroyed.
    Application->FormGone(this);
    Screen->RemoveForm(this);
    SetMenu(nullptr);
    activeControl_ = nullptr;
    // The controls go while the form is still whole: they leave its focus
    // and their data sources on the way.
    DestroyControls();
}

void TForm::CheckCreated() const {
    if (!created_)
        throw std::logic_error(String("A janela ") + ClassName() + " não foi criada por CreateForm");
}

void TForm::DoCreate() {
    // Set before OnCreate so the handler may already show the form; an exception is handed to the
    // application, so CreateForm still returns the form.
    created_ = true;
    try {
        if (OnCreate) OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TForm::SetMenu(TMainMenu* menu) {
    // The free notification makes Notification clear menu_ when the menu is destroyed; the old
    // menu's registration is dropped so it no longer reports to this form.
    if (menu == menu_) return;
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = menu;
    if (menu_) menu_->FreeNotification(this);
}

void TForm::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == menu_) menu_ = nullptr;
}

String TForm::ViewText() const { return "\"" + Caption + "\""; }

// ---------------------------------------------------------------- focus

void TForm::ControlRemoved(TControl* control) {
    // When the removed control is, or contains, the focused one, the focus is dropped without exit
    // handling.
    auto* win = dynamic_cast<TWinControl*>(control);
    if (!win || !activeControl_) return;
    if (win->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (exiting_) {
        // A handler running while the focus leaves asks for it: it wins.
        redirect_ = control;
        // The request made during the exit is kept and applied once DoExit returns.
        redirected_ = true;
        return;
    }
    if (control == activeControl_) return;
    // The target must sit on this form, and the form itself cannot be the target.
    if (control && (control == this || control->ParentForm() != this))
        throw EInvalidOperation("O controle não pertence a esta janela");
    if (!active_) {
        // Remembered until the window becomes active.
        activeControl_ = control;
        // On an inactive form the control is only remembered; clearing focusEntered_ makes
        // Activate enter it later.
        focusEntered_ = false;
        return;
    }
    if (control && !control->CanFocus()) throw EInvalidOperation("Um controle desabilitado ou invisível não pode receber o foco");
    TWinControl* old = activeControl_;
    if (old) {
        exiting_ = old;
        redirected_ = false;
        try {
            // If DoExit throws, the focus stays on the old control and the exception goes on.
            old->DoExit();
        } catch (...) {
            exiting_ = nullptr;
            throw;
        }
        exiting_ = nullptr;
        if (redirected_) control = redirect_;
        // The move is abandoned if the redirect points back to the old control, if the exit
        // already changed the focus (for example by removing the control), or if the target can no
        // longer take the focus.
        if (control == old || activeControl_ != old || (control && !control->CanFocus())) return;
    }
    activeControl_ = control;
    focusEntered_ = control != nullptr;
    if (control) control->DoEnter();
}

void TForm::Activate() {
    if (active_) return;
    active_ = true;
    if (!focusEntered_) {
        // Uses the remembered control if it can still take the focus, else the control
        // FindNextControl returns. activeControl_ is cleared first so SetActiveControl neither
        // returns early nor runs an exit for a control that never entered.
        TWinControl* first = activeControl_ && activeControl_->CanFocus() ? activeControl_ : FindNextControl(nullptr, true, true);
        activeControl_ = nullptr;
        if (first) SetActiveControl(first);
    }
    if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
    if (!active_) return;
    active_ = false;
    if (OnDeactivate) OnDeactivate(this);
}

// ---------------------------------------------------------------- showing

void TForm::SetVisible(bool visible) {
    // Only a created form may be shown, and its show and hide events run only once it is created.
    if (visible == Visible()) return;
    if (visible) CheckCreated();
    TWinControl::SetVisible(visible);
    if (!created_) return;  // the constructor's own hiding
    if (visible) {
        if (OnShow) OnShow(this);
        Screen->FormShown(this);
    } else {
        // The next activation then enters the focus again.
        focusEntered_ = false;
        if (OnHide) OnHide(this);
        Screen->FormHidden(this);
    }
}

void TForm::Show() {
    SetVisible(true);
    BringToFront();
    // In a modal run the posted close waits for the loop's first check instead.
    if (!modal_) RunPostedClose();
}

void TForm::RunPostedClose() {
    if (!closePosted_) return;
    closePosted_ = false;
    Close();
}

void TForm::BringToFront() {
    if (Visible()) Screen->BringToFront(this);
}

TModalResult TForm::ShowModal() {
    CheckCreated();
    if (Visible() || modal_) throw EInvalidOperation("Uma janela visível não pode ser aberta como modal");
    // Set before Show so Show leaves a posted close for the modal loop.
    modal_ = true;
    try {
        Show();
        ModalResult = mrNone;
        Application->Backend().RunModal(*this, [this] {
            RunPostedClose();
            // A posted Close sets mrCancel, which this check then processes; CloseModal may reset
            // the result to mrNone and keep the loop running.
            if (ModalResult != mrNone) CloseModal();
            return ModalResult != mrNone;
        });
    } catch (...) {
        // On an exception the form leaves modal state and is hidden before it goes on.
        modal_ = false;
        Hide();
        throw;
    }
    modal_ = false;
    Hide();
    return ModalResult;
}

void TForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        // A refused CloseQuery, or OnClose setting caNone, clears ModalResult so the loop
        // continues. caFree queues a release, and caHide and caMinimize simply end the run, since
        // ShowModal hides the form.
        if (CloseQuery()) {
            action = caHide;
            if (OnClose) OnClose(this, action);
        }
        if (action == caNone)
            ModalResult = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        ModalResult = mrNone;
        Application->HandleException(this);
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        // A modal form only records mrCancel; the loop then asks CloseQuery and OnClose.
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: WindowState = wsMinimized; break;
        case caFree: Release(); break;
        case caNone: break;
    }
}

void TForm::Release() { Application->QueueRelease(this); }

void TForm::Free() {
    try {
        // An OnDestroy exception goes to the application's handler; if that handler throws too,
        // the form is deleted before the exception continues.
        if (OnDestroy) OnDestroy(this);
    } catch (...) {
        try {
            Application->HandleException(this);
        } catch (...) {
            delete this;
            throw;
        }
    }
    delete this;
}

// ---------------------------------------------------------------- keys

bool TForm::IsShortCut(Word key, TShiftState shift) {
    // scNone means the key makes no shortcut. The search runs from the focused control, or the
    // form, up through each parent's popup menu, then the form's main menu.
    const TShortCut sc = ShortCut(key, shift);
    if (sc == scNone) return false;
    TControl* from = activeControl_ ? static_cast<TControl*>(activeControl_) : this;
    for (TControl* c = from; c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(sc)) return true;
    return menu_ && menu_->IsShortCut(sc);
}

namespace {

// The button that takes Enter (the focused button, else the default one) or
// Esc (the cancel button).
TButton* FindDialogButton(TWinControl& parent, Word key, TWinControl* focused) {
    // Depth-first in control order, and the first match wins; a control that is not a button is
    // searched inside.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* win = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (!win) continue;
        if (auto* button = dynamic_cast<TButton*>(win)) {
            const bool takes = key == VK_ESCAPE ? button->Cancel : (button->Default || button == focused);
            if (takes && button->CanFocus()) return button;
        }
        if (TButton* inner = FindDialogButton(*win, key, focused)) return inner;
    }
    return nullptr;
}

}  // namespace

// Only Tab, Enter and Esc can be dialog keys, and a target that wants the key keeps it.
bool TForm::DialogKey(TWinControl* target, Word key, TShiftState shift) {
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
    if (target->WantsKey(key, shift)) return false;
    if (key == VK_TAB) {
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
        // Shift+Tab moves backwards; Tab with Ctrl or Alt is left to the control.
        SelectNext(activeControl_, !shift.Contains(ssShift), true);
        return true;
    }
    if (!shift.Empty()) return false;
    auto* focusedButton = dynamic_cast<TButton*>(activeControl_);
    // Enter on a focused button clicks it, so the search below passes no focused button and looks
    // only for the default or cancel button.
    if (key == VK_RETURN && focusedButton) {
        focusedButton->Click();
        return true;
    }
    TButton* button = FindDialogButton(*this, key, nullptr);
    if (!button) return false;
    button->Click();
    return true;
}

void TForm::KeyboardKey(Word key, TShiftState shift) { KeyboardKey(key, shift, KeyToChar(key, shift)); }

void TForm::KeyboardKey(Word key, TShiftState shift, Char typed) {
    // The target is taken before any handler runs; the character later goes only to this same
    // target.
    TWinControl* target = activeControl_ ? activeControl_ : this;
    if (IsShortCut(key, shift)) return;
    if (DialogKey(target, key, shift)) return;
    if (KeyPreview && target != this && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0) return;
    }
    target->KeyDown(key, shift);
    if (key == 0) return;
    // Alt+F4 closes the form only if the control did not zero the key.
    if (key == VK_F4 && shift == TShiftState{ssAlt}) {
        Close();
        return;
    }
    // The character goes where the key went, if the focus is still there.
    if (typed && target == (activeControl_ ? activeControl_ : this)) KeyboardChar(typed);
}

// The form's OnKeyPress previews the character only when a control, not the form, has the focus;
// zeroing the character stops it there.
void TForm::KeyboardChar(Char key) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    if (KeyPreview && target != this && OnKeyPress) {
        OnKeyPress(this, key);
        if (key == 0) return;
    }
    target->KeyPress(key);
}

}  // namespace ui
