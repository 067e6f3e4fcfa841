// EventPump.cpp -- forwarding to the render module's event pump. Includes nothing of the engine
// core, whose Input would clash with the pump's class name.
#include "platform/present/EventPump.h"

#include "platform/render/Input.h"

namespace ph {

// Holds the render module's Input behind a private struct, so the header never has to name that
// class. Create builds the Input for a window and returns its failure status unchanged; the
// instance methods then pass their calls straight through, so the pump keeps no input state of its
// own.
struct EventPump::Impl {
    std::unique_ptr<Input> input;
};

EventPump::EventPump(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here because deleting Impl needs its full definition, which the header lacks.
EventPump::~EventPump() = default;

RenderResult<std::unique_ptr<EventPump>> EventPump::Create(Window* window) {
    auto input = Input::Create(window);
    if (!input) return input.Status();
    auto impl = std::make_unique<Impl>();
    impl->input = std::move(input.Value());
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<EventPump>(new EventPump(std::move(impl)));
}

void EventPump::Poll(std::vector<InputEvent>& events) { m_impl->input->Poll(events); }
RenderStatus EventPump::SetPointerLocked(bool locked) {
    return m_impl->input->SetPointerLocked(locked);
}
bool EventPump::IsPointerLocked() const { return m_impl->input->IsPointerLocked(); }
void EventPump::SetCursorVisible(bool visible) { m_impl->input->SetCursorVisible(visible); }
bool EventPump::IsCursorVisible() const { return m_impl->input->IsCursorVisible(); }
void EventPump::StartTextInput() { m_impl->input->StartTextInput(); }
void EventPump::StopTextInput() { m_impl->input->StopTextInput(); }
bool EventPump::IsTextInputActive() const { return m_impl->input->IsTextInputActive(); }
void EventPump::SetTextInputRect(const PixelRect& rect) { m_impl->input->SetTextInputRect(rect); }
RenderStatus EventPump::OpenUrl(const std::string& url) { return Input::OpenUrl(url); }

}  // namespace ph
