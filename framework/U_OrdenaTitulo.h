#pragma once
// The title-click sort of the data grids: a click on a column title sorts
// the rows by that column by rewriting the ORDER BY part of the statement
// behind the grid and opening it again. The list, detail and consult
// windows share these; each window decides where the statement is cut and
// whether the WHERE marker line is added.
//
// The column's field name travels as a quoted SQL name (inner double quotes
// doubled), so a name can never end the ORDER BY clause early. The marker
// lines and the quoting of names serve the search and filter windows too.

#include <functional>

#include "platform/db/query.h"
#include "platform/ui/dbgrids.h"

namespace framework {

using rtl::String;

inline constexpr const char* kMarcaWhere = "/* Clausula WHERE */";
inline constexpr const char* kMarcaOrderBy = "/* Clausula ORDER BY */";

// The field name in double quotes, inner quotes doubled.
String NomeCitado(const String& campo);
// "ORDER BY " + the quoted field name.
String LinhaOrderBy(const String& campo);

// When the cut by lines adds the "/* Clausula WHERE */" line.
enum class TMarcaWhere {
    mwNunca,           // never
    mwSemMarcaWhere,   // the statement holds no WHERE marker
    mwSemMarcaOrderBy  // no ORDER BY marker line was found (line 0 counts as none)
};

// The cut by lines: the last line holding the ORDER BY marker, when its
// number (from 0) is greater than 0, goes with every line after it; then
// the WHERE marker line (as QUANDO says), the ORDER BY marker line and
// ORDERBY are added.
void CortaPorLinhas(rtl::TStrings& sql, const String& orderBy, TMarcaWhere quando);

// The cut by text: the text before the ORDER BY marker stays; a statement
// without the marker is wrapped once as "SELECT * FROM (" + text + ") X".
// Then the ORDER BY marker line and ORDERBY are added.
void CortaPorTexto(rtl::TStrings& sql, const String& orderBy);

// Rewrites the statement of the query behind the column's grid with
// REESCREVE and opens it again, the hour-glass cursor showing meanwhile
// (restored also on failure). A grid without a query behind it, or a column
// without a field name, sorts nothing.
void ReabreOrdenado(ui::TColumn* coluna, const std::function<void(rtl::TStrings& sql, const String& campo)>& reescreve);
// The same on QUERY (nothing without one) for the field CAMPO.
void ReabreOrdenado(db::TQuery* query, const String& campo,
                    const std::function<void(rtl::TStrings& sql, const String& campo)>& reescreve);

// The title sort of the detail and consult windows: the cut by lines, the
// WHERE marker added when no ORDER BY marker line was found.
void OrdenaPorLinhas(ui::TColumn* coluna);

}  // namespace framework
