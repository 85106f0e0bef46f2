#pragma once
// Panels, bevels, radio groups and images.

#include <set>

#include "platform/ui/stdctrls.h"

namespace ui {

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
using enum TPanelBevel;

class TPanel : public TWinControl {
public:
    explicit TPanel(rtl::TComponent* owner);
    const char* ClassName() const override { return "TPanel"; }
    using TControl::Caption;
    TPanelBevel BevelOuter = bvRaised;
    TPanelBevel BevelInner = bvNone;
    bool MouseFocusable() const override { return false; }
    String ViewText() const override;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;
enum class TBevelStyle { bsLowered, bsRaised };
using enum TBevelStyle;

class TBevel : public TGraphicControl {
public:
    explicit TBevel(rtl::TComponent* owner);
    const char* ClassName() const override { return "TBevel"; }
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
};

// A group of exclusive choices, one item each; single items may be
// disabled, so that the user cannot choose them.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(rtl::TComponent* owner);
    const char* ClassName() const override { return "TRadioGroup"; }
    using TControl::Caption;
    TListItems Items;
    int Columns = 1;

    int ItemIndex() const { return itemIndex_ < Items.Count() ? itemIndex_ : -1; }
    // Choosing another item runs OnClick, as on the platform.
    void SetItemIndex(int index);
    // The user's click on an item; a disabled item is not chosen.
    virtual void SelectItem(int index);
    bool ItemEnabled(int index) const { return !disabledItems_.contains(index); }
    void SetItemEnabled(int index, bool enabled);

    void KeyDown(Word& key, TShiftState shift) override;
    String ViewText() const override;
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

private:
    int itemIndex_ = -1;
    std::set<int> disabledItems_;
};

// A picture's bytes, as read from a file or a field; nothing decodes them.
class TPicture {
public:
    String Data;
    bool Empty() const { return Data.empty(); }
    void Clear() { Data.clear(); }
    // rtl::Exception when the file cannot be read.
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName) const;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(rtl::TComponent* owner);
    const char* ClassName() const override { return "TImage"; }
    TPicture Picture;
    bool Stretch = false;
    bool Proportional = false;
    bool Center = false;
    String ViewText() const override;
};

// "(picture, 1234 bytes)" or "(no picture)".
String DescribePicture(const TPicture& picture);

}  // namespace ui
