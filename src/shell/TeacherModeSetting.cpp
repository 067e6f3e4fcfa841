// TeacherModeSetting.cpp -- choosing the teachers' rule set.
#include "shell/TeacherModeSetting.h"

#include "characters/TeacherSenses.h"
#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"

namespace {

// Stores the chosen teacher rule set and colours its two buttons to match. Each handler clicks,
// stores, logs and then calls Show, which reads the stored mode back, so the store has to come
// before Show. Start paints once from what is already stored.
void Click() {
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    // With no clip source, Sounds() is not called and the press stays silent.
    if (SoundManager* s = clips ? Sounds() : nullptr) s->PlayEffect(clips->GenericButtonClick);
}

void Paint(const ph::Ref<ph::GameObject>& ref, const ph::Color& c) {
    ph::GameObject* go = ref.Get();
    // An empty reference or an object without an Image is skipped.
    if (auto* image = go ? go->GetComponent<ph::Image>() : nullptr) image->color = c;
}

}  // namespace

void TeacherModeSetting::Describe(ph::TypeBuilder<TeacherModeSetting>& t) {
    t.Field("ClassicBtnObject", &TeacherModeSetting::ClassicBtnObject);
    t.Field("StealthBtnObject", &TeacherModeSetting::StealthBtnObject);
    t.Field("OnColor", &TeacherModeSetting::OnColor);
    t.Field("OffColor", &TeacherModeSetting::OffColor);
    t.Operation("ClassicBtn", &TeacherModeSetting::ClassicBtn);
    t.Operation("StealthBtn", &TeacherModeSetting::StealthBtn);
}

void TeacherModeSetting::Start() {
    Show();
}

void TeacherModeSetting::ClassicBtn() {
    Click();
    characters::StoreTeacherMode(characters::TeacherMode::Classic);
    ph::Log::Info("Teachers: Classic");
    Show();
}

void TeacherModeSetting::StealthBtn() {
    Click();
    characters::StoreTeacherMode(characters::TeacherMode::Stealth);
    ph::Log::Info("Teachers: Stealth");
    Show();
}

void TeacherModeSetting::Show() {
    // A stored value other than Stealth lights the Classic button, so one button gets OnColor and
    // the other OffColor.
    const bool stealth = characters::StoredTeacherMode() == characters::TeacherMode::Stealth;
    Paint(ClassicBtnObject, stealth ? OffColor : OnColor);
    Paint(StealthBtnObject, stealth ? OnColor : OffColor);
}
