/*
 * Maps field types to display names and variant kinds, converts values into the kind a field type
 * holds, and infers a field type from an untyped variant. It also keeps the process-wide table of
 * driver factories, keyed by upper-cased name: RegisterDriver fills it and ConnectDriver looks a
 * name up and calls the factory with the parameters.
 */
#include "platform/db/fieldtypes.h"

#include <map>

#include "platform/db/driver.h"

namespace db {

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case ftString: return "String";
        case ftSmallint: return "SmallInt";
        case ftInteger: return "Integer";
        case ftLargeint: return "LargeInt";
        case ftWord: return "Word";
        case ftBoolean: return "Boolean";
        case ftFloat: return "Float";
        case ftCurrency: return "Currency";
        case ftBCD: return "BCD";
        case ftDate: return "Date";
        case ftTime: return "Time";
        case ftDateTime: return "DateTime";
        case ftMemo: return "Memo";
        case ftBlob: return "Blob";
        case ftUnknown: break;
    }
    return "Unknown";
}

// String, Memo, Blob and Unknown all fall to the default and read as Unicode text.
rtl::TVarType VarTypeOf(TFieldType type) {
    switch (type) {
        case ftSmallint: return rtl::varSmallint;
        case ftInteger: return rtl::varInteger;
        case ftWord: return rtl::varWord;
        case ftLargeint: return rtl::varInt64;
        case ftBoolean: return rtl::varBoolean;
        case ftFloat: return rtl::varDouble;
        case ftCurrency: case ftBCD: return rtl::varCurrency;
        case ftDate: case ftTime: case ftDateTime: return rtl::varDate;
        default: return rtl::varUString;
    }
}

Variant ConvertForType(TFieldType type, const Variant& value) {
    if (value.IsNull() || value.IsEmpty()) return rtl::Null;
    // An empty text counts as no value, so "" given for any field type, numeric or not, yields
    // Null.
    if (value.VarType() == rtl::varUString && value.AsString().empty()) return rtl::Null;
    if (type == ftUnknown) return value;
    rtl::TVarType target = VarTypeOf(type);
    // A value already of the target kind comes back untouched, e.g. a text for ftMemo or ftString,
    // so such text never reaches the parsers below.
    if (value.VarType() == target) return value;
    try {
        // Dates given as text go through the strict date parser; a text that
        // is no number must say so in the platform's own words.
        if (value.VarType() == rtl::varUString) {
            const String s = value.AsString();
            switch (type) {
                case ftDate: return Variant(rtl::StrToDate(s));
                case ftDateTime: return Variant(rtl::StrToDateTime(s));
                case ftTime: return Variant(rtl::StrToTime(s));
                case ftSmallint: case ftInteger: case ftWord:
                    // Parsed as an int, then tagged with the field's own kind: "12" for ftSmallint
                    // becomes a varSmallint 12.
                    return Variant::OfType(target, rtl::StrToInt(s));
                case ftLargeint: return Variant(rtl::StrToInt64(s));
                case ftFloat: return Variant(rtl::StrToFloat(s));
                case ftCurrency: case ftBCD: return Variant(rtl::StrToCurr(s));
                default: break;
            }
        }
        return value.AsType(target);
    } catch (const rtl::EVariantError& e) {
        // Only variant conversion failures are recast as EConvertError; exceptions from the StrTo
        // parsers propagate as thrown.
        throw rtl::EConvertError(e.Message);
    }
}

TFieldType FieldTypeOfVariant(const Variant& value) {
    switch (value.VarType()) {
        case rtl::varSmallint: case rtl::varShortInt: case rtl::varByte: return ftSmallint;
        case rtl::varInteger: case rtl::varWord: return ftInteger;
        case rtl::varLongWord: case rtl::varInt64: return ftLargeint;
        case rtl::varSingle: case rtl::varDouble: return ftFloat;
        case rtl::varCurrency: return ftCurrency;
        // A date variant binds as date-time, so any time of day it carries is kept.
        case rtl::varDate: return ftDateTime;
        case rtl::varBoolean: return ftBoolean;
        case rtl::varUString: case rtl::varString: case rtl::varOleStr: return ftString;
        default: return ftUnknown;
    }
}

namespace {
std::map<String, DriverFactory>& Drivers() {
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready whatever the initialization order.
    static std::map<String, DriverFactory> drivers;
    return drivers;
}
}  // namespace

void RegisterDriver(const String& driverName, DriverFactory factory) {
    // Upper-cased keys make lookups ignore case; registering a name again replaces its factory.
    Drivers()[rtl::UpperCase(driverName)] = factory;
}

std::unique_ptr<DriverConnection> ConnectDriver(const String& driverName, const rtl::TStrings& params) {
    auto& drivers = Drivers();
    auto it = drivers.find(rtl::UpperCase(driverName));
    // One driver serves every name when only one is built in.
    if (it == drivers.end() && drivers.size() == 1) it = drivers.begin();
    if (it == drivers.end()) throw rtl::EDatabaseError("Driver de banco de dados não encontrado: " + driverName);
    return it->second(params);
}

}  // namespace db
