// JsonRecord.h -- writes a record's public fields as one compact JSON object and reads one back
// by member name.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"

namespace ph {

// Compact JSON (no blanks between tokens), members named and ordered as the record's fields:
// integers, numbers, true/false, strings (quotes, backslashes and control characters escaped,
// every other character kept as it is, non-ASCII letters included), null for absent text.
std::string RecordToJson(const RecordInfo& info, const void* record);

struct RecordReadResult {
    enum class Status { Loaded, NoRecord, Error };
    Status status = Status::Error;
    std::string error;  // what was expected, for the log
};

// Reads a JSON object into `record`. Members are matched by name; unknown members are ignored;
// a missing member reads as zero, false or absent. Empty text and the literal null give
// NoRecord. Malformed text, a member of the wrong type, an integer outside 32 bits, text over
// 1 MiB or nesting deeper than 64 levels give Error. On anything but Loaded the record is left
// exactly as it was; on Loaded every field is replaced, field by field, in declaration order
// (the record keeps its identity).
RecordReadResult RecordFromJson(const RecordInfo& info, void* record, std::string_view text);

template <class T>
std::string RecordToJson(const T& record) {
    return RecordToJson(RecordOf<T>(), &record);
}
template <class T>
RecordReadResult RecordFromJson(T& record, std::string_view text) {
    return RecordFromJson(RecordOf<T>(), &record, text);
}

}  // namespace ph
