#pragma once
// The rewrite passes that turn the system's statements into PostgreSQL, and
// the token helpers they share. Each pass works on the token vector of one
// statement; blanks and comments are skipped when looking for neighbours and
// kept as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/sqllexer.h"

namespace db::postgres::rewrite {

using sql::Token;
using sql::TokenKind;
using Tokens = std::vector<Token>;

inline constexpr size_t npos = static_cast<size_t>(-1);

struct Range {
    size_t begin, end;  // [begin, end)
};

// The first significant token at or after i (size() when none).
size_t Skip(const Tokens& t, size_t i);
// The significant token after i (size() when none).
inline size_t Next(const Tokens& t, size_t i) { return Skip(t, i + 1); }
// The significant token before i (npos when none).
size_t Prev(const Tokens& t, size_t i);
// The ')' closing the '(' at open (size() when unbalanced).
size_t Close(const Tokens& t, size_t open);

// A Name equal to the word without regard to case (without allocating: the
// passes ask this of every token).
inline bool Is(const Token& k, std::string_view word) {
    if (k.kind != TokenKind::Name || k.text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((k.text[i] | 0x20) != (word[i] | 0x20)) return false;  // names and words are letters, digits, _ $ #
    return true;
}
inline bool At(const Tokens& t, size_t i, std::string_view word) { return i < t.size() && Is(t[i], word); }
bool AtSymbol(const Tokens& t, size_t i, std::string_view symbol);
bool IsName(const Tokens& t, size_t i);  // Name or QuotedName
// The name as the server folds it: unquoted lower-case, quoted as written.
std::string Key(const Token& token);
// A name that starts a chain a.b.c, rather than continuing one.
bool ChainStart(const Tokens& t, size_t i);
// The name tokens of the chain starting at i (dots without blanks between).
std::vector<size_t> Chain(const Tokens& t, size_t i);
// A ( SELECT ... ) or ( WITH ... ) group opening at i.
bool SubqueryAt(const Tokens& t, size_t i);

// The ranges between separators at the top level of [begin, end), where a
// separator is the symbol or word given (parenthesised groups stay whole).
std::vector<Range> Split(const Tokens& t, Range r, std::string_view separator);
// [begin, end) without its blanks at either end (empty at begin when none).
Range Trim(const Tokens& t, Range r);
// The text of [begin, end) without leading and trailing blanks.
std::string Text(const Tokens& t, Range r);

// Buffers that the passes take and give back: the memory one pass lets go
// serves the next pass and the next statement, rather than going back to
// the system and being faulted in again. A buffer larger than a long
// statement needs is let go.
inline constexpr size_t kSpareBytes = size_t(64) << 20;
template <class V>
std::vector<V>& SparePool() {
    thread_local std::vector<V> pool;
    return pool;
}
template <class V>
V TakeSpare() {
    std::vector<V>& pool = SparePool<V>();
    if (pool.empty()) return V();
    V v = std::move(pool.back());
    pool.pop_back();
    return v;
}
template <class V>
void GiveSpare(V& v) {
    std::vector<V>& pool = SparePool<V>();
    v.clear();
    if (pool.size() < 8 && v.capacity() * sizeof(typename V::value_type) <= kSpareBytes) pool.push_back(std::move(v));
    v = V();
}

// Text to put in place of tokens: written text, and ranges of the statement
// that come along with their own changes. A range is not copied, so a block
// rewritten inside a block rewritten whole costs nothing more.
class Pieces {
public:
    Pieces() = default;
    Pieces(std::string_view text) { *this += text; }  // NOLINT: a text is a piece
    Pieces(const std::string& text) : Pieces(std::string_view(text)) {}  // NOLINT
    Pieces(const char* text) : Pieces(std::string_view(text)) {}         // NOLINT
    Pieces& operator+=(std::string_view text);
    Pieces& operator+=(Range r);
    Pieces& Append(const Pieces& p);
    bool empty() const { return parts_.empty(); }

private:
    friend class Edits;
    struct Part {
        std::string text;
        Range range{npos, npos};  // when text is empty
    };
    std::vector<Part> parts_;
};

// The changes one pass makes to a token vector. The pass reads the tokens as
// they stand and records its changes here; Apply makes them all in one sweep.
// Indices stay valid until then, brackets are matched once, and a group is
// stepped over in one move, so a pass takes time in proportion to the
// statement's length however deeply its constructs nest.
class Edits {
public:
    explicit Edits(Tokens& t);
    ~Edits();
    Edits(const Edits&) = delete;
    Edits& operator=(const Edits&) = delete;

    const Tokens& tokens() const { return t_; }
    // The ')' closing the '(' at open, the '(' opening the ')' at close, the
    // END of the CASE at i (size() / npos when there is none).
    size_t Close(size_t open) const;
    size_t Open(size_t close) const;
    size_t CaseEnd(size_t i) const;
    // The ranges between separators at the top level of r (as Split).
    std::vector<Range> Split(Range r, std::string_view separator) const;
    // The tokens from first to last are a whole item of a select list
    // (SELECT a, first..last, b FROM).
    bool IsSelectItem(size_t first, size_t last) const;

    // Token i reads as text; a range reads as text (its other tokens go,
    // but may come back as pieces of the text).
    void Replace(size_t i, std::string_view text);
    void Replace(Range r, Pieces text);
    // Text put before or after token i, inside what was put there earlier.
    void Before(size_t i, std::string_view text);
    void After(size_t i, std::string_view text);

    // A change starts at token i; it covers the tokens up to End(i).
    bool Changed(size_t i) const { return slot_[i] != kNone || cover_[i] != kNone; }
    size_t End(size_t i) const { return cover_[i] != kNone ? covers_[cover_[i]].range.end : i + 1; }

    // Makes the changes; the tokens of changed text are read again.
    void Apply();

private:
    struct Change {  // of one token
        std::string before, after, text;
        bool replaced = false;
    };
    struct Cover {  // of a range: the text in its place
        Range range;
        Pieces text;
    };
    static constexpr uint32_t kNone = 0xffffffff;
    Change& Edit(size_t i);
    // Gives the tokens of r, as changed, to token(i) and text(s). A range
    // that comes as a piece of its own cover's text comes as it is.
    template <class OnToken, class OnText>
    void Walk(Range r, std::vector<bool>& inside, OnToken& token, OnText& text) const;

    Tokens& t_;
    std::vector<uint32_t> match_;  // the other bracket or CASE/END (kNone: none)
    std::vector<uint32_t> slot_;   // the token's change, or kNone
    std::vector<uint32_t> cover_;  // the cover starting at the token, or kNone
    std::vector<bool> inSelect_;
    std::vector<Change> changes_;
    std::vector<Cover> covers_;
};

// Names: quoted upper-case names as the server's lower-case ones, package
// routines, sequences, SYSDATE, USER and ROWID, DELETE without FROM, the
// empty text literal as NULL.
void Names(Tokens& t);
// Query blocks: sub-queries in FROM get an alias, (+) outer joins become
// LEFT JOINs, CONNECT BY becomes a recursive walk.
void QueryBlocks(Tokens& t);
// Functions and operators: NVL, DECODE, WM_CONCAT, GREATEST, LEAST, REPLACE,
// RR years, exact division, texts of numbers and dates for UPPER, LOWER,
// LIKE and ||, LIKE without an escape character.
void Expressions(Tokens& t);

}  // namespace db::postgres::rewrite
