// AudioSystem.h -- the engine system that owns the audio device and advances its clock.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace ph {

// Opens the audio device when added (falling back to SDL's dummy driver, then to simulated
// playback, with one log line) and advances the device's clock by the unscaled delta at the end
// of every frame. Registers the audio component types.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceOptions& options = {});
    ~AudioSystem() override;
    void EndFrame(const Clock& clock) override;
    AudioDevice* device() const { return m_device.get(); }

    static void RegisterTypes();

private:
    std::unique_ptr<AudioDevice> m_device;
};

}  // namespace ph
