// NavNoBaker.cpp (browser) -- the browser build has no baker (Recast is not compiled for it): a
// scene without an up-to-date mesh in content/nav gets none, and says so.
#include "platform/nav/bake/NavMeshBaker.h"

namespace ph {

NavBakeResult NavBakeAtRunTime(const NavBakeInput&, const NavBakeSettings&,
                               const std::filesystem::path&) {
    NavBakeResult r;
    r.message = "the browser build cannot bake; run scripts/bake-nav and rebuild";
    return r;
}

}  // namespace ph
