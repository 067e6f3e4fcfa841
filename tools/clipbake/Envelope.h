// Envelope.h -- attack/decay/sustain/release amplitude shapes for synthesised notes.
#pragma once

#include <algorithm>

namespace ph {

// An ADSR shape evaluated as a pure function of time, so a note can be rendered from any sample.
// Starts at 0 and returns to exactly 0 at the end of the release: notes never click.
struct Envelope {
    double attackSeconds = 0.005;
    double decaySeconds = 0.1;
    float sustain = 0.7f;  // level held after the decay, 0..1
    double releaseSeconds = 0.1;

    // Level (0..1) at t seconds after note-on, for a note held holdSeconds (then released).
    float At(double t, double holdSeconds) const {
        if (t < 0) return 0;
        if (t >= holdSeconds + releaseSeconds) return 0;
        if (t >= holdSeconds) {
            const double r = (t - holdSeconds) / std::max(releaseSeconds, 1e-6);
            if (r >= 1) return 0;
            const float fall = float(1 - r);
            return Held(holdSeconds) * fall * fall;
        }
        return Held(t);
    }
    // Seconds from note-on until the level is back at 0.
    double TotalSeconds(double holdSeconds) const { return holdSeconds + releaseSeconds; }

private:
    float Held(double t) const {
        if (t < attackSeconds) return float(t / attackSeconds);
        const double d = (t - attackSeconds) / std::max(decaySeconds, 1e-6);
        if (d >= 1) return sustain;
        const float k = float(1 - d);
        return sustain + (1 - sustain) * k * k;
    }
};

}  // namespace ph
