// TeacherModeSetting.h -- the "Teachers: Classic | Stealth" choice of the settings panel.
#pragma once

#include "platform/face/Game.h"

// Two buttons; the chosen rule set is stored in the preference store (Classic by default) and
// its button is lit. Teachers read the setting when a level starts.
class TeacherModeSetting : public ph::Component {
public:
    ph::Ref<ph::GameObject> ClassicBtnObject;  // carries the Classic button's image
    ph::Ref<ph::GameObject> StealthBtnObject;  // carries the Stealth button's image
    ph::Color OnColor{0.16f, 0.62f, 0.56f, 1};
    ph::Color OffColor{0.35f, 0.38f, 0.45f, 1};

    void Start() override;
    void ClassicBtn();
    void StealthBtn();

    static void Describe(ph::TypeBuilder<TeacherModeSetting>& t);

private:
    void Show();
};
