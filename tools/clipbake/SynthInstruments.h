// SynthInstruments.h -- the synthesiser's instruments: each renders one mono note or hit.
#pragma once

#include <cstdint>
#include <vector>

namespace ph::synth {

// Frequency (Hz) of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

// Every instrument returns the whole sound, from silence to silence, as mono samples at
// sampleRateHz, peaking near 1. holdSeconds is how long the note is held before its release.
std::vector<float> Pluck(int sampleRateHz, double hz, double holdSeconds);  // bright, short arp
std::vector<float> Pizzicato(int sampleRateHz, double hz);                  // plucked string
std::vector<float> Bass(int sampleRateHz, double hz, double holdSeconds);   // round bass
std::vector<float> Lead(int sampleRateHz, double hz, double holdSeconds);   // soft reed lead
std::vector<float> Brass(int sampleRateHz, double hz, double holdSeconds, double bendCents);
std::vector<float> Bell(int sampleRateHz, double hz, double ringSeconds);  // glassy bell
std::vector<float> Marimba(int sampleRateHz, double hz);                   // wooden mallet
std::vector<float> Kick(int sampleRateHz);
std::vector<float> Snare(int sampleRateHz, std::uint32_t seed);
std::vector<float> Hat(int sampleRateHz, std::uint32_t seed);
std::vector<float> Shaker(int sampleRateHz, std::uint32_t seed);
// A bird chirp: a sine sweeping from hz0 to hz1 with a smooth swell, optional warble.
std::vector<float> Chirp(int sampleRateHz, double hz0, double hz1, double seconds,
                         double warbleHz = 0, double warbleDepthHz = 0);

}  // namespace ph::synth
