// runner.cjs -- runs the emcc-built NavBridgeCheck in node the way the page starts the game:
// the bridge script first, then the game once PhNav.ready has resolved.
//   node --no-experimental-fetch runner.cjs BRIDGE_JS CHECK_JS FIXTURE CONTENT_NAV_DIR
const path = require('path');
const [bridge, check, ...args] = process.argv.slice(2);
require(path.resolve(bridge));
globalThis.PhNav.ready.then(() => {
  process.argv = [process.argv[0], check, ...args];  // what the program's main sees
  require(path.resolve(check));
}, (e) => {
  console.error('nav-bridge-check: PhNav did not start: ' + e);
  process.exit(2);
});
