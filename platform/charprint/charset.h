#pragma once
// The printer's character set as the pages are laid out in it. A character
// page has one printer character per cell: a text becomes its cells when it
// is placed, so that what the preview shows is what the paper gets and no
// character the printer lacks can widen or narrow its line.

#include <iconv.h>

#include <cstdint>
#include <cstring>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/rtl.h"

namespace charprint {

using rtl::String;

class TPrinterCharset {
public:
    // rtl::Exception when the system knows no character set of that name.
    explicit TPrinterCharset(const String& name);
    ~TPrinterCharset();
    TPrinterCharset(const TPrinterCharset&) = delete;
    TPrinterCharset& operator=(const TPrinterCharset&) = delete;

    const String& Name() const { return name_; }

    // TEXT (UTF-8) as its cells, in UTF-8, one character per cell: first in
    // composed form (a letter and its accent written apart become the one
    // accented letter), then each character the printer lacks as a letter
    // or sign of one cell that reads like it (the letter without its accent,
    // a plain dash or quote), else "?"; a character of no width (a joiner,
    // a zero-width space, an accent left over) takes no cell, and a control
    // character takes a blank one.
    String Cells(String text);
    // Cells in the printer's bytes, one character for each (a character the
    // printer lacks as Cells would give it).
    String Encode(const String& cells);

private:
    // The character that stands for C on the printer (C itself when it has
    // it); C is no control and has a width.
    char32_t Printable(char32_t c);
    bool Has(char32_t c);
    // Cells of a text that is not all plain ASCII.
    String Convert(const String& text);
    // C in the printer's bytes, into OUT; 0 when the printer lacks it.
    size_t Bytes(char32_t c, char (&out)[16]);
    String name_;
    iconv_t to_;
    // Printable of the characters of the basic plane, worked out once.
    std::vector<char32_t> known_;
    // The cells of the texts of other characters than plain ASCII, worked
    // out once: a page header prints the same names on every page.
    std::unordered_map<String, String> cells_;
};

// A text of printable ASCII only, the most of them: its cells are its bytes
// in every character set. Inline: every text placed is asked.
inline bool OneBytePerCell(std::string_view text) {
    // Eight bytes a step: whether any is below 0x20 or above 0x7E. A text
    // of fewer bytes is taken with blanks after it, and the last step of a
    // longer one is over its last eight bytes.
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    auto other = [](uint64_t w) { return (((w - ones * 0x20) & ~w) | ((w + ones) | w)) & highs; };
    const size_t n = text.size();
    if (n == 0) return true;  // a view of nothing may hold no address to copy from
    uint64_t w = ones * ' ';
    if (n < 8) {
        std::memcpy(&w, text.data(), n);
        return !other(w);
    }
    for (size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&w, text.data() + i, 8);
        if (other(w)) return false;
    }
    std::memcpy(&w, text.data() + n - 8, 8);
    return !other(w);
}


// The character set of the installation (TOREL_PRINTER_CHARSET, CP850 by
// default), one per name for the process. rtl::Exception for a name the
// system does not know.
TPrinterCharset& InstalledCharset();

}  // namespace charprint
