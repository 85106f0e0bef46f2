#pragma once
// TField and its classes: one column of a dataset's current record, with the
// platform's conversions, display formats and events.

#include <functional>

#include "platform/db/fieldtypes.h"

namespace db {

class TDataSet;
class TField;

using TFieldNotifyEvent = std::function<void(TField* sender)>;
using TFieldGetTextEvent = std::function<void(TField* sender, String& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField* sender, const String& text)>;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TField : public rtl::TComponent {
public:
    TField(rtl::TComponent* owner, TFieldType type);
    ~TField() override;
    const char* ClassName() const override { return "TField"; }

    // The dataset the field belongs to; a field made before the dataset opens
    // is a persistent field, bound to its column by name at every opening.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    String FieldName;
    const String& DisplayLabel() const { return displayLabel_.empty() ? FieldName : displayLabel_; }
    void SetDisplayLabel(const String& label) { displayLabel_ = label; }
    TFieldType DataType() const { return dataType_; }
    int Size = 0;  // characters of a string field, 0 for no limit
    int Precision = 0;
    int Index() const { return index_; }  // position in the dataset's fields, -1 without one
    bool ReadOnly = false;
    bool Required = false;
    bool Visible = true;
    int DisplayWidth = 0;
    TAlignment Alignment = TAlignment::taLeftJustify;
    String DisplayFormat;
    String EditFormat;
    String EditMask;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    Variant Value() const;
    // In edit or insert state only; the value is converted to the field's
    // kind, OnValidate may refuse it (the old value stays), OnChange follows.
    void SetValue(const Variant& value);
    // The value as the database holds it, before the changes not yet applied.
    Variant OldValue() const;
    bool IsNull() const { return Value().IsNull(); }
    void Clear() { SetValue(rtl::Null); }

    // Null reads as "", 0, false.
    String AsString() const;
    // What AsString writes, without a copy where that is the server's own
    // text; otherwise it is written into KEEP, which the view then shows.
    std::string_view AsStringView(String& keep) const;
    int AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    rtl::TDateTime AsDateTime() const;
    bool AsBoolean() const;
    Variant AsVariant() const { return Value(); }
    // Setting "" stores Null, as the database keeps an empty text.
    void SetAsString(const String& v);
    void SetAsInteger(int v) { SetValue(Variant(v)); }
    void SetAsLargeInt(int64_t v) { SetValue(Variant(v)); }
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    void SetAsCurrency(rtl::Currency v) { SetValue(Variant(v)); }
    void SetAsDateTime(rtl::TDateTime v) { SetValue(Variant(v)); }
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    void SetAsVariant(const Variant& v) { SetValue(v); }

    // The text a control shows: OnGetText, else DisplayFormat / EditFormat.
    String DisplayText() const { return GetText(true); }
    String Text() const { return GetText(false); }
    // What a control writes: OnSetText, else AsString.
    void SetText(const String& text);

    bool IsNumeric() const;
    bool IsDateTime() const;

    // Binding to the column of the open result (-1 unbound).
    int ColumnIndex = -1;
    // True for fields the dataset made itself at opening (freed at closing).
    bool DefaultField = false;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    friend class TDataSet;
    String GetText(bool displayText) const;
    int index_ = -1;
    // The column is of the field's own type: its server text can serve.
    bool serverText_ = false;
    TFieldType dataType_;
    String displayLabel_;
    TDataSet* dataSet_ = nullptr;
};

#define DB_FIELD_CLASS(Name, Type)                                                 \
    class Name : public TField {                                                   \
    public:                                                                        \
        explicit Name(rtl::TComponent* owner = nullptr) : TField(owner, Type) {}   \
        const char* ClassName() const override { return #Name; }                   \
    }

DB_FIELD_CLASS(TStringField, ftString);
DB_FIELD_CLASS(TSmallintField, ftSmallint);
DB_FIELD_CLASS(TIntegerField, ftInteger);
DB_FIELD_CLASS(TLargeintField, ftLargeint);
DB_FIELD_CLASS(TWordField, ftWord);
DB_FIELD_CLASS(TBooleanField, ftBoolean);
DB_FIELD_CLASS(TFloatField, ftFloat);
DB_FIELD_CLASS(TCurrencyField, ftCurrency);
DB_FIELD_CLASS(TBCDField, ftBCD);
DB_FIELD_CLASS(TDateField, ftDate);
DB_FIELD_CLASS(TTimeField, ftTime);
DB_FIELD_CLASS(TDateTimeField, ftDateTime);
DB_FIELD_CLASS(TMemoField, ftMemo);
DB_FIELD_CLASS(TBlobField, ftBlob);

#undef DB_FIELD_CLASS

// The field class for a column type: the one mapping every listing, filter
// and export relies on.
TField* CreateField(rtl::TComponent* owner, TFieldType type);

}  // namespace db
