/*
 * Builds the plain-text picture of a window: RenderForm writes the window's own line and the
 * captions of its visible top-level menu items, then hands each child to RenderControl.
 * RenderControl recurses through windowed containers one depth level at a time, and every line is
 * appended to the one output string.
 */
#include "platform/ui/textview.h"

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

namespace ui {

namespace {

void RenderControl(const TControl& control, int depth, const TRenderOptions& options, String& out) {
    const bool hidden = !control.Visible();
    // A skipped control takes its whole subtree with it, because the recursion into children
    // happens further down.
    if (hidden && !options.ShowHidden) return;
    const String indent(size_t(depth) * 2, ' ');
    String line = indent + control.ClassName();
    if (!control.Name().empty()) line += " " + control.Name();
    if (String text = control.ViewText(); !text.empty()) line += " " + text;

    String states;
    auto state = [&](bool on, const char* name) {
        if (on) states += (states.empty() ? "" : ", ") + String(name);
    };
    state(hidden, "hidden");
    state(!control.Enabled(), "disabled");
    state(control.ViewReadOnly(), "read-only");
    const TForm* form = control.ParentForm();
    // The form itself is never marked focused; only the control that its form names as active is.
    state(form && form != &control && form->ActiveControl() == &control, "focused");
    if (!states.empty()) line += " (" + states + ")";
    out += line + "\n";

    // Rows sit two spaces deeper than their control: at depth 2 the control's line has 4 spaces of
    // indent and each row has 6.
    for (const String& row : control.ViewRows()) out += indent + "  " + row + "\n";
    if (auto* win = dynamic_cast<const TWinControl*>(&control))
        for (int i = 0; i < win->ControlCount(); ++i) RenderControl(*win->Controls(i), depth + 1, options, out);
}

}  // namespace

String RenderForm(const TForm& form, const TRenderOptions& options) {
    String out;
    TRenderOptions shown = options;
    // The window itself is rendered even when it is not on the screen.
    out += String(form.ClassName()) + (form.Name().empty() ? "" : " " + form.Name()) + " " + form.ViewText() + "\n";
    if (const TMainMenu* menu = form.Menu()) {
        String items;
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            const TMenuItem* item = menu->Items()->Items(i);
            if (item->Visible()) items += (items.empty() ? "" : " | ") + StripHotkey(item->Caption);
        }
        out += "  menu: " + items + "\n";
    }
    for (int i = 0; i < form.ControlCount(); ++i) RenderControl(*form.Controls(i), 1, shown, out);
    return out;
}

}  // namespace ui
