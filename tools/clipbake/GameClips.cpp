// GameClips.cpp -- the recipes for the game's music, jingles and effects, looked up by name.
#include "clipbake/GameClips.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "clipbake/Biquad.h"
#include "clipbake/Noise.h"
#include "clipbake/PrankClips.h"
#include "clipbake/SynthBuffer.h"
#include "clipbake/SynthInstruments.h"

namespace ph {
namespace {

using namespace synth;

// Renders the clips by mixing short notes and noise bursts into a buffer at set times, then
// scaling the sum and converting it. Make finds the name in one static table, checks the rate and
// calls that row's function; Names and IsLoop read the same table. Tunes walk through bars and
// note tables, mostly rendering repeated notes through a cache that lives for one call, while
// jingles and effects build their sounds directly. Loops depend on the buffer wrapping sound past
// its end and have no fade; the one-shots written here fade to zero. Fixed noise seeds keep the
// output repeatable.
constexpr double kTwoPi = 2 * std::numbers::pi;

// A note of a tune: when (in beats from the tune's start), how long (beats) and which pitch.
struct Note {
    double beat;
    double beats;
    int midi;
};

// Notes a tune repeats are rendered once: key -> samples.
class NoteCache {
public:
    // make runs only when the key is new, so it must depend on nothing but the key and values
    // fixed for this cache, such as the rate. The returned reference stays valid while further
    // notes are added, because map nodes don't move.
    template <class Make>
    const std::vector<float>& Get(int instrument, int midi, double holdSeconds, Make make) {
        // The hold is rounded to whole milliseconds, which makes a dependable key out of a
        // computed double: 0.425 s becomes 425. Holds that differ by less than that may share one
        // rendering.
        const Key key{instrument, midi, std::llround(holdSeconds * 1000)};
        auto it = m_notes.find(key);
        if (it == m_notes.end()) it = m_notes.emplace(key, make()).first;
        return it->second;
    }

private:
    using Key = std::tuple<int, int, long long>;
    std::map<Key, std::vector<float>> m_notes;
};

// The values serve only to keep instruments apart in the cache key.
enum Instrument { kPluck, kBass, kLead, kBell, kPizz, kMarimba };

// With attack 0.001 and tau 0.045 the level is 0.5 at 0.5 ms, 1 at 1 ms and about 0.37 at 46 ms.
// Time must not be negative, since the ramp would then go below zero.
float Smooth(double t, double attack, double tau) {  // soft attack, then exponential decay
    return float((t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / tau));
}

// --- music ---------------------------------------------------------------------------------

// Cheerful menu loop: C G Am F | C G F G at 120 BPM, 8 bars (16 s).
std::shared_ptr<const AudioClip> MainMenu(int rate) {
    constexpr double kBeat = 0.5;
    // 32 beats of 0.5 s give exactly 16 s. The last argument makes the buffer loop, so tails from
    // the final bar continue over the first one and the join stays smooth.
    SynthBuffer buf(2, rate, 32 * kBeat, true);
    NoteCache notes;
    constexpr int kRoots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
    constexpr std::array<int, 3> kChords[8] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69},
                                               {60, 65, 69}, {60, 64, 67}, {59, 62, 67},
                                               {60, 65, 69}, {59, 62, 67}};
    // Each pair is an index into the bar's chord and a shift in semitones. Bar 0 plays 60, 64, 67,
    // 72, 67, 64, 67, 64, where the 72 is the root raised by 12.
    constexpr int kArp[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 12}, {2, 0}, {1, 0}, {2, 0}, {1, 0}};
    const std::vector<float> kick = Kick(rate);
    // Several seeds per drum give hits that differ slightly, so that repeats sound less
    // mechanical.
    const std::vector<float> snares[2] = {Snare(rate, 17u), Snare(rate, 18u)};
    const std::vector<float> hats[4] = {Hat(rate, 101u), Hat(rate, 102u), Hat(rate, 103u),
                                        Hat(rate, 104u)};
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * 4 * kBeat;
        for (int e = 0; e < 8; ++e) {
            const int midi = kChords[bar][std::size_t(kArp[e][0])] + kArp[e][1];
            const auto& pluck =
                notes.Get(kPluck, midi, 0.18, [&] { return Pluck(rate, NoteHz(midi), 0.18); });
            buf.MixWithEcho(t0 + e * kBeat / 2, pluck, 0.16f, e % 2 ? 0.3f : -0.3f, 0.75 * kBeat,
                            0.3f, 2);
        }
        // Semitones above the bar's root: root, octave, fifth, octave. Bar 0 plays 48, 60, 55, 60.
        constexpr int kBassStep[4] = {0, 12, 7, 12};
        for (int q = 0; q < 4; ++q) {
            // The same pitch can occur with both holds: 55 is the long third beat of bar 0 and a
            // short second beat in bar 1. The hold in the cache key keeps the two apart.
            const double hold = q % 2 ? 0.18 : 0.36;
            const int midi = kRoots[bar] + kBassStep[q];
            buf.Mix(t0 + q * kBeat,
                    notes.Get(kBass, midi, hold, [&] { return Bass(rate, NoteHz(midi), hold); }),
                    0.42f);
        }
        for (int q = 0; q < 4; ++q) {
            const double t = t0 + q * kBeat;
            if (q % 2 == 0) buf.Mix(t, kick, 0.5f);
            // Bar 0 uses snare 0 and then 1, bar 1 uses 1 and then 0, so the order swaps from bar
            // to bar.
            if (q % 2 == 1) buf.Mix(t, snares[(bar + q / 2) % 2], 0.16f, 0.1f);
            buf.Mix(t, hats[q], 0.05f, 0.35f);
            // The index shifts with the bar, so the off-beat hat matches the one on the beat in
            // bars 0 and 4 only.
            buf.Mix(t + kBeat / 2, hats[(q + bar) % 4], 0.08f, 0.35f);
        }
    }
    // Beats count from the start of the tune, not of the bar. The last note starts at 31 and lasts
    // 1, filling the loop exactly to beat 32.
    static constexpr Note kMelody[] = {
        {0, 1, 76},    {1, 1, 79},     {2, 1, 84},     {3, 1, 79},                  // C
        {4, 1, 74},    {5, 1, 79},     {6, 1.5, 83},   {7.5, .5, 81},               // G
        {8, 1, 84},    {9, .5, 83},    {9.5, .5, 81},  {10, 2, 76},                 // Am
        {12, 1, 77},   {13, 1, 81},    {14, 1, 84},    {15, 1, 81},                 // F
        {16, 1.5, 79}, {17.5, .5, 76}, {18, 1, 72},    {19, 1, 76},                 // C
        {20, 1, 74},   {21, 1, 71},    {22, 1, 74},    {23, 1, 79},                 // G
        {24, 1, 81},   {25, .5, 79},   {25.5, .5, 77}, {26, 1, 76},   {27, 1, 77},  // F
        {28, 2, 74},   {30, 1, 71},    {31, 1, 74},                                 // G
    };
    for (const Note& n : kMelody) {
        // Holding 85% of the written length separates repeated notes: one beat is held for 0.425 s
        // and not 0.5.
        const double hold = n.beats * kBeat * 0.85;
        const auto& lead =
            notes.Get(kLead, n.midi, hold, [&] { return Lead(rate, NoteHz(n.midi), hold); });
        buf.MixWithEcho(n.beat * kBeat, lead, 0.22f, 0.0f, 0.75 * kBeat, 0.25f, 2);
        // The bell sounds an octave above the melody but is cached under the melody's own pitch.
        // That works as long as every bell in this tune uses the same shift.
        const auto& bell =
            notes.Get(kBell, n.midi, 0.6, [&] { return Bell(rate, NoteHz(n.midi + 12), 0.6); });
        buf.Mix(n.beat * kBeat, bell, 0.05f, 0.2f);
    }
    // The gains above only set the balance between layers, whose sum can exceed full scale.
    // Scaling comes last so that the finished mix peaks at 0.75. A loop gets no fade here, as that
    // would leave a dip at the join.
    buf.Normalise(0.75f);
    return buf.ToClip("MainMenuClip");
}

