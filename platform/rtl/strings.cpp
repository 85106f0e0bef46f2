#include "platform/rtl/strings.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <limits>

namespace rtl {

namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsBlank(char c) { return Byte(c) <= ' '; }

// Byte length of the character starting at I: a well-formed UTF-8 sequence,
// or 1 for a byte that starts none (it then counts as a character of its own,
// so damaged texts are measured and cut without losing anything).
size_t CharLen(std::string_view s, size_t i) {
    const unsigned char b = Byte(s[i]);
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b < 0xC2) {
        return 1;  // ASCII, stray continuation or overlong lead
    } else if (b < 0xE0) {
        len = 2;
    } else if (b < 0xF0) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b < 0xF5) {
        len = 4;
        if (b == 0xF0) lo = 0x90;  // overlong
        if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 1;
    }
    if (s.size() - i < len || Byte(s[i + 1]) < lo || Byte(s[i + 1]) > hi) return 1;
    for (size_t k = 2; k < len; ++k) {
        if ((Byte(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

// Byte offset N characters after byte offset I (s.size() at most).
size_t Advance(std::string_view s, size_t i, int n) {
    for (; n > 0 && i < s.size(); --n) i += CharLen(s, i);
    return i;
}

std::string_view TrimLeftView(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return s.substr(b);
}

std::string_view TrimRightView(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.substr(0, e);
}

// The case mapping of the C.UTF-8 locale, the one the database server
// (UTF-8, C.UTF-8) applies in upper() and lower(), so that a word converted
// here meets a column converted there, in any script. Debian ships the
// locale with the C library itself.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Only mappings that keep the UTF-8 byte length: callers search upper-cased
// copies and use the offsets in the original (so no dotless i, long s or
// Kelvin sign).
char32_t MapCase(char32_t c, wint_t (*map)(wint_t, locale_t)) {
    const locale_t locale = CaseLocale();
    if (!locale) return c;
    const char32_t mapped = char32_t(map(wint_t(c), locale));
    return Utf8Length(mapped) == Utf8Length(c) ? mapped : c;
}

char32_t ToUpper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    return MapCase(c, towupper_l);
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    return MapCase(c, towlower_l);
}

String MapAscii(std::string_view s, char32_t (*map)(char32_t)) {
    String out(s);
    for (char& ch : out) {
        if (Byte(ch) < 0x80) ch = static_cast<char>(map(Byte(ch)));
    }
    return out;
}

String MapLetters(std::string_view s, char32_t (*map)(char32_t)) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (Byte(s[i]) < 0x80) {
            out += static_cast<char>(map(Byte(s[i++])));
            continue;
        }
        const size_t start = i;
        const char32_t c = utf8::Next(s, i);
        if (i - start == 1 && c >= 0x80) {
            out += s[start];  // an invalid byte stays exactly as it was
        } else {
            utf8::Append(out, map(c));
        }
    }
    return out;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseInt(std::string_view s, int64_t min, int64_t max, int64_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        i += 1;
    } else if (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    if (i == s.size()) return false;
    // Magnitude limit; -(min + 1) + 1 avoids negating the smallest value.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(min + 1)) + 1 : static_cast<uint64_t>(max);
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d < 0 || static_cast<unsigned>(d) >= base) return false;
        if (magnitude > (limit - d) / base) return false;
        magnitude = magnitude * base + d;
    }
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

int64_t ParseIntOrThrow(std::string_view s, int64_t min, int64_t max) {
    int64_t value;
    if (!ParseInt(s, min, max, value)) throw EConvertError("'" + String(s) + "' não é um número inteiro válido");
    return value;
}

}  // namespace

namespace utf8 {

size_t ByteOffset(std::string_view s, int index) { return Advance(s, 0, index > 1 ? index - 1 : 0); }

char32_t Next(std::string_view s, size_t& i) {
    if (i >= s.size()) return 0;
    const size_t len = CharLen(s, i);
    char32_t c = len == 1 ? Byte(s[i]) : Byte(s[i]) & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) c = (c << 6) | (Byte(s[i + k]) & 0x3F);
    i += len;
    return c;
}

