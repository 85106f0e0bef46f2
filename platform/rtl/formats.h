#pragma once
// Format settings and the conversions between numbers, dates and texts.
// The system's settings are Brazilian: decimal ",", thousands ".", dates
// "dd/mm/yyyy", times "hh:nn:ss".

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace rtl {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    String ShortDateFormat = "dd/mm/yyyy";
    String LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    String ShortTimeFormat = "hh:nn";
    String LongTimeFormat = "hh:nn:ss";
    String ShortMonthNames[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                  "jul", "ago", "set", "out", "nov", "dez"};
    String LongMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",
                                 "maio",    "junho",     "julho",    "agosto",
                                 "setembro", "outubro",  "novembro", "dezembro"};
    String ShortDayNames[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    String LongDayNames[7] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                              "quinta-feira", "sexta-feira", "sábado"};
};

// The process-wide settings that every conversion without explicit settings
// uses (the library sets ShortDateFormat at load time).
TFormatSettings& FormatSettings();

// FormatFloat's mask language: '0' digit, '#' optional digit, '.' decimal
// point, ',' thousands grouping, up to three sections "pos;neg;zero",
// "..." and '...' literals, any other character as it stands. Values are
// rounded half away from zero on their shortest decimal form.
String FormatFloat(std::string_view format, double value);
String FormatFloat(std::string_view format, double value, const TFormatSettings& fs);
// The same mask over the exact money value.
String FormatCurr(std::string_view format, Currency value);
String FormatCurr(std::string_view format, Currency value, const TFormatSettings& fs);

// Fifteen significant digits, general format ("1,5", "1E20").
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& fs);
String CurrToStr(Currency value);
// FloatToStr of the number written in TEXT as a database writes one (an
// optional "-", digits, "." and digits) without converting it, where the
// number's digits are few enough for that; false otherwise.
bool PlainDecimalToStr(std::string_view text, String& out);
bool PlainDecimalToStr(std::string_view text, String& out, const TFormatSettings& fs);
// FormatFloat (with the process-wide settings) of the number written in
// TEXT as PlainDecimalToStr reads one, laid out from the text's own digits
// where those are the double's own (few enough, on a mask of placeholders
// alone) and it is not zero once rounded; false otherwise.
bool FormatPlainDecimal(std::string_view format, std::string_view text, String& out);
// A format of FormatFloat read once, for a layout that writes many values
// with it.
class NumberFormat {
public:
    explicit NumberFormat(std::string_view format);
    ~NumberFormat();
    NumberFormat(NumberFormat&&) noexcept;
    const String& Text() const { return text_; }
    // FormatPlainDecimal with this format.
    bool PlainDecimal(std::string_view text, String& out) const;

private:
    struct Read;
    String text_;
    std::unique_ptr<const Read> read_;
};
// DateTimeToStr (DATE: DateToStr) of the moment written in TEXT as a
// database writes one ("2024-03-01", "2024-03-01 10:20:30[.123456]")
// without converting it, where the settings write it as "dd/mm/yyyy" and
// "hh:nn:ss"; false otherwise.
bool IsoDateTimeToStr(std::string_view text, bool date, String& out);

// The two above written into a buffer of the caller's, so that a reader of
// many values makes each text once, where it keeps it: the length written,
// 0 where they decline.
constexpr size_t kShortTextSize = 32;
using ShortText = char[kShortTextSize];
size_t PlainDecimalText(std::string_view text, ShortText& out, const TFormatSettings& fs);
size_t IsoDateTimeText(std::string_view text, bool date, ShortText& out, const TFormatSettings& fs);

// Decimal separator of the settings, optional sign, digits and exponent, no
// thousands separators; EConvertError "'X' is not a valid floating point value".
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);
Currency StrToCurr(std::string_view s);
// The money value of a double, rounded half away from zero on its shortest
// decimal form (2.675 stays 2.675); EOverflow out of range.
Currency FloatToCurr(double value);

// FormatDateTime's codes: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes
// after h), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, c, t, tt, '/', ':',
// quoted literals.
String FormatDateTime(std::string_view format, TDateTime dt);
String FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs);
String DateToStr(TDateTime dt);
String TimeToStr(TDateTime dt);
// Date and time; the time is left out at midnight, as on the platform.
String DateTimeToStr(TDateTime dt);

// dd/mm/yyyy in the order of the short date format (one or two digits for day
// and month, four for the year, a real calendar day); EConvertError
// "'X' is not a valid date".
TDateTime StrToDate(std::string_view s);
bool TryStrToDate(std::string_view s, TDateTime& value);
TDateTime StrToDateDef(std::string_view s, TDateTime def);
// A date optionally followed by hh:nn[:ss]; "'X' is not a valid date and time".
TDateTime StrToDateTime(std::string_view s);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
TDateTime StrToTime(std::string_view s);

}  // namespace rtl
