// ScreenSystem.h -- the screen of a game run: the window's events in, drawn frames out, taps and
// screenshots (headless runs have no window and draw only for a screenshot).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/present/InputMapper.h"

namespace ph {
class Button;
}

namespace app {

class GameHost;

struct ScreenConfig {
    bool windowed = false;   // open a window; otherwise headless
    bool vsync = true;       // wait for the display between frames (interactive play)
    std::string contentDir;  // where pictures and models are read from
    std::string title;       // the window's title (the engine's EngineOptions::appTitle)
    // Written after the first kScreenshotFrame frames, then the game quits ("" for none).
    std::string screenshot;
};

// Frames at which --screenshot is taken: enough for the first scene's start hooks and a layout.
inline constexpr uint64_t kScreenshotFrame = 5;

// An engine system. Windowed, BeginFrame polls the window's events into the input mapping (F11
// toggles fullscreen), then applies the pointer visibility and lock the engine asks for and
// starts or stops text entry (and the on-screen keyboard) as a text field gains or loses the
// focus; EndFrame draws the loaded scenes with the ads on screen (AdScreen: the visible banners,
// and a full-screen ad over everything, which takes every press and key while it is up) and
// presents the frame. Headless, nothing is drawn
// unless a screenshot is asked for: then a hidden window on SDL's offscreen driver draws it
// (EGL with no display server; it needs GL, and says so when there is none).
class ScreenSystem : public ph::EngineSystem {
public:
    ScreenSystem(ph::Engine& engine, ScreenConfig config);
    ~ScreenSystem() override;
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    // Opens the window of a windowed run; false with error() set (which suggests --headless)
    // when there is no display or no OpenGL ES 3.0. Headless runs open nothing and return true.
    bool Open();
    const std::string& error() const { return m_error; }
    bool windowed() const { return m_display && m_config.windowed; }
    // True when frames are paced by the display (vsync on and granted).
    bool pacedByDisplay() const { return m_paced; }

    void BeginFrame(const ph::Clock& clock) override;
    void EndFrame(const ph::Clock& clock) override;

    // A tap at a point of the 1280x720 reference screen (scaled to the window's drawable size);
    // returns the button it pressed, or nullptr.
    ph::Button* Tap(ph::Vec2 referencePoint);
    // Draws the current state of the scenes (no frame is run) and writes it as a PNG. Headless,
    // draws offscreen. False with the reason.
    bool Screenshot(const std::string& path, std::string& error);

    // Draws the current state again and presents it, no frame run (windowed; for measuring).
    void Redraw();
    // Off: frames draw nothing (a host that runs several frames per display refresh draws the
    // last state itself with Redraw). On by default.
    void SetDrawEveryFrame(bool on) { m_drawEveryFrame = on; }
    // Applies the window's queued events now, outside a frame; returns the button a real tap
    // among them pressed, or nullptr.
    ph::Button* ApplyQueuedEvents();
    // The frame budget overlay (F3 toggles it in the window): frame time, the engine's phase
    // times, the drawing's time and draw calls, live objects. Showing it turns on the engine's
    // phase timing.
    void SetOverlay(bool on);
    bool overlay() const { return m_overlay; }
    // The overlay's lines for the last finished frame.
    std::string OverlayText() const;

    ph::InputMapper& mapper() { return m_mapper; }

    // Interactive play turns this on: with no graphics quality stored yet, the work time of
    // kQualityFrames frames of the 3D view (after kQualityWarmup of them) picks the quality the
    // machine affords (ph::QualityForFrameTime), which is stored and applied at once.
    void SetChooseQuality(bool on) { m_chooseQuality = on; }
    static constexpr int kQualityWarmup = 30, kQualityFrames = 120;

private:
    struct Display;  // window, renderer, frame drawing and the event pump
    bool OpenOffscreen(std::string& error);
    void ApplyPointerAndText();
    void ApplyQuality();
    void MeasureQuality();

    ph::Engine& m_engine;
    ScreenConfig m_config;
    ph::InputMapper m_mapper;
    AdScreen m_ads;
    std::unique_ptr<Display> m_display;
    std::string m_error;
    std::string m_offscreenError;  // a failed offscreen open is not retried
    bool m_paced = false;
    uint64_t m_frames = 0;
    bool m_overlay = false;
    bool m_drawEveryFrame = true;
    double m_lastRedrawStart = 0;  // wall seconds
    double m_frameSeconds = 0;     // between the last two drawn frames
    double m_drawSeconds = 0;      // recording and submitting the last drawn frame
    double m_frameBegin = 0;       // wall seconds at the start of the frame
    bool m_chooseQuality = false;
    bool m_qualityKnown = false;  // stored already, or chosen this run
    int m_quality3dFrames = 0;
    std::vector<double> m_qualitySamples;
};

// Interactive play in the window: frames of the real elapsed time (at most 0.1 s each) until
// the game quits. Unpaced by the display, frames are held to about 60 a second.
void RunInteractive(GameHost& host);

}  // namespace app