// Sneaky level loop: a tiptoeing pizzicato line in A minor at 96 BPM, 4 bars (10 s).
std::shared_ptr<const AudioClip> GamePlay(int rate) {
    constexpr double kBeat = 0.625;
    SynthBuffer buf(2, rate, 16 * kBeat, true);
    NoteCache notes;
    // -1 is a rest. This local table hides the enumerator of the same name, so inside this
    // function kBass can't be used as a cache key.
    constexpr int kBass[4][8] = {{45, -1, 48, -1, 52, -1, 51, 52},
                                 {50, -1, 53, -1, 57, -1, 56, 57},
                                 {45, -1, 48, -1, 52, -1, 55, 53},
                                 {52, -1, 44, -1, 47, -1, 50, 47}};
    constexpr std::array<int, 2> kStabs[4] = {{81, 84}, {77, 86}, {81, 84}, {80, 83}};
    const std::vector<float> kick = Kick(rate);
    const std::vector<float> snares[2] = {Snare(rate, 41u), Snare(rate, 51u)};
    const std::vector<float> shakers[4] = {Shaker(rate, 300u), Shaker(rate, 301u),
                                           Shaker(rate, 302u), Shaker(rate, 303u)};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * kBeat;
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * kBeat / 2;
            if (const int midi = kBass[bar][e]; midi >= 0) {
                // Pizzicato takes no hold time, so the key carries 0 in its place.
                buf.Mix(t, notes.Get(kPizz, midi, 0, [&] { return Pizzicato(rate, NoteHz(midi)); }),
                        0.55f, -0.2f);
            }
            buf.Mix(t, shakers[(e + bar) % 4], e % 2 ? 0.09f : 0.05f, 0.35f);
        }
        // Beats count from 0, so the stabs fall half a beat after the second and fourth beats. The
        // last one starts at 9.6875 s, and whatever rings past 10 s carries on at the start of the
        // loop.
        for (double beat : {1.5, 3.5}) {
            for (int midi : kStabs[bar]) {
                const auto& stab =
                    notes.Get(kMarimba, midi, 0, [&] { return Marimba(rate, NoteHz(midi)); });
                buf.MixWithEcho(t0 + beat * kBeat, stab, 0.1f, 0.4f, kBeat, 0.3f, 1);
            }
        }
        buf.Mix(t0, kick, 0.35f);
        buf.Mix(t0 + 2 * kBeat, kick, 0.22f);
        buf.Mix(t0 + kBeat, snares[0], 0.07f, 0.15f);
        buf.Mix(t0 + 3 * kBeat, snares[1], 0.09f, 0.15f);
    }
    // Nothing starts between beats 8 and 10, and the last note ends at beat 15, which leaves room
    // for the bass line before the loop repeats.
    static constexpr Note kMelody[] = {
        {2, .5, 64},  {2.5, .5, 65},  {3, .5, 64},  {3.5, .5, 63},  {4, 1.5, 64},
        {6, .5, 60},  {6.5, .5, 62},  {7, 1, 64},   {10, .5, 69},   {10.5, .5, 67},
        {11, .5, 65}, {11.5, .5, 64}, {12, .5, 63}, {12.5, .5, 64}, {13, 2, 59},
    };
    for (const Note& n : kMelody) {
        // Rendered directly and not through the cache; repeated notes cost more time but sound the
        // same. Half a beat is held for 0.5 * 0.625 * 0.7, about 0.22 s.
        buf.MixWithEcho(n.beat * kBeat, Lead(rate, NoteHz(n.midi), n.beats * kBeat * 0.7), 0.2f,
                        0.1f, kBeat / 2, 0.2f, 1);
    }
    buf.Normalise(0.7f);
    return buf.ToClip("GamePlayClip");
}

