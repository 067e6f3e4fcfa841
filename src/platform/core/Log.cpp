// Log.cpp -- diagnostic log sinks and the stdout writer.
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace ph {
namespace {

// The mutex covers the sink list, the id counter and the stdout switch, and stays held while a
// line goes out, so lines from different threads do not mix.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool toStdout = true;
};

LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState state;
    return state;
}

void Write(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // The mutex is not recursive and is still held here, so a sink must not call AddSink,
    // RemoveSink or SetStdout either.
    for (auto& [id, sink] : s.sinks) sink(line);
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(line);
}
void Log::Warning(std::string_view line) {
    Write(line);
}
void Log::Error(std::string_view line) {
    Write(line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so removing a stale id matches nothing.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetStdout(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStdout = on;
}

}  // namespace ph
