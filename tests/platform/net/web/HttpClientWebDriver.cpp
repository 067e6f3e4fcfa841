// HttpClientWebDriver.cpp -- the browser HTTP backend compiled with emscripten and run under node
// against a local server (run-web-http-test): polled requests and their limits, and the
// synchronous Get answering what the page fetched before the game started.
#include "platform/net/HttpClient.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// (Not "no redirects": node answers a redirect that is not followed with its status, browsers
// with an opaque response, so node cannot stand in for a browser there.)
struct Case {
    const char* path;
    double timeoutSeconds;
};
const std::vector<Case> kCases = {
    {"/small", 1.0}, {"/exact", 1.0}, {"/big", 1.0},      {"/chunked-big", 1.0},
    {"/hang", 0.3},  {"/404", 1.0},   {"/redirect", 1.0},
};

std::string base;
size_t next = 0;
ph::HttpClient client;
std::unique_ptr<ph::HttpRequest> request;
bool posted = false;

void Report(const std::string& what, const ph::HttpResult& r) {
    std::printf("%s: status %ld, %zu bytes, error '%s'\n", what.c_str(), r.status, r.body.size(),
                r.error.c_str());
}

void SynchronousGets() {
    Report("sync prefetched", client.Get(base + "/small"));
    ph::HttpOptions small;
    small.maxBodyBytes = 4;
    Report("sync prefetched over the cap", client.Get(base + "/small", small));
    Report("sync prefetched failure", client.Get(base + "/hang"));
    Report("sync not prefetched", client.Get(base + "/elsewhere"));
    Report("sync post", client.Post(base + "/echo", "x", "text/plain"));
    Report("refused address", client.Get("file:///etc/passwd"));
}

// One step a frame, as the game's frame loop drives a polled request.
void Frame() {
    if (!request) {
        if (next < kCases.size()) {
            ph::HttpOptions o;
            o.totalTimeoutSeconds = kCases[next].timeoutSeconds;
            request = client.StartGet(base + kCases[next].path, o);
        } else if (!posted) {
            ph::HttpOptions o;
            o.headers = {"X-Probe: seen"};
            request = client.StartPost(base + "/echo", "{\"a\":1}", "application/json", o);
        } else {
            SynchronousGets();
            std::printf("done\n");
            std::fflush(stdout);
            emscripten_cancel_main_loop();
            return;
        }
    }
    if (!request->Poll()) return;
    const ph::HttpResult& r = request->Result();
    if (next < kCases.size()) {
        Report(std::string("get ") + kCases[next].path, r);
        ++next;
    } else {
        Report("post /echo", r);
        std::printf("post body: %s\n", r.body.c_str());
        posted = true;
    }
    request.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    base = argv[1];
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
