// Rewrites of whole query blocks: what Oracle writes in the FROM and WHERE
// clauses and PostgreSQL writes otherwise. Blocks are rewritten from the last
// SELECT to the first, so a nested block is done before the one around it
// and each rewrite stays inside its own block.

#include "platform/db/postgres/rewrite.h"

#include <algorithm>

#include "platform/rtl/strings.h"

namespace db::postgres::rewrite {

namespace {

enum class Clause { None, From, Where, StartWith, ConnectBy, GroupBy, Having, OrderBy, OrderSiblingsBy, ForUpdate };

struct Part {
    Clause clause;
    size_t keyword;  // the clause's first word
    Range body;      // after its words, to the next clause
};

struct Block {
    size_t select, end;
    std::vector<Part> parts;

    const Part* Find(Clause c) const {
        for (const Part& p : parts)
            if (p.clause == c) return &p;
        return nullptr;
    }
    Range List() const { return {select + 1, parts.empty() ? end : parts.front().keyword}; }
};

// A clause word at the top level of a block, and the words that open it.
Clause ClauseAt(const Tokens& t, size_t i, size_t& body) {
    body = Next(t, i);
    auto second = [&](std::string_view word) {
        if (!At(t, body, word)) return false;
        body = Next(t, body);
        return true;
    };
    if (Is(t[i], "FROM")) return Clause::From;
    if (Is(t[i], "WHERE")) return Clause::Where;
    if (Is(t[i], "HAVING")) return Clause::Having;
    if (Is(t[i], "START") && second("WITH")) return Clause::StartWith;
    if (Is(t[i], "CONNECT") && second("BY")) {
        if (At(t, body, "NOCYCLE")) body = Next(t, body);
        return Clause::ConnectBy;
    }
    if (Is(t[i], "GROUP") && second("BY")) return Clause::GroupBy;
    if (Is(t[i], "ORDER")) {
        if (second("BY")) return Clause::OrderBy;
        if (second("SIBLINGS") && second("BY")) return Clause::OrderSiblingsBy;
    }
    if (Is(t[i], "FOR") && second("UPDATE")) return Clause::ForUpdate;
    return Clause::None;
}

// The clauses of the block of the SELECT at select, stepping over groups.
Block ParseBlock(const Edits& e, size_t select) {
    const Tokens& t = e.tokens();
    Block b{select, t.size(), {}};
    for (size_t i = select + 1; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.IsSymbol("(")) i = e.Close(i);
        else if (k.IsSymbol(")")) b.end = i;
        else if (k.IsSymbol(";") || Is(k, "UNION") || Is(k, "INTERSECT") || Is(k, "MINUS") || Is(k, "EXCEPT"))
            b.end = i;
        else if (k.kind == TokenKind::Name) {
            size_t body;
            Clause c = ClauseAt(t, i, body);
            if (c != Clause::None) b.parts.push_back({c, i, {body, 0}});
        }
        if (b.end != t.size()) break;
    }
    for (size_t p = 0; p < b.parts.size(); ++p) b.parts[p].body.end = p + 1 < b.parts.size() ? b.parts[p + 1].keyword : b.end;
    return b;
}

// Words that follow a FROM item where an alias would be.
bool EndsFromItem(const Tokens& t, size_t i) {
    static constexpr std::string_view words[] = {"WHERE", "START", "CONNECT", "GROUP", "HAVING", "ORDER",
                                                 "UNION", "INTERSECT", "MINUS", "EXCEPT", "LEFT", "RIGHT",
                                                 "FULL", "INNER", "CROSS", "JOIN", "NATURAL", "ON",
                                                 "USING", "FOR", "WINDOW"};
    if (t[i].kind != TokenKind::Name) return t[i].kind != TokenKind::QuotedName;
    for (std::string_view w : words)
        if (Is(t[i], w)) return true;
    return false;
}

bool Inside(size_t i, Range r) { return i != npos && i >= r.begin && i < r.end; }

// A FROM item: its text, its text without the alias, and the name it is
// known by (its alias, or the table's own name).
struct Item {
    Range text, source;
    std::string name;
};

Item ParseItem(const Edits& e, Range r) {
    const Tokens& t = e.tokens();
    Item item{Trim(t, r), Trim(t, r), ""};
    size_t last = Prev(t, r.end);
    if (!Inside(last, r)) return item;
    size_t before = Prev(t, last);
    if (IsName(t, last) && Inside(before, r) && !t[before].IsSymbol(".")) {
        item.name = Key(t[last]);
        if (Is(t[before], "AS")) before = Prev(t, before);
        item.source = Trim(t, {r.begin, before + 1});
    } else if (IsName(t, last)) {
        item.name = Key(t[last]);
    }
    return item;
}

bool HasJoin(const Edits& e, Range r) { return e.Split(r, "JOIN").size() > 1; }

// PostgreSQL requires an alias for every sub-query in FROM.
void AliasSubqueries(Edits& e, const Block& b, int& counter) {
    const Tokens& t = e.tokens();
    const Part* from = b.Find(Clause::From);
    if (!from) return;
    std::vector<size_t> groups;
    for (size_t i = from->body.begin; i < from->body.end; ++i)
        if (t[i].IsSymbol("(")) {
            groups.push_back(i);
            i = e.Close(i);
        }
    for (size_t n = groups.size(); n-- > 0;) {
        const size_t i = groups[n];
        if (!SubqueryAt(t, i)) continue;
        size_t before = Prev(t, i);
        if (before != from->keyword && !t[before].IsSymbol(",") && !Is(t[before], "JOIN")) continue;
        size_t close = e.Close(i);
        if (close >= t.size()) continue;
        size_t after = Next(t, close);
        if (after < from->body.end && !EndsFromItem(t, after)) continue;
        e.After(close, " torel_q" + std::to_string(++counter));
    }
}

// (+) marks: the '(' of each "( + )" in [begin, end), outside nested sub-queries.
std::vector<size_t> OuterMarks(const Edits& e, Range r) {
    const Tokens& t = e.tokens();
    std::vector<size_t> marks;
    for (size_t i = r.begin; i < r.end; ++i) {
        if (SubqueryAt(t, i)) i = e.Close(i);
        else if (t[i].IsSymbol("(") && AtSymbol(t, Next(t, i), "+") && AtSymbol(t, Next(t, Next(t, i)), ")"))
            marks.push_back(i);
    }
    return marks;
}

// The AND-ed conditions of a WHERE clause (the AND of a BETWEEN stays).
// None when an OR stands at the top level.
std::vector<Range> Conjuncts(const Edits& e, Range r) {
    const Tokens& t = e.tokens();
    std::vector<Range> out;
    size_t start = r.begin;
    bool between = false;
    for (size_t i = r.begin; i < r.end; ++i) {
        if (t[i].IsSymbol("(")) i = e.Close(i);
        else if (Is(t[i], "OR")) return {};
        else if (Is(t[i], "BETWEEN")) between = true;
        else if (Is(t[i], "AND") && between) between = false;
        else if (Is(t[i], "AND")) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    out.push_back({start, r.end});
    return out;
}

// Oracle's outer joins: a condition whose columns of table B carry (+)
// makes B optional. B becomes a LEFT JOIN after the tables it is joined to,
// with all its (+) conditions (also those against a constant) in its ON
// clause; the other conditions stay in WHERE.
bool OuterJoins(Edits& e, const Block& b) {
    const Tokens& t = e.tokens();
    const Part* from = b.Find(Clause::From);
    const Part* where = b.Find(Clause::Where);
    if (!from || !where || from->body.end != where->keyword || OuterMarks(e, where->body).empty()) return false;
    if (HasJoin(e, from->body)) return false;

    std::vector<Item> items;
    for (const Range& r : e.Split(from->body, ",")) items.push_back(ParseItem(e, r));
    auto itemOf = [&](const std::string& name) {
        for (size_t n = 0; n < items.size(); ++n)
            if (!name.empty() && items[n].name == name) return n;
        return npos;
    };

    std::vector<std::vector<Pieces>> on(items.size());
    std::vector<std::vector<size_t>> needs(items.size());
    std::vector<Range> rest;
    const std::vector<Range> conjuncts = Conjuncts(e, where->body);
    if (conjuncts.empty()) return false;
    for (const Range& c : conjuncts) {
        const std::vector<size_t> marks = OuterMarks(e, c);
        if (marks.empty()) {
            rest.push_back(Trim(t, c));
            continue;
        }
        // Every column marked (+) names the optional table.
        size_t outer = npos;
        for (size_t m : marks) {
            size_t column = Prev(t, m);
            if (!IsName(t, column) || !AtSymbol(t, column - 1, ".") || !IsName(t, column - 2)) return false;
            size_t n = itemOf(Key(t[column - 2]));
            if (n == npos || (outer != npos && n != outer)) return false;
            outer = n;
        }
        // The condition without its marks, and without blanks at either end.
        std::vector<Range> kept{{Trim(t, c).begin, 0}};
        for (size_t i = c.begin; i < c.end; ++i) {
            if (std::find(marks.begin(), marks.end(), i) != marks.end()) {
                kept.back().end = i;
                i = Next(t, Next(t, i));
                kept.push_back({i + 1, 0});
                continue;
            }
            if (ChainStart(t, i)) {
                // Columns of the other tables: the join comes after them.
                const std::vector<size_t> chain = Chain(t, i);
                for (size_t p = 0; p + 1 < chain.size(); ++p) {
                    size_t n = itemOf(Key(t[chain[p]]));
                    if (n != npos && n != outer) needs[outer].push_back(n);
                }
            }
        }
        kept.back().end = c.end;
        while (kept.size() > 1 && Trim(t, kept.back()).begin == Trim(t, kept.back()).end) kept.pop_back();
        kept.back() = {kept.back().begin, Trim(t, kept.back()).end};
        Pieces condition;
        for (const Range& r : kept) condition += r;
        on[outer].push_back(std::move(condition));
    }

    Pieces joined;
    std::vector<bool> placed(items.size(), false);
    for (size_t n = 0; n < items.size(); ++n)
        if (on[n].empty()) {
            if (!joined.empty()) joined += " CROSS JOIN ";
            joined += items[n].text;
            placed[n] = true;
        }
    if (joined.empty()) return false;
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t n = 0; n < items.size(); ++n) {
            if (placed[n] || !std::all_of(needs[n].begin(), needs[n].end(), [&](size_t k) { return placed[k]; }))
                continue;
            joined += " LEFT JOIN ";
            joined += items[n].text;
            joined += " ON ";
            for (size_t k = 0; k < on[n].size(); ++k) {
                if (k) joined += " AND ";
                joined.Append(on[n][k]);
            }
            placed[n] = progress = true;
        }
    }
    if (std::find(placed.begin(), placed.end(), false) != placed.end()) return false;  // tables joined in a circle

