#include "platform/db/postgres/translate.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/db/sqllexer.h"
#include "platform/rtl/strings.h"

namespace db::postgres {

using sql::Token;
using sql::TokenKind;

namespace {

// Binds become $n, one number per distinct name.
void NumberBinds(std::vector<Token>& tokens, Translation& out) {
    for (Token& t : tokens) {
        if (t.kind != TokenKind::Bind) continue;
        size_t n = 0;
        while (n < out.binds.size() && !rtl::SameText(out.binds[n], t.text)) ++n;
        if (n == out.binds.size()) out.binds.push_back(t.text);
        t = Token{TokenKind::Symbol, "$" + std::to_string(n + 1)};
    }
}

void CollectQuotedNames(const std::vector<Token>& tokens, Translation& out) {
    for (const Token& t : tokens)
        if (t.kind == TokenKind::QuotedName && t.text.size() >= 2) {
            std::string name = t.text.substr(1, t.text.size() - 2);
            rtl::StringReplace(name, "\"\"", "\"", rtl::rfReplaceAll).swap(name);
            out.quoted.push_back(std::move(name));
        }
}

}  // namespace

Translation TranslateUncached(std::string_view sqlText) {
    Translation out;
    std::vector<Token> tokens = sql::Tokenize(sqlText);
    CollectQuotedNames(tokens, out);
    NumberBinds(tokens, out);
    out.text = sql::Join(tokens);
    return out;
}

namespace {
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

std::shared_ptr<const Translation> Translate(std::string_view sqlText) {
    // Statements built with literal values are many; the cache is bounded so
    // that a long session does not grow without end.
    static constexpr size_t kMaxEntries = 8192;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Translation>, TextHash, std::equal_to<>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(sqlText);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kMaxEntries) cache.clear();
    auto translation = std::make_shared<const Translation>(TranslateUncached(sqlText));
    cache.emplace(std::string(sqlText), translation);
    return translation;
}

}  // namespace db::postgres
