// ScreenSystem.cpp -- the window's frame: events, pointer and text entry, drawing, screenshots.
#include "ScreenSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "GameHost.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/graphics/GraphicsQuality.h"
#include "platform/prefs/Prefs.h"
#include "platform/present/FrameRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiLayout.h"
#include "shell/ControlSettings.h"

namespace app {
namespace {

// The screen size assumed until a window reports its own, the size of the offscreen window, and
// the coordinate space of Tap.
constexpr ph::Vec2 kReferenceScreen{1280, 720};

double DrawClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What each graphics quality asks of the renderer, in the order of ph::GraphicsQuality.
ph::RenderQuality RenderQualityOf(ph::GraphicsQuality q) {
    switch (q) {
        case ph::GraphicsQuality::Low: return ph::RenderQuality::Low();
        case ph::GraphicsQuality::Medium: return ph::RenderQuality::Medium();
        case ph::GraphicsQuality::High: return ph::RenderQuality::High();
    }
    // Reached only by a value outside the three named qualities.
    return ph::RenderQuality::Medium();
}

}  // namespace

// The window and what is built on it. Each part is stored as soon as it is made, so when a later
// step of Open fails, the destructor still releases the earlier ones in the right order.
struct ScreenSystem::Display {
    std::unique_ptr<ph::Window> window;
    std::unique_ptr<ph::Renderer> renderer;
    std::unique_ptr<ph::FrameRenderer> frames;
    std::unique_ptr<ph::WindowInput> input;  // windowed runs only
    std::vector<ph::InputEvent> events;

    // Opens the window, the renderer and the frame drawing; false with the reason.
    bool Open(const ph::WindowConfig& config, const std::string& contentDir, std::string& error) {
        auto w = ph::Window::Create(config);
        if (!w) {
            error = w.Status().message;
            return false;
        }
        window = std::move(w.Value());
        auto r = ph::Renderer::Create(*window);
        if (!r) {
            error = "the renderer could not start: " + r.Status().message;
            return false;
        }
        renderer = std::move(r.Value());
        auto f = ph::FrameRenderer::Create(*renderer, contentDir);
        if (!f) {
            error = "the interface could not start: " + f.Status().message;
            return false;
        }
        frames = std::move(f.Value());
        return true;
    }
    ~Display() {
        // The reverse of creation: the input and the renderer were made from the window, and the
        // frame drawing from the renderer, so each goes before what it was built on.
        input.reset();
        frames.reset();
        renderer.reset();
        window.reset();
    }
};

ScreenSystem::ScreenSystem(ph::Engine& engine, ScreenConfig config)
    : m_engine(engine), m_config(std::move(config)), m_mapper(engine), m_ads(engine) {
    m_mapper.SetScreenSize(kReferenceScreen);
    // The mapper gets a pointer to m_ads, through which a full-screen ad can claim presses and
    // keys ahead of the game.
    m_mapper.SetCapture(&m_ads);
}

ScreenSystem::~ScreenSystem() = default;

bool ScreenSystem::Open() {
    if (!m_config.windowed || m_display) return true;
    // Held locally until everything has succeeded, so a failed Open leaves m_display empty.
    auto display = std::make_unique<Display>();
    ph::WindowConfig config;
    config.title = m_config.title;
    config.vsync = m_config.vsync;
    if (!display->Open(config, m_config.contentDir, m_error)) return false;
    // With no display server SDL falls back to drivers that show nothing; a player asking for
    // a window must hear that, unless SDL_VIDEODRIVER named such a driver on purpose.
    const std::string driver = display->window->VideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        m_error = "no display: only SDL's " + driver +
                  " video driver is available (is DISPLAY set?); run with --headless to play "
                  "without a window";
        return false;
    }
    auto input = ph::WindowInput::Create(display->window.get());
    if (!input) {
        m_error = "input could not start: " + input.Status().message;
        return false;
    }
    display->input = std::move(input.Value());
    // True only when vsync was both asked for and granted; otherwise RunInteractive has to pace
    // the frames by sleeping.
    m_paced = m_config.vsync && display->window->Vsync();
    m_display = std::move(display);
    return true;
}