    for (size_t n = 0; n < rest.size(); ++n) {
        joined += n ? " AND " : " WHERE ";
        joined += rest[n];
    }
    joined += " ";
    e.Replace({from->body.begin, where->body.end}, std::move(joined));

    // SELECT * keeps the columns in the order the FROM list gave the tables.
    Range list = b.List();
    for (size_t i = list.begin; i < list.end; ++i) {
        if (!AtSymbol(t, i, "*")) continue;
        size_t before = Prev(t, i), after = Next(t, i);
        if (!(before == b.select || t[before].IsSymbol(",") || Is(t[before], "DISTINCT"))) continue;
        if (!(after == list.end || AtSymbol(t, after, ","))) continue;
        std::string all;
        for (const Item& item : items) all += (all.empty() ? "" : ", ") + item.name + ".*";
        e.Replace(i, all);
        break;
    }
    return true;
}

// The walk's column that carries VALUE of each row beside its key
// (torel_w.torel_c1, ...), added to CARRIED once.
std::string Carry(std::vector<std::string>& carried, const std::string& value) {
    auto at = std::find(carried.begin(), carried.end(), value);
    if (at == carried.end()) at = carried.insert(carried.end(), value);
    return "torel_w.torel_c" + std::to_string(at - carried.begin() + 1);
}

