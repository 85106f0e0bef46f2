#pragma once
// Variant: a value of one of the platform's kinds, or Null, or Empty.
// Conversions follow the platform: Empty reads as 0 or "", Null cannot be
// read as a number or text (EVariantTypeCastError), numbers and dates become
// text with the format settings.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace rtl {

using TVarType = uint16_t;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varString = 0x0100;
constexpr TVarType varUString = 0x0102;

class Variant {
public:
    constexpr Variant() = default;  // Empty
    Variant(int16_t v) : type_(varSmallint), data_(int64_t(v)) {}
    Variant(int v) : type_(varInteger), data_(int64_t(v)) {}
    Variant(int64_t v) : type_(varInt64), data_(v) {}
    Variant(float v) : type_(varSingle), data_(double(v)) {}
    Variant(double v) : type_(varDouble), data_(v) {}
    Variant(Currency v) : type_(varCurrency), data_(v) {}
    Variant(TDateTime v) : type_(varDate), data_(v.Val) {}
    Variant(bool v) : type_(varBoolean), data_(v) {}
    Variant(const char* v) : type_(varUString), data_(String(v)) {}
    Variant(String v) : type_(varUString), data_(std::move(v)) {}
    Variant(std::string_view v) : type_(varUString), data_(String(v)) {}
    // Byte, word, longword, shortint: the small unsigned and signed kinds.
    static Variant OfType(TVarType type, int64_t v);
    static constexpr Variant Null() { return Variant(TNullTag{}); }

    TVarType VarType() const { return type_; }
    bool IsNull() const { return type_ == varNull; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNumeric() const;  // integer kinds, floating kinds and currency
    bool IsOrdinal() const;  // integer kinds

    int AsInteger() const;     // floating values rounded as the platform (to even)
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    String AsString() const;   // EVariantTypeCastError on Null

    // Converted to another kind; Null stays Null.
    Variant AsType(TVarType type) const;

    // Equal as the platform compares: Null equals only Null, numbers by value,
    // texts exactly, a text and a number by converting the text.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct TNullTag {};
    constexpr explicit Variant(TNullTag) : type_(varNull) {}
    [[noreturn]] void CastError(TVarType to) const;
    TVarType type_ = varEmpty;
    std::variant<std::monostate, int64_t, double, Currency, bool, String> data_;
};

// Defined once in the platform library: a variable of a header would be a
// unique symbol of every library using it, and such a library can never be
// unloaded.
extern const Variant Null;
extern const Variant Unassigned;

inline TVarType VarType(const Variant& v) { return v.VarType(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
// Null and Empty give "" (the platform's VarToStr).
String VarToStr(const Variant& v);
// The platform's name of a kind ("Integer", "Null", "UnicodeString").
String VarTypeName(TVarType type);

}  // namespace rtl
