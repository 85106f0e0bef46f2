/*
 * Token-level helpers for a SQL rewriter, and an edit buffer over a token list. The free functions
 * skip blanks, match parentheses by counting depth, read dotted name chains and split ranges at
 * top-level separators. Edits indexes parenthesis and CASE/END pairs once at construction,
 * collects per-token changes and range replacements, and Apply rebuilds the token list from them
 * in one pass, tokenizing inserted text again. Its index vectors are sized to the token count at
 * construction, so the positions passed to it refer to that list until Apply swaps in the new one.
 */
#include "platform/db/postgres/rewrite.h"

#include "platform/rtl/strings.h"

namespace db::postgres::rewrite {

// Returns t.size() when only blanks remain from i on.
size_t Skip(const Tokens& t, size_t i) {
    while (i < t.size() && t[i].IsBlank()) ++i;
    return i;
}

// Steps back from i past blanks; returns npos when nothing significant lies before i, which
// includes an i of zero.
size_t Prev(const Tokens& t, size_t i) {
    while (i-- > 0)
        if (!t[i].IsBlank()) return i;
    return npos;
}

// Counts depth from open, which should be a '('; for ( a ( b ) ) the depth runs 1, 2, 1, 0 and the
// last ')' is returned. Without a match the result is t.size().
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

// The lookup form of a name: unquoted names fold to lower case, while quoted ones keep their case,
// lose the outer quotes and have doubled quotes undone, so "A""b" becomes A"b.
std::string Key(const Token& token) {
    if (token.kind != TokenKind::QuotedName) return rtl::LowerCase(token.text);
    std::string inner = token.text.substr(1, token.text.size() >= 2 ? token.text.size() - 2 : 0);
    return rtl::StringReplace(inner, "\"\"", "\"", rtl::rfReplaceAll);
}

// Only a name with no dot before it starts a chain, so in a.b.c only a qualifies.
bool ChainStart(const Tokens& t, size_t i) { return IsName(t, i) && !(i > 0 && t[i - 1].IsSymbol(".")); }

// Collects the index of each name in a dotted chain with no blanks around the dots; a dot not
// followed by a name ends the chain before it.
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

// Separators count only at depth zero and may be a symbol or a word; n separators give n+1 parts,
// empty parts included, and a range without one gives a single part.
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

Range Trim(const Tokens& t, Range r) {
    const size_t b = Skip(t, r.begin);
    // An all-blank range becomes empty at its start.
    if (b >= r.end) return {r.begin, r.begin};
    size_t e = r.end;
    while (e > b && t[e - 1].IsBlank()) --e;
    return {b, e};
}

std::string Text(const Tokens& t, Range r) {
    size_t b = Skip(t, r.begin);
    size_t e = r.end;
    while (e > b && t[e - 1].IsBlank()) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) {
        // Bind tokens hold their name without the colon, so the colon is written back here.
        if (t[i].kind == TokenKind::Bind) out += ':';
        out += t[i].text;
    }
    return out;
}

Edits::Edits(Tokens& t)
    : t_(t), match_(TakeSpare<std::vector<uint32_t>>()), slot_(TakeSpare<std::vector<uint32_t>>()),
      cover_(TakeSpare<std::vector<uint32_t>>()), inSelect_(t.size(), false), changes_(TakeSpare<std::vector<Change>>()),
      covers_(TakeSpare<std::vector<Cover>>()) {
    for (auto* index : {&match_, &slot_, &cover_}) index->assign(t.size(), kNone);
    std::vector<uint32_t> groups = TakeSpare<std::vector<uint32_t>>(), cases = TakeSpare<std::vector<uint32_t>>();
    std::vector<bool> owner{false};  // per open group: its last clause word was SELECT
    // owner starts with one entry for the top level, so owner.back() is always valid; an unmatched
    // ')' is skipped and leaves both stacks alone.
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
                // SELECT marks the innermost open group as a select list until FROM, WHERE or BY
                // ends it; in SELECT a, (SELECT b FROM x), c FROM y both outer commas stay marked,
                // because the inner flag is popped with its group.
                owner.back() = true;
            } else if (Is(k, "FROM") || Is(k, "WHERE") || Is(k, "BY")) {
                owner.back() = false;
            }
        }
        inSelect_[i] = owner.back();
    }
    GiveSpare(groups);
    GiveSpare(cases);
}

Edits::~Edits() {
    for (auto* index : {&match_, &slot_, &cover_}) GiveSpare(*index);
    GiveSpare(changes_);
    GiveSpare(covers_);
}

size_t Edits::Close(size_t open) const {
    // Answers from the index built at construction; a token that is not a matched '(' gives
    // t_.size(), as the free Close does.
    return open < t_.size() && t_[open].IsSymbol("(") && match_[open] != kNone ? match_[open] : t_.size();
}

size_t Edits::Open(size_t close) const {
    return close < t_.size() && t_[close].IsSymbol(")") && match_[close] != kNone ? match_[close] : npos;
}

size_t Edits::CaseEnd(size_t i) const {
    return i < t_.size() && Is(t_[i], "CASE") && match_[i] != kNone ? match_[i] : t_.size();
}

