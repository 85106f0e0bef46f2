#pragma once
// A prepared report: pages of positioned primitives, in points from the top
// left corner of the paper, in the order they are drawn. The PDF, the PNG
// pages and the preview all draw from here, and tests read it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace report {

using String = std::string;

// Colours as the platform stores them: 0x00BBGGRR.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;

struct TFontStyle {
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    TColor Color = clBlack;
    // The type family by the name a report gives it; empty for the reports'
    // own family (fonts.h).
    String Name{};
    bool operator==(const TFontStyle&) const = default;
    // The same type at the same size, whatever its colour.
    bool SameFace(const TFontStyle& o) const {
        return Size == o.Size && Bold == o.Bold && Italic == o.Italic && Name == o.Name;
    }
};

struct TBox {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    bool operator==(const TBox&) const = default;
};

// One line of text, starting at X on its baseline. Clip is set when the text
// is wider than the fixed width of its item.
struct TTextRun {
    double X = 0, Baseline = 0;
    String Text;
    TFontStyle Font;
    std::optional<TBox> Clip;
};

struct TLineRun {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Width = 0.75;
    TColor Color = clBlack;
};

// A rectangle, outlined when PenWidth > 0, filled when Filled.
struct TRectRun {
    TBox Box;
    double PenWidth = 0.75;
    TColor Pen = clBlack;
    bool Filled = false;
    TColor Fill = clWhite;
};

// Picture bytes (picture.h); stretched to the box, or at its own size (one pixel a
// 1/96 inch) from the box's top left corner, clipped to the box.
struct TImageRun {
    TBox Box;
    std::shared_ptr<const String> Data;
    bool Stretch = false;
};

struct TCheckRun {
    TBox Box;
    bool Checked = false;
};

using TPrimitive = std::variant<TTextRun, TLineRun, TRectRun, TImageRun, TCheckRun>;

struct TPage {
    double Width = 0, Height = 0;
    int Number = 1;  // as printed: restarts where a group asks for it
    std::vector<TPrimitive> Items;
};

using TPages = std::vector<TPage>;

}  // namespace report
