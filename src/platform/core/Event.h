// Event.h -- a click-style event: bindings to operations from content plus run-time listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace ph {

class Component;
struct OperationInfo;

// Invoking runs the content bindings first, in order, then the run-time listeners in the order
// they were added. A binding whose component is gone logs one line and is skipped.
class Event {
public:
    struct Binding {
        Ref<Component> target;
        const OperationInfo* op = nullptr;
        std::vector<std::string> args;
        std::string description;  // "Handler (MainMenuHandler).PlayBtn", for logs
    };

    // Adds a run-time listener; returns its id. The component whose hook is running is recorded
    // as the listener's owner: the listener is skipped once that component is gone.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    void AddBinding(Binding binding) { m_bindings.push_back(std::move(binding)); }
    const std::vector<Binding>& Bindings() const { return m_bindings; }
    size_t ListenerCount() const { return m_listeners.size(); }
    void Invoke();

private:
    struct Listener {
        int id;
        std::function<void()> fn;
        Ref<Component> owner;
        bool hasOwner;
    };
    std::vector<Binding> m_bindings;
    std::vector<Listener> m_listeners;
    int m_nextId = 1;
};

}  // namespace ph
