#include "platform/db/postgres/translate.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/db/driver.h"
#include "platform/db/postgres/rewrite.h"
#include "platform/rtl/strings.h"

namespace db::postgres {

using namespace rewrite;

namespace {

// Binds become $n, one number per distinct name (names match in any case).
void NumberBinds(Tokens& tokens, Statement& out) {
    std::unordered_map<std::string, size_t> numbers;
    for (Token& t : tokens) {
        if (t.kind != TokenKind::Bind) continue;
        auto [it, added] = numbers.try_emplace(rtl::UpperCase(t.text), out.binds.size());
        if (added) out.binds.push_back(t.text);
        t = Token{TokenKind::Symbol, "$" + std::to_string(it->second + 1)};
    }
}

void CollectQuotedNames(const Tokens& tokens, Translation& out) {
    for (const Token& t : tokens)
        if (t.kind == TokenKind::QuotedName) out.quoted.push_back(Key(t));
}

// True when the significant tokens of r are exactly these words.
bool IsWords(const Tokens& t, Range r, std::initializer_list<std::string_view> words) {
    size_t i = Skip(t, r.begin);
    for (std::string_view w : words) {
        if (i >= r.end || !Is(t[i], w)) return false;
        i = Next(t, i);
    }
    return i >= r.end;
}

Range Whole(const Tokens& t) {
    size_t end = t.size();
    while (end > 0 && (t[end - 1].IsBlank() || t[end - 1].IsSymbol(";"))) --end;
    return {0, end};
}

std::string Unquoted(const Token& k) {
    if (k.kind != TokenKind::String) return Key(k);
    return rtl::StringReplace(k.text.substr(1, k.text.size() >= 2 ? k.text.size() - 2 : 0), "''", "'", rtl::rfReplaceAll);
}

// SET ROLE name [IDENTIFIED BY password]: the stand-in checks the password
// and the session takes the server's role of that name; role and password
// travel as binds.
bool SetRole(const Tokens& t, Statement& out) {
    const size_t set = Skip(t, 0), role = Next(t, set), name = Next(t, role);
    if (!At(t, set, "SET") || !At(t, role, "ROLE") || !IsName(t, name)) return false;
    out.fixed.push_back(t[name].kind == TokenKind::Name ? rtl::UpperCase(t[name].text) : Key(t[name]));
    const size_t by = Next(t, Next(t, name));
    if (!At(t, Next(t, name), "IDENTIFIED") || !At(t, by, "BY")) {
        out.text = "SELECT pg_catalog.set_config('role', public.torel_set_role($1, NULL), false)";
        return true;
    }
    const Range password{Next(t, by), Whole(t).end};
    const bool quoted = password.end == password.begin + 1 &&
                        (t[password.begin].kind == TokenKind::String || t[password.begin].kind == TokenKind::QuotedName);
    out.fixed.push_back(quoted ? Unquoted(t[password.begin]) : Text(t, password));
    out.text = "SELECT pg_catalog.set_config('role', public.torel_set_role($1, $2), false)";
    return true;
}

// SAVEPOINT name, ROLLBACK [WORK] TO [SAVEPOINT] name, RELEASE [SAVEPOINT] name.
bool SavepointCommand(const Tokens& t, Statement& out) {
    const Range whole = Whole(t);
    size_t i = Skip(t, whole.begin);
    const bool set = At(t, i, "SAVEPOINT"), release = At(t, i, "RELEASE"), rollback = At(t, i, "ROLLBACK");
    if (!set && !release && !rollback) return false;
    i = Next(t, i);
    if (rollback) {
        if (At(t, i, "WORK")) i = Next(t, i);
        if (!At(t, i, "TO")) return false;
        i = Next(t, i);
    }
    if (!set && At(t, i, "SAVEPOINT") && IsName(t, Next(t, i))) i = Next(t, i);
    if (!IsName(t, i) || Next(t, i) < whole.end) return false;
    out.kind = set ? Statement::Kind::Savepoint : Statement::Kind::BackToSavepoint;
    out.text = (set ? "SAVEPOINT " : release ? "RELEASE SAVEPOINT " : "ROLLBACK TO SAVEPOINT ") + t[i].text;
    return true;
}

// Every ')' closes a '(' and every '(' is closed. The passes rely on it; a
// statement without it goes to the server as written, which refuses it.
bool Balanced(const Tokens& t) {
    int depth = 0;
    for (const Token& k : t) {
        if (k.IsSymbol("(")) ++depth;
        else if (k.IsSymbol(")") && --depth < 0) return false;
    }
    return depth == 0;
}

Statement TranslateStatement(Tokens& t) {
    Statement out;
    if (Skip(t, 0) == t.size()) return out;  // only comments: nothing to run
    if (SetRole(t, out) || SavepointCommand(t, out)) return out;
    if (!Balanced(t)) {
        NumberBinds(t, out);
        out.text = sql::Join(t);
        return out;
    }
    const Range whole = Whole(t);
    if (IsWords(t, whole, {"COMMIT"}) || IsWords(t, whole, {"COMMIT", "WORK"})) {
        out.kind = Statement::Kind::Commit;
        return out;
    }
    if (IsWords(t, whole, {"ROLLBACK"}) || IsWords(t, whole, {"ROLLBACK", "WORK"})) {
        out.kind = Statement::Kind::Rollback;
        return out;
    }
    Names(t);
    QueryBlocks(t);
    Expressions(t);
    NumberBinds(t, out);
    out.text = sql::Join(t);
    return out;
}

// A statement of a block that calls a procedure: a name, with or without
// arguments. The call runs as a query of the stand-in function.
bool IsCall(const Tokens& t, Range r) {
    static constexpr std::string_view verbs[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH",
                                                 "SET", "LOCK", "COMMIT", "ROLLBACK", "SAVEPOINT", "NULL"};
    const size_t first = Skip(t, r.begin);
    if (!ChainStart(t, first)) return false;
    for (std::string_view v : verbs)
        if (Is(t[first], v)) return false;
    size_t after = Next(t, Chain(t, first).back());
    if (AtSymbol(t, after, "(")) after = Next(t, Close(t, after));
    return after >= r.end;
}

[[noreturn]] void NotSupported(const std::string& what) {
    throw EDBEngineError(what + " não é aceito por este banco de dados (o PostgreSQL que o substitui não o executa)", "0A000");
}

// Oracle constructs that have no rewrite here: refused in words, where the
// server would give a syntax error or, worse, another meaning.
void RefuseUnsupported(const Tokens& t) {
    const size_t first = Skip(t, 0);
    if (At(t, first, "SET") && At(t, Next(t, first), "ROLE")) return;  // its password is no SQL
    if (At(t, first, "DECLARE")) NotSupported("Um bloco PL/SQL com declarações (DECLARE)");
    bool returning = false;
    for (size_t i = first; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Name || !ChainStart(t, i) || AtSymbol(t, i + 1, ".")) continue;
        if (Is(t[i], "ROWNUM")) NotSupported("ROWNUM");
        if (Is(t[i], "MINUS")) NotSupported("MINUS");
        if (Is(t[i], "RETURNING")) returning = true;
        if (returning && Is(t[i], "INTO")) NotSupported("RETURNING ... INTO");
    }
}

// Words that open PL/SQL this translator does not run statement by statement.
bool IsProcedural(const Tokens& t, size_t i) {
    static constexpr std::string_view words[] = {"BEGIN", "END", "DECLARE", "IF", "ELSIF", "ELSE", "LOOP",
                                                 "FOR", "WHILE", "EXCEPTION", "RAISE", "RETURN", "EXIT"};
    for (std::string_view w : words)
        if (At(t, i, w)) return true;
    return IsName(t, i) && AtSymbol(t, Next(t, i), ":=");
}

// BEGIN statement; ... END; runs as its statements in order. False when the
// text is no such block (it then goes to the server as it is).
bool Block(const Tokens& t, Translation& out) {
    const size_t begin = Skip(t, 0);
    if (!At(t, begin, "BEGIN")) return false;
    std::vector<Range> pieces = Split(t, {begin + 1, t.size()}, ";");
    while (!pieces.empty() && Skip(t, pieces.back().begin) >= pieces.back().end) pieces.pop_back();
    if (pieces.empty()) return false;
    // END, or END with the block's label.
    const size_t end = Skip(t, pieces.back().begin), label = Next(t, end);
    if (!At(t, end, "END") || !(label >= pieces.back().end || (IsName(t, label) && Next(t, label) >= pieces.back().end)))
        return false;
    pieces.pop_back();
    std::vector<Statement> steps;
    for (const Range& piece : pieces) {
        const size_t first = Skip(t, piece.begin);
        if (first >= piece.end || IsWords(t, piece, {"NULL"})) continue;
        if (IsProcedural(t, first)) NotSupported("Um bloco PL/SQL com comandos procedurais (IF, LOOP, :=, ...)");
        const std::string text = Text(t, piece);
        const bool call = IsCall(t, piece);
        const bool arguments = call && AtSymbol(t, Next(t, Chain(t, first).back()), "(");
        Tokens tokens = sql::Tokenize(call ? "SELECT " + text + (arguments ? "" : "()") : text);
        Statement s = TranslateStatement(tokens);
        if (s.kind != Statement::Kind::Run || !s.text.empty()) steps.push_back(std::move(s));
    }
    out.block = std::move(steps);
    return true;
}

// Every statement run is looked up by its whole text, which is long: four
// words at a time in four lanes that do not wait for each other, so the
// lookup costs a small part of the round trip it precedes.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        auto word = [&](size_t at) {
            uint64_t w;
            std::memcpy(&w, s.data() + at, sizeof w);
            return w;
        };
        uint64_t a = 0x9e3779b97f4a7c15ull ^ s.size(), b = 0xc2b2ae3d27d4eb4full, c = 0x165667b19e3779f9ull,
                 d = 0x27d4eb2f165667c5ull;
        size_t i = 0;
        for (; i + 32 <= s.size(); i += 32) {
            a = (a ^ word(i)) * 0xff51afd7ed558ccdull;
            b = (b + word(i + 8)) * 0xc4ceb9fe1a85ec53ull;
            c = (c - word(i + 16)) * 0x9e3779b97f4a7c15ull;
            d = (d ^ word(i + 24)) * 0x94d049bb133111ebull;
            a ^= a >> 29;
            b = (b << 31) | (b >> 33);
            c ^= c >> 31;
            d = (d << 27) | (d >> 37);
        }
        for (; i + 8 <= s.size(); i += 8) b = (b ^ word(i)) * 0xff51afd7ed558ccdull;
        uint64_t tail = 0;
        if (i < s.size()) std::memcpy(&tail, s.data() + i, s.size() - i);
        a = (a ^ tail) * 0xc4ceb9fe1a85ec53ull;
        const uint64_t h = (a ^ ((b ^ (c * 0x9e3779b97f4a7c15ull) ^ d) * 0xc4ceb9fe1a85ec53ull)) * 0xff51afd7ed558ccdull;
        return size_t(h ^ (h >> 32));
    }
};

}  // namespace

