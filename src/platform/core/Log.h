// Log.h -- the diagnostic log: plain text lines, one per call, written to every attached sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ph {

// Diagnostic log. Lines carry no level prefix or timestamp: what is logged is what is written.
// Thread-safe: ad network and loader threads may log. Sinks run under the log's lock, in the
// order they were added.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);  // same output as Info; kept apart for readers
    static void Error(std::string_view line);    // same output as Info; kept apart for readers

    // Adds a sink and returns its id. [Limit: sinks must not log themselves]
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Writes lines to standard output (on by default).
    static void SetStdout(bool on);
};

}  // namespace ph