// A short cheerful tune in G major, 2 bars at 120 BPM (4 s), ending on the tonic.
std::shared_ptr<const AudioClip> Songs(int rate) {
    constexpr double kEighth = 0.25;
    // Not a loop, so anything still ringing at 4 s is dropped.
    SynthBuffer buf(2, rate, 4.0, false);
    NoteCache notes;
    // One note per eighth: the fifteenth starts at 3.5 s and has the last half second to ring.
    constexpr int kTune[15] = {74, 79, 83, 81, 79, 74, 76, 78, 79, 76, 84, 83, 81, 78, 79};
    for (int i = 0; i < 15; ++i) {
        const int midi = kTune[i];
        const auto& mallet =
            notes.Get(kMarimba, midi, 0, [&] { return Marimba(rate, NoteHz(midi)); });
        buf.MixWithEcho(i * kEighth, mallet, 0.35f, 0.15f, 0.375, 0.2f, 1);
        const auto& bell =
            notes.Get(kBell, midi, 0.5, [&] { return Bell(rate, NoteHz(midi + 12), 0.5); });
        buf.Mix(i * kEighth, bell, 0.06f, -0.2f);
    }
    constexpr int kBassLine[8] = {43, 50, 43, 50, 48, 48, 50, 43};
    for (int q = 0; q < 8; ++q) {
        const int midi = kBassLine[q];
        buf.Mix(q * 2 * kEighth,
                notes.Get(kPizz, midi, 0, [&] { return Pizzicato(rate, NoteHz(midi)); }), 0.45f,
                -0.15f);
        // Hats fall on the off-beats, a quarter second after each bass note, with a seed of their
        // own for each hit.
        buf.Mix(q * 2 * kEighth + kEighth, Hat(rate, 700u + unsigned(q)), 0.05f, 0.3f);
    }
    constexpr Note kChords[] = {{0, 3.6, 55}, {0, 3.6, 59}, {0, 3.6, 62}, {4, 1.8, 60},
                                {4, 1.8, 64}, {4, 1.8, 67}, {6, .9, 62},  {6, .9, 66},
                                {6, .9, 69},  {7, .9, 55},  {7, .9, 59},  {7, .9, 62}};
    for (const Note& n : kChords) {
        buf.Mix(n.beat * 2 * kEighth, Pluck(rate, NoteHz(n.midi), n.beats * kEighth), 0.08f, 0.25f);
    }
    // Fading before scaling lets Normalise measure the faded sound, so the final peak is on target
    // even if the fade lowered the loudest part. Scaling leaves the zero at the end at zero.
    buf.FadeOut(0.25);
    buf.Normalise(0.75f);
    return buf.ToClip("SongsClip");
}

