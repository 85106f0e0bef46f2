// Rewrites of functions and operators whose Oracle meaning PostgreSQL's
// namesakes do not keep: NVL and DECODE resolve no type from untyped binds
// and literals and take their type from every branch, || gives NULL when one
// side is NULL, / between whole numbers drops the fraction, GREATEST, LEAST
// and REPLACE skip NULLs, RR years are unknown, UPPER, LOWER and LIKE take no
// numbers or dates, and LIKE takes the backslash for an escape. Where Oracle
// converts a value to text the stand-in function torel_char gives the text
// Oracle would.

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
// there: a group, a CASE, a literal (also DATE '...'), a bind, a name or a call.
size_t Primary(const Edits& e, size_t i) {
    const Tokens& t = e.tokens();
    if (i >= t.size()) return i;
    const Token& k = t[i];
    if (k.IsSymbol("(")) return std::min(e.Close(i) + 1, t.size());
    if (Is(k, "CASE")) return std::min(e.CaseEnd(i) + 1, t.size());
    if (k.kind == TokenKind::String || k.kind == TokenKind::Number || k.kind == TokenKind::Bind) return i + 1;
    if (!ChainStart(t, i) || Reserved(k)) return i;
    const size_t after = Next(t, i);
    if ((Is(k, "DATE") || Is(k, "TIMESTAMP")) && after < t.size() && t[after].kind == TokenKind::String) return after + 1;
    size_t last = Chain(t, i).back();
    size_t open = Next(t, last);
    return AtSymbol(t, open, "(") ? std::min(e.Close(open) + 1, t.size()) : last + 1;
}

bool Arithmetic(const Tokens& t, size_t i) {
    return AtSymbol(t, i, "+") || AtSymbol(t, i, "-") || AtSymbol(t, i, "*") || AtSymbol(t, i, "/");
}

// The ends of the operands of || (sums or products of primaries, which bind
// at least as tightly): every primary of one sum ends where the sum ends, so
// each is worked out once.
class Operands {
public:
    explicit Operands(const Edits& e) : e_(e), end_(TakeSpare<std::vector<size_t>>()) {
        end_.assign(e.tokens().size(), kUnknown);
    }
    ~Operands() { GiveSpare(end_); }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;

    // The end of the operand starting at i, or npos when none starts there.
    size_t End(size_t i) {
        const Tokens& t = e_.tokens();
        std::vector<size_t> seen;
        size_t end = npos;
        for (;;) {
            if (i < end_.size() && end_[i] != kUnknown) {
                end = end_[i];
                break;
            }
            seen.push_back(i);
            size_t p = i;
            while (AtSymbol(t, p, "+") || AtSymbol(t, p, "-")) p = Next(t, p);
            size_t primary = Primary(e_, p);
            if (primary == p) break;
            size_t after = Skip(t, primary);
            if (!Arithmetic(t, after)) {
                end = primary;
                break;
            }
            i = Next(t, after);
        }
        for (size_t s : seen)
            if (s < end_.size()) end_[s] = end;
        return end;
    }

private:
    static constexpr size_t kUnknown = npos - 1;
    const Edits& e_;
    std::vector<size_t> end_;
};

// The start of the primary expression ending at i, or npos.
size_t PrimaryBefore(const Edits& e, size_t i) {
    const Tokens& t = e.tokens();
    if (i == npos) return npos;
    if (t[i].IsSymbol(")")) {
        size_t open = e.Open(i);
        size_t name = open == npos ? npos : Prev(t, open);
        if (name == npos || !IsName(t, name) || Reserved(t[name])) return open;
        i = name;
    } else if (!IsName(t, i)) {
        return t[i].kind == TokenKind::Number || t[i].kind == TokenKind::Bind ? i : npos;
    }
    while (i >= 2 && t[i - 1].IsSymbol(".") && IsName(t, i - 2)) i -= 2;
    return Reserved(t[i]) ? npos : i;
}

bool IsLiteral(const Tokens& t, Range r) {
    Range s = Trim(t, r);
    if (s.end != s.begin + 1) return false;
    const Token& k = t[s.begin];
    return k.kind == TokenKind::String || k.kind == TokenKind::Number || k.kind == TokenKind::Bind || Is(k, "NULL");
}

bool IsText(const Tokens& t, Range r) {
    Range s = Trim(t, r);
    return s.end == s.begin + 1 && t[s.begin].kind == TokenKind::String;
}

// A whole number written in r (12, -1) becomes the text literal '12', '-1':
// a text that the server reads as the type of what it meets, so that the
// value takes the type of the other operand, as Oracle converts it.
bool QuoteWholeNumber(Edits& e, Range r) {
    const Tokens& t = e.tokens();
    Range s = Trim(t, r);
    if (s.begin == s.end) return false;
    const bool sign = t[s.begin].IsSymbol("-") || t[s.begin].IsSymbol("+");
    const size_t n = sign ? Next(t, s.begin) : s.begin;
    if (n + 1 != s.end || t[n].kind != TokenKind::Number) return false;
    for (char c : t[n].text)
        if (c < '0' || c > '9') return false;
    if (sign) e.Replace({s.begin, n}, "");
    e.Replace(n, "'" + std::string(sign && t[s.begin].IsSymbol("-") ? "-" : "") + t[n].text + "'");
    return true;
}

