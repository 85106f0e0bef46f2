#pragma once
// TParam / TParams: the binds of a statement, by name and by position.

#include <memory>
#include <vector>

#include "platform/db/fieldtypes.h"

namespace db {

class TParam {
public:
    explicit TParam(String name) : Name(std::move(name)) {}

    String Name;
    TFieldType DataType = ftUnknown;

    const Variant& Value() const { return value_; }
    // Takes the value's kind as the type when the parameter has none yet.
    void SetValue(const Variant& v);
    bool IsNull() const { return value_.IsNull() || value_.IsEmpty(); }
    // A parameter is bound once the system gave it a value; a detail query
    // takes the values of the unbound ones from its master's fields.
    bool Bound() const { return bound_; }
    void SetBound(bool b) { bound_ = b; }
    void Clear();  // Null, keeping the type

    // Each setter also sets the type, as the platform does.
    void SetAsString(const String& v);
    void SetAsInteger(int v);
    void SetAsLargeInt(int64_t v);
    void SetAsSmallInt(int v);
    void SetAsFloat(double v);
    void SetAsCurrency(rtl::Currency v);
    void SetAsBCD(rtl::Currency v);
    void SetAsDate(rtl::TDateTime v);
    void SetAsDateTime(rtl::TDateTime v);
    void SetAsBoolean(bool v);
    void SetAsMemo(const String& v);
    void SetAsBlob(const String& bytes);

    String AsString() const { return rtl::VarToStr(value_); }
    int AsInteger() const { return IsNull() ? 0 : value_.AsInteger(); }
    double AsFloat() const { return IsNull() ? 0 : value_.AsDouble(); }
    rtl::TDateTime AsDateTime() const { return IsNull() ? rtl::TDateTime() : value_.AsDateTime(); }

    void Assign(const TParam& other);

private:
    void Set(TFieldType type, Variant v);
    Variant value_ = rtl::Null;
    bool bound_ = false;
};

class TParams {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TParam* Items(int index) const;
    TParam* operator[](int index) const { return Items(index); }
    // Without regard to case; nullptr when absent.
    TParam* FindParam(const String& name) const;
    // EDatabaseError "Parameter 'X' not found" when absent.
    TParam* ParamByName(const String& name) const;
    TParam* CreateParam(TFieldType type, const String& name);
    void Clear() { items_.clear(); }
    // Rebuilds the list from the binds of a statement, keeping the values
    // and types of the parameters whose names stay.
    void ParseSQL(std::string_view sql);
    void AssignValues(const TParams& other);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The dataset owning the list, named in messages ("Q_Produto: ...").
    const rtl::TComponent* Owner = nullptr;

private:
    std::vector<std::unique_ptr<TParam>> items_;
};

}  // namespace db
