// AdServicesBench.cpp -- what the ad mediation and the analytics reporter add to an idle frame of
// the real game, and the remote ad configuration start-up against a local server.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameHost.h"
#include "platform/ads/AdSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/ServerIntegrationManager.h"

namespace {

// Every placement on and the primary tiers first, as a live configuration would be.
constexpr const char* kConfig = R"({"isTesting":"false",
 "FirstPriorityInterstitial":"High","SecondPriorityInterstitial":"Med",
 "ThirdPriorityInterstitial":"Low","FourthPriorityInterstitial":"Unity",
 "FirstPriorityBanner":"Admob","SecondPriorityBanner":"Unity",
 "FirstPriorityRewarded":"High","SecondPriorityRewarded":"Med",
 "ThirdPriorityRewarded":"Low","FourthPriorityRewarded":"Unity",
 "PlayButtonInterstitial":"true","LevelButtonInterstitial":"true","PauseButtonInterstitial":"true",
 "LevelCompleteInterstitial":"true","LevelFailInterstitial":"true","MainMenuInterstitial":"true",
 "Rewarded":"true","GamePlayBanner":"true","OtherBanner":"true","FirstLoadingSceneBB":"true",
 "MainMenuSceneBB":"true","OtherSceneBB":"true","LoadingSceneBB":"true","PausePanelBB":"true",
 "LevelCompletePanelBB":"true","LevelFailPanelBB":"true","ExitPanelBB":"true"})";

// A minimal HTTP server on 127.0.0.1: answers every request with the configuration document
// (or, hanging, accepts and never answers until it is stopped). One connection at a time.
class LocalServer {
public:
    explicit LocalServer(bool hang) : m_hang(hang) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_fd, 16) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Loop(); });
    }
    ~LocalServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_fd);
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    void Loop() {
        std::vector<int> held;
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            if (m_hang) {
                held.push_back(c);
                continue;
            }
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            ReadBody(c, request);  // an analytics upload carries one
            const std::string body = kConfig;
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                "Connection: close\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
        for (int c : held) ::close(c);
    }

    // Reads the rest of a request body announced by Content-Length.
    static void ReadBody(int c, std::string& request) {
        std::string head = request.substr(0, request.find("\r\n\r\n") + 4);
        for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        size_t at = head.find("content-length:");
        if (at == std::string::npos) return;
        const size_t want = head.size() + std::strtoul(head.c_str() + at + 15, nullptr, 10);
        char buf[4096];
        while (request.size() < want) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
    }

    bool m_hang;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A headless run of the game, its configuration downloaded from url.
struct Run {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ph-bench-ads-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameHost> host;

    explicit Run(const std::string& url) {
        std::filesystem::create_directories(dir);
        ph::Log::SetStdout(false);
        app::AppOptions o;
        o.headless = true;
        o.seed = 1;
        o.seedGiven = true;
        o.prefs = (dir / "prefs.sqlite3").string();
        o.configUrl = url;
        host = std::make_unique<app::GameHost>(o);
        host->Start();
    }
    ~Run() {
        host.reset();
        ph::Log::SetStdout(true);
        std::filesystem::remove_all(dir);
    }
    ph::Engine& engine() { return host->engine(); }
};

// The two systems' frame hooks in the game's idle state: five seconds after boot every tier's
// ads are loaded, the banner and big banner are up, the first events are uploaded.
void BM_IdleFrameAdsAndAnalytics(benchmark::State& state) {
    LocalServer server(false);
    ::setenv("PH_ANALYTICS_COLLECTOR_URL", server.Url("/collect").c_str(), 1);
    Run run(server.Url("/ads.json"));
    ::unsetenv("PH_ANALYTICS_COLLECTOR_URL");
    ph::AdSystem* ads = run.engine().GetSystem<ph::AdSystem>();
    ph::AnalyticsSystem* analytics = run.engine().GetSystem<ph::AnalyticsSystem>();
    for (int i = 0; i < 300; ++i) run.host->Frame();
    // The upload of the first events takes wall time; frames go on meanwhile (at most 2 s).
    for (int i = 0; i < 2000 &&
                    (analytics->client().QueuedCount() > 0 || analytics->client().Stats().inFlight);
         ++i) {
        run.host->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const ph::AdNetworksState s = ads->networks().State();
    bool idle = !s.overlay.showing && s.primaryBanners.size() == 2 && s.primaryAds.size() == 6 &&
                analytics->client().QueuedCount() == 0;
    for (const auto& b : s.primaryBanners) idle = idle && b.visible;
    for (const auto& a : s.primaryAds) idle = idle && a.status == ph::AdLoadStatus::Loaded;
    if (!idle) state.SkipWithError("the game did not reach the idle ad state");
    ph::Clock clock = run.engine().clock();
    for (auto _ : state) {
        clock.unscaledTime += 1.0 / 60.0;
        ads->BeginFrame(clock);
        analytics->EndFrame(clock);
    }
}
BENCHMARK(BM_IdleFrameAdsAndAnalytics)->Repetitions(5)->ReportAggregatesOnly(true);

// One creation of the configuration component: download, read and apply.
void StartUp(benchmark::State& state, Run& run, const std::string& url) {
    MonetizationData record;
    for (auto _ : state) {
        ph::GameObject* go = run.engine().CreateObject("ServerIntegrationManager (bench)");
        go->SetActive(false);
        auto* sim = go->AddComponent<ServerIntegrationManager>();
        sim->URL = url;
        sim->MData = &record;
        go->SetActive(true);
        state.PauseTiming();
        run.engine().Destroy(*go);
        run.host->Frame();
        state.ResumeTiming();
    }
}

void BM_RemoteConfigStartUpServerAnswers(benchmark::State& state) {
    LocalServer server(false);
    Run run(server.Url("/ads.json"));
    StartUp(state, run, server.Url("/ads.json"));
}
BENCHMARK(BM_RemoteConfigStartUpServerAnswers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RemoteConfigStartUpServerHangs(benchmark::State& state) {
    LocalServer server(true);
    Run run("");
    StartUp(state, run, server.Url("/ads.json"));
}
BENCHMARK(BM_RemoteConfigStartUpServerHangs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
