// Rigidbody.h -- makes an object's collider a moving body: kinematic or dynamic, with freezes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ph {

class Rigidbody : public Component {
public:
    float mass = 1;           // kilograms
    bool isKinematic = true;  // moved by its transform (characters walking a mesh), not by forces
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    void OnEnable() override;
    void OnDisable() override;
    // Freezes every position and rotation axis.
    void FreezeAll();
    void SetKinematic(bool kinematic);
    bool AllFrozen() const;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    void Apply();
};

}  // namespace ph
