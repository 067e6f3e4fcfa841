// GameClips.h -- the game's sounds, synthesised by name (by the clip-bake build step).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace ph {

// Recipes for the clips the game asks for by name. Synthesis is deterministic (the same name
// and rate give the same samples on every run); clip-bake writes them into content/audio/, and
// runs read those files. Cost on one desktop core: under 1 ms for the clicks, 10-25 ms for
// jingles and the tune, about 35 ms and 60 ms for the two music loops (see
// bench_clips_ClipSynthBench). Make is thread-safe. Music clips are seamless loops: a note
// ringing over the end continues at the start. Effects and jingles are mono; music and the tune
// stereo.
class GameClips {
public:
    // Synthesises the named clip (names are exact: "MainMenuClip", "FireCracker", ...) at
    // 44100 or 48000 Hz. The caller owns the result. Returns nullptr for an unknown name or
    // an unsupported rate.
    static std::shared_ptr<const AudioClip> Make(std::string_view name, int sampleRateHz = 44100);
    // Every name Make knows, in a fixed order.
    static std::span<const std::string_view> Names();
    // True for the clips made to loop seamlessly (the two music clips).
    static bool IsLoop(std::string_view name);
};

}  // namespace ph
