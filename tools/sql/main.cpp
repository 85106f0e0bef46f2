// torel-sql: runs statements of the system's dialect through the library's
// database layer (translation included) against the local database, as psql
// does for PostgreSQL's own.
//
//   torel-sql [--params name=value ...] "statement"
//   torel-sql [--params name=value ...] < statements
//
// A statement that returns rows prints a header line of field names and one
// line per row, fields separated by tabs (NULL as empty). From standard
// input, statements end with ';' at the end of a line, or, for blocks
// (BEGIN ... END;), with a line holding only '/'. An error prints as the
// engine raises it and the exit status is 1.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqllexer.h"

namespace {

int Usage() {
    std::cerr << "usage: torel-sql [--params name=value ...] [\"statement\"]\n"
                 "       statements are read from standard input when none is given\n"
                 "       TOREL_DATABASE names the database (default: torel)\n";
    return 2;
}

bool IsBlock(const std::string& statement) {
    for (const auto& t : db::sql::Tokenize(statement)) {
        if (t.IsBlank()) continue;
        return t.IsWord("BEGIN") || t.IsWord("DECLARE");
    }
    return false;
}

bool ReturnsRows(const std::string& statement) {
    for (const auto& t : db::sql::Tokenize(statement)) {
        if (t.IsBlank() || t.IsSymbol("(")) continue;
        return t.IsWord("SELECT") || t.IsWord("WITH");
    }
    return false;
}

// Splits standard input into statements.
std::vector<std::string> ReadStatements(std::istream& in) {
    std::vector<std::string> out;
    std::string current, line;
    auto flush = [&] {
        if (!db::sql::IsOnlyComment(current)) out.push_back(current);
        current.clear();
    };
    while (std::getline(in, line)) {
        if (line == "/") {
            flush();
            continue;
        }
        current += line + "\n";
        if (IsBlock(current)) continue;
        // A ';' that ends the line outside literals and comments ends the statement.
        auto tokens = db::sql::Tokenize(current);
        size_t last = tokens.size();
        while (last > 0 && tokens[last - 1].IsBlank()) --last;
        if (last > 0 && tokens[last - 1].IsSymbol(";")) {
            tokens.resize(last - 1);
            current = db::sql::Join(tokens);
            flush();
        }
    }
    flush();
    return out;
}

void Run(db::TQuery& q, const std::string& statement, const std::vector<std::pair<std::string, std::string>>& params) {
    q.Close();
    q.SQL.SetText(statement);
    for (const auto& [name, value] : params)
        if (db::TParam* p = q.Params.FindParam(name)) p->SetValue(rtl::Variant(value));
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
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::string> statements;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--params") {
            for (; i + 1 < argc && std::string(argv[i + 1]).find('=') != std::string::npos &&
                   std::string(argv[i + 1]).rfind("--", 0) != 0;
                 ++i) {
                std::string p = argv[i + 1];
                size_t eq = p.find('=');
                params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
            }
        } else if (arg == "-h" || arg == "--help") {
            return Usage();
        } else if (statements.empty()) {
            statements.push_back(arg);
        } else {
            return Usage();
        }
    }
    if (statements.empty()) statements = ReadStatements(std::cin);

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