// --- jingles -------------------------------------------------------------------------------

// "Wah, wah, wah, wahhh": a muted horn stepping down chromatically, the last note sagging.
std::shared_ptr<const AudioClip> LevelFailed(int rate) {
    SynthBuffer buf(1, rate, 2.2, false);
    constexpr int kSteps[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Notes start 0.38 s apart, so a 0.3 s hold leaves a small gap. The last starts at 1.14 s
        // and is held to 2.09 s, just inside the 2.2 s buffer.
        const double hold = last ? 0.95 : 0.3;
        buf.Mix(i * 0.38, Brass(rate, NoteHz(kSteps[i]), hold, last ? -40.0 : 0.0), 0.6f);
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.8f);
    return buf.ToClip("LevelFailedClip");
}

// A rising major arpeggio landing on a ringing chord with a few sparkles.
std::shared_ptr<const AudioClip> LevelSuccess(int rate) {
    SynthBuffer buf(1, rate, 2.0, false);
    constexpr int kArp[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        buf.Mix(i * 0.11, Marimba(rate, NoteHz(kArp[i])), 0.35f);
        buf.Mix(i * 0.11, Bell(rate, NoteHz(kArp[i]), 0.5), 0.2f);
    }
    // The chord enters after the arpeggio's last note at 0.33 s. Its hold ends at 1.95 s, exactly
    // where the closing 0.05 s fade begins.
    for (int midi : {72, 76, 79, 84}) buf.Mix(0.5, Bell(rate, NoteHz(midi), 1.45), 0.25f);
    buf.Mix(0.5, Bass(rate, NoteHz(48), 0.9), 0.3f);
    constexpr int kSparkles[6] = {96, 100, 103, 105, 108, 103};
    for (int i = 0; i < 6; ++i) {
        buf.Mix(0.62 + i * 0.14, Bell(rate, NoteHz(kSparkles[i]), 0.3), 0.07f);
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.8f);
    return buf.ToClip("LevelSuccessClip");
}