// Opens a hidden display on first need and reuses it afterwards. A failure is remembered and
// reported again without another try. The driver variable is set before the window is created
// because SDL reads it when its video starts.
bool ScreenSystem::OpenOffscreen(std::string& error) {
    if (m_display) return true;
    if (!m_offscreenError.empty()) {
        error = m_offscreenError;
        return false;
    }
    // Headless runs have no display server; SDL's offscreen driver draws through EGL alone.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto display = std::make_unique<Display>();
    ph::WindowConfig config;
    config.title = m_config.title + " (offscreen)";
    // No waiting, resizing or high-density scaling, so the picture keeps the reference size in
    // pixels.
    config.vsync = false;
    config.hidden = true;
    config.resizable = false;
    config.highDpi = false;
    config.width = int(kReferenceScreen.x);
    config.height = int(kReferenceScreen.y);
    if (!display->Open(config, m_config.contentDir, m_offscreenError)) {
        m_offscreenError = "no offscreen drawing here: " + m_offscreenError;
        error = m_offscreenError;
        return false;
    }
    m_display = std::move(display);
    return true;
}

// Brings the window in line with what the game wants. Each window call is made only when the two
// differ, so calling this every frame is cheap.
void ScreenSystem::ApplyPointerAndText() {
    ph::WindowInput& input = *m_display->input;
    if (m_engine.cursorLocked != input.IsPointerLocked()) {
        if (ph::RenderStatus s = input.SetPointerLocked(m_engine.cursorLocked); !s) {
            ph::Log::Warning("window: " + s.message);
            // The request is dropped after a refusal; left set, it would be tried and logged again
            // every frame, and the cursor would stay hidden.
            m_engine.cursorLocked = false;
        }
    }
    const bool visible = m_engine.cursorVisible && !m_engine.cursorLocked;
    if (visible != input.IsCursorVisible()) input.SetCursorVisible(visible);

    ph::InputField* field = m_mapper.FocusedField();
    if (field && !input.IsTextInputActive()) {
        input.StartTextInput();  // also asks for the on-screen keyboard where there is one
        // The layout is gathered only as text entry starts. The field's rectangle is passed as
        // corner and size: min (100, 200) and max (400, 240) become 100, 200, 300, 40.
        auto elements = ph::UiLayout::Collect(m_engine, m_mapper.ScreenSize());
        if (const ph::UiElement* e = ph::UiLayout::Find(elements, field->gameObject()))
            input.SetTextInputRect({e->min.x, e->min.y, e->max.x - e->min.x, e->max.y - e->min.y});
    } else if (!field && input.IsTextInputActive()) {
        input.StopTextInput();
    }
}

ph::Button* ScreenSystem::ApplyQueuedEvents() {
    // Done before the early return, so a button from an earlier call is never reported as this
    // one's.
    m_mapper.ForgetLastPressed();
    if (!windowed()) return nullptr;
    ph::Clock still = m_engine.clock();
    // With a zero delta the waiting events are handled without any time passing for the mapper.
    still.unscaledDeltaTime = 0;
    BeginFrame(still);
    return m_mapper.LastPressed();
}

void ScreenSystem::BeginFrame(const ph::Clock& clock) {
    if (!windowed()) return;
    // MeasureQuality reads this as the start of the frame, so its samples cover the engine step as
    // well as the drawing.
    m_frameBegin = DrawClockSeconds();
    Display& d = *m_display;
    // At least 1 by 1, so a window reporting no area never gives the mapper a zero size.
    m_mapper.SetScreenSize(ph::Vec2(glm::max(d.window->DrawableSize(), glm::ivec2(1))));
    d.events.clear();
    d.input->Poll(d.events);
    for (const ph::InputEvent& e : d.events) {
        // Repeats are excluded here and for f11, or holding the key would flip the setting over
        // and over.
        if (e.type == ph::InputEventType::KeyDown && e.key == "f3" && !e.repeat) {
            SetOverlay(!m_overlay);
            continue;
        }
        if (e.type == ph::InputEventType::KeyDown && e.key == "f11" && !e.repeat) {
            if (ph::RenderStatus s = d.window->ToggleFullscreen(); !s)
                ph::Log::Warning("window: " + s.message);
            continue;
        }
        // Applied in event order, so presses later in the same batch are mapped with the new size.
        if (e.type == ph::InputEventType::WindowResized)
            m_mapper.SetScreenSize(ph::Vec2(glm::max(e.drawableSize, glm::ivec2(1))));
        m_mapper.Handle(e);
    }
    m_mapper.FinishEvents(clock.unscaledDeltaTime);
    // Comes after all events, since they may have moved the focus to or from a text field.
    ApplyPointerAndText();
}

