// SceneNames.h -- the names of the scenes the game opens (the one table of the scene flow).
#pragma once

namespace scenes {
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kModeSelection = "ModeSelection";
inline constexpr const char* kLevel = "Level";
// The level scene opens under both names: the loading screen uses the first, the in-level
// Restart and Next buttons the second. Scene lookup ignores letter case.
inline constexpr const char* kGameplay = "Gameplay";
inline constexpr const char* kGamePlay = "GamePlay";
}  // namespace scenes