// --- effects -------------------------------------------------------------------------------

// A bang (noise burst over a falling thump), then crackles thinning out.
std::shared_ptr<const AudioClip> FireCracker(int rate) {
    SynthBuffer buf(1, rate, 1.2, false);
    // One generator feeds the bang and then the crackles in turn, so adding, removing or
    // reordering a draw changes the crackles after it.
    Noise noise(0xF17Eu);
    {
        std::vector<float> bang(std::size_t(0.3 * rate));
        Biquad lp(FilterType::LowPass, rate, 2200);
        double phase = 0;
        for (std::size_t i = 0; i < bang.size(); ++i) {
            const double t = double(i) / rate;
            // Phase is summed step by step because the pitch falls, from 110 Hz towards 40 Hz.
            // Multiplying the current pitch by the time would bend the sweep.
            phase += kTwoPi * (40 + 70 * std::exp(-t / 0.04)) / rate;
            bang[i] = lp.Process(noise.Next()) * Smooth(t, 0.001, 0.045) +
                      0.8f * float(std::sin(phase)) * Smooth(t, 0.002, 0.07);
        }
        buf.Mix(0.005, bang, 1.0f);
    }
    for (int k = 0; k < 44; ++k) {
        const double u = noise.Range(0, 1);
        // The power crowds crackles towards the start: a draw of 0.5 gives 0.31, so about half of
        // them begin before 0.37 s. The latest begin near 1.06 s, so even a long one ends inside
        // the 1.2 s buffer.
        const double at = 0.06 + 1.0 * std::pow(u, 1.7);
        // k = 0, 8, 16, 24, 32 and 40 are the deeper, longer pops.
        const bool pop = k % 8 == 0;
        const double tau = pop ? 0.012 : noise.Range(0.0015, 0.004);
        // The length is at least about five decay times, so a crackle has dropped below 1% when
        // its samples run out and the cut makes no click.
        std::vector<float> crack(std::size_t((pop ? 0.08 : 0.02) * rate));
        Biquad bp(pop ? FilterType::LowPass : FilterType::BandPass, rate,
                  pop ? 1400 : noise.Range(1500, 6000), pop ? 0.7 : 1.4);
        for (std::size_t i = 0; i < crack.size(); ++i) {
            const double t = double(i) / rate;
            crack[i] = bp.Process(noise.Next()) * Smooth(t, 0.0003, tau);
        }
        // Later crackles are quieter: the factor is 1.05 at 0.06 s and about 0.22 at 1.06 s.
        const float loud = float(noise.Range(0.25, 0.8) * (1.1 - at / 1.2));
        buf.Mix(at, crack, pop ? loud * 1.6f : loud * 2.0f);
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.9f);
    return buf.ToClip("FireCracker");
}

// A short soft tick: a falling sine blip with a breath of filtered noise.
std::shared_ptr<const AudioClip> ButtonClick(int rate) {
    SynthBuffer buf(1, rate, 0.06, false);
    std::vector<float> click(std::size_t(0.06 * rate));
    Noise noise(0xC11Cu);
    Biquad hp(FilterType::HighPass, rate, 3000);
    double phase = 0;
    for (std::size_t i = 0; i < click.size(); ++i) {
        const double t = double(i) / rate;
        phase += kTwoPi * (1100 + 500 * std::exp(-t / 0.004)) / rate;
        // The noise dies away about six times faster than the tone, so it colours only the onset.
        click[i] = float(std::sin(phase)) * Smooth(t, 0.0005, 0.009) +
                   0.3f * hp.Process(noise.Next()) * Smooth(t, 0.0003, 0.0015);
    }
    buf.Mix(0, click, 1.0f);
    buf.FadeOut(0.01);
    buf.Normalise(0.5f);
    return buf.ToClip("GenericButtonClick");
}

