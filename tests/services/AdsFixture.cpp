// AdsFixture.cpp -- booting the first scene with ads and analytics, and the recording adapters.
#include "AdsFixture.h"

#include "platform/core/Scene.h"

namespace test {

// Starts the ad and analytics systems for a test engine and gives tests short ways to reach,
// record and drive them. AddSystems reads the settings held in the fixture's fields, so a test
// that changes them must do so before BootAds. InstallRecorders comes after BootAds, because it
// takes the ids and sizes from the adapters the manager already holds. From then on the recorders
// share one trace, which tests clear and compare.
ph::AdSettings QuickAdSettings() {
    ph::AdSettings s;
    for (ph::AdNetworkSettings* n : {&s.primary, &s.secondary}) {
        n->initLatencySeconds = 0.05;
        for (ph::AdFormatSettings* f : {&n->interstitial, &n->rewarded, &n->banner}) {
            f->latencySeconds = 0.1;
            f->fillRate = 1.0;
            f->loadErrorRate = 0.0;
            f->durationSeconds = 1.0;
            f->closeDelaySeconds = 0.0;
            f->completesAtEnd = false;  // a full-screen ad waits for Complete() or Close()
        }
    }
    return s;
}

void AdsFixture::AddSystems(ph::Engine& e) {
    auto ads = std::make_unique<ph::AdSystem>(adSettings, e.options().seed, e.options().threads);
    // Must come before the move on the next line, which leaves ads null.
    if (configUrl) ads->SetConfigUrlOverride(*configUrl);
    e.AddSystem(std::move(ads));
    e.AddSystem(std::make_unique<ph::AnalyticsSystem>(
        ph::AnalyticsSystem::QueuePathBeside(e.prefs()), analyticsSettings, e.options().threads));
}

void AdsFixture::BootAds() {
    Boot();
    Frames(1);
    Game().CancelInvoke();
}

ph::AdNetworks& AdsFixture::Networks() {
    return engine->GetSystem<ph::AdSystem>()->networks();
}

ph::AnalyticsClient& AdsFixture::Analytics() {
    return engine->GetSystem<ph::AnalyticsSystem>()->client();
}

void AdsFixture::InstallRecorders() {
    Manager& m = Ads();
    auto tier = [&](const char* name, const AdmobMonetization& old) {
        return std::make_unique<Recording<AdmobMonetization>>(trace, name, old.InterstitialAdID,
                                                              old.RewardedAdID);
    };
    m.High = tier("High", *m.High);
    m.Med = tier("Med", *m.Med);
    m.Low = tier("Low", *m.Low);
    // Refers to the adapter that the next statement replaces and destroys, so b must not be used
    // after it; the same goes for u below.
    const AdmobMonetization& b = *m.Banners;
    m.Banners = std::make_unique<Recording<AdmobMonetization>>(
        trace, "Banners", b.BannerAdId, b.BigBannerAdId, b.BannerWidth, b.BannerHeight,
        b.BigBannerWidth, b.BigBannerHeight);
    const UnityMonetization& u = *m.unity;
    m.unity =
        std::make_unique<Recording<UnityMonetization>>(trace, "unity", u.UnityGameId, u.isTesting);
    trace.calls.clear();
}

// The cast is unchecked, so InstallRecorders must have run first. Codes other than 1 and 2 give
// Low, so the secondary source, code 0, has to be reached through UnityRecorder.
Recording<AdmobMonetization>& AdsFixture::Tier(int32_t code) {
    AdmobMonetization* t = code == 1   ? Ads().High.get()
                           : code == 2 ? Ads().Med.get()
                                       : Ads().Low.get();
    return static_cast<Recording<AdmobMonetization>&>(*t);
}

Recording<AdmobMonetization>& AdsFixture::BannersRecorder() {
    return static_cast<Recording<AdmobMonetization>&>(*Ads().Banners);
}

Recording<UnityMonetization>& AdsFixture::UnityRecorder() {
    return static_cast<Recording<UnityMonetization>&>(*Ads().unity);
}

void AdsFixture::SetAllSwitches(bool on) {
    MonetizationData& d = Data();
    for (const ph::FieldInfo* f : ph::RecordOf<MonetizationData>().AllFields()) {
        // isTesting is left alone because it selects test ids and is not a placement switch.
        if (f->type->kind == ph::Kind::Bool && f->name != "isTesting")
            *static_cast<bool*>(f->address(&d)) = on;
    }
}

bool AdsFixture::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double until = engine->clock().unscaledTime + maxSeconds;
    // The condition is tested before the first step, so one that already holds costs no frame. The
    // limit uses unscaled time, which a changed time scale does not stretch.
    while (!pred()) {
        if (engine->clock().unscaledTime > until) return false;
        engine->Step(dt);
    }
    return true;
}

std::vector<std::string> AdsFixture::Events() {
    return Analytics().Dump();
}

}  // namespace test
