// Application.h -- application queries for components: quit, open an address, focus, pointer.
#pragma once

#include <string>
#include <string_view>

namespace ph {

class Application {
public:
    // Asks the platform to quit at the end of this frame; quit hooks then run on every live
    // component, then every scene is unloaded.
    static void Quit();
    // Opens an address in the system browser. Only http:// and https:// addresses are opened;
    // anything else is refused with a log line. Headless, the request is logged instead.
    static void OpenURL(std::string_view url);
    // Always false: the game never runs inside a development editor.
    static bool isEditor();
    static bool isFocused();
    // True when the address is one OpenURL may open (http or https with a host, no blanks or
    // control characters).
    static bool IsOpenableUrl(std::string_view url);
};

// Pointer visibility and lock (the windowed front end applies them; headless they are state).
class Cursor {
public:
    static void SetVisible(bool visible);
    static void SetLocked(bool locked);
    static bool visible();
    static bool locked();
};

}  // namespace ph
