// Inspector.h -- reads, writes and calls reflected members by a dotted path, for scripts and QA.
//
// A path starts with a component type (its live instance in the loaded scenes) or an object
// path, then walks members:
//   GameManager.Gdata.Coins               a field of an asset the manager references
//   GamePlayHandler.Modes.0.Levels.2.LevelTime
//   GamePlayHandler.Player.active         scene objects: name tag active activeInHierarchy
//                                         position localPosition localScale rotation
//                                         childCount path, a child by number, a component type
//   UIManager.TimeText.text               a component a field references
//   Canvas/Panel/PlayBtn.Button.interactable
// Components also have `enabled` and `gameObject`. "Time.timeScale", "Time.time",
// "Time.unscaledTime", "Time.deltaTime" and "Time.frameCount" read the engine clock.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ph {

class Component;
class Engine;

class Inspector {
public:
    explicit Inspector(Engine& engine) : m_engine(engine) {}

    // The member's text form (see ValueToText), or nullopt with a reason.
    std::optional<std::string> Get(std::string_view path, std::string& error) const;
    // Writes script text into a member (numbers, true/false, strings, null, vectors "x y z").
    bool Set(std::string_view path, std::string_view text, std::string& error) const;
    // Compares a member with an expected text: numbers within 1e-4 (relative for large values),
    // strings as text, anything else by its text form.
    bool Matches(std::string_view path, std::string_view expected, std::string& actual,
                 std::string& error) const;
    // Calls TYPE.OPERATION with text arguments on the type's live instance.
    bool Call(std::string_view typeDotOperation, std::span<const std::string> args,
              std::string* result, std::string& error) const;
    // The live instance of a component type: active and enabled first, else any live one.
    Component* FindInstance(std::string_view typeName) const;

private:
    Engine& m_engine;
};

}  // namespace ph
