// JsonDepthTests.cpp -- the nesting scan run before content files are parsed.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonDepth.h"

namespace ph::test {
namespace {

// Brackets inside strings never count, however the string's quotes and backslashes fall.
TEST(JsonDepthTest, BracketsCountOnlyOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"17", 0},
        {"[1, [2, {\"a\": [3]}]]", 4},
        {R"({"a": "[[[{{{"})", 1},
        {R"({"a": "quote \" then [[[ still inside"})", 1},
        {R"({"a": "ends in a backslash \\", "b": [[1]]})", 3},
        {R"({"a": "three \\\" then [[", "b": []})", 2},
        {R"(["\\\\", ["x"]])", 2},
        {R"({"a": "unterminated [[[[)", 1},
        {"[\"\"[]]", 2},
        {std::string(500, '[') + std::string(500, ']'), 500},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text;
}

}  // namespace
}  // namespace ph::test
