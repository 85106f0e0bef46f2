// Any text given to the lexer and the translator comes back as tokens and a
// translation (or the refusal, by name, of a construct it does not run),
// never as a crash: malformed statements are the server's to refuse. The
// lexer also gives back the text it was given, to the byte.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/db/driver.h"
#include "platform/db/postgres/translate.h"
#include "platform/db/sqllexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (db::sql::Join(db::sql::Tokenize(text)) != text) std::abort();
    db::sql::BindNames(text);
    db::sql::IsOnlyComment(text);
    try {
        db::postgres::TranslateUncached(text);
    } catch (const db::EDBEngineError& e) {
        if (e.ErrorCode != "0A000") std::abort();
    }
    return 0;
}
