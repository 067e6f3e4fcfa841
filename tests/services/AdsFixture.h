// AdsFixture.h -- the game's first scene with both ad networks, analytics and recording adapters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "platform/ads/AdSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "services/MonetizationManager.h"
#include "shell/GameManager.h"

namespace test {

// Adapter calls made from outside the adapter, in order: "High.IsInterstitialLoaded",
// "Banners.ChangePositionBanner@4" (banner position operations carry the index they read).
struct AdTrace {
    std::vector<std::string> calls;
    int depth = 0;  // calls an adapter makes of its own operations are not recorded
};

// A real adapter that records the calls it gets. notReady makes it answer that no ad is ready,
// as a network that has none at hand would (a primary tier still starts its fresh request).
template <class Base>
class Recording : public Base {
public:
    template <class... A>
    Recording(AdTrace& trace, std::string name, A&&... args)
        : Base(std::forward<A>(args)...), m_trace(trace), m_name(std::move(name)) {}

    bool notReady = false;
    std::function<void()> onReadinessAsked;  // runs when the waterfall asks this source

    void LoadInterstitial() override {
        Call("LoadInterstitial", [&] { Base::LoadInterstitial(); });
    }
    bool IsInterstitialLoaded() override {
        bool r = false;
        Call("IsInterstitialLoaded", [&] {
            if (onReadinessAsked) onReadinessAsked();
            if (notReady) ForgetReady(&Base::RequestInterstitial);
            r = !(notReady && IsSecondary()) && Base::IsInterstitialLoaded();
        });
        return r;
    }
    void ShowInterstitial() override {
        Call("ShowInterstitial", [&] { Base::ShowInterstitial(); });
    }
    void RequestInterstitial() override {
        Call("RequestInterstitial", [&] { Base::RequestInterstitial(); });
    }
    void LoadRewarded() override {
        Call("LoadRewarded", [&] { Base::LoadRewarded(); });
    }
    bool IsRewardedLoaded() override {
        bool r = false;
        Call("IsRewardedLoaded", [&] {
            if (onReadinessAsked) onReadinessAsked();
            if (notReady) ForgetReady(&Base::RequestRewarded);
            r = !(notReady && IsSecondary()) && Base::IsRewardedLoaded();
        });
        return r;
    }
    void ShowRewarded() override {
        Call("ShowRewarded", [&] { Base::ShowRewarded(); });
    }
    void RequestRewarded() override {
        Call("RequestRewarded", [&] { Base::RequestRewarded(); });
    }
    void AssignBannerPoition() override {
        Call(At("AssignBannerPoition", this->BannerPositionIndex),
             [&] { Base::AssignBannerPoition(); });
    }
    void ShowBanner() override {
        Call("ShowBanner", [&] { Base::ShowBanner(); });
    }
    void HideBanner() override {
        Call("HideBanner", [&] { Base::HideBanner(); });
    }
    void ChangePositionBanner() override {
        Call(At("ChangePositionBanner", this->BannerPositionIndex),
             [&] { Base::ChangePositionBanner(); });
    }
    void AssignBigBannerPoition() override {
        Call(At("AssignBigBannerPoition", BigIndex()), [&] { Base::AssignBigBannerPoition(); });
    }
    void ShowBigBanner() override {
        Call("ShowBigBanner", [&] { Base::ShowBigBanner(); });
    }
    void HideBigBanner() override {
        Call("HideBigBanner", [&] { Base::HideBigBanner(); });
    }
    void ChangePositionBigBanner() override {
        Call(At("ChangePositionBigBanner", BigIndex()), [&] { Base::ChangePositionBigBanner(); });
    }

private:
    template <class F>
    void Call(const std::string& op, F&& body) {
        if (m_trace.depth == 0) m_trace.calls.push_back(m_name + "." + op);
        ++m_trace.depth;
        body();
        --m_trace.depth;
    }
    static std::string At(const char* op, int32_t index) {
        return std::string(op) + "@" + std::to_string(index);
    }
    int32_t BigIndex() const {
        if constexpr (requires { this->BigBannerPositionIndex; })
            return this->BigBannerPositionIndex;
        else
            return -1;
    }
    static constexpr bool IsSecondary() { return std::is_same_v<Base, UnityMonetization>; }
    // A primary tier with nothing ready holds an ad object that is still loading.
    template <class F>
    void ForgetReady(F request) {
        if constexpr (!IsSecondary()) (this->*request)();
    }

    AdTrace& m_trace;
    std::string m_name;
};

// Ad settings that make every ad load within a fraction of a second: tests run few frames.
ph::AdSettings QuickAdSettings();

class AdsFixture : public GameFixture {
protected:
    using Manager = OrvaneMonetization::MonetizationManager;

    ph::AdSettings adSettings = QuickAdSettings();
    std::optional<std::string> configUrl;     // the run's --config-url
    ph::AnalyticsSettings analyticsSettings;  // no collector unless a test sets one
    AdTrace trace;

    void AddSystems(ph::Engine& e) override;

    // Boots the first scene, runs the first frame (start hooks) and stops the boot screen's
    // delayed ad calls, so a test makes every ad call itself. MData holds what the failed
    // remote configuration left: every switch off, every priority 1.
    void BootAds();
    ph::AdNetworks& Networks();
    ph::AnalyticsClient& Analytics();
    Manager& Ads() { return *Manager::instance.Get(); }
    GameManager& Game() { return *GameManager::instance.Get(); }
    MonetizationData& Data() { return *Ads().MData; }

    // Replaces the manager's five adapters by recording ones with the same ids and sizes.
    void InstallRecorders();
    Recording<AdmobMonetization>& Tier(int32_t code);  // 1 High, 2 Med, 3 Low
    Recording<AdmobMonetization>& BannersRecorder();
    Recording<UnityMonetization>& UnityRecorder();
    // Sets every placement switch of MData.
    void SetAllSwitches(bool on);
    // Runs frames until pred() holds; false after maxSeconds.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 5);
    // The analytics queue, one line per event (the `analytics dump` text).
    std::vector<std::string> Events();
};

}  // namespace test
