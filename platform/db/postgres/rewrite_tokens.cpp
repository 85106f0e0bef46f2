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

Edits::Edits(Tokens& t)
    : t_(t), match_(t.size(), npos), state_(t.size(), kKept), inSelect_(t.size(), 0), before_(t.size()),
      after_(t.size()), replaced_(t.size()), isReplaced_(t.size(), false) {
    std::vector<size_t> groups, cases;
    std::vector<unsigned char> owner{0};  // per open group: the last clause word was SELECT
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.IsSymbol("(")) {
            groups.push_back(i);
            owner.push_back(0);
        } else if (k.IsSymbol(")") && !groups.empty()) {
            match_[groups.back()] = i;
            match_[i] = groups.back();
            groups.pop_back();
            owner.pop_back();
        } else if (Is(k, "CASE")) {
            cases.push_back(i);
        } else if (Is(k, "END") && !cases.empty()) {
            match_[cases.back()] = i;
            match_[i] = cases.back();
            cases.pop_back();
        } else if (Is(k, "SELECT")) {
            owner.back() = 1;
        } else if (Is(k, "FROM") || Is(k, "WHERE") || Is(k, "BY")) {
            owner.back() = 0;
        }
        inSelect_[i] = owner.back();
    }
}

size_t Edits::Close(size_t open) const {
    return open < t_.size() && t_[open].IsSymbol("(") && match_[open] != npos ? match_[open] : t_.size();
}

size_t Edits::Open(size_t close) const {
    return close < t_.size() && t_[close].IsSymbol(")") ? match_[close] : npos;
}

size_t Edits::CaseEnd(size_t i) const {
    return i < t_.size() && Is(t_[i], "CASE") && match_[i] != npos ? match_[i] : t_.size();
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

void Edits::Replace(size_t i, std::string text) {
    state_[i] = kEdited;
    replaced_[i] = std::move(text);
    isReplaced_[i] = true;
}

void Edits::Replace(Range r, std::string text) {
    if (r.begin >= r.end) return;
    for (size_t i = r.begin + 1; i < r.end; ++i) state_[i] = kGone;
    before_[r.begin].clear();
    after_[r.begin].clear();
    Replace(r.begin, std::move(text));
}

void Edits::Before(size_t i, std::string_view text) {
    state_[i] = kEdited;
    before_[i] += text;
}

void Edits::After(size_t i, std::string_view text) {
    state_[i] = kEdited;
    after_[i].insert(0, text);
}

std::string Edits::TokenText(size_t i) const {
    if (state_[i] == kGone) return {};
    const Token& k = t_[i];
    std::string own = isReplaced_[i] ? replaced_[i] : k.kind == TokenKind::Bind ? ":" + k.text : k.text;
    return state_[i] == kKept ? own : before_[i] + own + after_[i];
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
    Tokens out;
    out.reserve(t_.size());
    for (size_t i = 0; i < t_.size(); ++i) {
        if (state_[i] == kKept) {
            out.push_back(std::move(t_[i]));
        } else if (state_[i] == kEdited) {
            Tokens again = sql::Tokenize(TokenText(i));
            out.insert(out.end(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
        }
    }
    t_ = std::move(out);
}

}  // namespace db::postgres::rewrite
