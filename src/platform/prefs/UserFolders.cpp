// UserFolders.cpp -- the user's data and cache folders of an app, from the XDG variables.
#include "platform/prefs/UserFolders.h"

#include <cstdlib>
#include <filesystem>

namespace ph {
namespace {

std::string Under(const char* xdgVariable, const char* homeRelative, std::string_view appFolder) {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv(xdgVariable);
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / homeRelative;
    }
    return (base / appFolder).string();
}

}  // namespace

std::string UserDataFolder(std::string_view appFolder) {
    return Under("XDG_DATA_HOME", ".local/share", appFolder);
}

std::string UserCacheFolder(std::string_view appFolder) {
    return Under("XDG_CACHE_HOME", ".cache", appFolder);
}

}  // namespace ph