void Append(String& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;  // not encodable
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

}  // namespace utf8

int Length(std::string_view s) {
    int n = 0;
    // A byte below 0x80 is a character of its own, the most of them.
    for (size_t i = 0; i < s.size(); ++n) i += Byte(s[i]) < 0x80 ? 1 : CharLen(s, i);
    return n;
}

String Copy(std::string_view s, int index, int count) { return String(CopyView(s, index, count)); }

std::string_view CopyView(std::string_view s, int index, int count) {
    if (count <= 0) return {};
    const size_t from = utf8::ByteOffset(s, index);
    // No more bytes left than characters asked: all of them, uncounted.
    if (s.size() - from <= size_t(count)) return s.substr(from);
    return s.substr(from, Advance(s, from, count) - from);
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1) return 0;
    size_t i = utf8::ByteOffset(s, offset);
    int n = offset;
    for (;;) {
        const size_t at = s.find(sub, i);
        if (at == std::string_view::npos) return 0;
        for (; i < at; ++n) i += CharLen(s, i);
        if (i == at) return n;  // otherwise the match began inside a character
    }
}

String Trim(std::string_view s) { return String(TrimRightView(TrimLeftView(s))); }
String TrimLeft(std::string_view s) { return String(TrimLeftView(s)); }
String TrimRight(std::string_view s) { return String(TrimRightView(s)); }

String UpperCase(std::string_view s) { return MapAscii(s, ToUpper); }
String LowerCase(std::string_view s) { return MapAscii(s, ToLower); }
String AnsiUpperCase(std::string_view s) { return MapLetters(s, ToUpper); }
String AnsiLowerCase(std::string_view s) { return MapLetters(s, ToLower); }

String StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                     TReplaceFlags flags) {
    if (oldPattern.empty()) return String(s);
    // Upper-casing keeps byte lengths, so offsets found in the upper-cased
    // copy are valid in S.
    const bool ignoreCase = (flags & rfIgnoreCase) != 0;
    const String upperS = ignoreCase ? AnsiUpperCase(s) : String();
    const String upperPattern = ignoreCase ? AnsiUpperCase(oldPattern) : String();
    const std::string_view haystack = ignoreCase ? std::string_view(upperS) : s;
    const std::string_view pattern = ignoreCase ? std::string_view(upperPattern) : oldPattern;

    String out;
    size_t i = 0;
    for (size_t at; (at = haystack.find(pattern, i)) != std::string_view::npos;) {
        out.append(s.substr(i, at - i)).append(newPattern);
        i = at + pattern.size();
        if ((flags & rfReplaceAll) == 0) break;
    }
    out.append(s.substr(i));
    return out;
}

String IntToStr(int64_t value) { return std::to_string(value); }

int StrToInt(std::string_view s) {
    return static_cast<int>(
        ParseIntOrThrow(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t StrToInt64(std::string_view s) {
    return ParseIntOrThrow(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

int StrToIntDef(std::string_view s, int def) {
    int value;
    return TryStrToInt(s, value) ? value : def;
}

bool TryStrToInt(std::string_view s, int& value) {
    int64_t parsed;
    if (!ParseInt(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), parsed)) return false;
    value = static_cast<int>(parsed);
    return true;
}

String QuotedStr(std::string_view s) {
    String out = "'";
    for (char ch : s) {
        out += ch;
        if (ch == '\'') out += ch;
    }
    return out + "'";
}

// Field, parameter and keyword lookups call these all the time: they compare
// in place, without making upper-case copies.
int CompareText(std::string_view a, std::string_view b) {
    auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int d = up(static_cast<unsigned char>(a[i])) - up(static_cast<unsigned char>(b[i]));
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }
int AnsiCompareText(std::string_view a, std::string_view b) {
    return AnsiUpperCase(a).compare(AnsiUpperCase(b));
}
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

String StringOfChar(std::string_view c, int count) {
    String out;
    if (count <= 0) return out;
    out.reserve(c.size() * count);
    for (int k = 0; k < count; ++k) out.append(c);
    return out;
}

}  // namespace rtl
