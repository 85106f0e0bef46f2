#pragma once
// Small types the window model shares: sets of flags, colours, alignment,
// cursors, modal results and the event signatures.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/db/field.h"

namespace ui {

using rtl::String;
using rtl::Variant;
using Word = uint16_t;
// One typed character (a code point); 0 means "swallowed".
using Char = char32_t;

// The platform's set of enumeration values: Shift.Contains(ssCtrl),
// Options << dgEditing, Options >> dgTabs.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) bits_ |= Bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& operator<<(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& operator>>(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr uint64_t Bit(E e) { return uint64_t(1) << static_cast<unsigned>(e); }
    static constexpr TSet FromBits(uint64_t b) {
        TSet s;
        s.bits_ = b;
        return s;
    }
    uint64_t bits_ = 0;
};

// Colours as the platform stores them: 0x00BBGGRR, system colours with the
// high byte set.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = TColor(0xFF00000F);
constexpr TColor clMenu = TColor(0xFF000004);
constexpr TColor clWindow = TColor(0xFF000005);
constexpr TColor clWindowText = TColor(0xFF000008);
constexpr TColor clInfoBk = TColor(0xFF000018);

using db::TAlignment;
using enum db::TAlignment;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

// Mouse cursors of Screen->Cursor.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;

// What a modal window hands back; the message dialogs return the same values.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

using TNotifyEvent = std::function<void(rtl::TComponent* Sender)>;

// Components whose text properties a translation can read and write by
// name, as it would through published properties: "Caption", "Hint",
// "Text", "Items", "Lines", "Columns[2].Title.Caption".
class TTextProperties {
public:
    virtual ~TTextProperties() = default;
    // False when the component has no such property.
    virtual bool GetTextProperty(std::string_view name, String& value) const = 0;
    virtual bool SetTextProperty(std::string_view name, const String& value) = 0;
};

// Raised when the model is asked for something the window system refuses
// ("Um controle desabilitado ou invisível não pode receber o foco").
class EInvalidOperation : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EInvalidOperation"; }
};

}  // namespace ui
