// run-driver.js -- runs the compiled driver under node as the page would: the page's prefetch of
// the start-up documents first (web/config-prefetch.js), then the game module.
//   node run-driver.js CONFIG_PREFETCH_JS DRIVER_JS BASE_URL
const [prefetchJs, driverJs, base] = process.argv.slice(2);
require(prefetchJs);
globalThis.requestAnimationFrame = (f) => setTimeout(() => f(Date.now()), 4);
Promise.all([phPrefetchConfig(base + "/small"), phPrefetchConfig(base + "/hang", {timeoutMs: 200})])
    .then(() => {
        // Emscripten reads its .wasm with fetch when there is one; node's cannot read files.
        const fetch = globalThis.fetch;
        globalThis.fetch = undefined;
        process.argv = [process.argv[0], driverJs, base];  // the game's command line
        require(driverJs);
        globalThis.fetch = fetch;
    });
