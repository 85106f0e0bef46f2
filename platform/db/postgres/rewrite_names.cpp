#include "platform/db/postgres/rewrite.h"

#include "platform/rtl/strings.h"

namespace db::postgres::rewrite {

namespace {

// The packages whose members the system calls. A three-part name
// SCHEMA.PACKAGE.ROUTINE of one of them is the routine's stand-in function
// schema.package__routine; every other three-part name is
// schema.table.column. A package the system starts calling is added here.
constexpr std::string_view kPackages[] = {
    "TOREL.PKG_TOREL",
    "TOREL.PKG_ERRO",
    "TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL",
    "TOREL_VEN.PKG_PRODUTO",
    "TOREL_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO",
    "TOREL_PCP.PKG_FICHA_TECNICA",
};

bool IsPackage(const Token& schema, const Token& package) {
    const std::string name = Key(schema) + "." + Key(package);
    for (std::string_view p : kPackages)
        if (rtl::SameText(p, name)) return true;
    return false;
}

// Oracle folds unquoted names to upper case and PostgreSQL to lower case, so
// a quoted name all in upper case is Oracle's spelling of an unquoted name.
bool IsUnquotedSpelling(std::string_view name) {
    if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

std::string Quoted(std::string_view name) { return "\"" + rtl::LowerCase(name) + "\""; }

}  // namespace

void Names(Tokens& t) {
    for (Token& k : t) {
        // PostgreSQL takes no # in an unquoted name (LEVEL#2).
        if (k.kind == TokenKind::Name && k.text.find('#') != std::string::npos) k = {TokenKind::QuotedName, Quoted(k.text)};
        else if (k.kind == TokenKind::QuotedName && IsUnquotedSpelling(Key(k))) k.text = Quoted(Key(k));
        // Oracle has no empty text: '' is NULL, also as a literal.
        else if (k.kind == TokenKind::String && k.text == "''") k = {TokenKind::Name, "NULL"};
    }

    Edits e(t);
    for (size_t i = t.size(); i-- > 0;) {
        if (!ChainStart(t, i)) continue;
        const std::vector<size_t> parts = Chain(t, i);
        const size_t last = parts.back();
        const bool call = AtSymbol(t, Next(t, last), "(");
        if (parts.size() == 3 && IsPackage(t[parts[0]], t[parts[1]])) {
            // A package function is also called without parentheses.
            e.Replace({i, last + 1},
                      Key(t[parts[0]]) + "." + Key(t[parts[1]]) + "__" + Key(t[parts[2]]) + (call ? "" : "()"));
        } else if (parts.size() >= 2 && (Is(t[last], "NEXTVAL") || Is(t[last], "CURRVAL"))) {
            std::string sequence = Text(t, {i, parts[parts.size() - 2] + 1});
            e.Replace({i, last + 1}, rtl::LowerCase(t[last].text) + "(" + rtl::QuotedStr(sequence) + ")");
        } else if (parts.size() == 1 && Is(t[i], "SYSDATE") && !call) {
            // The server's clock in whole seconds, which a setting can shift.
            e.Replace(i, std::string("torel_sysdate()") + (e.IsSelectItem(i, i) ? " AS sysdate" : ""));
        } else if (parts.size() <= 2 && Is(t[last], "ROWID") && !call) {
            // Oracle's row address is the stand-in's ctid, in text form (one
            // primary expression, so the other rewrites take it whole); as a
            // select item its column is named ROWID.
            const std::string row = parts.size() == 2 ? Text(t, {i, parts[0] + 1}) + ".ctid" : "ctid";
            e.Replace({i, last + 1}, "CAST(" + row + " AS text)" + (e.IsSelectItem(i, last) ? " AS rowid" : ""));
        } else if (parts.size() == 1 && Is(t[i], "USER") && !call) {
            // Oracle's user name is the log-on's, in upper case.
            e.Replace(i, std::string("pg_catalog.upper(session_user)") + (e.IsSelectItem(i, i) ? " AS \"user\"" : ""));
        }
    }

    const size_t first = Skip(t, 0);
    if (At(t, first, "DELETE") && !At(t, Next(t, first), "FROM")) e.After(first, " FROM");
    e.Apply();
}

}  // namespace db::postgres::rewrite