// The text of [begin, end) inside a hierarchical walk: LEVEL becomes the
// given expression and PRIOR col the parent row's column, which the walk
// carries (CARRIED given). In the select list (row given) a bare * is the
// row's columns and a bare LEVEL keeps its name. Without the blanks and
// comments at either end, so that what follows is never inside a "--"
// comment.
Pieces WalkText(const Edits& e, Range r, std::string_view level, const std::string* row = nullptr,
                std::vector<std::string>* carried = nullptr) {
    const Tokens& t = e.tokens();
    r = Trim(t, r);
    Pieces out;
    size_t kept = r.begin;  // the tokens from here on come as they are
    auto put = [&](size_t i, size_t next, const std::string& text) {
        out += Range{kept, i};
        out += text;
        kept = next;
    };
    for (size_t i = r.begin; i < r.end; ++i) {
        if (e.Changed(i)) {  // a block inside, rewritten already
            i = e.End(i) - 1;
            continue;
        }
        size_t before = Prev(t, i), after = Next(t, i);
        bool item = row && (!Inside(before, r) || t[before].IsSymbol(",") || Is(t[before], "DISTINCT")) &&
                    (!Inside(after, r) || t[after].IsSymbol(","));
        if (Is(t[i], "LEVEL") && ChainStart(t, i) && !AtSymbol(t, after, "(")) {
            put(i, i + 1, std::string(level) + (item ? " AS level" : ""));
        } else if (Is(t[i], "PRIOR") && IsName(t, after)) {
            const size_t column = Chain(t, after).back();
            // Only CONNECT BY has a parent row: elsewhere the text names
            // none, and the server refuses it.
            put(i, column + 1,
                carried ? Carry(*carried, "(torel_s.torel_r)." + t[column].text) : "(torel_p.torel_r)." + t[column].text);
            i = column;
        } else if (item && t[i].IsSymbol("*")) {
            put(i, i + 1, *row + ".*");
        }
    }
    out += Range{kept, r.end};
    return out;
}

