/*
 * Measures and wraps text for report layout with cairo toy fonts. Faces and sized fonts are
 * created on first use, kept in one process-wide cache, and destroyed at exit. Hinted metrics are
 * turned off, so each advance is the font's unhinted width at the requested size. TextWidth sums
 * cached per-character advances. WrapText breaks paragraphs at spaces and breaks over-wide words
 * between characters. FontFace and FontOptions hand drawing code the same face and options the
 * measures came from.
 */
#include "platform/report/fonts.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/rtl/strings.h"

namespace report {

namespace {

// A font at one size, its measures and the advance of each character,
// measured on first use: a text's width is the sum of its characters'
// advances, added up in order as cairo adds them itself.
class Sized {
public:
    cairo_scaled_font_t* const font;
    TFontMetrics metrics;

    explicit Sized(cairo_scaled_font_t* f) : font(f) {
        cairo_font_extents_t e;
        cairo_scaled_font_extents(f, &e);
        // The ascent positions the baseline, and the height is the line height that WrappedHeight
        // multiplies.
        metrics = {e.ascent, e.height};
        // NaN marks an unmeasured slot, since 0 can be a real advance.
        advances.fill(std::numeric_limits<double>::quiet_NaN());
    }

    double Advance(char32_t c) {
        // Code points below 0x800, which are the one- and two-byte UTF-8 characters, use the
        // array. Rarer ones go to the hash map.
        if (c < advances.size()) {
            double& a = advances[c];
            if (std::isnan(a)) a = Measure(c);
            return a;
        }
        auto it = others.find(c);
        return it != others.end() ? it->second : others.emplace(c, Measure(c)).first->second;
    }

private:
    double Measure(char32_t c) const {
        String s;
        rtl::utf8::Append(s, c);
        cairo_text_extents_t e;
        // The character is encoded as UTF-8 on its own, and its x advance is the distance to the
        // next character's origin.
        cairo_scaled_font_text_extents(font, s.c_str(), &e);
        return e.x_advance;
    }