void ScreenSystem::EndFrame(const ph::Clock&) {
    // Counted with or without a window, so the screenshot falls on the same frame number in both.
    ++m_frames;
    const bool shoot = !m_config.screenshot.empty() && m_frames == kScreenshotFrame;
    if (m_engine.HasQuit()) return;
    if (shoot) {
        std::string error;
        if (Screenshot(m_config.screenshot, error))
            ph::Log::Info("screenshot: " + m_config.screenshot);
        else
            ph::Log::Error("screenshot: " + error);
        // Quits even when the screenshot failed, so an unattended run still ends.
        m_engine.RequestQuit();
    }
    if (m_drawEveryFrame) Redraw();
}

void ScreenSystem::Redraw() {
    if (!windowed()) return;
    const double start = DrawClockSeconds();
    // Time from one redraw's start to the next, so it includes the engine step and any waiting.
    // The first redraw has no earlier start and leaves the value alone.
    if (m_lastRedrawStart > 0) m_frameSeconds = start - m_lastRedrawStart;
    m_lastRedrawStart = start;
    const ph::ScreenAds ads = m_ads.Build();
    ApplyQuality();
    m_display->frames->Draw(m_engine, m_overlay ? OverlayText() : std::string(), &ads);
    // Taken before Swap, so waiting for the display does not count as drawing time; MeasureQuality
    // runs before it for the same reason.
    m_drawSeconds = DrawClockSeconds() - start;
    MeasureQuality();
    m_display->window->Swap();
}

void ScreenSystem::ApplyQuality() {
    // Set on every draw, so a changed setting shows in the next picture.
    m_display->renderer->SetQuality(RenderQualityOf(ph::CurrentGraphicsQuality()));
}

// Picks a graphics quality once, for a player who has none stored, from the time real frames take.
// It gathers one sample per call and returns early until there are enough.
void ScreenSystem::MeasureQuality() {
    if (!m_chooseQuality || m_qualityKnown) return;
    if (m_engine.prefs().GetString(kGraphicsQualityKey)) {
        m_qualityKnown = true;  // a stored choice, damaged or not, is the settings' business
        return;
    }
    // Frames of the 3D view only (menus cost next to nothing), waited for to the last pixel.
    if (m_display->renderer->LastFrameStats().meshesDrawn < 10) return;
    // The first 3D frames are skipped because they often carry one-time loading costs.
    if (++m_quality3dFrames <= kQualityWarmup) return;
    // Without waiting for the GPU, the sample would show only how long it took to hand over the
    // commands.
    m_display->renderer->Finish();
    m_qualitySamples.push_back(DrawClockSeconds() - m_frameBegin);
    if (int(m_qualitySamples.size()) < kQualityFrames) return;
    // The median ignores a few stalls: of 10, 11, 12, 13 and 90 ms it takes 12, where the mean
    // would be 27.2. Only the middle element needs to be in its sorted place.
    std::nth_element(m_qualitySamples.begin(),
                     m_qualitySamples.begin() + std::ptrdiff_t(m_qualitySamples.size() / 2),
                     m_qualitySamples.end());
    const double median = m_qualitySamples[m_qualitySamples.size() / 2];
    const ph::GraphicsQuality quality = ph::QualityForFrameTime(median);
    std::string stored;
    for (const ControlSettingRow& row : ControlSettings::Rows())
        if (row.key == kGraphicsQualityKey) stored = std::string(row.stored[size_t(quality)]);
    // Once stored, the key is found at the top of this method in later runs and nothing is
    // measured again.
    m_engine.prefs().SetString(kGraphicsQualityKey, stored);
    ph::SetGraphicsQuality(quality);
    m_qualityKnown = true;
    m_qualitySamples.clear();
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", median * 1000.0);
    ph::Log::Info("Setting " + std::string(kGraphicsQualityKey) + ": " + stored +
                  " (chosen from a median frame of " + ms + " ms)");
}

