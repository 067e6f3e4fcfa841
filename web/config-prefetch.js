// config-prefetch.js -- fetches the remote ad configuration before the game starts and hands the
// result (the document, or the failure) to the game's start-up step.
//
// Why: on desktop the first scene downloads the configuration synchronously while it is created.
// A browser page cannot wait for the network, so the page fetches the document first and the
// game's synchronous download of that address answers with what the page got
// (src/platform/net/web/HttpClientWeb.cpp). The game then starts with the downloaded document
// applied, or, after any failure, with every ad placement off, exactly as on desktop.
//
// Contract for the page's start-up script (plain script, no module system; defines globals):
//
//   await phPrefetchConfig(url, limits)
//     Fetches url once (GET, no cookies, no cache) and records the outcome under exactly that
//     address. Never rejects; resolves when the outcome is recorded. limits (all optional):
//       timeoutMs    3000   the whole transfer; then the failure "timed out"
//       maxBytes     65536  a longer body is the failure "response body exceeds 65536 bytes"
//       maxRedirects 3      0: a redirect is not followed (a failure); above 0 the browser
//                           follows redirects itself (its own limit, 20, not this number)
//     These are the game's own limits for this download. Call it, and wait for it, before the
//     game module runs main (for example in Module.preRun with addRunDependency, or before
//     loading the game's script). The address must be the one the game will download: the
//     game's --config-url flag if the page passes one (arg=--config-url&arg=URL), otherwise the
//     first scene's address. An address that was not prefetched fails at start-up in the game,
//     which then turns every ad placement off for the run.
//
//   await phPrefetchConfigFromArgs(args, limits)
//     The same for the value of "--config-url URL" (or "--config-url=URL") in args, the game's
//     command-line flags as an array of strings; resolves at once when args name none.
//
//   globalThis.phHttpPreloaded
//     The hand-over: a Map from address to {status, body, kind, text}: status is the HTTP status
//     (0 when no answer arrived), body a Uint8Array of the exact bytes (null on failure), kind
//     0 success, 1 timed out, 2 body over the cap, 3 network error (text says which), 4 redirect
//     not followed. The game reads it; nothing else should write it.
(function () {
    "use strict";

    function record(url, status, body, kind, text) {
        if (!globalThis.phHttpPreloaded) globalThis.phHttpPreloaded = new Map();
        globalThis.phHttpPreloaded.set(url, {status: status, body: body, kind: kind, text: text});
    }

    function concat(parts, total) {
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const part of parts) {
            bytes.set(part, at);
            at += part.length;
        }
        return bytes;
    }

    async function phPrefetchConfig(url, limits) {
        const timeoutMs = (limits && limits.timeoutMs) || 3000;
        const maxBytes = (limits && limits.maxBytes) || 65536;
        const maxRedirects = limits && limits.maxRedirects !== undefined ? limits.maxRedirects : 3;
        if (typeof url !== "string" || !/^https?:\/\/[^\s]+$/i.test(url)) {
            record(String(url), 0, null, 3, "refused: only http and https addresses are accepted");
            return;
        }
        const controller = new AbortController();
        let timedOut = false;
        const timer = setTimeout(() => {
            timedOut = true;
            controller.abort();
        }, timeoutMs);
        try {
            const response = await fetch(url, {
                method: "GET",
                signal: controller.signal,
                redirect: maxRedirects > 0 ? "follow" : "manual",
                credentials: "omit",
                cache: "no-store",
            });
            if (response.type === "opaqueredirect") {
                record(url, 0, null, 4, "");
                return;
            }
            if (Number(response.headers.get("Content-Length")) > maxBytes) {
                controller.abort();
                record(url, response.status, null, 2, "");
                return;
            }
            const parts = [];
            let total = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const chunk = await reader.read();
                    if (chunk.done) break;
                    total += chunk.value.length;
                    if (total > maxBytes) {
                        controller.abort();
                        record(url, response.status, null, 2, "");
                        return;
                    }
                    parts.push(chunk.value);
                }
            }
            record(url, response.status, concat(parts, total), 0, "");
        } catch (error) {
            if (timedOut) record(url, 0, null, 1, "");
            else record(url, 0, null, 3, String(error && error.message ? error.message : error));
        } finally {
            clearTimeout(timer);
        }
    }

    function phPrefetchConfigFromArgs(args, limits) {
        const list = Array.isArray(args) ? args : [];
        for (let i = 0; i < list.length; i++) {
            if (list[i] === "--config-url" && i + 1 < list.length) {
                return phPrefetchConfig(list[i + 1], limits);
            }
            if (typeof list[i] === "string" && list[i].startsWith("--config-url=")) {
                return phPrefetchConfig(list[i].slice("--config-url=".length), limits);
            }
        }
        return Promise.resolve();
    }

    globalThis.phPrefetchConfig = phPrefetchConfig;
    globalThis.phPrefetchConfigFromArgs = phPrefetchConfigFromArgs;
})();