// The text of r where Oracle expects a text: a number literal quoted, any
// other value through torel_char.
void AsText(Edits& e, Range r) {
    const Tokens& t = e.tokens();
    if (IsText(t, r) || (IsLiteral(t, r) && Is(t[Skip(t, r.begin)], "NULL")) || QuoteWholeNumber(e, r)) return;
    Range s = Trim(t, r);
    if (s.begin == s.end) return;
    e.Before(s.begin, "torel_char(");
    e.After(s.end - 1, ")");
}

// DECODE(x, s1, r1, ..., default) as CASE WHEN, where NULL finds NULL as in
// Oracle. Its type is that of the first result: after a text every other
// result is a text too.
void Decode(Edits& e, size_t name, size_t close, const std::vector<Range>& args) {
    const Tokens& t = e.tokens();
    Pieces subject("(");
    subject += Trim(t, args[0]);
    subject += ")";
    e.Replace(name, "CASE");
    e.Replace({args[0].begin - 1, args[0].end}, "");
    // The comma before argument n, with the blanks after it.
    auto comma = [&](size_t n) { return Range{args[n].begin - 1, Skip(t, args[n].begin)}; };
    auto when = [&](std::string_view test) {
        Pieces p(" WHEN ");
        p.Append(subject);
        p += test;
        return p;
    };
    size_t n = 1;
    for (; n + 1 < args.size(); n += 2) {
        if (IsLiteral(t, args[n]) && Is(t[Skip(t, args[n].begin)], "NULL")) {
            e.Replace({comma(n).begin, args[n].end}, when(" IS NULL"));
            e.Replace(comma(n + 1), " THEN ");
        } else {
            e.Replace(comma(n), when(" IS NOT DISTINCT FROM ("));
            e.Replace(comma(n + 1), ") THEN ");
        }
    }
    if (n < args.size()) e.Replace(comma(n), " ELSE ");
    e.Replace(close, " END");
    if (IsText(t, args[2]))
    {
        for (size_t r = 4; r < args.size(); r += 2) AsText(e, args[r]);
        if (args.size() % 2 == 0) AsText(e, args.back());
    }
}

// Oracle's RR and RRRR in a date format literal: the years of two digits
// read by the century rule, written as the last two digits. For reading,
// both become YYYY (torel_rr then puts a year of two digits in its
// century); for writing, YY and YYYY. True when the format had any.
bool RoundYears(std::string& literal, bool reading) {
    std::string out;
    bool quoted = false, found = false;
    auto r = [&](size_t i) { return i < literal.size() && (literal[i] | 0x20) == 'r'; };
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '"') quoted = !quoted;
        if (quoted || !r(i) || !r(i + 1)) {
            out += literal[i];
            continue;
        }
        const bool four = r(i + 2) && r(i + 3);
        out += reading || four ? "YYYY" : "YY";
        i += four ? 3 : 1;
        found = true;
    }
    if (found) literal = out;
    return found;
}

