#include "platform/db/selectlist.h"

#include "platform/db/sqllexer.h"
#include "platform/rtl/strings.h"

namespace db::sql {

namespace {

// Names that read no column: literals and values of the session or of the
// walk of a hierarchy.
bool IsValueWord(const Token& t) {
    for (const char* word : {"NULL", "TRUE", "FALSE", "SYSDATE", "SYSTIMESTAMP", "USER", "LEVEL", "ROWNUM"})
        if (t.IsWord(word)) return true;
    return false;
}

bool IsName(const Token& t) { return t.Is(TokenKind::Name) || t.Is(TokenKind::QuotedName); }

// The tokens [FROM, TO) of ITEM are a column as stored: "a", "q.a",
// "s.q.a", "*" or "q.*".
bool IsBare(const std::vector<Token>& item, size_t from, size_t to) {
    if (to - from == 1 && item[from].IsSymbol("*")) return true;
    if (to - from == 1 && IsValueWord(item[from])) return false;
    for (size_t i = from; i < to; ++i) {
        const bool last = i + 1 == to;
        if ((i - from) % 2 == 1 ? !item[i].IsSymbol(".") || last
                                : !(IsName(item[i]) || (last && i > from && item[i].IsSymbol("*"))))
            return false;
    }
    return to > from;
}

// The item reads a column as stored: bare, or a text column read as the
// number it holds (TO_NUMBER of the column alone). Such a number compares
// with the column as the text it was read from, so another user's change
// of it is still seen.
bool IsStored(const std::vector<Token>& item) {
    const size_t n = item.size();
    if (n >= 4 && item[0].IsWord("TO_NUMBER") && item[1].IsSymbol("(") && item[n - 1].IsSymbol(")"))
        return IsBare(item, 2, n - 1);
    return IsBare(item, 0, n);
}

// The column name of an alias token as the server gives it.
std::string AliasName(const Token& t) {
    if (t.Is(TokenKind::Name)) return rtl::UpperCase(t.text);
    std::string name;
    for (size_t i = 1; i + 1 < t.text.size(); ++i) {
        name += t.text[i];
        if (t.text[i] == '"') ++i;  // a doubled quote stands for one
    }
    return name;
}

}  // namespace

std::vector<std::string> ComputedColumns(std::string_view statement) {
    std::vector<Token> t;
    for (Token& k : Tokenize(statement))
        if (!k.IsBlank()) t.push_back(std::move(k));
    // A WITH's queries go before the main one: their groups are passed over.
    size_t i = 0;
    int depth = 0;
    if (i < t.size() && t[i].IsWord("WITH"))
        for (++i; i < t.size() && !(depth == 0 && t[i].IsWord("SELECT")); ++i) {
            if (t[i].IsSymbol("(")) ++depth;
            if (t[i].IsSymbol(")")) --depth;
        }
    // The first branch of a set operation may stand in parentheses.
    while (i < t.size() && t[i].IsSymbol("(")) ++i;
    if (i == t.size() || !t[i].IsWord("SELECT")) return {};
    ++i;
    if (i < t.size() && (t[i].IsWord("DISTINCT") || t[i].IsWord("UNIQUE") || t[i].IsWord("ALL"))) ++i;

    std::vector<std::string> computed;
    std::vector<Token> item;
    depth = 0;
    for (; i <= t.size(); ++i) {
        const bool end = i == t.size() || (depth == 0 && (t[i].IsWord("FROM") || t[i].IsWord("INTO") ||
                                                          t[i].IsWord("UNION") || t[i].IsWord("INTERSECT") ||
                                                          t[i].IsWord("MINUS") || t[i].IsWord("EXCEPT") ||
                                                          t[i].IsSymbol(")") || t[i].IsSymbol(";")));
        if (!end && !(depth == 0 && t[i].IsSymbol(","))) {
            if (t[i].IsSymbol("(")) ++depth;
            if (t[i].IsSymbol(")")) --depth;
            item.push_back(t[i]);
            continue;
        }
        if (depth != 0 || item.empty()) return {};
        // An alias ends the item: after AS, or a name after what ends an
        // expression (a name, a literal, a closing parenthesis), END aside.
        std::string alias;
        const size_t n = item.size();
        if (n >= 2 && IsName(item[n - 1]) && !item[n - 1].IsWord("END")) {
            const Token& before = item[n - 2];
            if (before.IsWord("AS")) {
                alias = AliasName(item[n - 1]);
                item.resize(n - 2);
            } else if (IsName(before) || before.Is(TokenKind::String) || before.Is(TokenKind::Number) ||
                       before.IsSymbol(")")) {
                alias = AliasName(item[n - 1]);
                item.resize(n - 1);
            }
        }
        if (item.empty()) return {};
        if (!IsStored(item) && !alias.empty()) computed.push_back(alias);
        item.clear();
        if (i == t.size() || !t[i].IsSymbol(",")) break;
    }
    return computed;
}

}  // namespace db::sql
