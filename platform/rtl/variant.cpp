/*
 * Variant pairs a type tag with a stored value: every integer kind is held as an int64_t, Single,
 * Double and Date as a double, and Currency, text and Boolean as themselves. Each As* conversion
 * dispatches on the tag, and a value it cannot convert reaches CastError, which throws
 * EVariantTypeCastError naming both types. AsType builds a new Variant from the matching As*
 * result, and operator== applies its own rules for Null, Empty, text and numbers. Several
 * conversions catch a cast error from an inner call and rethrow it naming their own target type.
 */
#include "platform/rtl/variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/formats.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

bool IsIntegerKind(TVarType t) {
    switch (t) {
        case varSmallint: case varInteger: case varShortInt: case varByte:
        case varWord: case varLongWord: case varInt64:
            return true;
        default:
            return false;
    }
}

// A date is held as a double, so it converts as a floating value.
bool IsFloatKind(TVarType t) { return t == varSingle || t == varDouble || t == varDate; }

// Wraps an integer into the range of a small kind, as a cast does.
int64_t Narrow(TVarType t, int64_t v) {
    switch (t) {
        // The value wraps as a cast does: 300 as varByte becomes 44, and 40000 as varSmallint
        // becomes -25536.
        case varSmallint: return int16_t(v);
        case varInteger: return int32_t(v);
        case varShortInt: return int8_t(v);
        case varByte: return uint8_t(v);
        case varWord: return uint16_t(v);
        case varLongWord: return uint32_t(v);
        default: return v;
    }
}

// The platform rounds floating values to integers half to even.
int64_t RoundToInt64(double d) {
    // rint rounds in the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
    // 4.
    double r = std::rint(d);
    // 2^63 itself is excluded because it does not fit in an int64_t; a NaN fails both comparisons
    // and also throws.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EVariantError("Estouro aritmético");
    return static_cast<int64_t>(r);
}

}  // namespace

Variant Variant::OfType(TVarType type, int64_t v) {
    // Only integer kinds are accepted, since data_ receives an int64_t.
    if (!IsIntegerKind(type)) throw EVariantError("Tipo de valor inválido");
    Variant r;
    r.type_ = type;
    r.data_ = Narrow(type, v);
    return r;
}

// Constant-initialised, so that no static object of another unit can meet
// them before they exist.
constinit const Variant Null = Variant::Null();
// The default-constructed value, the same one AsType returns for varEmpty.
constinit const Variant Unassigned;

bool Variant::IsOrdinal() const { return IsIntegerKind(type_); }
// Date counts as neither ordinal nor numeric, though it converts as a double.
bool Variant::IsNumeric() const { return IsIntegerKind(type_) || type_ == varSingle || type_ == varDouble || type_ == varCurrency; }

void Variant::CastError(TVarType to) const {
    throw EVariantTypeCastError("Não foi possível converter um valor do tipo (" + VarTypeName(type_) +
                                ") para o tipo (" + VarTypeName(to) + ")");
}

int64_t Variant::AsInt64() const {
    if (IsIntegerKind(type_)) return std::get<int64_t>(data_);
    if (IsFloatKind(type_)) return RoundToInt64(std::get<double>(data_));
    switch (type_) {
        case varEmpty: return 0;
        // True gives -1, the platform's integer for true, and AsDouble does the same.
        case varBoolean: return std::get<bool>(data_) ? -1 : 0;
        case varCurrency: {
            int64_t u = std::get<Currency>(data_).Units();
            // C++ division truncates toward zero, so R takes the sign of U; half to even gives 2
            // for 2.5, 4 for 3.5, -2 for -2.5 and -4 for -3.5.
            int64_t q = u / Currency::Scale, r = u % Currency::Scale;
            // Half to even, as for floating values.
            if (r > Currency::Scale / 2 || (r == Currency::Scale / 2 && (q & 1))) ++q;
            if (r < -Currency::Scale / 2 || (r == -Currency::Scale / 2 && (q & 1))) --q;
            return q;
        }
        case varUString: {
            const String& s = std::get<String>(data_);
            try {
                // Integer text is tried first so that large values stay exact; otherwise a decimal
                // text is rounded half to even, so "2.5" gives 2.
                return StrToInt64(s);
            } catch (const EConvertError&) {
                double d;
                if (TryStrToFloat(s, d)) return RoundToInt64(d);
            }
            break;
        }
        default: break;
    }
    // Null and every kind not handled above end here.
    CastError(varInt64);
}

int Variant::AsInteger() const {
    try {
        int64_t v = AsInt64();
        // Values beyond int raise an overflow error rather than wrapping.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw EVariantError("Estouro aritmético");
        return static_cast<int>(v);
    } catch (const EVariantTypeCastError&) {
        CastError(varInteger);
    }
}

double Variant::AsDouble() const {
    if (IsIntegerKind(type_)) return double(std::get<int64_t>(data_));
    if (IsFloatKind(type_)) return std::get<double>(data_);
    switch (type_) {
        case varEmpty: return 0;
        case varBoolean: return std::get<bool>(data_) ? -1 : 0;
        case varCurrency: return std::get<Currency>(data_).ToDouble();
        case varUString: {
            double d;
            if (TryStrToFloat(std::get<String>(data_), d)) return d;
            break;
        }
        default: break;
    }
    CastError(varDouble);
}

