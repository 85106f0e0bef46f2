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

Edits::Edits(Tokens& t) : t_(t), match_(t.size(), kKept), slot_(t.size(), kKept), inSelect_(t.size(), false) {
    std::vector<uint32_t> groups, cases;
    std::vector<bool> owner{false};  // per open group: its last clause word was SELECT
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.kind == TokenKind::Symbol && k.text.size() == 1) {
            if (k.text[0] == '(') {
                groups.push_back(uint32_t(i));
                owner.push_back(false);
            } else if (k.text[0] == ')' && !groups.empty()) {
                match_[groups.back()] = uint32_t(i);
                match_[i] = groups.back();
                groups.pop_back();
                owner.pop_back();
            }
        } else if (k.kind == TokenKind::Name) {
            if (Is(k, "CASE")) {
                cases.push_back(uint32_t(i));
            } else if (Is(k, "END") && !cases.empty()) {
                match_[cases.back()] = uint32_t(i);
                match_[i] = cases.back();
                cases.pop_back();
            } else if (Is(k, "SELECT")) {
                owner.back() = true;
            } else if (Is(k, "FROM") || Is(k, "WHERE") || Is(k, "BY")) {
                owner.back() = false;
            }
        }
        inSelect_[i] = owner.back();
    }
}

size_t Edits::Close(size_t open) const {
    return open < t_.size() && t_[open].IsSymbol("(") && match_[open] != kKept ? match_[open] : t_.size();
}

size_t Edits::Open(size_t close) const {
    return close < t_.size() && t_[close].IsSymbol(")") && match_[close] != kKept ? match_[close] : npos;
}

size_t Edits::CaseEnd(size_t i) const {
    return i < t_.size() && Is(t_[i], "CASE") && match_[i] != kKept ? match_[i] : t_.size();
}

std::vector<Range> Edits::Split(Range r, std::string_view separator) const {
    std::vector<Range> parts;
    size_t start = r.begin;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Token& k = t_[i];
        if (k.IsSymbol("(")) {
            i = Close(i);  // an unclosed group runs to the end
        } else if (k.IsSymbol(separator) || Is(k, separator)) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, r.end});
    return parts;
}

bool Edits::IsSelectItem(size_t first, size_t last) const {
    const size_t before = Prev(t_, first), after = Next(t_, last);
    if (before == npos || !(AtSymbol(t_, after, ",") || At(t_, after, "FROM"))) return false;
    if (Is(t_[before], "SELECT") || Is(t_[before], "DISTINCT")) return true;
    return t_[before].IsSymbol(",") && inSelect_[before];
}

Edits::Change& Edits::Edit(size_t i) {
    if (slot_[i] == kKept || slot_[i] == kGone) {
        slot_[i] = uint32_t(changes_.size());
        changes_.emplace_back();
    }
    return changes_[slot_[i]];
}

void Edits::Replace(size_t i, std::string text) {
    Change& c = Edit(i);
    c.text = std::move(text);
    c.replaced = true;
}

void Edits::Replace(Range r, std::string text) {
    if (r.begin >= r.end) return;
    for (size_t i = r.begin + 1; i < r.end; ++i) slot_[i] = kGone;
    Change& c = Edit(r.begin);
    c.before.clear();
    c.after.clear();
    c.text = std::move(text);
    c.replaced = true;
}

void Edits::Before(size_t i, std::string_view text) { Edit(i).before += text; }

void Edits::After(size_t i, std::string_view text) { Edit(i).after.insert(0, text); }

std::string Edits::TokenText(size_t i) const {
    if (slot_[i] == kGone) return {};
    const Token& k = t_[i];
    if (slot_[i] == kKept) return k.kind == TokenKind::Bind ? ":" + k.text : k.text;
    const Change& c = changes_[slot_[i]];
    return c.before + (c.replaced ? c.text : k.kind == TokenKind::Bind ? ":" + k.text : k.text) + c.after;
}

std::string Edits::Text(Range r) const {
    size_t b = Skip(t_, r.begin);
    size_t e = r.end;
    while (e > b && t_[e - 1].IsBlank()) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) out += TokenText(i);
    return out;
}

void Edits::Apply() {
    if (changes_.empty()) return;
    Tokens out;
    out.reserve(t_.size());
    for (size_t i = 0; i < t_.size(); ++i) {
        if (slot_[i] == kKept) {
            out.push_back(std::move(t_[i]));
        } else if (slot_[i] != kGone) {
            Tokens again = sql::Tokenize(TokenText(i));
            out.insert(out.end(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
        }
    }
    t_ = std::move(out);
}

}  // namespace db::postgres::rewrite
