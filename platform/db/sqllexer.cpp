/*
 * Splits statement text into tokens that together hold every character of it, so Join rebuilds the
 * text, putting back the ':' a bind's token leaves out. TokenizeInto picks each token's kind from
 * its first one or two characters and reads to the token's end. BindNames and IsOnlyComment work
 * on the tokens, so quotes and comments are never scanned as SQL.
 */
#include "platform/db/sqllexer.h"

#include "platform/rtl/strings.h"

#include <unordered_set>

namespace db::sql {

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// c | 0x20 folds ASCII upper case to lower; bytes of 0x80 and above count as name characters, so a
// multibyte UTF-8 name stays one token.
bool IsNameStart(unsigned char c) { return c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c) || c == '$' || c == '#'; }

}  // namespace

bool Token::IsWord(std::string_view word) const {
    return kind == TokenKind::Name && rtl::SameText(text, word);
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    TokenizeInto(s, out);
    return out;
}

void TokenizeInto(std::string_view s, std::vector<Token>& out) {
    size_t i = 0, n = s.size();
    auto emit = [&](TokenKind kind, size_t start, size_t end) {
        out.push_back({kind, std::string(s.substr(start, end - start))});
    };
    while (i < n) {
        size_t start = i;
        unsigned char c = s[i];
        // Every control character counts as blank, like the space.
        if (c <= ' ') {
            while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
            emit(TokenKind::Space, start, i);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            emit(TokenKind::Comment, start, i);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // An unterminated block comment runs to the end of the text.
            size_t close = s.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
            emit(TokenKind::Comment, start, i);
        } else if (c == '\'' || c == '"') {
            // A doubled quote stays inside; an unterminated literal runs to
            // the end, and the server reports it.
            ++i;
            while (i < n) {
                // In 'it''s' the doubled quote is skipped, giving one String token.
                if (s[i] == char(c)) {
                    if (i + 1 < n && s[i + 1] == char(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            emit(c == '\'' ? TokenKind::String : TokenKind::QuotedName, start, i);
        } else if (c == ':' && i + 1 < n && (IsNameChar(s[i + 1])) && s[i + 1] != '$' && s[i + 1] != '#') {
            ++i;
            while (i < n && IsNameChar(s[i])) ++i;
            out.push_back({TokenKind::Bind, std::string(s.substr(start + 1, i - start - 1))});
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
            while (i < n && IsDigit(s[i])) ++i;
            // A second dot ends the number: "1..5" gives "1", ".", ".5".
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && IsDigit(s[i])) ++i;
            }
            // The exponent is taken only if digits follow, so "1efoo" is the number "1" and then
            // the name "efoo".
            if (i < n && (s[i] | 0x20) == 'e') {
                size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < n && IsDigit(s[j])) {
                    i = j;
                    while (i < n && IsDigit(s[i])) ++i;
                }
            }
            emit(TokenKind::Number, start, i);
        } else if (IsNameStart(c)) {
            while (i < n && IsNameChar(s[i])) ++i;
            emit(TokenKind::Name, start, i);
        } else {
            static constexpr std::string_view pairs[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "**"};
            // A pair from the list makes one symbol, "<>" for one; any other character is a symbol
            // of its own.
            size_t len = 1;
            for (auto p : pairs)
                if (s.substr(i, 2) == p) len = 2;
            i += len;
            emit(TokenKind::Symbol, start, i);
        }
    }
}

std::string Join(const std::vector<Token>& tokens) {
    size_t length = 0;
    // The one extra per token leaves room for a bind's colon.
    for (const Token& t : tokens) length += t.text.size() + 1;
    std::string out;
    out.reserve(length);
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Bind) out += ':';
        out += t.text;
    }
    return out;
}

std::vector<std::string> BindNames(std::string_view text) {
    std::vector<std::string> names;
    // Names are told apart without regard to case; a statement may bind
    // thousands.
    std::unordered_set<std::string> seen;
    for (const Token& t : Tokenize(text))
        if (t.kind == TokenKind::Bind && seen.insert(rtl::UpperCase(t.text)).second) names.push_back(t.text);
    return names;
}

bool IsOnlyComment(std::string_view text) {
    // An empty text gives no tokens and so returns true.
    for (const Token& t : Tokenize(text))
        if (!t.IsBlank()) return false;
    return true;
}

}  // namespace db::sql
