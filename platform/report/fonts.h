#pragma once
// The type families reports are set in, installed with the system
// packages, so that a report measures and looks the same on every machine,
// and the measures the layout needs. A report's own family is DejaVu Sans;
// a text whose font is named "Arial" is set in Liberation Sans, which has
// Arial's metrics, so that it takes the room its layout was made for.
// Metrics are unhinted: the PDF and the PNG pages place every character
// where the layout did.

#include <string_view>
#include <vector>

#include "platform/report/pages.h"

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_font_options cairo_font_options_t;

namespace report {

constexpr const char* kFontFamily = "DejaVu Sans";

// The family that sets a font of that name.
const char* FamilyOf(const TFontStyle& font);

struct TFontMetrics {
    double Ascent = 0;      // above the baseline
    double LineHeight = 0;  // from one baseline to the next
};

TFontMetrics FontMetrics(const TFontStyle& font);
double TextWidth(const TFontStyle& font, std::string_view text);

// The lines of Text broken at its line breaks and, within each, between
// words so that no line is wider than Width; a word wider than Width alone
// is broken between characters. An empty text is one empty line.
std::vector<String> WrapText(const TFontStyle& font, std::string_view text, double width);
// The height of Text wrapped so (its lines one below the other).
double WrappedHeight(const TFontStyle& font, std::string_view text, double width);

// For drawing: the face of the style (kept for the life of the program) and
// the options the measures were taken with.
cairo_font_face_t* FontFace(const TFontStyle& font);
const cairo_font_options_t* FontOptions();

}  // namespace report
