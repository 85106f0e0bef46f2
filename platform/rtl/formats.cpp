#include "platform/rtl/formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace rtl {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

namespace {

// ---------------------------------------------------------------------------
// Decimal numbers. Doubles and currencies are both formatted from their
// decimal digits, so that rounding happens on the value as written and money
// is never rounded through binary.

struct Decimal {
    bool negative = false;
    String digits;  // significant digits, no leading or trailing zeros; empty for zero
    int point = 0;  // value = 0.digits x 10^point
};

void Normalize(Decimal& d) {
    const size_t lead = d.digits.find_first_not_of('0');
    if (lead == String::npos) {
        d = Decimal{};
        return;
    }
    d.digits.erase(0, lead);
    d.point -= int(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Rounds half away from zero to the given number of decimals (negative counts
// round to tens, hundreds...).
Decimal Round(Decimal d, int decimals) {
    const int cut = d.point + decimals;
    if (cut >= int(d.digits.size())) return d;
    if (cut < 0) return Decimal{};
    const bool up = d.digits[size_t(cut)] >= '5';
    d.digits.resize(size_t(cut));
    if (up) {
        int i = cut - 1;
        for (; i >= 0 && d.digits[size_t(i)] == '9'; --i) d.digits[size_t(i)] = '0';
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    Normalize(d);
    return d;
}

// The integral digits without leading zeros ("" when below one).
String IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return "";
    String s = d.digits.substr(0, size_t(d.point));
    s.append(size_t(d.point) - s.size(), '0');
    return s;
}

// Exactly COUNT digits after the decimal point, unrounded.
String FractionDigits(const Decimal& d, int count) {
    String s;
    for (int i = 0; i < count; ++i) {
        const int at = d.point + i;
        s += at >= 0 && at < int(d.digits.size()) ? d.digits[size_t(at)] : '0';
    }
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest decimal digits of a value of few decimals, the most of those
// a program formats, found without writing the double out: at a number of
// decimals whose step is wider than the double's own spacing, at most one
// multiple of the step reads back as the value, and the first such number
// of decimals has the fewest digits. False where that does not settle it.
// MAGNITUDE (not negative) is SCALEDVALUE / 10^DECIMALS.
bool FewDecimals(double magnitude, uint64_t& scaledValue, int& decimals) {
    if (!(magnitude < 0x1p52) || magnitude == 0) return false;
    // The next double up, one unit further in its bits.
    const double spacing = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) + 1) - magnitude;
    double scale = 1;  // 10^decimals, exact
    for (decimals = 0; decimals <= 17 && spacing * scale < 1; ++decimals, scale *= 10) {
        const double scaled = magnitude * scale;
        // Below 2^52 adding a half is exact, so this is the nearest integer.
        if (!(scaled < 0x1p52)) return false;
        const uint64_t candidate = uint64_t(scaled + 0.5);
        if (double(candidate) / scale != magnitude) continue;
        scaledValue = candidate;
        return true;
    }
    return false;
}

bool FewDecimals(double value, Decimal& d) {
    uint64_t scaled = 0;
    int decimals = 0;
    if (!FewDecimals(std::fabs(value), scaled, decimals)) return false;
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, scaled);
    d.digits.assign(buf, res.ptr);
    d.point = int(res.ptr - buf) - decimals;
    Normalize(d);
    d.negative = value < 0;
    return true;
}

// The shortest decimal text that reads back as the same double.
Decimal FromDouble(double value) {
    if (Decimal d; FewDecimals(value, d)) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, size_t(res.ptr - buf));
    Decimal d;
    d.negative = text.front() == '-';
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (IsDigit(c)) d.digits += c;
    const char* exponent = text.data() + e + 1;
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, text.data() + text.size(), d.point);
    ++d.point;
    Normalize(d);
    return d;
}

Decimal FromCurrency(Currency value) {
    const int64_t units = value.Units();
    const uint64_t magnitude = units < 0 ? 0 - uint64_t(units) : uint64_t(units);
    Decimal d;
    d.negative = units < 0;
    d.digits = std::to_string(magnitude);
    d.point = int(d.digits.size()) - 4;
    Normalize(d);
    return d;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Sign, digits with at most one decimal separator, optional exponent, blanks
// around; nothing else.
bool ParseDecimal(std::string_view s, const TFormatSettings& fs, Decimal& out) {
    s = TrimBlanks(s);
    size_t i = 0;
    Decimal d;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
    int intDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++intDigits) d.digits += s[i];
    if (i < s.size() && s[i] == fs.DecimalSeparator)
        for (++i; i < s.size() && IsDigit(s[i]); ++i) d.digits += s[i];
    if (d.digits.empty()) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
        if (i == s.size() || !IsDigit(s[i])) return false;
        // Far beyond any double; the cap only keeps the arithmetic in range.
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        if (negExp) exponent = -exponent;
    }
    if (i != s.size()) return false;
    d.point = intDigits + int(exponent);
    const bool negative = d.negative;
    Normalize(d);
    d.negative = negative;  // "-0" reads as minus zero
    out = std::move(d);
    return true;
}

