#pragma once
// The statements of torel-sql's standard input: each ends with ';' at the
// end of a line, a block (BEGIN or DECLARE ... END;) with a line holding
// only '/'.

#include <istream>
#include <string>
#include <vector>

namespace tools {

// The statements of the text, without their ending ';' or '/'; those that
// hold only comments are left out.
std::vector<std::string> ReadStatements(std::istream& in);

}  // namespace tools
