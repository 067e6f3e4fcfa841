// AudioClipsSource.h -- the clip table: the game's named clips, reached through Instance.
#pragma once

#include "platform/face/Game.h"

class AudioClipsSource : public ph::Component {
public:
    static inline ph::Ref<AudioClipsSource> Instance;

    ph::AudioClipRef MainMenuClip;
    ph::AudioClipRef GamePlayClip;
    ph::AudioClipRef FireCracker;
    ph::AudioClipRef GenericButtonClick;
    ph::AudioClipRef LockButtonClick;
    ph::AudioClipRef LevelFailedClip;
    ph::AudioClipRef LevelSuccessClip;
    ph::AudioClipRef BirdNoiseClip;
    ph::AudioClipRef PhoneRingToneClip;
    ph::AudioClipRef SongsClip;
    ph::AudioClipRef HeartbeatClip;  // beats while a teacher chases (Stealth teachers)

    // The first table created while none is registered registers itself; a later one is kept
    // across scenes instead (and not registered).
    void Awake() override;

    static void Describe(ph::TypeBuilder<AudioClipsSource>& t);
};

// The registered table's clip, or null (with one line) when no table is live.
ph::AudioClipRef Clip(ph::AudioClipRef AudioClipsSource::*which, const char* what);