    std::array<double, 0x800> advances;  // NaN until measured
    std::unordered_map<char32_t, double> others;
};

// Faces and sized fonts, made on first use and kept: a report uses a handful.
// Reports are made on the user-interface thread only.
class FontCache {
public:
    FontCache() : options_(cairo_font_options_create()) {
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    }
    ~FontCache() {
        // Scaled fonts hold references to their faces, so they are destroyed first.
        for (auto& [key, sized] : sized_) cairo_scaled_font_destroy(sized->font);
        for (auto& [key, face] : faces_) cairo_font_face_destroy(face);
        cairo_font_options_destroy(options_);
    }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    cairo_font_face_t* Face(const char* family, bool bold, bool italic) {
        auto key = std::make_tuple(String(family), bold, italic);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        cairo_font_face_t* face =
            cairo_toy_font_face_create(family, italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                                       bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        faces_.emplace(key, face);
        return face;
    }

    // Layout asks for the same font many times in a row: the last one found
    // is kept at hand.
    Sized& Of(const TFontStyle& font) {
        // A hit skips building the key and the map lookup. last_ stays valid because each Sized
        // lives on the heap behind a unique_ptr that is never erased.
        if (last_ && font.SameFace(lastStyle_)) return *last_;
        auto key = std::make_tuple(String(FamilyOf(font)), font.Size, font.Bold, font.Italic);
        auto it = sized_.find(key);
        if (it == sized_.end()) {
            cairo_matrix_t size, identity;
            // The font matrix scales the face to font.Size user units. The identity CTM measures
            // in those same units.
            cairo_matrix_init_scale(&size, font.Size, font.Size);
            cairo_matrix_init_identity(&identity);
            cairo_scaled_font_t* scaled =
                cairo_scaled_font_create(Face(FamilyOf(font), font.Bold, font.Italic), &size, &identity, options_);
            it = sized_.emplace(key, std::make_unique<Sized>(scaled)).first;
        }
        last_ = it->second.get();
        lastStyle_ = font;
        return *last_;
    }

    const cairo_font_options_t* Options() const { return options_; }

private:
    cairo_font_options_t* options_;
    std::map<std::tuple<String, bool, bool>, cairo_font_face_t*> faces_;
    std::map<std::tuple<String, double, bool, bool>, std::unique_ptr<Sized>> sized_;
    Sized* last_ = nullptr;
    TFontStyle lastStyle_;
};

FontCache& Cache() {
    // Built on first use and destroyed at program exit, which releases every face and font.
    static FontCache cache;
    return cache;
}

}  // namespace

const char* FamilyOf(const TFontStyle& font) {
    if (font.Name.empty()) return kFontFamily;
    // Arial maps to Liberation Sans. Any other non-empty name is passed to cairo as it stands, and
    // the pointer then lives only as long as font.Name.
    if (rtl::SameText(font.Name, "Arial")) return "Liberation Sans";
    return font.Name.c_str();
}

TFontMetrics FontMetrics(const TFontStyle& font) { return Cache().Of(font).metrics; }

double TextWidth(const TFontStyle& font, std::string_view text) {
    Sized& sized = Cache().Of(font);
    // cairo reads up to a zero byte. A damaged byte counts as the character
    // of its value, where cairo would refuse the text and the font with it.
    double width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Stops at a zero byte, as cairo does when it measures a C string.
        if (c == 0) break;
        if (c < 0x80) {
            width += sized.Advance(c);
            ++i;
        } else {
            // A non-ASCII byte starts a multi-byte character; utf8::Next decodes it and moves i
            // past it.
            width += sized.Advance(rtl::utf8::Next(text, i));
        }
    }
    return width;
}

std::vector<String> WrapText(const TFontStyle& font, std::string_view text, double width) {
    std::vector<String> lines;
    const double space = TextWidth(font, " ");
    // One paragraph, between two line breaks.
    auto wrap = [&](std::string_view para) {
        const size_t before = lines.size();
        String line;
        double lineWidth = 0;
        auto flush = [&] {
            lines.push_back(rtl::TrimRight(line));
            line.clear();
            lineWidth = 0;
        };
        size_t i = 0;
        while (i < para.size()) {
            // Only single spaces separate words. Two spaces in a row yield an empty word of width
            // 0 that still costs one space's width.
            size_t end = para.find(' ', i);
            if (end == std::string_view::npos) end = para.size();
            std::string_view word = para.substr(i, end - i);
            i = end + 1;
            double w = TextWidth(font, word);
            // Example: with width 100, a space of 5 and a line holding a word of 40, a word of 50
            // needs 95 and joins the line. A next word of 30 would need 130, so the line is
            // flushed and the word starts a new one.
            double needed = line.empty() ? w : lineWidth + space + w;
            if (needed <= width) {
                if (!line.empty()) line += ' ';
                line += word;
                lineWidth = needed;
                continue;
            }
            if (!line.empty()) flush();
            if (w <= width) {
                line = word;
                lineWidth = w;
                continue;
            }
            // A word wider than the line: as many characters as fit.
            size_t at = 0;
            while (at < word.size()) {
                size_t next = at;
                rtl::utf8::Next(word, next);
                std::string_view ch = word.substr(at, next - at);
                double cw = TextWidth(font, ch);
                // The line is flushed only when it is non-empty, so a character wider than the
                // whole line still goes alone onto a line rather than looping.
                if (!line.empty() && lineWidth + cw > width) flush();
                line += ch;
                lineWidth += cw;
                at = next;
            }
        }
        // An empty paragraph still gives one empty line, so blank lines in the text keep their
        // height.
        if (!line.empty() || lines.size() == before) flush();
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A '\r' before '\n' is dropped, so CRLF text wraps like LF text.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        wrap(para);
        // Text ending in '\n' gives a final empty paragraph, and so one more empty line.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

double WrappedHeight(const TFontStyle& font, std::string_view text, double width) {
    // Each wrapped line takes the font's full height, and an empty text still counts one line.
    return double(WrapText(font, text, width).size()) * FontMetrics(font).LineHeight;
}

cairo_font_face_t* FontFace(const TFontStyle& font) { return Cache().Face(FamilyOf(font), font.Bold, font.Italic); }

const cairo_font_options_t* FontOptions() { return Cache().Options(); }

}  // namespace report
