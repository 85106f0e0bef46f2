/*
 * Implements a statement's parameter list: each TParam keeps a type, a value and a bound flag, and
 * TParams owns them in statement order. ParseSQL rebuilds the list from the statement's bind
 * names, carrying over the state of existing parameters of the same name.
 */
#include "platform/db/params.h"

#include "platform/db/sqllexer.h"

namespace db {

void TParam::Set(TFieldType type, Variant v) {
    DataType = type;
    value_ = std::move(v);
    bound_ = true;
}

void TParam::SetValue(const Variant& v) {
    if (DataType == ftUnknown) DataType = FieldTypeOfVariant(v);
    // Empty is stored as Null; a type already set is kept, so a later value of another kind does
    // not change it.
    value_ = v.IsEmpty() ? rtl::Null : v;
    bound_ = true;
}

void TParam::Clear() {
    value_ = rtl::Null;
    // Clearing marks the parameter bound: the Null counts as a value given on purpose.
    bound_ = true;
}

void TParam::SetAsString(const String& v) { Set(ftString, Variant(v)); }
void TParam::SetAsInteger(int v) { Set(ftInteger, Variant(v)); }
void TParam::SetAsLargeInt(int64_t v) { Set(ftLargeint, Variant(v)); }
void TParam::SetAsSmallInt(int v) { Set(ftSmallint, Variant(int16_t(v))); }
void TParam::SetAsFloat(double v) { Set(ftFloat, Variant(v)); }
void TParam::SetAsCurrency(rtl::Currency v) { Set(ftCurrency, Variant(v)); }
void TParam::SetAsBCD(rtl::Currency v) { Set(ftBCD, Variant(v)); }
void TParam::SetAsDate(rtl::TDateTime v) { Set(ftDate, Variant(v)); }
void TParam::SetAsDateTime(rtl::TDateTime v) { Set(ftDateTime, Variant(v)); }
void TParam::SetAsBoolean(bool v) { Set(ftBoolean, Variant(v)); }
void TParam::SetAsMemo(const String& v) { Set(ftMemo, Variant(v)); }
void TParam::SetAsBlob(const String& bytes) { Set(ftBlob, Variant(bytes)); }

void TParam::Assign(const TParam& other) {
    // Name is not copied; only type, value and bound state move.
    DataType = other.DataType;
    value_ = other.value_;
    bound_ = other.bound_;
}

TParam* TParams::Items(int index) const {
    if (index < 0 || index >= Count())
        throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return items_[size_t(index)].get();
}

TParam* TParams::FindParam(const String& name) const {
    for (const auto& p : items_)
        if (rtl::SameText(p->Name, name)) return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(const String& name) const {
    if (TParam* p = FindParam(name)) return p;
    String prefix = Owner && !Owner->Name().empty() ? Owner->Name() + ": " : String();
    throw rtl::EDatabaseError(prefix + "Parâmetro '" + name + "' não encontrado");
}

TParam* TParams::CreateParam(TFieldType type, const String& name) {
    items_.push_back(std::make_unique<TParam>(name));
    items_.back()->DataType = type;
    return items_.back().get();
}

void TParams::ParseSQL(std::string_view sql) {
    // The old parameters are freed when this returns; TParam pointers taken before the call must
    // not be used after it.
    std::vector<std::unique_ptr<TParam>> old = std::move(items_);
    items_.clear();
    for (const auto& name : sql::BindNames(sql)) {
        TParam* p = CreateParam(ftUnknown, name);
        for (const auto& o : old)
            if (rtl::SameText(o->Name, name)) p->Assign(*o);
    }
}

void TParams::AssignValues(const TParams& other) {
    // Only names present in both lists are copied; parameters missing from either side are left
    // alone.
    for (const auto& o : other.items_)
        if (TParam* p = FindParam(o->Name)) p->Assign(*o);
}

}  // namespace db
