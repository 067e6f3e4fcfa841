// Application.cpp -- quit, address opening, focus and pointer state.
#include "platform/core/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ph {

void Application::Quit() {
    Engine::Get().RequestQuit();
}

bool Application::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) return false;
    // Bytes are read as unsigned, since as negative chars those from 0x80 up would fail the c <=
    // 0x20 test; UTF-8 text therefore passes.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    return true;
}

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("open-url refused (only http and https addresses are opened): " +
                     std::string(url.substr(0, 200)));
        return;
    }
    Engine& e = Engine::Get();
    // With no handler set, an accepted address is dropped without a log line.
    if (e.openUrlHandler) e.openUrlHandler(std::string(url));
}

bool Application::isEditor() {
    return false;
}

bool Application::isFocused() {
    return Engine::Get().focused();
}

void Cursor::SetVisible(bool visible) {
    Engine::Get().cursorVisible = visible;
}
void Cursor::SetLocked(bool locked) {
    Engine::Get().cursorLocked = locked;
}
bool Cursor::visible() {
    return Engine::Get().cursorVisible;
}
bool Cursor::locked() {
    return Engine::Get().cursorLocked;
}

}  // namespace ph
