#pragma once
// Turns a statement of the system's dialect into what PostgreSQL runs. Each
// distinct text is translated once and kept.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::postgres {

struct Translation {
    std::string text;                  // for the server, binds as $1, $2, ...
    std::vector<std::string> binds;    // the bind name of each $n
    std::vector<std::string> quoted;   // quoted names, whose case result columns keep
};

// The cached translation of the statement.
std::shared_ptr<const Translation> Translate(std::string_view sql);

// Translates without the cache (for measuring and for tests).
Translation TranslateUncached(std::string_view sql);

}  // namespace db::postgres
