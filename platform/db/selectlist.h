#pragma once
// What the select list of a query, as written, computes.

#include <string>
#include <string_view>
#include <vector>

namespace db::sql {

// The output columns of the query's top-level select list (of its first
// branch, for a UNION, INTERSECT or MINUS) that the list itself computes:
// an item other than a bare column ("[qualifier.]column", "*", "q.*") or
// TO_NUMBER of a bare column alone, with or without an alias, such as a
// call, NVL or CASE, a cast, arithmetic,
// a literal or a sub-query. Each is named as the server names its column:
// by its alias, upper-case unless quoted; an item without an alias has no
// name known here and is left out. What a view or a sub-query in FROM
// computes is not seen: a column read from them through a bare name counts
// as stored. A text that is not a query, or not one understood, gives none.
std::vector<std::string> ComputedColumns(std::string_view statement);

}  // namespace db::sql
