// RewardedVideoControl.h -- a control that offers a rewarded video shows whether one is ready.
#pragma once

#include <string>

#include "platform/face/Game.h"

// Sits on a control that asks for a rewarded video (the extra-time offer's Watch, a locked
// level's Play once). Every frame it shows whether the ad mediation could show a video now: the
// label reads ReadyText and the image takes ReadyColor when one is ready, NotReadyText and
// NotReadyColor otherwise. Its Pressed operation is bound to the control before the operation
// that asks for the video: pressed with none ready, the message line says kNoVideoMessage (the
// request still goes out, as the mediation's waterfall asks its sources again); the line is
// cleared once a video is ready.
class RewardedVideoControl : public ph::Component {
public:
    ph::Ref<ph::Text> Label;
    ph::Ref<ph::Image> Graphic;
    ph::Ref<ph::Text> Message;
    std::string ReadyText;
    std::string NotReadyText;
    ph::Color ReadyColor = ph::Color::White();
    ph::Color NotReadyColor{0.55f, 0.6f, 0.63f, 1};

    static constexpr const char* kNoVideoMessage = "No video right now";

    void Start() override;
    void Update(float dt) override;
    void Pressed();
    // Whether the ad mediation could show a rewarded video now (false without a live manager).
    static bool VideoReady();

    static void Describe(ph::TypeBuilder<RewardedVideoControl>& t);

private:
    void Show(bool ready);
};