bool ToDouble(const Decimal& d, double& out) {
    if (d.digits.empty()) {
        out = d.negative ? -0.0 : 0.0;
        return true;
    }
    const String text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc{}) return false;
    out = v;
    return true;
}

bool ToCurrency(const Decimal& value, Currency& out) {
    const Decimal d = Round(value, 4);
    const int unitDigits = d.point + 4;
    if (unitDigits > 19) return false;
    uint64_t units = 0;
    for (int i = 0; i < unitDigits; ++i)
        units = units * 10 + uint64_t(i < int(d.digits.size()) ? d.digits[size_t(i)] - '0' : 0);
    const uint64_t limit = uint64_t(INT64_MAX) + (d.negative ? 1 : 0);
    if (units > limit) return false;
    out = Currency::FromUnits(d.negative ? int64_t(0 - units) : int64_t(units));
    return true;
}

// ---------------------------------------------------------------------------
// General format: PRECISION significant digits, trailing zeros dropped,
// scientific from 10^PRECISION up and below 10^-4.

String GeneralFormat(const Decimal& value, int precision, const TFormatSettings& fs) {
    const Decimal d = Round(value, precision - value.point);
    if (d.digits.empty()) return "0";
    String out = d.negative ? "-" : "";
    const int exponent = d.point - 1;
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += fs.DecimalSeparator + d.digits.substr(1);
        out += 'E' + std::to_string(exponent);
        return out;
    }
    const String integral = IntegerDigits(d);
    const String fraction = FractionDigits(d, int(d.digits.size()) - d.point);
    out += integral.empty() ? "0" : integral;
    if (!fraction.empty()) out += fs.DecimalSeparator + fraction;
    return out;
}

// ---------------------------------------------------------------------------
// The numeric mask engine shared by FormatFloat and FormatCurr.

enum class MaskToken { Literal, IntDigit, FracDigit, Point };

struct MaskPart {
    MaskToken kind;
    String text;  // literals only
};

struct Mask {
    std::vector<MaskPart> parts;
    int intPlaces = 0;      // '0'/'#' before the point
    int minIntDigits = 0;   // from the first integral '0' to the point
    int fracPlaces = 0;     // '0'/'#' after the point
    int minFracDigits = 0;  // up to the last '0' after the point
    bool grouping = false;
    bool hasPoint = false;
    // No literals, and a placeholder or the point: the integral digits, then
    // the point and the fraction, whatever the placeholders' number.
    bool plain = false;
};

// The text of the literal that opens at S[I] with a quote, up to the same
// quote or the end; NEXT is set just past it.
std::string_view QuotedLiteral(std::string_view s, size_t i, size_t& next) {
    const size_t close = s.find(s[i], i + 1);
    next = close == std::string_view::npos ? s.size() : close + 1;
    return s.substr(i + 1, (close == std::string_view::npos ? s.size() : close) - i - 1);
}

size_t SkipQuoted(std::string_view s, size_t i) {
    size_t next = 0;
    QuotedLiteral(s, i, next);
    return next;
}

struct Sections {
    std::string_view text[3];
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t k) const { return text[k]; }
    void push_back(std::string_view section) { text[count++] = section; }
};

// Up to three sections "positive;negative;zero"; a ';' inside a literal does
// not split, and a fourth section is ignored.
Sections SplitSections(std::string_view mask) {
    Sections sections;
    size_t start = 0, i = 0;
    while (sections.size() < 3) {
        if (i >= mask.size() || mask[i] == ';') {
            sections.push_back(mask.substr(start, i - start));
            if (i >= mask.size()) break;
            start = ++i;
        } else if (mask[i] == '"' || mask[i] == '\'') {
            i = SkipQuoted(mask, i);
        } else {
            ++i;
        }
    }
    return sections;
}

Mask ParseMask(std::string_view section) {
    Mask m;
    int firstIntZero = -1;
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '"' || c == '\'') {
            m.parts.push_back({MaskToken::Literal, String(QuotedLiteral(section, i, i))});
            continue;
        }
        if (c == '0' || c == '#') {
            if (m.hasPoint) {
                ++m.fracPlaces;
                if (c == '0') m.minFracDigits = m.fracPlaces;
                m.parts.push_back({MaskToken::FracDigit, {}});
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = m.intPlaces;
                ++m.intPlaces;
                m.parts.push_back({MaskToken::IntDigit, {}});
            }
        } else if (c == '.') {
            // Only the first point counts; later ones are dropped.
            if (!m.hasPoint) m.parts.push_back({MaskToken::Point, {}});
            m.hasPoint = true;
        } else if (c == ',') {
            if (!m.hasPoint) m.grouping = true;
        } else {
            m.parts.push_back({MaskToken::Literal, String(1, c)});
        }
        ++i;
    }
    if (firstIntZero >= 0) m.minIntDigits = m.intPlaces - firstIntZero;
    m.plain = (m.intPlaces > 0 || m.hasPoint) &&
              std::none_of(m.parts.begin(), m.parts.end(), [](const MaskPart& p) { return p.kind == MaskToken::Literal; });
    return m;
}

