// Subtitles.h -- captions for the sound cues that matter (a teacher's call, footsteps behind the
// player, the bird noise, the prank sounds), in a band at the bottom centre clear of the HUD.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/face/Game.h"

// One cue: the name the game raises it by (the clip's name for a sound) and what the band says.
struct SubtitleCue {
    std::string_view cue;
    std::string_view caption;
    float seconds;  // how long the line stays after the cue was last raised
};

// Sits on the HUD's caption band (a backing image with the line as its "Line" text). Cues are
// raised where the game plays their sound, whether or not the sound is on (a muted phone is when
// captions matter most), and shown only while the `subtitles` setting is On. It also listens for
// itself: a teacher walking close behind the player's back raises "FootstepsBehind".
class Subtitles : public ph::Component {
public:
    static inline ph::Ref<Subtitles> instance;

    ph::Ref<ph::Text> Line;
    float BehindM = 6;  // how near a teacher out of sight behind the player is heard

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Shows the caption of `cue` on the live band (quietly nothing for an unknown cue, with no
    // band, or with subtitles off). Raising the cue on show keeps it up.
    static void Raise(std::string_view cue);
    void Say(std::string cue) { Raise(cue); }  // the same, for scripts
    static std::span<const SubtitleCue> Cues();
    // Whether the stored `subtitles` setting is On (its default).
    static bool On();

    const std::string& shown() const { return m_shown; }
    static void Describe(ph::TypeBuilder<Subtitles>& t);

private:
    void Show(const SubtitleCue* cue);
    void ListenBehind();
    std::string m_shown;
    float m_left = 0;
};
