// Rewrites of functions and operators whose Oracle meaning PostgreSQL's
// namesakes do not keep: NVL and DECODE resolve no type from untyped binds
// and literals, || gives NULL when one side is NULL, and UPPER, LOWER and
// LIKE take no numbers or dates. Where Oracle converts a value to text the
// stand-in function torel_char gives the text Oracle would.

#include "platform/db/postgres/rewrite.h"

#include <algorithm>

#include "platform/rtl/strings.h"

namespace db::postgres::rewrite {

namespace {

// Words that never start an operand.
bool Reserved(const Token& k) {
    static constexpr std::string_view words[] = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "END", "AS", "IS", "IN",
        "LIKE", "BETWEEN", "ON", "BY", "SET", "VALUES", "INTO", "JOIN", "HAVING", "UNION", "DISTINCT",
        "EXISTS", "ALL", "ANY", "SOME", "ESCAPE", "ORDER", "GROUP", "WITH", "USING", "PRIOR", "RETURNING"};
    if (k.kind != TokenKind::Name) return false;
    for (std::string_view w : words)
        if (Is(k, w)) return true;
    return false;
}

// The end of the primary expression starting at i, or i when none starts
// there: a group, a CASE, a literal, a bind, a name or a call.
size_t Primary(const Tokens& t, size_t i) {
    if (i >= t.size()) return i;
    const Token& k = t[i];
    if (k.IsSymbol("(")) return std::min(Close(t, i) + 1, t.size());
    if (Is(k, "CASE")) return std::min(CaseEnd(t, i) + 1, t.size());
    if (k.kind == TokenKind::String || k.kind == TokenKind::Number || k.kind == TokenKind::Bind) return i + 1;
    if (!ChainStart(t, i) || Reserved(k)) return i;
    size_t last = Chain(t, i).back();
    size_t open = Next(t, last);
    return AtSymbol(t, open, "(") ? std::min(Close(t, open) + 1, t.size()) : last + 1;
}

bool Arithmetic(const Tokens& t, size_t i) {
    return AtSymbol(t, i, "+") || AtSymbol(t, i, "-") || AtSymbol(t, i, "*") || AtSymbol(t, i, "/");
}

// The end of an operand of || (a sum or product of primaries, which bind at
// least as tightly), or npos when none starts at i.
size_t Operand(const Tokens& t, size_t i) {
    for (;;) {
        while (AtSymbol(t, i, "+") || AtSymbol(t, i, "-")) i = Next(t, i);
        size_t end = Primary(t, i);
        if (end == i) return npos;
        size_t after = Skip(t, end);
        if (!Arithmetic(t, after)) return end;
        i = Next(t, after);
    }
}

// The start of the primary expression ending at i, or npos.
size_t PrimaryBefore(const Tokens& t, size_t i) {
    if (i == npos) return npos;
    if (t[i].IsSymbol(")")) {
        size_t open = Open(t, i);
        size_t name = open == npos ? npos : Prev(t, open);
        if (name == npos || !IsName(t, name) || Reserved(t[name])) return open;
        i = name;
    } else if (!IsName(t, i)) {
        return t[i].kind == TokenKind::Number || t[i].kind == TokenKind::Bind ? i : npos;
    }
    while (i >= 2 && t[i - 1].IsSymbol(".") && IsName(t, i - 2)) i -= 2;
    return Reserved(t[i]) ? npos : i;
}

std::string Decode(const Tokens& t, const std::vector<Range>& args) {
    // Oracle's DECODE finds NULL equal to NULL.
    const std::string subject = "(" + Text(t, args[0]) + ")";
    std::string out = "CASE";
    size_t n = 1;
    for (; n + 1 < args.size(); n += 2) {
        const std::string search = Text(t, args[n]);
        out += " WHEN " + subject + (rtl::SameText(search, "NULL") ? " IS NULL" : " IS NOT DISTINCT FROM (" + search + ")") +
               " THEN " + Text(t, args[n + 1]);
    }
    if (n < args.size()) out += " ELSE " + Text(t, args[n]);
    return out + " END";
}

void Functions(Tokens& t) {
    for (size_t i = t.size(); i-- > 0;) {
        if (t[i].kind != TokenKind::Name || !ChainStart(t, i) || AtSymbol(t, i + 1, ".")) continue;
        const size_t open = Next(t, i);
        if (!AtSymbol(t, open, "(")) continue;
        const size_t close = Close(t, open);
        if (close == t.size()) continue;
        const std::vector<Range> args = Split(t, {open + 1, close}, ",");
        std::string text;
        if (Is(t[i], "NVL") && args.size() == 2) {
            text = "COALESCE(" + Text(t, args[0]) + ", " + Text(t, args[1]) + ")";
        } else if (Is(t[i], "DECODE") && args.size() >= 3) {
            text = Decode(t, args);
        } else if (Is(t[i], "WM_CONCAT") && args.size() == 1) {
            size_t first = Skip(t, args[0].begin);
            bool distinct = At(t, first, "DISTINCT");
            text = std::string("string_agg(") + (distinct ? "DISTINCT " : "") + "torel_char(" +
                   Text(t, {distinct ? first + 1 : first, args[0].end}) + "), ',')";
        } else if ((Is(t[i], "UPPER") || Is(t[i], "LOWER")) && args.size() == 1) {
            text = t[i].text + "(torel_char(" + Text(t, args[0]) + "))";
        } else {
            continue;
        }
        Splice(t, {i, close + 1}, text);
    }
}

// a || b || c: Oracle takes NULL as the empty text, and the empty text as NULL.
void Concatenations(Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        size_t end = t[i].IsBlank() ? npos : Operand(t, i);
        if (end == npos || !AtSymbol(t, Skip(t, end), "||")) continue;
        std::vector<Range> operands{{i, end}};
        size_t op = Skip(t, end);
        while (AtSymbol(t, op, "||")) {
            size_t b = Next(t, op), e = Operand(t, b);
            if (e == npos) break;
            operands.push_back({b, e});
            op = Skip(t, e);
        }
        if (AtSymbol(t, op, "||")) continue;
        std::string text = "NULLIF(concat(";
        for (size_t n = 0; n < operands.size(); ++n)
            text += (n ? ", " : "") + std::string("torel_char(") + Text(t, operands[n]) + ")";
        Splice(t, {i, operands.back().end}, text + "), '')");
    }
}

// Oracle's LIKE also matches numbers and dates, by their text.
void LikeOperands(Tokens& t) {
    for (size_t i = t.size(); i-- > 0;) {
        if (!Is(t[i], "LIKE")) continue;
        size_t end = Prev(t, i);
        if (At(t, end, "NOT")) end = Prev(t, end);
        size_t begin = PrimaryBefore(t, end);
        if (begin == npos) continue;
        Splice(t, {begin, end + 1}, "torel_char(" + Text(t, {begin, end + 1}) + ")");
        i = begin;
    }
}

}  // namespace

void Expressions(Tokens& t) {
    Functions(t);
    Concatenations(t);
    LikeOperands(t);
}

}  // namespace db::postgres::rewrite