void Functions(Tokens& t) {
    Edits e(t);
    for (size_t i = t.size(); i-- > 0;) {
        if (t[i].kind != TokenKind::Name || !ChainStart(t, i) || AtSymbol(t, i + 1, ".")) continue;
        const size_t open = Next(t, i);
        if (!AtSymbol(t, open, "(")) continue;
        const size_t close = e.Close(open);
        if (close == t.size()) continue;
        const std::vector<Range> args = e.Split({open + 1, close}, ",");
        if (Is(t[i], "NVL") && args.size() == 2) {
            // The type of the first argument: NVL(NOME, 0) is a text.
            e.Replace(i, "COALESCE");
            if (!IsLiteral(t, args[0])) QuoteWholeNumber(e, args[1]);
        } else if (Is(t[i], "NVL2") && args.size() == 3) {
            // A CASE takes the widest of its numeric results, as Oracle's
            // NVL2 does, where the extension's function wants one type for
            // both; after anything but a literal a whole number goes as
            // text, to take the second argument's type, as with NVL.
            e.Replace(i, "CASE WHEN ");
            // A bind alone has no type the server could find; any does for
            // the test.
            const Range tested = Trim(t, args[0]);
            if (tested.end == tested.begin + 1 && t[tested.begin].kind == TokenKind::Bind) {
                e.Before(tested.begin, "CAST(");
                e.After(tested.begin, " AS text)");
            }
            e.Replace(args[1].begin - 1, ") IS NOT NULL THEN");
            e.Replace(args[2].begin - 1, " ELSE");
            e.Replace(close, " END");
            if (!IsLiteral(t, args[1])) QuoteWholeNumber(e, args[2]);
        } else if (Is(t[i], "DECODE") && args.size() >= 3) {
            Decode(e, i, close, args);
        } else if (Is(t[i], "WM_CONCAT") && args.size() == 1) {
            size_t first = Skip(t, args[0].begin);
            e.Replace(i, "string_agg");
            if (At(t, first, "DISTINCT")) e.Replace({first, Skip(t, first + 1)}, t[first].text + " torel_char(");
            else e.After(open, "torel_char(");
            e.Before(close, "), ','");
        } else if (Is(t[i], "LISTAGG") && (args.size() == 1 || args.size() == 2)) {
            // LISTAGG(x, sep) WITHIN GROUP (ORDER BY o): the ordered
            // string_agg; without a separator the texts are joined as they are.
            const size_t within = Next(t, close), group = Next(t, within), order = Next(t, group);
            if (!At(t, within, "WITHIN") || !At(t, group, "GROUP") || !AtSymbol(t, order, "(")) continue;
            const size_t orderClose = e.Close(order);
            if (orderClose == t.size()) continue;
            e.Replace(i, "string_agg");
            e.After(open, "torel_char(");
            Pieces tail(args.size() == 1 ? "), '' " : " ");
            if (args.size() == 2) e.Before(args[0].end, ")");  // the comma
            tail += Range{Next(t, order), orderClose};
            tail += ")";
            e.Replace(Range{close, orderClose + 1}, tail);
        } else if ((Is(t[i], "UPPER") || Is(t[i], "LOWER")) && args.size() == 1) {
            e.After(open, "torel_char(");
            e.Before(close, ")");
        } else if (Is(t[i], "GREATEST") || Is(t[i], "LEAST")) {
            // NULL when any argument is NULL.
            e.Replace(i, Is(t[i], "GREATEST") ? "torel_greatest" : "torel_least");
        } else if (Is(t[i], "REPLACE") && (args.size() == 2 || args.size() == 3)) {
            // A NULL replacement removes what is searched.
            e.Replace(i, "torel_replace");
        } else if ((Is(t[i], "TO_DATE") || Is(t[i], "TO_CHAR")) && args.size() == 2 && IsText(t, args[1])) {
            const size_t format = Skip(t, args[1].begin);
            std::string text = t[format].text;
            if (!RoundYears(text, Is(t[i], "TO_DATE"))) continue;
            e.Replace(format, text);
            if (Is(t[i], "TO_DATE")) {
                e.Before(i, "torel_rr(");
                e.After(close, ")");
            }
        }
    }
    e.Apply();
}

// a || b || c: Oracle takes NULL as the empty text, and the empty text as NULL.
void Concatenations(Tokens& t) {
    Edits e(t);
    Operands operands(e);
    std::vector<bool> joined(t.size(), false);  // the || of a chain rewritten
    for (size_t i = 0; i < t.size(); ++i) {
        size_t end = t[i].IsBlank() ? npos : operands.End(i);
        if (end == npos) continue;
        size_t op = Skip(t, end);
        if (!AtSymbol(t, op, "||") || joined[op]) continue;
        std::vector<Range> between;  // from the end of an operand to the start of the next
        while (AtSymbol(t, op, "||")) {
            size_t b = Next(t, op), next = operands.End(b);
            if (next == npos) break;
            between.push_back({end, b});
            end = next;
            op = Skip(t, end);
        }
        if (AtSymbol(t, op, "||")) continue;
        e.Before(i, "NULLIF(concat(torel_char(");
        for (const Range& r : between) {
            joined[Skip(t, r.begin)] = true;
            e.Replace(r, "), torel_char(");
        }
        e.After(end - 1, ")), '')");
    }
    e.Apply();
}

// Oracle's / divides exactly: 7/2 is 3.5 and 1/24 an hour of a day, also
// between whole numbers.
void Divisions(Tokens& t) {
    Edits e(t);
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].IsSymbol("/")) continue;
        const size_t start = Next(t, i);
        size_t p = start;
        while (AtSymbol(t, p, "+") || AtSymbol(t, p, "-")) p = Next(t, p);
        const size_t end = Primary(e, p);
        if (end == p) continue;
        e.Before(start, "CAST(");
        e.After(end - 1, " AS numeric)");
    }
    e.Apply();
}

// Oracle's LIKE also matches numbers and dates, by their text, and knows no
// escape character unless the statement names one: a backslash typed into a
// search is a backslash, where PostgreSQL would take it for an escape.
void LikeOperands(Tokens& t) {
    Edits e(t);
    Operands operands(e);
    for (size_t i = t.size(); i-- > 0;) {
        if (!Is(t[i], "LIKE")) continue;
        const size_t pattern = Next(t, i);
        const size_t patternEnd = pattern < t.size() ? operands.End(pattern) : npos;
        if (patternEnd != npos && patternEnd > pattern && !At(t, Skip(t, patternEnd), "ESCAPE"))
            e.After(patternEnd - 1, " ESCAPE ''");
        size_t end = Prev(t, i);
        if (At(t, end, "NOT")) end = Prev(t, end);
        size_t begin = PrimaryBefore(e, end);
        if (begin == npos) continue;
        e.Before(begin, "torel_char(");
        e.After(end, ")");
        i = begin;
    }
    e.Apply();
}

}  // namespace

void Expressions(Tokens& t) {
    Functions(t);
    Divisions(t);
    Concatenations(t);
    LikeOperands(t);
}

}  // namespace db::postgres::rewrite
