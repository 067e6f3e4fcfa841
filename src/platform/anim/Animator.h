// Animator.h -- the animation controller: named bool and trigger parameters a character sets.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ph {

// Holds the parameters the character code sets ("Walk", "Run", "Chasing" ...). Content declares
// which parameters exist (`bools`, `triggers`); setting an undeclared one is refused with one log
// line. A trigger stays set until the controller consumes it (when it changes state), like a
// one-shot request; `state` is the name of the current state.
class Animator : public Component {
public:
    std::vector<std::string> bools;     // declared bool parameters
    std::vector<std::string> triggers;  // declared trigger parameters
    std::string state = "Idle";         // current state name

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // How many times a trigger has been fired since the controller was created (diagnostics, tests).
    int TriggerCount(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    void Awake() override;
    static void Describe(TypeBuilder<Animator>& t);

protected:
    struct Param {
        std::string name;
        bool isTrigger;
        bool value;
        int fired;
    };
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    std::vector<Param> m_params;
};

}  // namespace ph
