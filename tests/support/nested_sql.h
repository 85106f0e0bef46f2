#pragma once
// Long statements whose one construct nests or that bind many names: what a
// generator or a fuzzer sends, to show that translating and binding take
// time in proportion to the length.

#include <string>

namespace testsupport {

// SELECT open...open inner close...close FROM DUAL, of about length characters.
inline std::string NestedStatement(const std::string& open, const std::string& inner, const std::string& close,
                                   size_t length = 128 * 1024) {
    std::string head, tail;
    while (head.size() + tail.size() < length) {
        head += open;
        tail += close;  // every piece is the same: appending is prepending
    }
    return "SELECT " + head + inner + tail + " FROM DUAL";
}

// The name of the Nth bind of ListOfBinds.
inline std::string BindName(size_t n) { return "VALOR_" + std::to_string(n); }

// A query binding NAMES distinct names (VALOR_0 on) in one list, which the
// server reads flat (a chain of operators as long would exhaust its
// parser's stack); one row, 1, when one of the values is 0. 10,000 names
// make about 128 KB.
inline std::string ListOfBinds(size_t names) {
    std::string sql = "SELECT COUNT(*) N FROM DUAL WHERE 0 IN (";
    for (size_t i = 0; i < names; ++i) sql += (i ? ", :" : ":") + BindName(i);
    return sql + ")";
}

}  // namespace testsupport