void ScreenSystem::SetOverlay(bool on) {
    m_overlay = on;
    // Phase times are collected only while the overlay is there to show them.
    m_engine.SetPhaseTiming(on);
}

std::string ScreenSystem::OverlayText() const {
    const ph::FramePhaseTimes& t = m_engine.LastPhaseTimes();
    size_t objects = 0;
    for (const ph::Scene* s : m_engine.LoadedScenes()) objects += s->ObjectCount();
    // Zeroed figures stand in when there is no display. The reference below may bind to this
    // local, so it has to outlive the text being built.
    const ph::RenderStats none;
    const ph::RenderStats& stats = m_display ? m_display->renderer->LastFrameStats() : none;
    const int drawCalls = stats.drawCalls;
    auto ms = [](double seconds) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1000.0);
        return std::string(buf);
    };
    char fps[32];
    // Guards the division before two redraws have given a frame time; the rate then reads 0.
    std::snprintf(fps, sizeof fps, "%.0f", m_frameSeconds > 0 ? 1.0 / m_frameSeconds : 0.0);
    // Half a megabyte is added before the division so texture memory rounds to the nearest MB: 1.6
    // shows as 2, 1.4 as 1.
    return "frame " + ms(m_frameSeconds) + " (" + fps + " fps)   engine step " + ms(t.total) +
           "\nupdate " + ms(t.update) + "   physics " + ms(t.physics) + "   navigation " +
           ms(t.late) + "   input " + ms(t.input) + "\nrender " + ms(m_drawSeconds) +
           "   draw calls " + std::to_string(drawCalls) + "   live objects " +
           std::to_string(objects) + "\ntextures " +
           std::to_string((stats.textureBytes + 512 * 1024) / (1024 * 1024)) + " MB   quality " +
           std::string(ph::EnumNamesOf(
               ph::CurrentGraphicsQuality())[size_t(ph::CurrentGraphicsQuality())]) +
           "   lamps " + std::to_string(stats.pointLights) + "   shadow draws " +
           std::to_string(stats.shadowDraws);
}

ph::Button* ScreenSystem::Tap(ph::Vec2 referencePoint) {
    // Scales from reference to actual pixels: (640, 360) in a 2560 by 1440 window becomes (1280,
    // 720).
    return m_mapper.Tap(referencePoint / kReferenceScreen * m_mapper.ScreenSize());
}

// Draws a fresh picture rather than saving the last one shown, so it also works in headless runs,
// where the offscreen display opens on first use. It does not swap or touch the frame timings.
bool ScreenSystem::Screenshot(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file named";
        return false;
    }
    if (!windowed() && !OpenOffscreen(error)) return false;
    const ph::ScreenAds ads = m_ads.Build();
    ApplyQuality();
    m_display->frames->Draw(m_engine, m_overlay ? OverlayText() : std::string(), &ads);
    ph::RenderStatus s = m_display->renderer->SaveScreenshot(path);
    if (!s) error = s.message;
    return s.Ok();
}

// Plays in real time: each step is as long as the previous pass of the loop took, unlike
// GameHost::Frame with its fixed step.
void RunInteractive(GameHost& host) {
    using Clock = std::chrono::steady_clock;
    ph::Engine& engine = host.engine();
    auto* screen = engine.GetSystem<ScreenSystem>();
    const bool paced = screen && screen->pacedByDisplay();
    if (screen) screen->SetChooseQuality(true);
    constexpr double kMaxStep = 0.1, kUnpacedFrame = 1.0 / 60;
    auto last = Clock::now();
    double dt = 1.0 / 60;
    while (!engine.HasQuit()) {
        engine.Step(dt);
        if (!paced) {
            // Counted from the end of the last pass, so the step's own time is included: after 5
            // ms of work it sleeps about 11.7 ms.
            auto due = last + std::chrono::duration<double>(kUnpacedFrame);
            if (due > Clock::now()) std::this_thread::sleep_until(due);
        }
        auto now = Clock::now();
        // Measured after the sleep, so dt covers the whole pass. The cap turns a 2 s stall into
        // one 0.1 s step instead of a huge jump in the game.
        dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxStep);
        last = now;
    }
}

}  // namespace app
