// HttpBench.cpp -- a GET of a small document from a local server, and one against a server
// that never answers (bounded by the client's default timeout).
#include "platform/net/HttpClient.h"

#include "LocalHttpServer.h"

#include <benchmark/benchmark.h>

namespace {

// About the size of the remote ad configuration document.
const std::string kSmallDocument =
    R"({"isTesting":"false","FirstPriorityInterstitial":"High",)"
    R"("SecondPriorityInterstitial":"Med","ThirdPriorityInterstitial":"Low",)"
    R"("FourthPriorityInterstitial":"Unity","Rewarded":"true"})";

ph::test::LocalHttpServer& Server() {
    static ph::test::LocalHttpServer server([](httplib::Server& s, ph::test::LocalHttpServer& srv) {
        s.Get("/config.json", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(kSmallDocument, "application/json");
        });
        s.Get("/hang", [&srv](const httplib::Request&, httplib::Response& r) {
            srv.Hang();
            r.set_content("{}", "application/json");
        });
    });
    return server;
}

// As the remote configuration does it: a new client, one download, the client released.
void BM_GetSmallDocumentFreshClient(benchmark::State& state) {
    const std::string url = Server().Url("/config.json");
    for (auto _ : state) {
        ph::HttpClient client;
        const ph::HttpResult r = client.Get(url);
        if (!r.Ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.body.data());
    }
}
BENCHMARK(BM_GetSmallDocumentFreshClient)->Unit(benchmark::kMillisecond)->UseRealTime();

// One client kept, so its connection is reused.
void BM_GetSmallDocumentKeptClient(benchmark::State& state) {
    const std::string url = Server().Url("/config.json");
    ph::HttpClient client;
    for (auto _ : state) {
        const ph::HttpResult r = client.Get(url);
        if (!r.Ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.body.data());
    }
}
BENCHMARK(BM_GetSmallDocumentKeptClient)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default options: how long a hung server can hold the first scene.
void BM_GetHangingServerDefaultTimeout(benchmark::State& state) {
    const std::string url = Server().Url("/hang");
    for (auto _ : state) {
        ph::HttpClient client;
        const ph::HttpResult r = client.Get(url);
        if (r.Received()) state.SkipWithError("the hanging server answered");
    }
    state.counters["timeoutLimitSeconds"] = ph::HttpOptions().totalTimeoutSeconds;
}
BENCHMARK(BM_GetHangingServerDefaultTimeout)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
