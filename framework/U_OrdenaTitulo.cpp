/*
 * Sorts a grid's rows by rewriting the SQL of its query so that the statement ends in an ORDER BY
 * on the chosen field, then reopening the query. NomeCitado and LinhaOrderBy build that clause.
 * CortaPorTexto and CortaPorLinhas are the two ways of dropping the old ORDER BY tail and
 * appending the marker and the new clause. ReabreOrdenado runs a rewrite on a copy and assigns the
 * result in one step; OrdenaPorLinhas binds the line cut to a column.
 */
#include "framework/U_OrdenaTitulo.h"

#include "framework/U_TOREL.h"

namespace framework {

// Example: the name a"b becomes "a""b".
String NomeCitado(const String& campo) { return "\"" + rtl::StringReplace(campo, "\"", "\"\"", rtl::rfReplaceAll) + "\""; }

String LinhaOrderBy(const String& campo) { return "ORDER BY " + NomeCitado(campo); }

void CortaPorTexto(rtl::TStrings& sql, const String& orderBy) {
    String texto = sql.Text();
    const int marca = rtl::Pos(kMarcaOrderBy, texto);
    // Copy(texto, 1, marca - 1) keeps exactly what precedes the marker. Without a marker, the
    // whole statement becomes a subquery aliased X, so any ORDER BY already in it stays inside.
    texto = marca > 0 ? rtl::Copy(texto, 1, marca - 1) : "SELECT * FROM (" + texto + ") X";
    sql.SetText(texto);
    sql.Add(kMarcaOrderBy);
    sql.Add(orderBy);
}

void CortaPorLinhas(rtl::TStrings& sql, const String& orderBy, TMarcaWhere quando) {
    int linha = -1;
    // No break: a later marker line overwrites an earlier one.
    for (int i = 0; i < sql.Count(); ++i)
        if (rtl::Pos(kMarcaOrderBy, sql[i]) > 0) linha = i;
    if (linha > 0)
        while (sql.Count() > linha) sql.Delete(sql.Count() - 1);
    // With mwNunca the WHERE marker is never added.
    const bool marcaWhere = quando == TMarcaWhere::mwSemMarcaOrderBy ? linha <= 0
                            : quando == TMarcaWhere::mwSemMarcaWhere ? rtl::Pos(kMarcaWhere, sql.Text()) == 0
                                                                     : false;
    if (marcaWhere) sql.Add(kMarcaWhere);
    sql.Add(kMarcaOrderBy);
    sql.Add(orderBy);
}

void ReabreOrdenado(ui::TColumn* coluna, const std::function<void(rtl::TStrings& sql, const String& campo)>& reescreve) {
    if (!coluna || coluna->FieldName.empty()) return;
    // Reopening may rebuild the grid's columns: nothing of the column is
    // read after that.
    ReabreOrdenado(dynamic_cast<db::TQuery*>(coluna->Grid()->DataSet()), String(coluna->FieldName), reescreve);
}

void ReabreOrdenado(db::TQuery* query, const String& campo,
                    const std::function<void(rtl::TStrings& sql, const String& campo)>& reescreve) {
    if (!query || campo.empty()) return;
    TAmpulheta ampulheta;
    // The statement changes once, as a whole: every change of the lines
    // would close the query and read its parameters again.
    rtl::TStringList sql;
    sql.Assign(query->SQL);
    reescreve(sql, campo);
    // The query is closed before its SQL is replaced and opened again with the new order.
    query->Close();
    query->SQL.Assign(sql);
    query->Open();
}

void OrdenaPorLinhas(ui::TColumn* coluna) {
    ReabreOrdenado(coluna, [](rtl::TStrings& sql, const String& campo) {
        CortaPorLinhas(sql, LinhaOrderBy(campo), TMarcaWhere::mwSemMarcaOrderBy);
    });
}

}  // namespace framework
