// AdScreen.h -- the ad networks on the game's screen: what to draw, and the full-screen ad's
// hold on every press and key.
#pragma once

#include "platform/present/ScreenAds.h"

namespace ph {
class AdNetworks;
class Engine;
}  // namespace ph

namespace app {

// Reads the run's ad networks (nothing when the run has none). While a full-screen ad is up it
// captures the screen: a press on its close control (or Escape, the back key, a controller's
// "b") closes it once closing is allowed; every other press and key does nothing.
class AdScreen : public ph::ScreenCapture {
public:
    explicit AdScreen(ph::Engine& engine) : m_engine(engine) {}

    // The visible banners (where `ad state` says they are) and the full-screen ad, this moment.
    ph::ScreenAds Build() const;

    bool Capturing() const override;
    bool Press(ph::Vec2 pointPx, ph::Vec2 screenPx) override;
    void Key(std::string_view name) override;

private:
    ph::AdNetworks* Networks() const;
    ph::Engine& m_engine;
};

}  // namespace app
