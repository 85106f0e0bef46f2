#include "tools/sql/statements.h"

#include <iterator>

#include "platform/db/sqllexer.h"

namespace tools {

// The text is read through the lexer once, so a ';' or a '/' inside a
// literal or a comment ends nothing.
std::vector<std::string> ReadStatements(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto tokens = db::sql::Tokenize(text);
    std::vector<std::string> out;
    std::vector<db::sql::Token> current;
    size_t lastWord = 0;  // 1 + the index in current of its last token that is not blank
    bool block = false;
    auto flush = [&](size_t count) {
        current.resize(count);
        std::string statement = db::sql::Join(current);
        if (!db::sql::IsOnlyComment(statement)) out.push_back(statement);
        current.clear();
        lastWord = 0;
        block = false;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        // A line holding only '/' ends a block (or any statement).
        if (t.IsSymbol("/") && (i == 0 || tokens[i - 1].text.back() == '\n') &&
            (i + 1 == tokens.size() || tokens[i + 1].text.front() == '\n')) {
            flush(current.size());
            continue;
        }
        if (!t.IsBlank()) {
            if (lastWord == 0) block = t.IsWord("BEGIN") || t.IsWord("DECLARE");
            current.push_back(t);
            lastWord = current.size();
            continue;
        }
        current.push_back(t);
        // Outside a block, a ';' that ends a line ends the statement.
        bool lineEnds = t.Is(db::sql::TokenKind::Space) && t.text.find('\n') != std::string::npos;
        if (lineEnds && !block && lastWord > 0 && current[lastWord - 1].IsSymbol(";")) flush(lastWord - 1);
    }
    if (!current.empty()) flush(current.size());
    return out;
}

}  // namespace tools
