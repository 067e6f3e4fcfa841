// JsonDepth.h -- how deeply JSON text nests, measured before parsing it (a guard against hostile
// input).
#pragma once

#include <string_view>

namespace ph {

// Deepest nesting of [ and { outside strings. Linear, no allocation; malformed text gives some
// number too (the parser reports the error afterwards).
int JsonNestingDepth(std::string_view text);

}  // namespace ph
