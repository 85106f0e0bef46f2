#include "platform/db/postgres/rewrite.h"

#include "platform/rtl/strings.h"

namespace db::postgres::rewrite {

size_t Skip(const Tokens& t, size_t i) {
    while (i < t.size() && t[i].IsBlank()) ++i;
    return i;
}

size_t Prev(const Tokens& t, size_t i) {
    while (i-- > 0)
        if (!t[i].IsBlank()) return i;
    return npos;
}

size_t Close(const Tokens& t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].IsSymbol("(")) ++depth;
        else if (t[i].IsSymbol(")") && --depth == 0) return i;
    }
    return t.size();
}

size_t Open(const Tokens& t, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (t[i].IsSymbol(")")) ++depth;
        else if (t[i].IsSymbol("(") && --depth == 0) return i;
    }
    return npos;
}

size_t CaseEnd(const Tokens& t, size_t i) {
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (Is(t[i], "CASE")) ++depth;
        else if (Is(t[i], "END") && --depth == 0) return i;
    }
    return t.size();
}

bool Is(const Token& k, std::string_view word) {
    if (k.kind != TokenKind::Name || k.text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((k.text[i] | 0x20) != (word[i] | 0x20)) return false;  // names and words are letters, digits, _ $ #
    return true;
}

bool At(const Tokens& t, size_t i, std::string_view word) { return i < t.size() && Is(t[i], word); }

bool AtSymbol(const Tokens& t, size_t i, std::string_view symbol) { return i < t.size() && t[i].IsSymbol(symbol); }

bool IsName(const Tokens& t, size_t i) {
    return i < t.size() && (t[i].kind == TokenKind::Name || t[i].kind == TokenKind::QuotedName);
}

std::string Key(const Token& token) {
    if (token.kind != TokenKind::QuotedName) return rtl::LowerCase(token.text);
    std::string inner = token.text.substr(1, token.text.size() >= 2 ? token.text.size() - 2 : 0);
    return rtl::StringReplace(inner, "\"\"", "\"", rtl::rfReplaceAll);
}

bool ChainStart(const Tokens& t, size_t i) { return IsName(t, i) && !(i > 0 && t[i - 1].IsSymbol(".")); }

std::vector<size_t> Chain(const Tokens& t, size_t i) {
    std::vector<size_t> parts{i};
    while (AtSymbol(t, i + 1, ".") && IsName(t, i + 2)) {
        i += 2;
        parts.push_back(i);
    }
    return parts;
}

bool SubqueryAt(const Tokens& t, size_t i) {
    return AtSymbol(t, i, "(") && (At(t, Next(t, i), "SELECT") || At(t, Next(t, i), "WITH"));
}

bool IsSelectItem(const Tokens& t, size_t i) {
    const size_t before = Prev(t, i), after = Next(t, i);
    if (before == npos || !(AtSymbol(t, after, ",") || At(t, after, "FROM"))) return false;
    if (Is(t[before], "SELECT") || Is(t[before], "DISTINCT")) return true;
    if (!t[before].IsSymbol(",")) return false;
    // Back to the SELECT of the same level; a '(' on the way means a call's arguments.
    int depth = 0;
    for (size_t j = before; j-- > 0;) {
        if (t[j].IsSymbol(")")) ++depth;
        else if (t[j].IsSymbol("(") && depth-- == 0) return false;
        else if (depth == 0 && Is(t[j], "SELECT")) return true;
        else if (depth == 0 && (Is(t[j], "FROM") || Is(t[j], "WHERE") || Is(t[j], "BY"))) return false;
    }
    return false;
}

std::vector<Range> Split(const Tokens& t, Range r, std::string_view separator) {
    std::vector<Range> parts;
    size_t start = r.begin;
    int depth = 0;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Token& k = t[i];
        if (k.IsSymbol("(")) ++depth;
        else if (k.IsSymbol(")")) --depth;
        else if (depth == 0 && (k.IsSymbol(separator) || Is(k, separator))) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, r.end});
    return parts;
}

std::string Text(const Tokens& t, Range r) {
    size_t b = Skip(t, r.begin);
    size_t e = r.end;
    while (e > b && t[e - 1].IsBlank()) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) {
        if (t[i].kind == TokenKind::Bind) out += ':';
        out += t[i].text;
    }
    return out;
}

size_t Splice(Tokens& t, Range r, std::string_view text) {
    Tokens replacement = sql::Tokenize(text);
    const size_t n = replacement.size();
    t.erase(t.begin() + std::ptrdiff_t(r.begin), t.begin() + std::ptrdiff_t(r.end));
    t.insert(t.begin() + std::ptrdiff_t(r.begin), std::make_move_iterator(replacement.begin()),
             std::make_move_iterator(replacement.end()));
    return r.begin + n;
}

}  // namespace db::postgres::rewrite