// The digit of a value's DIGITS (0.DIGITS x 10^POINT) at position AT of its
// digits, '0' where it has none.
char DigitAt(std::string_view digits, int at) { return at >= 0 && at < int(digits.size()) ? digits[size_t(at)] : '0'; }

// The count of integral digits a mask writes for a value: its own, with
// zeros in front up to the mask's least count.
int IntegralLength(const Mask& m, int point) { return std::max(std::max(point, 0), m.minIntDigits); }

// The count of fraction digits a mask writes for a value: its places
// without the trailing zeros past its least count.
int FractionLength(const Mask& m, std::string_view digits, int point) {
    int fractionLen = m.fracPlaces;
    while (fractionLen > m.minFracDigits && DigitAt(digits, point + fractionLen - 1) == '0') --fractionLen;
    return fractionLen;
}

// Lays out an already rounded, non-negative value (0.DIGITS x 10^POINT) on
// a plain mask, after a minus sign when asked, written in place into OUT
// with its length known first.
void RenderPlain(const Mask& m, std::string_view digits, int point, bool minus, const TFormatSettings& fs,
                 String& out) {
    const int own = std::max(point, 0);
    const int len = IntegralLength(m, point);
    const int fractionLen = FractionLength(m, digits, point);
    const int groups = m.grouping && len > 0 ? (len - 1) / 3 : 0;
    out.assign(size_t(minus) + size_t(len + groups + (fractionLen > 0 ? fractionLen + 1 : 0)), '\0');
    char* o = out.data();
    if (minus) *o++ = '-';
    for (int j = 0; j < len; ++j) {
        *o++ = DigitAt(digits, j - (len - own));
        const int fromRight = len - 1 - j;
        if (groups && fromRight > 0 && fromRight % 3 == 0) *o++ = fs.ThousandSeparator;
    }
    if (fractionLen > 0) *o++ = fs.DecimalSeparator;
    for (int i = 0; i < fractionLen; ++i) *o++ = DigitAt(digits, point + i);
}

