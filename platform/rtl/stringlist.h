#pragma once
// TStrings / TStringList: the platform's list of text lines, used for SQL
// texts, parameters (name=value lines) and comma texts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

class TStrings {
public:
    TStrings() = default;
    TStrings(std::initializer_list<String> lines);
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Index checked: EListError "List index out of bounds (N)".
    const String& Strings(int index) const;
    void SetStrings(int index, std::string_view s);
    const String& operator[](int index) const { return Strings(index); }

    int Add(std::string_view s);
    void Insert(int index, std::string_view s);
    void Delete(int index);
    void Clear();
    // Case-insensitive, as the platform's default list; -1 when absent.
    int IndexOf(std::string_view s) const;
    void Assign(const TStrings& other);
    void AddStrings(const TStrings& other);

    // Every line followed by CR LF; setting splits at CR LF, LF or CR.
    String Text() const;
    void SetText(std::string_view text);

    // Items joined by commas, quoted with " when they hold blanks, commas,
    // quotes or control characters; setting parses the platform's way
    // (blanks separate unquoted items, "" inside quotes is one quote).
    String CommaText() const;
    void SetCommaText(std::string_view text);

    // name=value lines.
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    int IndexOfName(std::string_view name) const;  // case-insensitive
    String Values(std::string_view name) const;    // "" when absent
    // An empty value removes the line, as on the platform.
    void SetValues(std::string_view name, std::string_view value);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Runs after every change (a query re-reads its statement on it).
    std::function<void()> OnChange;
    virtual void Changed() {
        if (OnChange) OnChange();
    }

protected:
    std::vector<String> items_;
};

class TStringList : public TStrings {
public:
    using TStrings::TStrings;
};

}  // namespace rtl
