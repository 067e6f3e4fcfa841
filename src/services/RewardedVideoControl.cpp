// RewardedVideoControl.cpp -- the ready look of a watch-video control and its "no video" line.
#include "services/RewardedVideoControl.h"

#include "services/MonetizationManager.h"

void RewardedVideoControl::Describe(ph::TypeBuilder<RewardedVideoControl>& t) {
    using R = RewardedVideoControl;
    t.Field("Label", &R::Label);
    t.Field("Graphic", &R::Graphic);
    t.Field("Message", &R::Message);
    t.Field("ReadyText", &R::ReadyText);
    t.Field("NotReadyText", &R::NotReadyText);
    t.Field("ReadyColor", &R::ReadyColor);
    t.Field("NotReadyColor", &R::NotReadyColor);
    t.Operation("Pressed", &R::Pressed);
}

bool RewardedVideoControl::VideoReady() {
    const auto* ads = OrvaneMonetization::MonetizationManager::instance.Get();
    return ads && ads->IsRewardedVideoReady();
}

void RewardedVideoControl::Start() {
    Show(VideoReady());
}

// Runs on paused frames too (the extra-time offer pauses the game): the look follows the ads.
void RewardedVideoControl::Update(float) {
    Show(VideoReady());
}

void RewardedVideoControl::Pressed() {
    if (VideoReady()) return;
    if (ph::Text* line = Message.Get()) line->text = kNoVideoMessage;
}

void RewardedVideoControl::Show(bool ready) {
    if (ph::Text* label = Label.Get()) {
        const std::string& text = ready ? ReadyText : NotReadyText;
        if (!text.empty() && label->text != text) label->text = text;
    }
    if (ph::Image* image = Graphic.Get()) image->color = ready ? ReadyColor : NotReadyColor;
    if (ready)
        if (ph::Text* line = Message.Get(); line && line->text == kNoVideoMessage)
            line->text.clear();
}