// Lays out an already rounded, non-negative value on the mask, after a
// minus sign when asked.
String RenderMask(const Mask& m, const Decimal& value, bool minus, const TFormatSettings& fs) {
    String out;
    if (m.plain) {
        RenderPlain(m, value.digits, value.point, minus, fs, out);
        return out;
    }
    const int own = std::max(value.point, 0);
    const int len = IntegralLength(m, value.point);
    auto digit = [&](int at) { return DigitAt(value.digits, at); };
    auto integral = [&](int j) { return digit(j - (len - own)); };
    const int fractionLen = FractionLength(m, value.digits, value.point);

    out.reserve(size_t(len + len / 3 + fractionLen) + 2);
    if (minus) out += '-';
    auto emitIntegral = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            out += integral(j);
            const int fromRight = len - 1 - j;
            if (m.grouping && fromRight > 0 && fromRight % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    // Placeholders take the integral digits from the right; the first one
    // also takes every digit the mask has no room for.
    int intPlace = 0, fracPlace = 0;
    for (const MaskPart& part : m.parts) {
        switch (part.kind) {
        case MaskToken::Literal:
            out += part.text;
            break;
        case MaskToken::IntDigit: {
            const int at = len - m.intPlaces + intPlace;
            if (intPlace == 0)
                emitIntegral(0, at + 1);
            else if (at >= 0)
                emitIntegral(at, at + 1);
            ++intPlace;
            break;
        }
        case MaskToken::Point:
            if (m.intPlaces == 0) emitIntegral(0, len);
            if (fractionLen > 0) out += fs.DecimalSeparator;
            break;
        case MaskToken::FracDigit:
            if (fracPlace < fractionLen) out += digit(value.point + fracPlace);
            ++fracPlace;
            break;
        }
    }
    return out;
}

// A format's sections read: whether each is given (not empty), and the
// mask of each given one.
struct Format {
    bool given[3] = {};
    Mask masks[3];
};

struct FormatHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A program formats with a few formats over and over: each is read once per
// thread. The formats a program writes are few; built ones are bounded.
const Format& ReadFormat(std::string_view format) {
    using Table = std::unordered_map<std::string, Format, FormatHash, std::equal_to<>>;
    thread_local Table read;
    // The formats asked last, looked at first: a layout goes round a few.
    thread_local std::array<const Table::value_type*, 4> recent{};
    for (const Table::value_type* r : recent)
        if (r && r->first == format) return r->second;
    auto it = read.find(format);
    if (it == read.end()) {
        if (read.size() >= 256) {
            read.clear();
            recent.fill(nullptr);
        }
        Format f;
        const Sections sections = SplitSections(format);
        for (size_t k = 0; k < sections.size(); ++k) {
            f.given[k] = !sections[k].empty();
            if (f.given[k]) f.masks[k] = ParseMask(sections[k]);
        }
        it = read.emplace(std::string(format), std::move(f)).first;
    }
    std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
    recent[0] = &*it;
    return it->second;
}

String FormatDecimal(std::string_view format, const Decimal& value, int precision,
                     const TFormatSettings& fs) {
    const Format& f = ReadFormat(format);
    // A negative section shows the absolute value and carries its own sign.
    const bool negativeSection = value.negative && f.given[1];
    size_t section = negativeSection ? 1 : 0;
    // An empty section reads in general format, except that zero still
    // takes its own section (";; " leaves zero blank).
    if (!f.given[section] && value.digits.empty() && f.given[2]) return RenderMask(f.masks[2], Decimal{}, false, fs);
    if (!f.given[section]) return GeneralFormat(value, precision, fs);

    Decimal rounded = Round(value, f.masks[section].fracPlaces);
    bool minus = value.negative && !negativeSection;
    if (rounded.digits.empty()) {
        // Zero as shown: the zero section if any, and never a minus sign.
        minus = false;
        rounded = Decimal{};
        section = f.given[2] ? 2 : 0;
        if (!f.given[section]) return GeneralFormat(rounded, precision, fs);
    }
    return RenderMask(f.masks[section], rounded, minus, fs);
}

constexpr int FloatPrecision = 15;
// Every digit a currency can hold, so that it is never rounded.
constexpr int CurrencyPrecision = 19;

// GeneralFormat of a value of few decimals (SCALED / 10^DECIMALS, negative
// when asked) laid out from its scaled integer as a plain mask of one
// integral '0' and optional fraction places; false where general format
// rounds it (more digits than FloatPrecision) or writes an exponent.
bool GeneralScaled(bool negative, uint64_t scaled, int decimals, const TFormatSettings& fs, String& out) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, scaled);
    const int count = int(written.ptr - digits);
    int significant = count;
    while (significant > 0 && digits[significant - 1] == '0') --significant;
    const int exponent = count - decimals - 1;
    if (significant == 0 || significant > FloatPrecision || exponent >= FloatPrecision || exponent < -4) return false;
    static const Mask general = [] {
        Mask m;
        m.intPlaces = m.minIntDigits = 1;
        // Room for every digit below the point that general format writes.
        m.fracPlaces = FloatPrecision + 4;
        m.hasPoint = m.plain = true;
        return m;
    }();
    RenderPlain(general, std::string_view(digits, size_t(count)), count - decimals, negative, fs, out);
    return true;
}

// A value of few decimals on a plain mask, the most of what forms print:
// rounded on its scaled integer (half away from zero, on the digits as
// written) and laid out from that integer's digits, the text FormatDecimal
// writes for it; on an empty section its general format. False where
// FormatDecimal must write it: zero once rounded, a section that is not a
// plain mask, general format that rounds or writes an exponent. The value
// is SCALED / 10^DECIMALS, negative when asked, its digits the shortest
// that read back as the double it stands for.
bool FormatScaled(const Format& f, bool negative, uint64_t scaled, int decimals, const TFormatSettings& fs,
                  String& out) {
    const size_t section = negative && f.given[1] ? 1 : 0;
    // An empty section writes a value that is not zero in general format.
    if (!f.given[section]) return scaled != 0 && GeneralScaled(negative, scaled, decimals, fs, out);
    if (!f.masks[section].plain) return false;
    const Mask& m = f.masks[section];
    if (decimals > m.fracPlaces) {
        uint64_t step = 1;
        for (int i = m.fracPlaces; i < decimals; ++i) step *= 10;
        scaled = scaled / step + (scaled % step >= step / 2 ? 1 : 0);
        decimals = m.fracPlaces;
    }
    if (scaled == 0) return false;
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, scaled);
    const int count = int(written.ptr - digits);
    RenderPlain(m, std::string_view(digits, size_t(count)), count - decimals, negative && section == 0, fs, out);
    return true;
}

bool FormatFewDecimals(std::string_view format, double value, const TFormatSettings& fs, String& out) {
    uint64_t scaled = 0;
    int decimals = 0;
    return FewDecimals(std::fabs(value), scaled, decimals) &&
           FormatScaled(ReadFormat(format), value < 0, scaled, decimals, fs, out);
}

