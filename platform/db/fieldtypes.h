#pragma once
// The kinds of field and parameter values the engine knows.

#include "platform/rtl/rtl.h"

namespace db {

using rtl::String;
using rtl::Variant;

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
};
using enum TFieldType;

// The platform's name of a kind ("String", "Float", ...), for messages.
const char* FieldTypeName(TFieldType type);

// The variant kind a value of this field type is read as.
rtl::TVarType VarTypeOf(TFieldType type);

// Converts a value to the kind the field type holds; "" becomes Null, as the
// database stores an empty text as NULL. EConvertError for a text that is no
// value of the kind.
Variant ConvertForType(TFieldType type, const Variant& value);

// The field type a variant value is bound as when its parameter has no type.
TFieldType FieldTypeOfVariant(const Variant& value);

}  // namespace db
