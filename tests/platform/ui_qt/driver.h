#pragma once
// A person at the windows, for tests that run the same steps headless (the
// model's test script and user) and on Qt (real widgets, driven by Qt key
// and mouse events). Like a window script, a driver is told in order which
// modal windows open, with what the user does in each, and which messages
// come, with their answers; Run then opens the first window.

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/ui/forms.h"

namespace windowtest {

using rtl::String;

class TDriver {
public:
    virtual ~TDriver() = default;
    using TSteps = std::function<void(TDriver&)>;

    // The next modal window, of this class or name, and the user's steps in it.
    virtual void Window(const String& classOrName, TSteps steps) = 0;
    // The next message, with exactly this text, and the button pressed.
    virtual void Message(const String& text, ui::TModalResult answer) = 0;
    // Runs Open; everything expected must have come when it returns.
    virtual void Run(const std::function<void()>& open) = 0;
    // The texts of the messages shown so far.
    virtual std::vector<String> Messages() const = 0;

    // Inside a window's steps.
    virtual ui::TForm& Form() const = 0;
    // Clicks into the control, then types the text key by key.
    virtual void Type(const String& control, const String& text) = 0;
    virtual void Press(ui::Word key, ui::TShiftState shift = {}) = 0;
    virtual void Click(const String& control) = 0;
    virtual void ClickTitle(const String& grid, const String& title) = 0;
    virtual void CloseBox() = 0;
    // The user waits a moment while what other threads posted to the
    // windows is processed, as the windows' loop does.
    virtual void Idle() = 0;
};

struct TDriverKind {
    const char* name;
    std::function<std::unique_ptr<TDriver>()> make;
    friend void PrintTo(const TDriverKind& kind, std::ostream* os) { *os << kind.name; }
};

std::unique_ptr<TDriver> HeadlessDriver();
// Every driver this build has: headless always, Qt where it was built.
std::vector<TDriverKind> Drivers();

}  // namespace windowtest
