#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/rtl/formats.h"

namespace db {

TField::TField(rtl::TComponent* owner, TFieldType type) : rtl::TComponent(owner), dataType_(type) {
    switch (type) {
        case ftSmallint: case ftInteger: case ftLargeint: case ftWord:
        case ftFloat: case ftCurrency: case ftBCD:
            Alignment = TAlignment::taRightJustify;
            break;
        default:
            break;
    }
}

TField::~TField() { SetDataSet(nullptr); }

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        dataSet_->RemoveField(this);
        dataSet_->RemoveFreeNotification(this);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->AddField(this);
        dataSet_->FreeNotification(this);
    }
}

void TField::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == dataSet_) dataSet_ = nullptr;
}

Variant TField::Value() const { return dataSet_ ? dataSet_->FieldValue(*this) : rtl::Null; }

Variant TField::OldValue() const { return dataSet_ ? dataSet_->FieldOldValue(*this) : rtl::Null; }

void TField::SetValue(const Variant& value) {
    if (!dataSet_) throw rtl::EDatabaseError("Campo '" + FieldName + "' não pertence a uma tabela aberta");
    dataSet_->SetFieldValue(*this, value);
}

bool TField::IsNumeric() const {
    switch (dataType_) {
        case ftSmallint: case ftInteger: case ftLargeint: case ftWord:
        case ftFloat: case ftCurrency: case ftBCD:
            return true;
        default:
            return false;
    }
}

bool TField::IsDateTime() const { return dataType_ == ftDate || dataType_ == ftTime || dataType_ == ftDateTime; }

namespace {
// The process's settings, asked for once: they are one object for the
// process's life, whatever values it takes.
const rtl::TFormatSettings& settings = rtl::FormatSettings();

// Types whose AsString is the server's text as it came.
bool SentAsItIs(TFieldType type) {
    switch (type) {
        case ftString: case ftMemo: case ftSmallint: case ftInteger: case ftLargeint: return true;
        default: return false;
    }
}

}  // namespace

std::string_view TField::AsStringView(String& keep) const {
    std::string_view sent;
    if (SentAsItIs(dataType_) && dataSet_ && dataSet_->FieldServerText(*this, sent)) return sent;
    keep = AsString();
    return keep;
}

String TField::AsString() const {
    // The server's text serves as it came where it is what the value's own
    // conversion would write, so that reading a result does not parse and
    // write every value again; each text is made once, where it is written.
    std::string_view sent;
    if (dataSet_ && dataSet_->FieldServerText(*this, sent)) {
        if (SentAsItIs(dataType_)) return String(sent);
        rtl::ShortText written;
        size_t length = 0;
        switch (dataType_) {
            case ftFloat:
                length = rtl::PlainDecimalText(sent, written, settings);
                break;
            case ftDate: case ftDateTime:
                length = rtl::IsoDateTimeText(sent, dataType_ == ftDate, written, settings);
                break;
            default:
                break;
        }
        if (length > 0) return String(written, length);
    }
    Variant v = Value();
    if (v.IsNull()) return "";
    switch (dataType_) {
        case ftDate: return rtl::DateToStr(v.AsDateTime());
        case ftTime: return rtl::TimeToStr(v.AsDateTime());
        default: return v.AsString();
    }
}

int TField::AsInteger() const {
    Variant v = Value();
    return v.IsNull() ? 0 : v.AsInteger();
}

int64_t TField::AsLargeInt() const {
    Variant v = Value();
    return v.IsNull() ? 0 : v.AsInt64();
}

double TField::AsFloat() const {
    Variant v = Value();
    return v.IsNull() ? 0 : v.AsDouble();
}

rtl::Currency TField::AsCurrency() const {
    Variant v = Value();
    return v.IsNull() ? rtl::Currency() : v.AsCurrency();
}

rtl::TDateTime TField::AsDateTime() const {
    Variant v = Value();
    return v.IsNull() ? rtl::TDateTime() : v.AsDateTime();
}

bool TField::AsBoolean() const {
    Variant v = Value();
    return !v.IsNull() && v.AsBoolean();
}

namespace {

// The form a text must have to be a value of the field's kind, as the user
// is told it.
String FormaEsperada(TFieldType type) {
    const char separador = rtl::FormatSettings().DecimalSeparator;
    switch (type) {
        case ftSmallint: case ftInteger: case ftWord: case ftLargeint:
            return "um número inteiro, só com algarismos, por exemplo 1000";
        case ftFloat: case ftCurrency: case ftBCD:
            return String("um número só com algarismos e, para as casas decimais, a vírgula (") + separador +
                   "), sem separador de milhar, por exemplo 1000" + separador + "5";
        case ftDate: return "uma data no formato dd/mm/aaaa, por exemplo 31/12/2024";
        case ftDateTime: return "uma data no formato dd/mm/aaaa, com ou sem a hora hh:mm";
        case ftTime: return "uma hora no formato hh:mm";
        default: return "";
    }
}

}  // namespace

void TField::SetAsString(const String& v) {
    if (v.empty()) {
        SetValue(rtl::Null);
        return;
    }
    // A text field keeps at most Size characters.
    if ((dataType_ == ftString) && Size > 0 && rtl::Length(v) > Size) {
        SetValue(Variant(rtl::Copy(v, 1, Size)));
        return;
    }
    try {
        SetValue(Variant(v));
    } catch (const rtl::EConvertError&) {
        // A text that is no value of the field's kind is refused with the
        // field's name and the form the field takes.
        const String forma = FormaEsperada(dataType_);
        if (forma.empty()) throw;
        throw rtl::EConvertError("'" + v + "' não é um valor válido para o campo " + DisplayLabel() + ". Informe " +
                                 forma + ".");
    }
}

String TField::GetText(bool displayText) const {
    if (OnGetText) {
        String text;
        OnGetText(const_cast<TField*>(this), text, displayText);
        return text;
    }
    Variant v = Value();
    if (v.IsNull()) return "";
    // Numbers edit with the display format when they have no edit format;
    // dates use their display format only for display.
    if (IsNumeric()) {
        const String& format = displayText || EditFormat.empty() ? DisplayFormat : EditFormat;
        if (!format.empty())
            return dataType_ == ftCurrency || dataType_ == ftBCD ? rtl::FormatCurr(format, v.AsCurrency())
                                                                 : rtl::FormatFloat(format, v.AsDouble());
    } else if (IsDateTime() && displayText && !DisplayFormat.empty()) {
        return rtl::FormatDateTime(DisplayFormat, v.AsDateTime());
    }
    return AsString();
}

void TField::SetText(const String& text) {
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

TField* CreateField(rtl::TComponent* owner, TFieldType type) {
    switch (type) {
        case ftString: return new TStringField(owner);
        case ftSmallint: return new TSmallintField(owner);
        case ftInteger: return new TIntegerField(owner);
        case ftLargeint: return new TLargeintField(owner);
        case ftWord: return new TWordField(owner);
        case ftBoolean: return new TBooleanField(owner);
        case ftFloat: return new TFloatField(owner);
        case ftCurrency: return new TCurrencyField(owner);
        case ftBCD: return new TBCDField(owner);
        case ftDate: return new TDateField(owner);
        case ftTime: return new TTimeField(owner);
        case ftDateTime: return new TDateTimeField(owner);
        case ftMemo: return new TMemoField(owner);
        case ftBlob: return new TBlobField(owner);
        case ftUnknown: break;
    }
    return new TStringField(owner);
}

}  // namespace db
