/*
 * TStrings keeps its lines in a vector of strings, and every method that changes them ends by
 * calling Changed(), which runs OnChange when one is set. Reads and writes at an index go through
 * CheckIndex, which throws EListError outside the list. Text and SetText join and split lines,
 * CommaText and SetCommaText write and parse the quoted comma form, and the name=value helpers
 * split each line at its first '='.
 */
#include "platform/rtl/stringlist.h"

#include <algorithm>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// Every byte up to the space counts as blank, control characters and NUL included; UTF-8 bytes
// (0x80 and up) never do.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

void CheckIndex(int index, int limit) {
    // LIMIT is inclusive: reads pass Count() - 1, so an empty list rejects every index, while
    // Insert passes Count() so a line can go after the last one.
    if (index < 0 || index > limit) throw EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
}

// Reads a "quoted" item starting at the opening quote at I: a doubled quote
// inside stands for one. Leaves I after the closing quote (the end of the
// text when the quote is never closed).
String ExtractQuoted(std::string_view text, size_t& i) {
    String out;
    for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
            if (i + 1 >= text.size() || text[i + 1] != '"') {
                ++i;
                break;
            }
            ++i;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

TStrings::TStrings(std::initializer_list<String> lines) : items_(lines) {}

const String& TStrings::Strings(int index) const {
    CheckIndex(index, Count() - 1);
    return items_[index];
}

void TStrings::SetStrings(int index, std::string_view s) {
    CheckIndex(index, Count() - 1);
    items_[index] = s;
    Changed();
}

int TStrings::Add(std::string_view s) {
    items_.emplace_back(s);
    Changed();
    // The new line is always last, so its index is Count() - 1.
    return Count() - 1;
}

void TStrings::Insert(int index, std::string_view s) {
    CheckIndex(index, Count());
    items_.emplace(items_.begin() + index, s);
    Changed();
}

void TStrings::Delete(int index) {
    CheckIndex(index, Count() - 1);
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    items_.clear();
    Changed();
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i) {
        // AnsiSameText ignores the case of letters of every script, not only ASCII.
        if (AnsiSameText(items_[i], s)) return i;
    }
    return -1;
}

void TStrings::Assign(const TStrings& other) {
    // Only the lines are copied; this list keeps its own OnChange.
    items_ = other.items_;
    Changed();
}

void TStrings::AddStrings(const TStrings& other) {
    const std::vector<String> lines = other.items_;  // OTHER may be this list
    items_.insert(items_.end(), lines.begin(), lines.end());
    Changed();
}

String TStrings::Text() const {
    String out;
    // The last line gets CR LF too, and SetText drops nothing after a final separator, so {"a",
    // ""} becomes "a\r\n\r\n" and reads back as the same two lines.
    for (const auto& line : items_) out.append(line).append("\r\n");
    return out;
}

void TStrings::SetText(std::string_view text) {
    items_.clear();
    for (size_t i = 0; i < text.size();) {
        // No separator left gives npos, which min turns into the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", i), text.size());
        items_.emplace_back(text.substr(i, end - i));
        // CR LF takes two bytes and a lone CR or LF one, so "a\n\nb" gives "a", "" and "b".
        i = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    Changed();
}

String TStrings::CommaText() const {
    // A lone empty item is written as "", because an empty text would read back as no items at
    // all.
    if (Count() == 1 && items_[0].empty()) return "\"\"";
    String out;
    for (size_t k = 0; k < items_.size(); ++k) {
        const String& item = items_[k];
        if (k > 0) out += ',';
        bool quote = false;
        // An empty item among others is not quoted: {"", ""} becomes "," and reads back as two
        // empty items.
        for (char c : item) quote = quote || IsBlank(c) || c == ',' || c == '"';
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            out += c;
            if (c == '"') out += c;
        }
        out += '"';
    }
    return out;
}

void TStrings::SetCommaText(std::string_view text) {
    items_.clear();
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        if (text[i] == '"') {
            items_.push_back(ExtractQuoted(text, i));
            while (i < text.size() && !IsBlank(text[i]) && text[i] != ',') ++i;  // junk after the quote
        } else {
            const size_t start = i;
            while (i < text.size() && !IsBlank(text[i]) && text[i] != ',') ++i;
            items_.emplace_back(text.substr(start, i - start));
        }
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            // Without this, "a," would give only a, since the loop ends at the end of the text.
            if (i + 1 == text.size()) items_.emplace_back();  // a trailing comma ends with an empty item
            ++i;
            skipBlanks();
        }
    }
    Changed();
}

String TStrings::Names(int index) const {
    const String& line = Strings(index);
    // Only the first '=' splits, so values may hold '='; a line without one has an empty name and
    // value.
    const size_t eq = line.find('=');
    return eq == String::npos ? String() : line.substr(0, eq);
}

String TStrings::ValueFromIndex(int index) const {
    const String& line = Strings(index);
    const size_t eq = line.find('=');
    return eq == String::npos ? String() : line.substr(eq + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const size_t eq = items_[i].find('=');
        // A line without '=' never matches, even when it equals NAME.
        if (eq != String::npos && AnsiSameText(std::string_view(items_[i]).substr(0, eq), name)) return i;
    }
    return -1;
}

String TStrings::Values(std::string_view name) const {
    const int i = IndexOfName(name);
    // An absent name and an empty value both give "".
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(std::string_view name, std::string_view value) {
    const int i = IndexOfName(name);
    String line = String(name) + "=" + String(value);
    // Only the first line with NAME is removed or replaced, and a replaced line takes NAME as the
    // caller spelled it; Changed runs even when nothing changed.
    if (value.empty()) {
        if (i >= 0) items_.erase(items_.begin() + i);
    } else if (i < 0) {
        items_.push_back(std::move(line));
    } else {
        items_[i] = std::move(line);
    }
    Changed();
}

}  // namespace rtl
