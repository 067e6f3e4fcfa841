// ShownTexts.cpp -- the table of texts the code writes on screen.
#include "shell/ShownTexts.h"

#include <array>

#include "services/RewardedVideoControl.h"
#include "shell/MainMenuHandler.h"

namespace {

constexpr std::string_view kFailTitle = "Panels/LevelFailed/Content/Title";

const std::array<ShownText, 8> kCodeTexts = {{
    // UIManager: the loss panel's title for each cause
    {"GamePlay", kFailTitle, "Caught!"},
    {"GamePlay", kFailTitle, "Time's up!"},
    {"GamePlay", kFailTitle, "Spotted!"},
    // MainMenuHandler: the name panel's limit and its refusals
    {"MainMenu", "Canvas/NamePanel/Body/Limit", "Up to 16 characters"},
    {"MainMenu", "Canvas/NamePanel/Body/Message", MainMenuHandler::kBlankNameMessage},
    {"MainMenu", "Canvas/NamePanel/Body/Message", MainMenuHandler::kMalformedNameMessage},
    // RewardedVideoControl: pressed while no video is ready
    {"GamePlay", "Panels/WatchVideoPanel/Message", RewardedVideoControl::kNoVideoMessage},
    {"Level", "Canvas/Message", RewardedVideoControl::kNoVideoMessage},
}};

}  // namespace

std::span<const ShownText> CodeShownTexts() {
    return kCodeTexts;
}
