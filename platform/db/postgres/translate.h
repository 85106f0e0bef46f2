#pragma once
// Turns a statement of the system's dialect into what PostgreSQL runs. Each
// distinct text is translated once and kept.
//
// The server side of the translation (database/001_oracle_compat.sql):
// torel_sysdate(), torel_char(), torel_set_role(), torel_greatest/least(),
// torel_replace(), torel_rr(), date minus date in days, and DUAL taking
// updates.
// Package routines SCHEMA.PACKAGE.ROUTINE are the stand-in functions
// schema.package__routine (procedures are functions returning void).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::postgres {

// One statement for the server.
struct Statement {
    // Savepoint sets a savepoint of the application's; BackToSavepoint (ROLLBACK
    // TO, RELEASE) ends every savepoint set after the one it names. The driver
    // runs both without a savepoint of its own around them, so that it never
    // releases the application's.
    enum class Kind { Run, Commit, Rollback, Savepoint, BackToSavepoint };
    Kind kind = Kind::Run;
    std::string text;                // binds as $1, $2, ...; empty: nothing to run
    std::vector<std::string> binds;  // the bind name of each $n
    // Values the statement binds itself, after the named binds, so that they
    // never stand in a statement text (a role's password).
    std::vector<std::string> fixed;
};

struct Translation : Statement {
    // An anonymous block: its statements in order (the text above is then empty).
    std::vector<Statement> block;
    std::vector<std::string> quoted;  // quoted names, whose case result columns keep
};

// The translations kept; the one used least recently gives way to a new one.
inline constexpr size_t kTranslationCacheSize = 8192;

// The cached translation of the statement.
std::shared_ptr<const Translation> Translate(std::string_view sql);

// Translates without the cache (for measuring and for tests). A construct
// the stand-in does not run (ROWNUM, MINUS, RETURNING ... INTO, PL/SQL with
// declarations or control statements) raises EDBEngineError (code 0A000)
// naming it.
Translation TranslateUncached(std::string_view sql);

}  // namespace db::postgres
