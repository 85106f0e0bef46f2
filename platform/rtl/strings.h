#pragma once
// Text routines. Texts are UTF-8; lengths, positions and copies count
// characters (code points), never bytes, as the layouts and windows cut and
// align texts by characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace rtl {

using String = std::string;

// Number of characters of S.
int Length(std::string_view s);
// Count characters of S from the 1-based character Index; out-of-range parts
// are cut as the platform does (Index < 1 counts from 1, Count < 0 gives "").
String Copy(std::string_view s, int index, int count);
// The same characters as a view of S.
std::string_view CopyView(std::string_view s, int index, int count);
// 1-based character position of the first Sub in S, 0 when absent or Sub empty.
int Pos(std::string_view sub, std::string_view s);
// Pos starting the search at the 1-based character Offset.
int PosEx(std::string_view sub, std::string_view s, int offset = 1);

// Remove characters up to and including blank (control characters too).
String Trim(std::string_view s);
String TrimLeft(std::string_view s);
String TrimRight(std::string_view s);

// ASCII letters only.
String UpperCase(std::string_view s);
String LowerCase(std::string_view s);
// Every letter of every script, as the database server converts it (the
// C.UTF-8 locale), except where the converted letter would take another
// number of bytes in UTF-8.
String AnsiUpperCase(std::string_view s);
String AnsiLowerCase(std::string_view s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
String StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                     TReplaceFlags flags);

String IntToStr(int64_t value);
// Decimal (or $hex) with optional sign and leading blanks; EConvertError
// "'X' is not a valid integer value" otherwise.
int StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& value);

// The text between single quotes, inner quotes doubled.
String QuotedStr(std::string_view s);

// ASCII case-insensitive comparison (the platform's CompareText): <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Comparison ignoring the case of every letter.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// N copies of the character C (a UTF-8 sequence).
String StringOfChar(std::string_view c, int count);

// UTF-8 helpers shared by the layers above.
namespace utf8 {
// Byte offset of the 1-based character Index (s.size() past the end).
size_t ByteOffset(std::string_view s, int index);
// Decode the character at byte offset I, advancing I; invalid bytes decode as
// themselves (Latin-1) so that no text is ever lost.
char32_t Next(std::string_view s, size_t& i);
void Append(String& out, char32_t c);
}  // namespace utf8

}  // namespace rtl