// A dull locked thunk: a low falling knock and a small latch rattle after it.
std::shared_ptr<const AudioClip> LockClick(int rate) {
    SynthBuffer buf(1, rate, 0.2, false);
    std::vector<float> thunk(std::size_t(0.2 * rate));
    Noise noise(0x10C4u);
    Biquad lp(FilterType::LowPass, rate, 700);
    // A filter remembers its recent input and output, so each noise layer needs its own; sharing
    // one would blend the two.
    Biquad lp2(FilterType::LowPass, rate, 1500);
    double phase = 0;
    for (std::size_t i = 0; i < thunk.size(); ++i) {
        const double t = double(i) / rate;
        phase += kTwoPi * (70 + 90 * std::exp(-t / 0.012)) / rate;
        float x = float(std::sin(phase)) * Smooth(t, 0.001, 0.035) +
                  0.6f * lp.Process(noise.Next()) * Smooth(t, 0.0008, 0.012);
        const double r = t - 0.055;
        // The rattle starts 55 ms in. Without this guard Smooth would get negative times and
        // return large negative levels, about -69 at the first sample. The steady 230 Hz tone can
        // use plain time for its phase, starting from zero here.
        if (r > 0) {
            x += 0.35f * float(std::sin(kTwoPi * 230 * r)) * Smooth(r, 0.0008, 0.015) +
                 0.25f * lp2.Process(noise.Next()) * Smooth(r, 0.0005, 0.005);
        }
        thunk[i] = x;
    }
    buf.Mix(0, thunk, 1.0f);
    buf.FadeOut(0.02);
    buf.Normalise(0.6f);
    return buf.ToClip("LockButtonClick");
}

// Three phrases of a small songbird: rising chirps, a quick trill, and a warbled call.
std::shared_ptr<const AudioClip> Bird(int rate) {
    SynthBuffer buf(1, rate, 1.5, false);
    for (double at : {0.05, 0.14, 0.23}) buf.Mix(at, Chirp(rate, 2600, 4200, 0.06), 0.8f);
    // Seven falling chirps of 35 ms start every 45 ms, leaving short gaps, while the gain drops
    // from 0.55 to 0.37.
    for (int k = 0; k < 7; ++k) {
        buf.Mix(0.55 + k * 0.045, Chirp(rate, 4400, 3300, 0.035), 0.55f - 0.03f * float(k));
    }
    buf.Mix(1.05, Chirp(rate, 3000, 4800, 0.12, 30, 150), 0.8f);
    buf.Mix(1.25, Chirp(rate, 4800, 3500, 0.1, 25, 120), 0.7f);
    buf.FadeOut(0.02);
    buf.Normalise(0.6f);
    return buf.ToClip("BirdNoiseClip");
}

// An old desk phone: a clapper striking two small bells 25 times a second, twice.
std::shared_ptr<const AudioClip> PhoneRing(int rate) {
    SynthBuffer buf(1, rate, 2.0, false);
    const double kStrike = 0.04;
    for (double burst : {0.0, 1.0}) {
        // Each burst has 20 strikes, the last at 0.76 s. Its 0.12 s ring ends at 0.88 s, so there
        // is a short silence before the second burst at 1 s. Up to three rings overlap within a
        // burst.
        for (int k = 0; k * kStrike < 0.8; ++k) {
            const double hz = k % 2 ? 1480 : 1320;
            std::vector<float> ding(std::size_t(0.12 * rate));
            for (std::size_t i = 0; i < ding.size(); ++i) {
                const double t = double(i) / rate;
                const double p = kTwoPi * hz * t;
                // The upper partials are not whole multiples of the base pitch, which gives a
                // metallic bell tone. The highest, 5.4 * 1480 or about 7992 Hz, is well below half
                // of either sample rate.
                ding[i] =
                    float((std::sin(p) + 0.35 * std::sin(2.76 * p) + 0.15 * std::sin(5.4 * p)) *
                          Smooth(t, 0.0008, 0.03));
            }
            buf.Mix(burst + k * kStrike, ding, 0.3f);
        }
    }
    buf.FadeOut(0.02);
    buf.Normalise(0.7f);
    return buf.ToClip("PhoneRingToneClip");
}

