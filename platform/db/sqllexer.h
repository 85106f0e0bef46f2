#pragma once
// One lexer for the statements the system sends. It knows string literals,
// quoted names, comments, binds and numbers, so that a ":" or a keyword
// inside a literal is never mistaken for a bind or for SQL.

#include <string>
#include <string_view>
#include <vector>

namespace db::sql {

enum class TokenKind {
    Space,        // blanks and line breaks
    Comment,      // -- to the end of the line, or /* ... */
    String,       // '...' with '' inside
    QuotedName,   // "..."
    Name,         // identifiers and keywords: letters, digits, _ $ #
    Number,       // 12, 1.5, .5, 1e10
    Bind,         // :name or :1 (text holds the name without the colon)
    Symbol,       // operators and punctuation: ( ) , . ; || <= >= <> != := and single characters
};

struct Token {
    TokenKind kind;
    std::string text;  // exactly as written (for Bind: the name without ':')

    bool Is(TokenKind k) const { return kind == k; }
    // A Name equal to the keyword, without regard to case.
    bool IsWord(std::string_view word) const;
    bool IsSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    // Space and comments carry no meaning for the rewrite passes.
    bool IsBlank() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
};

std::vector<Token> Tokenize(std::string_view text);
// Appends the tokens of TEXT to OUT, whose memory serves again.
void TokenizeInto(std::string_view text, std::vector<Token>& out);
std::string Join(const std::vector<Token>& tokens);

// The names of the binds of the statement in order of first appearance,
// each once (compared without regard to case).
std::vector<std::string> BindNames(std::string_view text);

// True when the statement holds nothing but blanks and comments.
bool IsOnlyComment(std::string_view text);

}  // namespace db::sql
