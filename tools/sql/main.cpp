// torel-sql: runs statements of the system's dialect through the library's
// database layer (translation included) against the local database, as psql
// does for PostgreSQL's own.
//
//   torel-sql [--params NAME=value ...] [--params-from-env NAME ...] "statement"
//   torel-sql [--params NAME=value ...] [--params-from-env NAME ...] < statements
//
// A statement that returns rows prints a header line of field names and one
// line per row, fields separated by tabs (NULL as empty). From standard
// input, statements end with ';' at the end of a line, or, for blocks
// (BEGIN ... END;), with a line holding only '/'. An error prints as the
// engine raises it and the exit status is 1.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqllexer.h"
#include "tools/builddefaults.h"
#include "tools/sql/statements.h"

namespace {

const char* const kUsage =
    "usage: torel-sql [--params NAME=value ...] [--params-from-env NAME ...] [\"statement\"]\n"
    "       statements are read from standard input when none is given\n"
    "       each bind :NAME of a statement needs a value: --params NAME=value, or\n"
    "       --params-from-env NAME for the value of the environment variable NAME\n"
    "       (for secrets, which the command line would show to every user)\n"
    "       TOREL_DATABASE names the database (default: torel)\n";

int Usage(const std::string& problem = "") {
    if (!problem.empty()) std::cerr << "torel-sql: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

bool IsIdentifier(const std::string& s) {
    auto tokens = db::sql::Tokenize(s);
    return tokens.size() == 1 && tokens[0].Is(db::sql::TokenKind::Name);
}

bool ReturnsRows(const std::string& statement) {
    for (const auto& t : db::sql::Tokenize(statement)) {
        if (t.IsBlank() || t.IsSymbol("(")) continue;
        return t.IsWord("SELECT") || t.IsWord("WITH");
    }
    return false;
}

using TValues = std::vector<std::pair<std::string, std::string>>;

void Run(db::TQuery& q, const std::string& statement, const TValues& params) {
    q.Close();
    q.SQL.SetText(statement);
    // A bind without a value would run as NULL and hide the mistake.
    for (int i = 0; i < q.Params.Count(); ++i) {
        db::TParam* p = q.Params.Items(i);
        auto given = std::find_if(params.begin(), params.end(),
                                  [&](const auto& v) { return rtl::SameText(v.first, p->Name); });
        if (given == params.end())
            throw rtl::Exception("the bind :" + p->Name + " has no value (give it with --params " + p->Name +
                                 "=value)");
        p->SetValue(rtl::Variant(given->second));
    }
    if (!ReturnsRows(statement)) {
        q.ExecSQL();
        return;
    }
    q.Open();
    for (int i = 0; i < q.FieldCount(); ++i) std::cout << (i ? "\t" : "") << q.Fields(i)->FieldName;
    std::cout << "\n";
    for (; !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i) std::cout << (i ? "\t" : "") << q.Fields(i)->AsString();
        std::cout << "\n";
    }
    q.Close();
}

}  // namespace

int main(int argc, char** argv) {
    tools::UseBuildTreeDefaults();
    TValues params;
    std::vector<std::string> statements;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--params") {
            // NAME=value with NAME an identifier: a statement is never one.
            for (; i + 1 < argc; ++i) {
                std::string p = argv[i + 1];
                size_t eq = p.find('=');
                if (eq == std::string::npos || !IsIdentifier(p.substr(0, eq))) break;
                params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
            }
        } else if (arg == "--params-from-env") {
            for (; i + 1 < argc && IsIdentifier(argv[i + 1]); ++i) {
                const char* value = std::getenv(argv[i + 1]);
                if (!value) return Usage(std::string("the environment has no ") + argv[i + 1]);
                params.emplace_back(argv[i + 1], value);
            }
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (statements.empty() && arg.rfind("--", 0) != 0) {
            statements.push_back(arg);
        } else {
            return Usage("unexpected argument: " + arg);
        }
    }
    if (statements.empty()) statements = tools::ReadStatements(std::cin);
    if (statements.empty() || db::sql::IsOnlyComment(statements.front()))
        return Usage("nothing to run: no statement was given, none came on the standard input");

    try {
        db::TDatabase database;
        database.SetDatabaseName("Data_Base");
        const char* name = std::getenv("TOREL_DATABASE");
        database.Params.SetValues("SERVER NAME", name && *name ? name : "torel");
        database.Open();
        db::TQuery q;
        q.DatabaseName = "Data_Base";
        for (const auto& s : statements) Run(q, s, params);
    } catch (const rtl::Exception& e) {
        std::cerr << e.Message << "\n";
        return 1;
    }
    return 0;
}
