// GameFixture.h -- the real game content in an engine with a temporary preference store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace test {

// Boots the game's own content (the first scene unless told otherwise) with a fresh store file
// per test, and records the log.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the engine (store kept across Boot calls of one test, like runs of one install).
    ph::Engine& Boot(const std::string& scene = "");
    void Shutdown();  // ends the run without quit hooks (like a kill)
    void Frames(int n);
    void Seconds(double s);
    // Runs frames until the active scene has this name (ignoring case); false after maxSeconds.
    bool RunToScene(const std::string& name, double maxSeconds = 30);

    bool Logged(std::string_view text) const;
    int CountLogged(std::string_view text) const;
    void ClearLog() { m_log.clear(); }
    const std::vector<std::string>& Log() const { return m_log; }
    std::string PrefsPath() const { return (m_dir / "prefs.sqlite3").string(); }
    static std::string ContentDir();
    // Adds platform systems to a new engine before its first scene opens (after the audio one).
    virtual void AddSystems(ph::Engine& e) { (void)e; }

    std::unique_ptr<ph::Engine> engine;
    double dt = 1.0 / 60.0;
    // Options of the next Boot (content, store and seed are the fixture's): e.g. threads off.
    ph::EngineOptions engineOptions;
    std::string contentDir;  // the content Boot reads; empty: the checkout's content
    std::string cacheDir;    // the user's cache folder Boot passes on; empty: none
    // Whether Boot's run reads the first-time hints from the store (as a real run does); off,
    // the run plays as a player who has seen them all.
    bool useHintStore = false;

private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_log;
    int m_sink = 0;
};

}  // namespace test
