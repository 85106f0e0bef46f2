/*
 * Turns UTF-8 text into one printer character per cell, then into the bytes of the printer's
 * character set. Conversion goes through iconv, with ICU supplying normalization and character
 * classes. Cells normalizes a text to composed form, blanks control characters, drops zero-width
 * ones and maps each remaining character through Printable. Printable tries the character itself,
 * then a plain sign, then the base letter of its decomposition, else '?', and caches answers for
 * the basic plane. Encode turns cells into bytes. InstalledCharset keeps one instance per
 * character-set name.
 */
#include "platform/charprint/charset.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "platform/rtl/settings.h"
#include "platform/rtl/strings.h"

namespace charprint {

namespace {

// Gives NFC when COMPOSED and NFKD otherwise, or null if ICU fails. Callers then skip that step.
const icu::Normalizer2* Normalizer(bool composed) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n =
        composed ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFKDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

// Signs that read as a plain one where the printer lacks them, and letters
// whose accent is no separate mark.
char32_t Plain(char32_t c) {
    switch (c) {
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return '\'';
        case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return '"';
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return '-';
        case 0x2026: return '.';
        case 0x0141: return 'L';
        case 0x0142: return 'l';
        case 0x0110: return 'D';
        case 0x0111: return 'd';
        case 0x0131: return 'i';
        default: return 0;
    }
}

bool NoWidth(char32_t c) {
    const int8_t type = u_charType(UChar32(c));
    // Nonspacing and enclosing marks take no cell, and neither do format characters such as a
    // zero-width joiner.
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR;
}

// C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool Control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

// One entry per basic-plane code point. A 0 entry means not yet worked out.
TPrinterCharset::TPrinterCharset(const String& name) : name_(name), known_(0x10000, 0) {
    to_ = iconv_open(name.c_str(), "UTF-8");
    // Pages in a character set the printer was not told of print wrong.
    if (to_ == iconv_t(-1))
        throw rtl::Exception("TOREL_PRINTER_CHARSET não é um conjunto de caracteres conhecido: " + name);
}

TPrinterCharset::~TPrinterCharset() { iconv_close(to_); }

size_t TPrinterCharset::Bytes(char32_t c, char (&out)[16]) {
    String utf8;  // short enough to need no memory of its own
    rtl::utf8::Append(utf8, c);
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* o = out;
    size_t outLeft = sizeof out;
    // Resets the conversion state, so a stateful character set starts each character from its
    // initial shift state.
    iconv(to_, nullptr, nullptr, nullptr, nullptr);
    // An error, or input left unconverted, counts as "printer lacks it". This happens, for
    // example, when the result would not fit in 16 bytes.
    if (iconv(to_, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0) return 0;
    return size_t(o - out);
}

bool TPrinterCharset::Has(char32_t c) {
    char out[16];
    return Bytes(c, out) > 0;
}

char32_t TPrinterCharset::Printable(char32_t c) {
    if (c < known_.size() && known_[c] != 0) return known_[c];
    char32_t shown = '?';
    if (Has(c)) {
        shown = c;
    } else if (const char32_t plain = Plain(c); plain && Has(plain)) {
        shown = plain;
    } else if (const icu::Normalizer2* apart = Normalizer(false)) {
        // The letter or sign it is made of, when it is one followed by
        // accents only: "ő" is "o", a full-width "Ａ" is "A".
        icu::UnicodeString parts;
        if (apart->getDecomposition(UChar32(c), parts) && parts.length() > 0) {
            const char32_t base = char32_t(parts.char32At(0));
            bool accents = true;
            for (int32_t i = parts.moveIndex32(0, 1); i < parts.length(); i = parts.moveIndex32(i, 1))
                accents = accents && NoWidth(char32_t(parts.char32At(i)));
            // Covers a base that is itself one of Plain's signs the printer lacks. The check for
            // accents still applies.
            const char32_t plain = Plain(base);
            if (accents && !Control(base) && Has(base))
                shown = base;
            else if (accents && plain && Has(plain))
                shown = plain;
        }
    }
    // Characters above the basic plane are not cached and are worked out on every call.
    if (c < known_.size()) known_[c] = shown;
    return shown;
}

String TPrinterCharset::Cells(String text) {
    // Printable ASCII is its own cells in every set, so it bypasses both the cache and the
    // conversion.
    if (OneBytePerCell(text)) return text;
    if (auto known = cells_.find(text); known != cells_.end()) return known->second;
    // The texts of a run are few; a long run keeps only the latest.
    if (cells_.size() >= 4096) cells_.clear();
    // Returns the stored copy, so a later lookup of the same text gives identical cells.
    return cells_.emplace(text, Convert(text)).first->second;
}

String TPrinterCharset::Convert(const String& text) {
    icu::UnicodeString chars;
    // Decodes the UTF-8 into ICU's UTF-16 string, one code point at a time.
    for (size_t i = 0; i < text.size();) chars.append(UChar32(rtl::utf8::Next(text, i)));
    // Composing first makes "e" followed by U+0301 one cell "é". If normalization fails, the
    // decoded text is kept as it is.
    if (const icu::Normalizer2* composed = Normalizer(true)) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString normal = composed->normalize(chars, status);
        if (U_SUCCESS(status)) chars = std::move(normal);
    }
    String cells;
    cells.reserve(text.size());
    for (int32_t i = 0; i < chars.length(); i = chars.moveIndex32(i, 1)) {
        const char32_t c = char32_t(chars.char32At(i));
        if (Control(c))
            cells += ' ';
        else if (!NoWidth(c))
            rtl::utf8::Append(cells, Printable(c));
    }
    return cells;
}

String TPrinterCharset::Encode(const String& cells) {
    String out;
    out.reserve(cells.size());
    for (size_t i = 0; i < cells.size();) {
        // ASCII goes out as it stands, a run at a time.
        const size_t run = i;
        while (i < cells.size() && static_cast<unsigned char>(cells[i]) < 0x80) ++i;
        out.append(cells, run, i - run);
        // A string ending in ASCII ends here, and no non-ASCII character is decoded past it.
        if (i == cells.size()) break;
        const char32_t c = rtl::utf8::Next(cells, i);
        char bytes[16];
        const size_t n = Bytes(Control(c) ? U' ' : Printable(c), bytes);
        if (n == 0)
            out += '?';
        else
            out.append(bytes, n);
    }
    return out;
}

// The setting is read on every call, so a changed name gets its own instance.
TPrinterCharset& InstalledCharset() {
    static std::map<String, std::unique_ptr<TPrinterCharset>> sets;
    String name = rtl::InstallationSetting("TOREL_PRINTER_CHARSET").value_or("");
    if (name.empty()) name = "CP850";
    auto& set = sets[name];
    // If the constructor throws, the map entry stays null, and the next call with that name tries
    // again.
    if (!set) set = std::make_unique<TPrinterCharset>(name);
    return *set;
}

}  // namespace charprint
