// The headless driver: the model's test script and user.

#include <chrono>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "tests/platform/ui_qt/driver.h"

namespace windowtest {

namespace {

// THeadless turns every driver call into the model's test script: Window and Message queue
// expectations on script_, and the action methods act through the test user of whichever window's
// steps are running.
class THeadless : public TDriver {
public:
    void Window(const String& classOrName, TSteps steps) override {
        // The script calls this when the window opens. Its user is pushed for the length of the
        // steps, so a modal window opened by the steps pushes its own user above it, and the
        // caller's user is back on top when the nested window's steps end.
        script_.Window(classOrName).Do("the steps", [this, steps](ui::test::TUser& user) {
            users_.push_back(&user);
            steps(*this);
            users_.pop_back();
        });
    }
    void Message(const String& text, ui::TModalResult answer) override { script_.Message(text).Answer(answer); }
    void Run(const std::function<void()>& open) override {
        open();
        // Everything queued must have been met by the time open returns, which is when Verify
        // checks the script.
        script_.Verify();
    }
    std::vector<String> Messages() const override {
        std::vector<String> texts;
        for (const auto& shown : script_.Shown()) texts.push_back(shown.Request.Text);
        return texts;
    }

    // These only work inside a window's steps, where users_ holds at least the current window's
    // user.
    ui::TForm& Form() const override { return users_.back()->Form(); }
    void Type(const String& control, const String& text) override { users_.back()->Type(control, text); }
    void Press(ui::Word key, ui::TShiftState shift) override { users_.back()->Press(key, shift); }
    void Click(const String& control) override { users_.back()->Click(control); }
    void ClickTitle(const String& grid, const String& title) override { users_.back()->ClickTitle(grid, title); }
    void CloseBox() override { users_.back()->Close(); }
    // Handles whatever is pending on the application's queue, then sleeps for one millisecond so
    // that other threads get time to post more.
    void Idle() override {
        ui::Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    ui::test::TScript script_;
    std::vector<ui::test::TUser*> users_;
};

}  // namespace

std::unique_ptr<TDriver> HeadlessDriver() { return std::make_unique<THeadless>(); }

}  // namespace windowtest