// A call of an aggregate function at the top level of r: the block gives
// one row per group, not the walk's rows.
bool Aggregates(const Edits& e, Range r) {
    static constexpr std::string_view functions[] = {"COUNT", "SUM", "MIN", "MAX", "AVG", "WM_CONCAT",
                                                     "LISTAGG", "STDDEV", "VARIANCE", "MEDIAN"};
    const Tokens& t = e.tokens();
    for (size_t i = r.begin; i < r.end; ++i) {
        if (t[i].IsSymbol("(")) {
            i = e.Close(i);
            continue;
        }
        const size_t open = Next(t, i);
        if (!ChainStart(t, i) || !AtSymbol(t, open, "(") || At(t, Next(t, e.Close(open)), "OVER")) continue;
        for (std::string_view f : functions)
            if (Is(t[i], f)) return true;
    }
    return false;
}

// Each key of the ORDER BY r is a column of the walk's rows or LEVEL, as a
// name with at most ASC/DESC and NULLS FIRST/LAST after it: no position, no
// expression, and no name the select list gives to a value of its own.
// Such keys mean the same over the walk's rows as over the block's.
bool OrdersByColumns(const Edits& e, Range list, Range r) {
    const Tokens& t = e.tokens();
    std::vector<std::string> aliases;
    for (Range item : e.Split(list, ",")) {
        item = Trim(t, item);
        if (item.end <= item.begin) continue;
        const size_t last = item.end - 1, before = Prev(t, last);
        if (IsName(t, last) && before != npos && before >= item.begin && !AtSymbol(t, before, "."))
            aliases.push_back(Key(t[last]));
    }
    for (Range key : e.Split(r, ",")) {
        key = Trim(t, key);
        if (key.end <= key.begin || !IsName(t, key.begin) || !ChainStart(t, key.begin)) return false;
        const std::vector<size_t> chain = Chain(t, key.begin);
        for (size_t i = key.begin; i <= chain.back(); ++i)
            if (e.Changed(i)) return false;
        if (chain.size() == 1 && !Is(t[key.begin], "LEVEL") &&
            std::find(aliases.begin(), aliases.end(), Key(t[key.begin])) != aliases.end())
            return false;
        size_t i = Next(t, chain.back());
        if (i < key.end && (Is(t[i], "ASC") || Is(t[i], "DESC"))) i = Next(t, i);
        if (i < key.end && Is(t[i], "NULLS")) {
            i = Next(t, i);
            if (!(i < key.end && (Is(t[i], "FIRST") || Is(t[i], "LAST")))) return false;
            i = Next(t, i);
        }
        if (i < key.end) return false;
    }
    return true;
}

