// UserFolders.h -- where an app keeps its files in the user's home: data (the preference store)
// and cache (what the device makes for itself, such as navigation meshes baked at run time).
#pragma once

#include <string>
#include <string_view>

namespace ph {

// $XDG_DATA_HOME/<appFolder>, or ~/.local/share/<appFolder> when XDG_DATA_HOME is unset or
// empty (./.local/share/<appFolder> without HOME).
std::string UserDataFolder(std::string_view appFolder);
// $XDG_CACHE_HOME/<appFolder>, or ~/.cache/<appFolder> (./.cache/<appFolder> without HOME).
std::string UserCacheFolder(std::string_view appFolder);

}  // namespace ph