std::vector<Range> Edits::Split(Range r, std::string_view separator) const {
    std::vector<Range> parts;
    size_t start = r.begin;
    for (size_t i = r.begin; i < r.end; ++i) {
        const Token& k = t_[i];
        if (k.IsSymbol("(")) {
            // Jumps to the group's matching ')', so separators inside parentheses are passed over
            // without a depth count.
            i = Close(i);  // an unclosed group runs to the end
        } else if (k.IsSymbol(separator) || Is(k, separator)) {
            parts.push_back({start, i});
            start = i + 1;
        }
    }
    parts.push_back({start, r.end});
    return parts;
}

// True when first..last is one select-list item: followed by a comma or FROM, and preceded by
// SELECT, DISTINCT, or a comma the constructor marked as inside a select list.
bool Edits::IsSelectItem(size_t first, size_t last) const {
    const size_t before = Prev(t_, first), after = Next(t_, last);
    if (before == npos || !(AtSymbol(t_, after, ",") || At(t_, after, "FROM"))) return false;
    if (Is(t_[before], "SELECT") || Is(t_[before], "DISTINCT")) return true;
    return t_[before].IsSymbol(",") && inSelect_[before];
}

Pieces& Pieces::operator+=(std::string_view text) {
    if (text.empty()) return *this;
    // Adjacent text joins into one part; a part with empty text stands for a token range, so text
    // never merges into it.
    if (!parts_.empty() && !parts_.back().text.empty()) parts_.back().text += text;
    else parts_.push_back({std::string(text), {npos, npos}});
    return *this;
}

Pieces& Pieces::operator+=(Range r) {
    // Empty ranges are dropped, which keeps empty text meaning a range in every part.
    if (r.begin < r.end) parts_.push_back({"", r});
    return *this;
}

Pieces& Pieces::Append(const Pieces& p) {
    for (const Part& part : p.parts_) {
        if (part.text.empty()) *this += part.range;
        else *this += part.text;
    }
    return *this;
}

Edits::Change& Edits::Edit(size_t i) {
    // Change slots are made on first use, so tokens that are never edited cost no Change.
    if (slot_[i] == kNone) {
        slot_[i] = uint32_t(changes_.size());
        changes_.emplace_back();
    }
    return changes_[slot_[i]];
}

void Edits::Replace(size_t i, std::string_view text) {
    Change& c = Edit(i);
    c.text = text;
    c.replaced = true;
}

void Edits::Replace(Range r, Pieces text) {
    if (r.begin >= r.end) return;
    // Covers are keyed by their first token; a second replacement starting at the same token
    // overwrites the first, whatever its end.
    if (cover_[r.begin] == kNone) {
        cover_[r.begin] = uint32_t(covers_.size());
        covers_.push_back({r, std::move(text)});
    } else {
        covers_[cover_[r.begin]] = {r, std::move(text)};
    }
}

void Edits::Before(size_t i, std::string_view text) { Edit(i).before += text; }

// After prepends while Before appends, so text from later calls sits nearest the token and
// Before/After pairs nest with the first pair outermost.
void Edits::After(size_t i, std::string_view text) { Edit(i).after.insert(0, text); }

template <class OnToken, class OnText>
void Edits::Walk(Range r, std::vector<bool>& inside, OnToken& token, OnText& text) const {
    for (size_t i = r.begin; i < r.end; ++i) {
        const uint32_t cover = cover_[i];
        // inside keeps a cover from expanding again when one of its own pieces is a range starting
        // at the covered token; that range is then walked token by token.
        if (cover != kNone && !inside[cover]) {
            const Cover& c = covers_[cover];
            inside[cover] = true;
            for (const Pieces::Part& part : c.text.parts_) {
                if (part.text.empty()) Walk(part.range, inside, token, text);
                else text(part.text);
            }
            inside[cover] = false;
            // Resumes after the covered range; per-token changes inside it appear only where a
            // piece walks over them.
            i = c.range.end - 1;
        } else if (slot_[i] == kNone) {
            token(i);
        } else {
            const Change& c = changes_[slot_[i]];
            text(c.before);
            if (c.replaced) text(c.text);
            else token(i);
            text(c.after);
        }
    }
}

void Edits::Apply() {
    // With nothing recorded, the tokens stay as they are.
    if (changes_.empty() && covers_.empty()) return;
    Tokens out = TakeSpare<Tokens>();
    // Rewritten text often reads as more tokens than it replaced.
    out.reserve(t_.size() + t_.size() / 4);
    std::string pending;  // changed text, read as tokens where a kept token follows
    auto flush = [&] {
        if (pending.empty()) return;
        // Inserted text is tokenized in one run just before the next kept token, so text spread
        // over several changes reads as the tokens it forms together.
        sql::TokenizeInto(pending, out);
        pending.clear();
    };
    auto token = [&](size_t i) {
        flush();
        // Kept tokens are copied unchanged and never read again from text.
        out.push_back(t_[i]);
    };
    auto text = [&](std::string_view s) { pending += s; };
    std::vector<bool> inside(covers_.size(), false);
    Walk({0, t_.size()}, inside, token, text);
    flush();
    // After the swap, out holds the old tokens and goes back through GiveSpare; the indexes still
    // describe the old list.
    std::swap(t_, out);
    GiveSpare(out);
}

}  // namespace db::postgres::rewrite