bool Mentions(const Tokens& t, Range r, std::string_view word) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (Is(t[i], word)) return true;
    return false;
}

// START WITH / CONNECT BY: a recursive walk over the rows of the one FROM
// item, in Oracle's order (each row followed by its children, siblings in
// the order of ORDER SIBLINGS BY or else as read). A row already on the path
// to the root ends the walk there, so a cycle in the data cannot loop; a
// condition without PRIOR (CONNECT BY LEVEL <= n, the row generator) joins
// every row to every row until the condition fails, as in Oracle. The rows
// keep their own row type, so "alias.*" gives exactly their columns.
void Hierarchy(Edits& e, const Block& b) {
    const Tokens& t = e.tokens();
    const Part* connect = b.Find(Clause::ConnectBy);
    const Part* from = b.Find(Clause::From);
    if (!connect || !from || e.Split(from->body, ",").size() != 1 || HasJoin(e, from->body)) return;
    if (b.Find(Clause::ForUpdate)) return;
    Item item = ParseItem(e, from->body);
    if (item.name.empty()) return;
    const std::string row = "\"" + rtl::StringReplace(item.name, "\"", "\"\"", rtl::rfReplaceAll) + "\"";
    const std::string expand = " CROSS JOIN LATERAL (SELECT (torel_s.torel_r).*) " + row;
    Range list = b.List();
    const bool distinct = At(t, Skip(t, list.begin), "DISTINCT") || At(t, Skip(t, list.begin), "UNIQUE");
    // Without PRIOR only LEVEL can end the walk; with neither, the path check stays.
    const bool generator = !Mentions(t, connect->body, "PRIOR") && Mentions(t, connect->body, "LEVEL");

    const std::string level = "torel_w.torel_level";
    const std::string join = " torel_w JOIN torel_src torel_s ON torel_s.torel_rn = torel_w.torel_rn" + expand;
    auto clause = [&](Pieces& text, const Part* p, const char* words) {
        if (!p) return;
        text += words;
        text.Append(WalkText(e, p->body, level));
    };
    const Part* group = b.Find(Clause::GroupBy);
    const Part* having = b.Find(Clause::Having);
    // Rows equal for ORDER BY keep the walk's order; a block of groups has
    // no walk order to keep.
    const Part* order = b.Find(Clause::OrderBy);
    const bool walkOrder = !group && !having && !distinct && !Aggregates(e, list);
    // Keys that name columns are put in order over the walk's rows, which
    // carry the keys: the block's rows, with every column, are then sorted
    // by one number rather than compared key by key. The walk's rows carry
    // the parent's values that CONNECT BY compares too, so that neither
    // needs the rows joined back.
    const bool numbered = walkOrder && order && OrdersByColumns(e, list, order->body);
    std::vector<std::string> carried;
    const Pieces step = WalkText(e, connect->body, "(torel_w.torel_level + 1)", nullptr, &carried);
    Pieces keys;
    if (numbered) {
        for (Range key : e.Split(order->body, ",")) {
            key = Trim(t, key);
            const std::vector<size_t> chain = Chain(t, key.begin);
            std::string name;
            for (size_t i : chain) name += (name.empty() ? "" : ".") + t[i].text;
            if (!keys.empty()) keys += ", ";
            keys += chain.size() == 1 && Is(t[key.begin], "LEVEL") ? level : Carry(carried, name);
            keys += Range{chain.back() + 1, key.end};
        }
    }
    std::string columns, values;
    for (size_t k = 0; k < carried.size(); ++k) {
        columns += ", torel_c" + std::to_string(k + 1);
        values += ", " + carried[k];
    }

    // Rows are numbered as read after each is made one value, so that the
    // numbering keeps that one value rather than every column; siblings
    // are numbered in their order over their columns.
    Pieces text("WITH RECURSIVE torel_src AS (SELECT ");
    if (const Part* siblings = b.Find(Clause::OrderSiblingsBy)) {
        text += row + " AS torel_r, row_number() OVER (ORDER BY ";
        text += Trim(t, siblings->body);
        text += ") AS torel_rn FROM ";
        text += item.source;
        text += " " + row;
    } else {
        text += "torel_r, row_number() OVER () AS torel_rn FROM (SELECT " + row + " AS torel_r FROM ";
        text += item.source;
        text += " " + row + " OFFSET 0) torel_x";
    }
    text += "), torel_walk (torel_rn, torel_level, torel_path" + columns + ") AS (" +
            "SELECT torel_s.torel_rn, 1, ARRAY[torel_s.torel_rn]" + values + " FROM torel_src torel_s" + expand;
    if (const Part* start = b.Find(Clause::StartWith)) {
        text += " WHERE ";
        text.Append(WalkText(e, start->body, "1"));
    }
    text += " UNION ALL SELECT torel_s.torel_rn, torel_w.torel_level + 1, array_append(torel_w.torel_path, torel_s.torel_rn)" +
            values + " FROM torel_walk torel_w CROSS JOIN torel_src torel_s" + expand + " WHERE (";
    text.Append(step);
    text += std::string(")") + (generator ? "" : " AND torel_s.torel_rn <> ALL (torel_w.torel_path)") + ")";
    if (numbered) {
        text += ", torel_o AS (SELECT torel_w.torel_rn, torel_w.torel_level, row_number() OVER (ORDER BY ";
        text.Append(keys);
        text += ", torel_w.torel_path) AS torel_ord FROM torel_walk torel_w)";
    }
    text += " SELECT ";
    text.Append(WalkText(e, list, level, &row));
    // Numbered rows are joined to their values and sorted before their
    // columns are taken out of them: the sort moves one value a row.
    if (numbered)
        text += " FROM (SELECT torel_v.torel_level, torel_v.torel_ord, torel_u.torel_r FROM torel_o torel_v JOIN "
                "torel_src torel_u ON torel_u.torel_rn = torel_v.torel_rn ORDER BY torel_v.torel_ord OFFSET 0) torel_w "
                "CROSS JOIN LATERAL (SELECT (torel_w.torel_r).*) " + row;
    else
        text += " FROM torel_walk" + join;
    clause(text, b.Find(Clause::Where), " WHERE ");
    clause(text, group, " GROUP BY ");
    clause(text, having, " HAVING ");
    if (numbered) {
        text += " ORDER BY torel_w.torel_ord";
    } else {
        if (order || walkOrder) text += " ORDER BY ";
        clause(text, order, "");
        if (walkOrder) text += order ? ", torel_w.torel_path" : "torel_w.torel_path";
    }
    text += " ";
    e.Replace({b.select, b.end}, std::move(text));
}

}  // namespace

void QueryBlocks(Tokens& t) {
    // First the aliases, so that the rewrites of the blocks find every FROM
    // item named.
    Edits aliases(t);
    int counter = 0;
    for (size_t i = t.size(); i-- > 0;)
        if (Is(t[i], "SELECT")) AliasSubqueries(aliases, ParseBlock(aliases, i), counter);
    aliases.Apply();

    Edits e(t);
    for (size_t i = t.size(); i-- > 0;) {
        if (!Is(t[i], "SELECT")) continue;
        const Block b = ParseBlock(e, i);
        if (!OuterJoins(e, b)) Hierarchy(e, b);
    }
    e.Apply();
}

}  // namespace db::postgres::rewrite