// The parts of a number written as a database writes one: an optional "-",
// digits, "." and digits; the integral digits without their leading zeros,
// the fraction's without their trailing ones.
struct PlainDecimal {
    bool negative = false;
    std::string_view integral, fraction;
    // Significant digits few enough that a double holds them as they are.
    bool Few() const {
        const size_t zeros = integral.empty() ? std::min(fraction.find_first_not_of('0'), fraction.size()) : 0;
        return integral.size() + fraction.size() - zeros <= size_t(FloatPrecision) &&
               integral.size() <= size_t(FloatPrecision) && zeros <= 3;
    }
};

// Inline in its callers, which read many values, so that the parts stay in
// registers.
[[gnu::always_inline]] inline bool ReadPlainDecimal(std::string_view text, PlainDecimal& d) {
    // One pass over the text: an optional sign, digits, and after a point
    // more digits, nothing else.
    const char* p = text.data();
    const char* const end = p + text.size();
    auto digits = [&] {
        const char* from = p;
        while (p != end && static_cast<unsigned char>(*p - '0') < 10) ++p;
        return from;
    };
    d.negative = p != end && *p == '-';
    if (d.negative) ++p;
    const char* integral = digits();
    const char* integralEnd = p;
    const char* fraction = p;
    if (p != end) {
        if (*p != '.') return false;
        ++p;
        fraction = digits();
        if (p != end) return false;
    }
    const char* fractionEnd = p;
    if (integral == integralEnd && fraction == fractionEnd) return false;
    while (integral != integralEnd && *integral == '0') ++integral;
    while (fractionEnd != fraction && fractionEnd[-1] == '0') --fractionEnd;
    d.integral = std::string_view(integral, size_t(integralEnd - integral));
    d.fraction = std::string_view(fraction, size_t(fractionEnd - fraction));
    return true;
}

// NaN and the infinities have no digits for a mask.
bool NonFiniteText(double value, String& out) {
    if (std::isnan(value)) out = "NAN";
    else if (std::isinf(value)) out = value < 0 ? "-INF" : "INF";
    else return false;
    return true;
}

}  // namespace

String FormatFloat(std::string_view format, double value) {
    return FormatFloat(format, value, FormatSettings());
}

String FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
    String text;
    if (NonFiniteText(value, text) || FormatFewDecimals(format, value, fs, text)) return text;
    return FormatDecimal(format, FromDouble(value), FloatPrecision, fs);
}

String FormatCurr(std::string_view format, Currency value) {
    return FormatCurr(format, value, FormatSettings());
}

String FormatCurr(std::string_view format, Currency value, const TFormatSettings& fs) {
    return FormatDecimal(format, FromCurrency(value), CurrencyPrecision, fs);
}

String FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

String FloatToStr(double value, const TFormatSettings& fs) {
    String text;
    uint64_t scaled = 0;
    int decimals = 0;
    if (NonFiniteText(value, text) ||
        (FewDecimals(std::fabs(value), scaled, decimals) && GeneralScaled(value < 0, scaled, decimals, fs, text)))
        return text;
    return GeneralFormat(FromDouble(value), FloatPrecision, fs);
}

bool PlainDecimalToStr(std::string_view text, String& out) { return PlainDecimalToStr(text, out, FormatSettings()); }

bool PlainDecimalToStr(std::string_view text, String& out, const TFormatSettings& fs) {
    ShortText written;
    const size_t length = PlainDecimalText(text, written, fs);
    if (length > 0) out.assign(written, length);
    return length > 0;
}

bool IsoDateTimeToStr(std::string_view text, bool date, String& out) {
    ShortText written;
    const size_t length = IsoDateTimeText(text, date, written, FormatSettings());
    if (length > 0) out.assign(written, length);
    return length > 0;
}

size_t PlainDecimalText(std::string_view text, ShortText& written, const TFormatSettings& fs) {
    PlainDecimal d;
    if (!ReadPlainDecimal(text, d)) return 0;
    if (d.integral.empty() && d.fraction.empty()) {
        written[0] = '0';
        return 1;
    }
    // Fifteen significant digits or fewer come back from a double as they
    // are; the general format writes them without exponent from 1E-4 up to
    // below 1E15.
    if (!d.Few()) return 0;
    // At most fifteen digits, a sign, a leading zero and a separator. The
    // digits and the point between them stand together in the text: they
    // are copied at once, and the point becomes the separator.
    size_t length = 0;
    if (d.negative) written[length++] = '-';
    if (d.integral.empty()) written[length++] = '0';
    const char* from = d.integral.empty() ? d.fraction.data() - 1 : d.integral.data();
    const char* to = d.fraction.empty() ? d.integral.data() + d.integral.size() : d.fraction.data() + d.fraction.size();
    std::memcpy(written + length, from, size_t(to - from));
    if (!d.fraction.empty()) written[length + size_t(d.fraction.data() - 1 - from)] = fs.DecimalSeparator;
    return length + size_t(to - from);
}

