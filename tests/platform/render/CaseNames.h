// CaseNames.h -- readable names and printouts for the table-driven render tests.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace ph::test {

// Test name for a case row with a `what` field: "3_breaks_after_a_hyphen".
template <class Row>
std::string CaseName(const testing::TestParamInfo<Row>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Failure messages print the row's description instead of its bytes. Bring into a test's
// namespace with `using test::PrintTo;`.
template <class Row>
requires requires(const Row& r) {
    r.what;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << '"' << row.what << '"';
}

}  // namespace ph::test