// One heartbeat, "lub-dub": two low thumps a fifth of a second apart, the second softer.
std::shared_ptr<const AudioClip> Heartbeat(int rate) {
    SynthBuffer buf(1, rate, 0.6, false);
    // Both thumps share this filter, so the second starts with state left by the first. The
    // envelope is applied after the filter and is zero at t = 0, so no click comes through.
    Biquad lp(FilterType::LowPass, rate, 160);
    for (const auto& [at, gain, hz] : {std::tuple{0.0, 1.0f, 58.0}, std::tuple{0.2, 0.7f, 50.0}}) {
        std::vector<float> thump(std::size_t(0.25 * rate));
        double phase = 0;
        for (std::size_t i = 0; i < thump.size(); ++i) {
            const double t = double(i) / rate;
            // The pitch drops from 98 to 58 Hz in the first thump and from 90 to 50 Hz in the
            // second.
            phase += kTwoPi * (hz + 40 * std::exp(-t / 0.02)) / rate;
            thump[i] = lp.Process(float(std::sin(phase))) * Smooth(t, 0.004, 0.05);
        }
        buf.Mix(at, thump, gain);
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.8f);
    return buf.ToClip("HeartbeatClip");
}

struct Recipe {
    std::string_view name;
    std::shared_ptr<const AudioClip> (*make)(int rate);
    // Repeats the loop choice that the functions above pass to their buffer. Change both together,
    // or IsLoop will disagree with how the ends were made.
    bool loop;
};

// The single list of clips: its order is the order of Names(), and each name must equal the one
// its function gives to ToClip. The clip-bake tool also names its WAV files after these.
constexpr Recipe kRecipes[] = {
    {"MainMenuClip", MainMenu, true},
    {"GamePlayClip", GamePlay, true},
    {"FireCracker", FireCracker, false},
    {"GenericButtonClick", ButtonClick, false},
    {"LockButtonClick", LockClick, false},
    {"LevelFailedClip", LevelFailed, false},
    {"LevelSuccessClip", LevelSuccess, false},
    {"BirdNoiseClip", Bird, false},
    {"PhoneRingToneClip", PhoneRing, false},
    {"SongsClip", Songs, false},
    {"HeartbeatClip", Heartbeat, false},
    // The prank moments' effects (PrankClips.cpp).
    {"PopClip", prank_clips::Pop, false},
    {"SplashClip", prank_clips::Splash, false},
    {"FizzClip", prank_clips::Fizz, false},
    {"RipClip", prank_clips::Rip, false},
    {"SqueakClip", prank_clips::Squeak, false},
    {"BangClip", prank_clips::Bang, false},
    {"SparkleClip", prank_clips::Sparkle, false},
    {"ThudClip", prank_clips::Thud, false},
    {"PowerDownClip", prank_clips::PowerDown, false},
};

// Built at compile time from the table, so the names can't drift from the recipes, and a new row
// is picked up without further edits.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kRecipes)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

// Matches the whole name, case included. The pointer refers to the static table and stays valid;
// null means no such recipe.
const Recipe* Find(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> GameClips::Make(std::string_view name, int sampleRateHz) {
    const Recipe* recipe = Find(name);
    // An unknown name and a rate other than these two both give null, so callers must test the
    // result. Nothing is kept between calls: each success is a full new rendering.
    if (!recipe || (sampleRateHz != 44100 && sampleRateHz != 48000)) return nullptr;
    return recipe->make(sampleRateHz);
}

std::span<const std::string_view> GameClips::Names() {
    // The span views a static array, so callers may keep it for as long as the program runs.
    return kNames;
}

bool GameClips::IsLoop(std::string_view name) {
    const Recipe* recipe = Find(name);
    // An unknown name gives false, just like a one-shot clip, so this can't be used to test
    // whether a clip exists.
    return recipe && recipe->loop;
}

}  // namespace ph
