// JsonDepth.cpp -- the nesting scan.
#include "platform/core/JsonDepth.h"

#include <algorithm>
#include <cstring>

namespace ph {

int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // Jump from quote to quote; one preceded by an odd run of backslashes is escaped.
            for (;;) {
                const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                if (!q) return deepest;  // an unterminated string runs to the end
                const char* run = q;
                while (run > p && run[-1] == '\\') --run;
                p = q + 1;
                if (((q - run) & 1) == 0) break;
            }
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace ph