Currency Variant::AsCurrency() const {
    if (type_ == varCurrency) return std::get<Currency>(data_);
    // Integers go straight to Currency, avoiding a pass through double.
    if (IsIntegerKind(type_)) return Currency::FromInteger(std::get<int64_t>(data_));
    if (type_ == varUString) {
        try {
            // A text that is no currency value becomes a cast error naming Currency.
            return StrToCurr(std::get<String>(data_));
        } catch (const EConvertError&) {
            CastError(varCurrency);
        }
    }
    try {
        // Any other kind goes through its double, so Boolean true gives -1.
        return Currency(AsDouble());
    } catch (const EVariantTypeCastError&) {
        CastError(varCurrency);
    }
}

TDateTime Variant::AsDateTime() const {
    if (type_ == varUString) {
        const String& s = std::get<String>(data_);
        TDateTime dt;
        // A date-time text is tried first, then a plain number taken as the date value, e.g.
        // "1.5".
        if (TryStrToDateTime(s, dt)) return dt;
        double d;
        if (TryStrToFloat(s, d)) return d;
        CastError(varDate);
    }
    try {
        // Every other kind gives its double as the date value.
        return AsDouble();
    } catch (const EVariantTypeCastError&) {
        CastError(varDate);
    }
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case varBoolean: return std::get<bool>(data_);
        case varEmpty: return false;
        case varUString: {
            const String& s = std::get<String>(data_);
            // SameText ignores ASCII case, so "TRUE" is true as well; a number text is true when
            // it is not zero.
            if (SameText(s, "True")) return true;
            if (SameText(s, "False")) return false;
            double d;
            if (TryStrToFloat(s, d)) return d != 0;
            break;
        }
        // Null is listed so that it reaches the cast error naming Boolean instead of going through
        // AsDouble.
        case varNull: break;
        default: return AsDouble() != 0;
    }
    CastError(varBoolean);
}

String Variant::AsString() const {
    if (IsIntegerKind(type_)) return IntToStr(std::get<int64_t>(data_));
    switch (type_) {
        case varEmpty: return "";
        case varUString: return std::get<String>(data_);
        // Formatting follows formats.h; a Single is held as a double and prints as one.
        case varSingle: case varDouble: return FloatToStr(std::get<double>(data_));
        case varDate: return DateTimeToStr(std::get<double>(data_));
        case varCurrency: return CurrToStr(std::get<Currency>(data_));
        case varBoolean: return std::get<bool>(data_) ? "True" : "False";
        default: break;
    }
    // Null fails here; VarToStr turns it into "" instead.
    CastError(varUString);
}

Variant Variant::AsType(TVarType type) const {
    // Null stays Null whatever type is asked, and the same type gives a copy.
    if (type_ == varNull || type == type_) return *this;
    if (type == varEmpty) return Variant();
    if (type == varNull) return Variant::Null();
    // The integer is narrowed without a range check, so 300 asked as varByte gives 44.
    if (IsIntegerKind(type)) return OfType(type, AsInt64());
    switch (type) {
        case varSingle: return Variant(float(AsDouble()));
        case varDouble: return Variant(AsDouble());
        case varCurrency: return Variant(AsCurrency());
        case varDate: return Variant(AsDateTime());
        case varBoolean: return Variant(AsBoolean());
        // All three string kinds are built from AsString.
        case varString: case varUString: case varOleStr: return Variant(AsString());
        default: throw EVariantError("Tipo de valor inválido");
    }
}

bool operator==(const Variant& a, const Variant& b) {
    // Null equals only Null.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.IsEmpty() && b.IsEmpty()) return true;
    bool aText = a.type_ == varUString, bText = b.type_ == varUString;
    // Two texts compare byte for byte, so case matters.
    if (aText && bText) return std::get<String>(a.data_) == std::get<String>(b.data_);
    if (a.IsEmpty() || b.IsEmpty()) {
        const Variant& other = a.IsEmpty() ? b : a;
        // Empty equals an empty text or any value whose double is zero, such as 0 or false.
        return other.type_ == varUString ? std::get<String>(other.data_).empty()
                                         : other.AsDouble() == 0;
    }
    // Integers compare exactly across kinds, so Byte 5 equals Int64 5.
    if (a.IsOrdinal() && b.IsOrdinal()) return std::get<int64_t>(a.data_) == std::get<int64_t>(b.data_);
    if (a.type_ == varCurrency && b.type_ == varCurrency)
        return std::get<Currency>(a.data_) == std::get<Currency>(b.data_);
    try {
        // Mixed kinds compare as doubles, so the text "1.0" equals the Integer 1.
        return a.AsDouble() == b.AsDouble();
    } catch (const EVariantTypeCastError&) {
        return false;  // a text that is no number differs from every number
    }
}

String VarToStr(const Variant& v) { return v.IsNull() ? String() : v.AsString(); }

// Used by CastError messages; tags not listed give "Unknown".
String VarTypeName(TVarType type) {
    switch (type) {
        case varEmpty: return "Empty";
        case varNull: return "Null";
        case varSmallint: return "Smallint";
        case varInteger: return "Integer";
        case varSingle: return "Single";
        case varDouble: return "Double";
        case varCurrency: return "Currency";
        case varDate: return "Date";
        case varOleStr: return "OleStr";
        case varBoolean: return "Boolean";
        case varShortInt: return "ShortInt";
        case varByte: return "Byte";
        case varWord: return "Word";
        case varLongWord: return "LongWord";
        case varInt64: return "Int64";
        case varString: return "String";
        case varUString: return "UnicodeString";
        default: return "Unknown";
    }
}

}  // namespace rtl
