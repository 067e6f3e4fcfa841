// AppInfo.cpp -- the executable's name and version.
namespace ph::app {
const char* kAppName = "prankhouse";
}