Translation TranslateUncached(std::string_view sqlText) {
    Translation out;
    // The statement's tokens, in memory that served the statement before.
    struct Held {
        Tokens tokens = TakeSpare<Tokens>();
        ~Held() { GiveSpare(tokens); }
    } held;
    Tokens& tokens = held.tokens;
    sql::TokenizeInto(sqlText, tokens);
    RefuseUnsupported(tokens);
    CollectQuotedNames(tokens, out);
    if (!Block(tokens, out)) static_cast<Statement&>(out) = TranslateStatement(tokens);
    if (!out.fixed.empty()) out.quoted.clear();  // a quoted password is no column name
    return out;
}

std::shared_ptr<const Translation> Translate(std::string_view sqlText) {
    // Statements built with literal values are many; the cache is bounded so
    // that a long session does not grow without end, and the statement used
    // least recently gives way, so that the ones every window runs stay.
    struct Entry {
        std::shared_ptr<const Translation> translation;
        std::list<const std::string*>::iterator use;
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> cache;
    static std::list<const std::string*> uses;  // most recent first
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(sqlText);
        if (it != cache.end()) {
            uses.splice(uses.begin(), uses, it->second.use);
            return it->second.translation;
        }
    }
    // Translated without the lock, so that a long statement holds up no other
    // thread; two threads that translate the same text keep the first result.
    auto translation = std::make_shared<const Translation>(TranslateUncached(sqlText));
    std::lock_guard lock(mutex);
    auto [it, added] = cache.try_emplace(std::string(sqlText), Entry{std::move(translation), {}});
    if (!added) return it->second.translation;
    uses.push_front(&it->first);
    it->second.use = uses.begin();
    if (cache.size() > kTranslationCacheSize) {
        cache.erase(cache.find(*uses.back()));
        uses.pop_back();
    }
    return it->second.translation;
}

}  // namespace db::postgres
