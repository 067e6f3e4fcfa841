// AudioClipsSource.cpp -- the clip table.
#include "services/AudioClipsSource.h"

#include "platform/face/Game.h"

// Makes a set of named clips reachable from anywhere through one registered table. Awake fills
// Instance, and Clip then reads the field chosen by a member pointer from that table, so a lookup
// made before any table has registered gives null.
void AudioClipsSource::Describe(ph::TypeBuilder<AudioClipsSource>& t) {
    using A = AudioClipsSource;
    t.Field("MainMenuClip", &A::MainMenuClip);
    t.Field("GamePlayClip", &A::GamePlayClip);
    t.Field("FireCracker", &A::FireCracker);
    t.Field("GenericButtonClick", &A::GenericButtonClick);
    t.Field("LockButtonClick", &A::LockButtonClick);
    t.Field("LevelFailedClip", &A::LevelFailedClip);
    t.Field("LevelSuccessClip", &A::LevelSuccessClip);
    t.Field("BirdNoiseClip", &A::BirdNoiseClip);
    t.Field("PhoneRingToneClip", &A::PhoneRingToneClip);
    t.Field("SongsClip", &A::SongsClip);
    t.Field("HeartbeatClip", &A::HeartbeatClip);
}

void AudioClipsSource::Awake() {
    if (!Instance.Get()) {
        Instance = this;
        return;
    }
    ph::game::DontDestroyOnLoad(*gameObject());
}

ph::AudioClipRef Clip(ph::AudioClipRef AudioClipsSource::*which, const char* what) {
    // The text only labels the lookup, for example "AudioClipsSource.Heartbeat"; the member
    // pointer alone decides which clip is returned.
    AudioClipsSource* table =
        AudioClipsSource::Instance.Live(std::string("AudioClipsSource.") + what);
    return table ? table->*which : nullptr;
}
