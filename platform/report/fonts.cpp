#include "platform/report/fonts.h"

#include <cairo.h>

#include <map>
#include <tuple>

#include "platform/rtl/strings.h"

namespace report {

namespace {

// Faces and sized fonts, made on first use and kept: a report uses a handful.
// Reports are made on the user-interface thread only.
class FontCache {
public:
    FontCache() : options_(cairo_font_options_create()) {
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    }
    ~FontCache() {
        for (auto& [key, font] : scaled_) cairo_scaled_font_destroy(font);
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

    cairo_scaled_font_t* Scaled(const TFontStyle& font) {
        auto key = std::make_tuple(String(FamilyOf(font)), font.Size, font.Bold, font.Italic);
        auto it = scaled_.find(key);
        if (it != scaled_.end()) return it->second;
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, font.Size, font.Size);
        cairo_matrix_init_identity(&identity);
        cairo_scaled_font_t* scaled =
            cairo_scaled_font_create(Face(FamilyOf(font), font.Bold, font.Italic), &size, &identity, options_);
        scaled_.emplace(key, scaled);
        return scaled;
    }

    const cairo_font_options_t* Options() const { return options_; }

private:
    cairo_font_options_t* options_;
    std::map<std::tuple<String, bool, bool>, cairo_font_face_t*> faces_;
    std::map<std::tuple<String, double, bool, bool>, cairo_scaled_font_t*> scaled_;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

const char* FamilyOf(const TFontStyle& font) {
    if (font.Name.empty()) return kFontFamily;
    if (rtl::SameText(font.Name, "Arial")) return "Liberation Sans";
    return font.Name.c_str();
}

TFontMetrics FontMetrics(const TFontStyle& font) {
    cairo_font_extents_t e;
    cairo_scaled_font_extents(Cache().Scaled(font), &e);
    return {e.ascent, e.height};
}

double TextWidth(const TFontStyle& font, std::string_view text) {
    if (text.empty()) return 0;
    String s(text);  // cairo reads up to the terminating zero
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(Cache().Scaled(font), s.c_str(), &e);
    return e.x_advance;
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
            size_t end = para.find(' ', i);
            if (end == std::string_view::npos) end = para.size();
            std::string_view word = para.substr(i, end - i);
            i = end + 1;
            double w = TextWidth(font, word);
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
                if (!line.empty() && lineWidth + cw > width) flush();
                line += ch;
                lineWidth += cw;
                at = next;
            }
        }
        if (!line.empty() || lines.size() == before) flush();
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        wrap(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

double WrappedHeight(const TFontStyle& font, std::string_view text, double width) {
    return double(WrapText(font, text, width).size()) * FontMetrics(font).LineHeight;
}

cairo_font_face_t* FontFace(const TFontStyle& font) { return Cache().Face(FamilyOf(font), font.Bold, font.Italic); }

const cairo_font_options_t* FontOptions() { return Cache().Options(); }

}  // namespace report