namespace {

bool FormatPlainDecimal(const Format& f, std::string_view text, String& out) {
    PlainDecimal d;
    if (!ReadPlainDecimal(text, d) || !d.Few()) return false;
    if (d.integral.empty() && d.fraction.empty()) return false;  // zero
    const size_t section = d.negative && f.given[1] ? 1 : 0;
    if (!f.given[section] || !f.masks[section].plain) return false;
    const Mask& m = f.masks[section];
    // Nothing to round: the text's digits are laid out as they stand.
    if (d.fraction.size() <= size_t(m.fracPlaces)) {
        char digits[2 * FloatPrecision];
        size_t count = 0;
        for (std::string_view part : {d.integral, d.fraction})
            for (char c : part) digits[count++] = c;
        RenderPlain(m, std::string_view(digits, count), int(d.integral.size()), d.negative && section == 0,
                    FormatSettings(), out);
        return true;
    }
    // Fifteen digits or fewer: the scaled integer holds them exactly.
    uint64_t scaled = 0;
    for (std::string_view part : {d.integral, d.fraction})
        for (char c : part) scaled = scaled * 10 + uint64_t(c - '0');
    return scaled != 0 && FormatScaled(f, d.negative, scaled, int(d.fraction.size()), FormatSettings(), out);
}

}  // namespace

bool FormatPlainDecimal(std::string_view format, std::string_view text, String& out) {
    return FormatPlainDecimal(ReadFormat(format), text, out);
}

struct NumberFormat::Read {
    Format format;
};

NumberFormat::NumberFormat(std::string_view format) : text_(format), read_(new Read{ReadFormat(format)}) {}
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;

bool NumberFormat::PlainDecimal(std::string_view text, String& out) const {
    return FormatPlainDecimal(read_->format, text, out);
}

namespace {

// Eight bytes of a text of fixed form, as one word: a digit where the form
// has 'd', the form's own byte elsewhere.
struct WordShape {
    uint64_t keep = 0, want = 0, add = 0;
};

constexpr WordShape ShapeOf(const char (&form)[9]) {
    WordShape w;
    for (int i = 0; i < 8; ++i) {
        const int at = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        const bool digit = form[i] == 'd';
        w.keep |= uint64_t(digit ? 0xF0 : 0xFF) << at;
        w.want |= uint64_t(digit ? 0x30 : static_cast<unsigned char>(form[i])) << at;
        w.add |= uint64_t(digit ? 0x06 : 0) << at;
    }
    return w;
}

// Whether the eight bytes at TEXT have the form: a digit's byte is 0x30 to
// 0x39, so its high half is 3 before and after adding 6. With the high
// halves right no byte carries into the next.
bool Shaped(const char* text, const WordShape& w) {
    uint64_t x = 0;
    std::memcpy(&x, text, sizeof x);
    return ((x & w.keep) == w.want) & (((x + w.add) & w.keep) == w.want);
}

}  // namespace

size_t IsoDateTimeText(std::string_view text, bool date, ShortText& written, const TFormatSettings& fs) {
    // The settings' formats, compared as the few bytes they are.
    auto is = []<size_t N>(const String& format, const char (&expected)[N]) {
        return format.size() == N - 1 && std::memcmp(format.data(), expected, N - 1) == 0;
    };
    if (!is(fs.ShortDateFormat, "dd/mm/yyyy") || !is(fs.LongTimeFormat, "hh:nn:ss") || fs.DateSeparator != '/' ||
        fs.TimeSeparator != ':')
        return 0;
    // "yyyy-mm-dd", then " hh:nn:ss", then "." and digits; the first two
    // checked eight bytes at a time.
    const size_t size = text.size();
    static constexpr WordShape kDate[] = {ShapeOf("dddd-dd-"), ShapeOf("dd-dd-dd")};
    static constexpr WordShape kTime[] = {ShapeOf("dd dd:dd"), ShapeOf("dd:dd:dd")};
    if (size < 10 || !(Shaped(text.data(), kDate[0]) & Shaped(text.data() + 2, kDate[1]))) return 0;
    bool midnight = true;
    if (size > 10) {
        if (size < 19 || !(Shaped(text.data() + 8, kTime[0]) & Shaped(text.data() + 11, kTime[1]))) return 0;
        if (size > 19 && text[19] != '.') return 0;
        for (size_t i = 20; i < size; ++i)
            if (static_cast<unsigned char>(text[i] - '0') >= 10) return 0;
        // The moment keeps milliseconds: finer digits make no difference.
        midnight = std::memcmp(text.data() + 11, "00:00:00", 8) == 0;
        for (size_t i = 20; i < size && i < 23; ++i) midnight = midnight && text[i] == '0';
    }
    // "dd/mm/yyyy hh:nn:ss"
    const char day[] = {text[8], text[9], '/', text[5], text[6], '/', text[0], text[1], text[2], text[3]};
    std::memcpy(written, day, sizeof day);
    size_t length = sizeof day;
    if (!date && !midnight) {
        written[length++] = ' ';
        std::memcpy(written + length, text.data() + 11, 8);
        length += 8;
    }
    return length;
}

