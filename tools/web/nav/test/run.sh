#!/usr/bin/env bash
# tools/web/nav/test/run.sh -- builds nav-bridge.js and the browser navigation backend with emcc
# and checks it in node against the desktop answers (fixture.json) on the baked meshes.
#   tools/web/nav/test/run.sh [BUILD_DIR]   (default: build-web-nav/ in the checkout)
# Needs emcc and node, and the npm packages of tools/web (scripts/setup --web).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
out=${1:-$root/build-web-nav}
mkdir -p "$out/inc"
if [[ ! -d "$root/tools/web/node_modules/@recast-navigation/core" ]]; then
  "$root/scripts/setup" --web >/dev/null
fi
node "$here/../build.mjs" "$out/nav-bridge.js" >/dev/null
# Header-only libraries from the system, without the rest of /usr/include.
ln -sfn /usr/include/glm "$out/inc/glm"
ln -sfn /usr/include/nlohmann "$out/inc/nlohmann"
# Emscripten 3.1.6's libc++ lacks std::bit_cast: a stand-in for this build only.
cat > "$out/inc/compat.h" <<'H'
#pragma once
#include <cstring>
#include <version>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
To bit_cast(const From& from) noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
}  // namespace std
#endif
H
nav=$root/src/platform/nav
# The browser backend and the shared parts of the navigation folder that it needs.
sources=("$here/NavBridgeCheck.cpp" "$nav"/web/*.cpp "$nav/NavCrowd.cpp" "$nav/NavCrowdLogic.cpp"
  "$nav/NavMeshLogic.cpp" "$nav/NavMeshBlob.cpp" "$nav/NavHash.cpp"
  "$root/src/platform/core/Log.cpp")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
em++ -std=c++20 -O2 -include "$out/inc/compat.h" -I"$root/src" -I"$here" -isystem "$out/inc" \
  -isystem /usr/include/recastnavigation "${sources[@]}" -o "$out/nav-bridge-check.js" \
  -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
exec node --no-experimental-fetch "$here/runner.cjs" "$out/nav-bridge.js" \
  "$out/nav-bridge-check.js" "$here/fixture.json" "$root/content/nav"
