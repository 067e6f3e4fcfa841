// ServerIntegrationManager.h -- downloads the remote ad configuration and applies it at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/face/Game.h"
#include "services/MonetizationData.h"

// When created (in the first scene, before any start hook) it downloads one JSON document of
// text values from URL (or from the run's --config-url), reads it into a ServerDataAds record
// and overwrites the ad priorities and placement switches of MData for the rest of the run
// (the shipped values are not written back). The download is synchronous and bounded: connect
// and total timeouts of a few seconds, a size cap, TLS checks on, a few redirects at most.
//  - Download fails (no address, refused, timed out, not 2xx, too large, cut off) or the text
//    is empty: the empty record is applied: every switch off, every priority code 1.
//  - Text that cannot be read as the record (not JSON, wrong shape or value types, null):
//    nothing is written; MData keeps its values.
// Each outcome is logged once; the address itself is never logged.
class ServerIntegrationManager : public ph::Component {
public:
    // The document: 28 text values, each absent until read. Keys are the member names.
    struct ServerDataAds {
        std::optional<std::string> isTesting;
        std::optional<std::string> FirstPriorityInterstitial;
        std::optional<std::string> SecondPriorityInterstitial;
        std::optional<std::string> ThirdPriorityInterstitial;
        std::optional<std::string> FourthPriorityInterstitial;
        std::optional<std::string> FirstPriorityBanner;
        std::optional<std::string> SecondPriorityBanner;
        std::optional<std::string> FirstPriorityRewarded;
        std::optional<std::string> SecondPriorityRewarded;
        std::optional<std::string> ThirdPriorityRewarded;
        std::optional<std::string> FourthPriorityRewarded;
        std::optional<std::string> PlayButtonInterstitial;
        std::optional<std::string> LevelButtonInterstitial;
        std::optional<std::string> PauseButtonInterstitial;
        std::optional<std::string> LevelCompleteInterstitial;
        std::optional<std::string> LevelFailInterstitial;
        std::optional<std::string> MainMenuInterstitial;
        std::optional<std::string> Rewarded;
        std::optional<std::string> GamePlayBanner;
        std::optional<std::string> OtherBanner;
        std::optional<std::string> FirstLoadingSceneBB;
        std::optional<std::string> MainMenuSceneBB;
        std::optional<std::string> OtherSceneBB;
        std::optional<std::string> LoadingSceneBB;
        std::optional<std::string> PausePanelBB;
        std::optional<std::string> LevelCompletePanelBB;
        std::optional<std::string> LevelFailPanelBB;
        std::optional<std::string> ExitPanelBB;  // read, never applied

        static void Describe(ph::TypeBuilder<ServerDataAds>& t);
    };

    std::string URL;  // address of the document (a setting of the scene)
    MonetizationData* MData = nullptr;

    void Awake() override;

    // The three mappings (exact, case-sensitive text; absent takes the fallback, the last one).
    // Ad source: "Unity" 0, "High" 1, "Med" 2, "Low" 3, anything else 1.
    static int32_t PrioritySetFromServer(const std::optional<std::string>& text);
    // Banner source: "Unity" 0, anything else 1.
    static int32_t BannerPrioritySetFromServer(const std::optional<std::string>& text);
    // Switch: "true" true, anything else false.
    static bool ChecksSetFromServer(const std::optional<std::string>& text);

    // Downloads the text at url and reads it as a T: a record with every value absent when the
    // download fails or the text is empty; nullopt when the text cannot be read as a T.
    template <class T>
    static std::optional<T> _download_serialized_json_data(const std::string& url);
    // The document-to-record step of the download: the empty text is a record with every value
    // absent; nullopt (logged) when the text cannot be read as a T. No network involved.
    template <class T>
    static std::optional<T> _read_serialized_json_data(std::string_view text);

    // Writes every mapped value of r into d (ExitPanelBB is not applied).
    static void Apply(const ServerDataAds& r, MonetizationData& d);

    // Download limits.
    static constexpr double kConnectTimeoutSeconds = 2.0;
    static constexpr double kTotalTimeoutSeconds = 3.0;
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 3;

    static void Describe(ph::TypeBuilder<ServerIntegrationManager>& t);

private:
    void GdataInititalizationFromServer();
};