String CurrToStr(Currency value) {
    return GeneralFormat(FromCurrency(value), CurrencyPrecision, FormatSettings());
}

bool TryStrToFloat(std::string_view s, double& value) {
    return TryStrToFloat(s, value, FormatSettings());
}

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
    Decimal d;
    return ParseDecimal(s, fs, d) && ToDouble(d, value);
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    double value = 0;
    if (!TryStrToFloat(s, value, fs))
        throw EConvertError("'" + String(s) + "' não é um número válido");
    return value;
}

double StrToFloatDef(std::string_view s, double def) {
    double value = 0;
    return TryStrToFloat(s, value) ? value : def;
}

Currency FloatToCurr(double value) {
    Currency out;
    if (!std::isfinite(value) || !ToCurrency(FromDouble(value), out)) throw EOverflow("Número grande demais");
    return out;
}

Currency StrToCurr(std::string_view s) {
    Decimal d;
    Currency value;
    if (!ParseDecimal(s, FormatSettings(), d) || !ToCurrency(d, value))
        throw EConvertError("'" + String(s) + "' não é um número válido");
    return value;
}

// ---------------------------------------------------------------------------
// Dates and times.

namespace {

struct DateParts {
    int year, month, day, hour, minute, second, msec, dayOfWeek;
    bool midnight;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool MatchesNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (Lower(s[at + k]) != word[k]) return false;
    return true;
}

String Padded(int value, size_t width) {
    String s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// Whether an am/pm or a/p code comes later in the format: it turns the hours
// into a 12-hour clock.
bool TwelveHourAhead(std::string_view f, size_t i) {
    while (i < f.size()) {
        if (f[i] == '"' || f[i] == '\'') {
            i = SkipQuoted(f, i);
        } else {
            if (MatchesNoCase(f, i, "am/pm") || MatchesNoCase(f, i, "a/p")) return true;
            ++i;
        }
    }
    return false;
}

// Nested formats (short date inside "c", or a short date format that uses
// "c" itself) stop expanding after a few levels instead of recursing forever.
constexpr int MaxNesting = 3;

void FormatParts(String& out, std::string_view f, const DateParts& p, const TFormatSettings& fs,
                 int depth) {
    if (depth > MaxNesting) return;
    bool afterHour = false;  // "m" right after an hour code means minutes
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char lc = Lower(c);
        if (c == '"' || c == '\'') {
            out += QuotedLiteral(f, i, i);
            continue;
        }
        if (lc == 'a' && MatchesNoCase(f, i, "am/pm")) {
            out += f.substr(p.hour < 12 ? i : i + 3, 2);  // in the case written
            i += 5;
            continue;
        }
        if (lc == 'a' && MatchesNoCase(f, i, "a/p")) {
            out += f[p.hour < 12 ? i : i + 2];
            i += 3;
            continue;
        }
        size_t run = 1;
        while (i + run < f.size() && Lower(f[i + run]) == lc) ++run;
        const bool isCode = std::string_view("dmyhnszct").find(lc) != std::string_view::npos;
        if (!isCode) {
            if (c == '/') out += fs.DateSeparator;
            else if (c == ':') out += fs.TimeSeparator;
            else out += c;
            ++i;
            continue;
        }
        const bool wasAfterHour = afterHour;
        afterHour = false;
        switch (lc) {
        case 'd':
            if (run == 1 || run == 2) out += Padded(p.day, run);
            else if (run == 3) out += fs.ShortDayNames[p.dayOfWeek - 1];
            else if (run == 4) out += fs.LongDayNames[p.dayOfWeek - 1];
            else if (run == 5) FormatParts(out, fs.ShortDateFormat, p, fs, depth + 1);
            else FormatParts(out, fs.LongDateFormat, p, fs, depth + 1);
            break;
        case 'm':
            if (run <= 2 && wasAfterHour) out += Padded(p.minute, run);
            else if (run <= 2) out += Padded(p.month, run);
            else if (run == 3) out += fs.ShortMonthNames[p.month - 1];
            else out += fs.LongMonthNames[p.month - 1];
            break;
        case 'y':
            out += run <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
            break;
        case 'h': {
            int hour = p.hour;
            if (TwelveHourAhead(f, i + run)) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += Padded(hour, run >= 2 ? 2 : 1);
            afterHour = true;
            break;
        }
        case 'n':
            out += Padded(p.minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Padded(p.second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            out += Padded(p.msec, run >= 3 ? 3 : 1);
            break;
        case 'c':
            // Each 'c' stands alone: "cc" is the date and time twice.
            run = 1;
            FormatParts(out, fs.ShortDateFormat, p, fs, depth + 1);
            if (!p.midnight) {
                out += ' ';
                FormatParts(out, fs.LongTimeFormat, p, fs, depth + 1);
            }
            break;
        case 't':
            FormatParts(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
            break;
        }
        i += run;
    }
}

// The order of day, month and year in the short date format.
String DateOrder(const TFormatSettings& fs) {
    String order;
    const std::string_view f = fs.ShortDateFormat;
    for (size_t i = 0; i < f.size();) {
        if (f[i] == '"' || f[i] == '\'') {
            i = SkipQuoted(f, i);
            continue;
        }
        const char lc = Lower(f[i++]);
        if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == String::npos) order += lc;
    }
    return order.size() == 3 ? order : "dmy";
}

// A strict reader for dates and times typed by users.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(TrimBlanks(s)) {}

    bool Number(int minDigits, int maxDigits, int& out) {
        int count = 0;
        out = 0;
        for (; i_ < s_.size() && IsDigit(s_[i_]) && count <= maxDigits; ++i_, ++count)
            out = out * 10 + (s_[i_] - '0');
        return count >= minDigits && count <= maxDigits;
    }
    bool Char(char c) {
        if (i_ == s_.size() || s_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool Blanks() {
        const size_t start = i_;
        while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
        return i_ > start;
    }
    bool AtEnd() const { return i_ == s_.size(); }

private:
    std::string_view s_;
    size_t i_ = 0;
};

bool ScanDate(Scanner& in, const TFormatSettings& fs, TDateTime& out) {
    int day = 0, month = 0, year = 0;
    const String order = DateOrder(fs);
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && !in.Char(fs.DateSeparator)) return false;
        const bool ok = order[k] == 'd'   ? in.Number(1, 2, day)
                        : order[k] == 'm' ? in.Number(1, 2, month)
                                          : in.Number(4, 4, year);
        if (!ok) return false;
    }
    return TryEncodeDate(year, month, day, out);
}

bool ScanTime(Scanner& in, const TFormatSettings& fs, TDateTime& out) {
    int hour = 0, minute = 0, second = 0;
    if (!in.Number(1, 2, hour) || !in.Char(fs.TimeSeparator) || !in.Number(1, 2, minute))
        return false;
    if (in.Char(fs.TimeSeparator) && !in.Number(1, 2, second)) return false;
    return TryEncodeTime(hour, minute, second, 0, out);
}

}  // namespace

String FormatDateTime(std::string_view format, TDateTime dt) {
    return FormatDateTime(format, dt, FormatSettings());
}

String FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
    DateParts p{};
    DecodeDate(dt, p.year, p.month, p.day);
    DecodeTime(dt, p.hour, p.minute, p.second, p.msec);
    p.dayOfWeek = DayOfWeek(dt);
    p.midnight = p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0;
    String out;
    FormatParts(out, format.empty() ? std::string_view("c") : format, p, fs, 0);
    return out;
}

String DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }
String TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }
String DateTimeToStr(TDateTime dt) { return FormatDateTime("c", dt); }

bool TryStrToDate(std::string_view s, TDateTime& value) {
    Scanner in(s);
    TDateTime date;
    if (!ScanDate(in, FormatSettings(), date) || !in.AtEnd()) return false;
    value = date;
    return true;
}

TDateTime StrToDate(std::string_view s) {
    TDateTime value;
    if (!TryStrToDate(s, value)) throw EConvertError("'" + String(s) + "' não é uma data válida");
    return value;
}

TDateTime StrToDateDef(std::string_view s, TDateTime def) {
    TDateTime value;
    return TryStrToDate(s, value) ? value : def;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value) {
    const TFormatSettings& fs = FormatSettings();
    Scanner in(s);
    TDateTime date, time;
    if (!ScanDate(in, fs, date)) return false;
    if (in.Blanks() && !ScanTime(in, fs, time)) return false;
    if (!in.AtEnd()) return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateTime(std::string_view s) {
    TDateTime value;
    if (!TryStrToDateTime(s, value))
        throw EConvertError("'" + String(s) + "' não é uma data e hora válida");
    return value;
}

TDateTime StrToTime(std::string_view s) {
    Scanner in(s);
    TDateTime time;
    if (!ScanTime(in, FormatSettings(), time) || !in.AtEnd())
        throw EConvertError("'" + String(s) + "' não é uma hora válida");
    return time;
}

}  // namespace rtl
