/*
 * Gives panels, bevels, radio groups and images their default sizes and behaviour. A radio group
 * keeps the chosen index and a set of disabled item indexes. Its setter, its click entry point and
 * its arrow-key handling all end in SetItemIndex, which runs Click only when a new item is chosen.
 * Its Items list is read and written as one text through the "Items" text property. TPicture holds
 * a file's raw bytes, and TImage only reports their count.
 */
#include "platform/ui/extctrls.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ui {

// These sizes are what a new control starts with until its creator sets others.
TPanel::TPanel(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 185;
    Height = 41;
}

String TPanel::ViewText() const { return Caption.empty() ? String() : "\"" + StripHotkey(Caption) + "\""; }

TBevel::TBevel(rtl::TComponent* owner) : TGraphicControl(owner) {
    Width = 50;
    Height = 50;
}

TRadioGroup::TRadioGroup(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 185;
    Height = 105;
}

// An index outside the items clears the choice. Example: with three items, 5 becomes -1. Clearing,
// or choosing the current item again, runs no Click.
void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= Items.Count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (index >= 0) Click();
}

// Only an enabled item reaches SetItemIndex, so a click on a disabled one changes nothing.
void TRadioGroup::SelectItem(int index) {
    if (ItemEnabled(index)) SetItemIndex(index);
}

void TRadioGroup::SetItemEnabled(int index, bool enabled) {
    if (enabled)
        disabledItems_.erase(index);
    else
        disabledItems_.insert(index);
}

void TRadioGroup::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // The key is read after the base handling, so a handler that zeroed it gives step 0 and the
    // choice does not move.
    int step = key == VK_DOWN || key == VK_RIGHT ? 1 : key == VK_UP || key == VK_LEFT ? -1 : 0;
    if (step == 0 || Items.Count() == 0) return;
    // The arrows pass over the disabled items.
    for (int index = std::clamp(ItemIndex() + step, 0, Items.Count() - 1); index != ItemIndex(); index += step) {
        // The walk starts one step past the current item, clamped to the list. Example: with item
        // 1 disabled, Down from item 0 skips to 2. Down from the last item clamps back to it and
        // the loop never runs. Running off either end stops without a change.
        if (index < 0 || index >= Items.Count()) return;
        if (ItemEnabled(index)) {
            SelectItem(index);
            return;
        }
    }
}

// Produces, for example, "\"Cor\": ( ) A (o) B" when the second of two items is chosen.
String TRadioGroup::ViewText() const {
    String text = "\"" + StripHotkey(Caption) + "\":";
    for (int i = 0; i < Items.Count(); ++i) text += (i == ItemIndex() ? " (o) " : " ( ) ") + StripHotkey(Items[i]);
    return text;
}

bool TRadioGroup::GetTextProperty(std::string_view name, String& value) const {
    if (name != "Items") return TWinControl::GetTextProperty(name, value);
    value = Items.Text();
    return true;
}

bool TRadioGroup::SetTextProperty(std::string_view name, const String& value) {
    if (name != "Items") return TWinControl::SetTextProperty(name, value);
    Items.SetText(value);
    return true;
}

// The whole file is read as binary into Data; when it cannot be opened Data keeps its old bytes
// and an exception is thrown.
void TPicture::LoadFromFile(const String& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw rtl::Exception("Não foi possível abrir o arquivo \"" + fileName + "\"");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Data = bytes.str();
}

// An exception is thrown when the file cannot be opened or the write fails.
void TPicture::SaveToFile(const String& fileName) const {
    std::ofstream out(fileName, std::ios::binary);
    if (!out || !out.write(Data.data(), std::streamsize(Data.size())))
        throw rtl::Exception("Não foi possível criar o arquivo \"" + fileName + "\"");
}

TImage::TImage(rtl::TComponent* owner) : TGraphicControl(owner) {
    Width = 105;
    Height = 105;
}

String DescribePicture(const TPicture& picture) {
    return picture.Empty() ? "(no picture)" : "(picture, " + std::to_string(picture.Data.size()) + " bytes)";
}

String TImage::ViewText() const { return DescribePicture(Picture); }

}  // namespace ui
