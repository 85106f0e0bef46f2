#pragma once
// Speed buttons (tool-bar buttons that never take the focus) and buttons
// with a picture.

#include "platform/ui/stdctrls.h"

namespace ui {

// The picture a button shows where it has no caption: one of the desktop's
// standard pictures, named by what the button does.
enum class TButtonGlyph { bgNone, bgAdd, bgEdit, bgDelete, bgSelectAll, bgSelectNone, bgInvertSelection, bgCopy };
using enum TButtonGlyph;

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(rtl::TComponent* owner);
    const char* ClassName() const override { return "TSpeedButton"; }
    using TControl::Caption;
    bool Flat = false;
    bool Down = false;
    int GroupIndex = 0;
    TButtonGlyph Glyph = bgNone;
    String ViewText() const override;
};

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
using enum TBitBtnKind;

class TBitBtn : public TButton {
public:
    using TButton::TButton;
    const char* ClassName() const override { return "TBitBtn"; }
    TBitBtnKind Kind() const { return kind_; }
    // Gives the button the kind's caption and modal result; OK is the
    // default button and Cancel the cancel button.
    void SetKind(TBitBtnKind kind);
    TButtonGlyph Glyph = bgNone;
    // A Close button closes its window.
    void Click() override;

private:
    TBitBtnKind kind_ = bkCustom;
};

}  // namespace ui
