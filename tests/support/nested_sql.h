#pragma once
// Long statements whose one construct nests: what a generator or a fuzzer
// sends, to show that translating takes time in proportion to the length.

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

}  // namespace testsupport
