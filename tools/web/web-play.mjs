// tools/web/web-play.mjs -- runs a game script in the browser build inside headless Chromium:
// serves build-web/dist/ and the script on the loopback, opens the page with the script and the
// game flags, copies the page's console to stdout/stderr, answers the page's "@ph:" messages
// (taps as real touches or clicks, screenshots, exit) and exits with the page's exit code.
// Usage: scripts/web-play [OPTIONS] SCRIPT [GAME FLAGS...]   (see usage() below)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

// The page is opened under this name, mapped by Chromium to the loopback port the driver
// listens on. The origin (and so the saves in IndexedDB and the service worker) stays the same
// whatever the port, and *.localhost counts as a secure context.
const host = 'prankhouse.localhost';

// Exit codes: the page's own (0 passed, 1 failing command, 2 unparsable); ours for the rest.
const EXIT_BROWSER = 3; // the page crashed, failed to boot, or ran out of time
const EXIT_USAGE = 64;

const usageText = `usage: scripts/web-play [OPTIONS] SCRIPT [GAME FLAGS...]
Runs SCRIPT (the game's script language) in the browser build (build-web/dist) in headless
Chromium and exits with the page's code: 0 passed, 1 a failing command, 2 unparsable; 3 when the
page crashed, did not boot, or the time limit ran out.
  --touch            a phone: landscape 844x390 CSS px at device pixel ratio 3, touch events
                     (taps arrive as real touches)
  --viewport WxH     the page size without --touch (default 1280x720)
  --prefs-dir DIR    keep the browser profile in DIR: a later run with the same DIR sees this
                     run's saves and service worker (default: a temporary profile, removed)
  --offline          serve nothing (every connection is dropped): the page must come from the
                     service worker of an earlier run with the same --prefs-dir (the script is
                     handed over inline)
  --kill-at-exit     end the browser with SIGKILL instead of closing it (a killed tab)
  --timeout S        time limit of the whole run in seconds (default 300)
  --boot-timeout S   time limit until the page reports it has booted (default 60)
  --dist DIR         the site to serve (default build-web/dist of this checkout)
  --port N           the loopback port to serve on (default: any free one)
  --verbose          also print what the driver does and failed requests
  --                 everything after it is a game flag
Options may also follow SCRIPT; game flags never have these names.`;

function usage(message) {
    if (message) process.stderr.write(`web-play: ${message}\n`);
    process.stderr.write(`${usageText}\n`);
    process.exit(EXIT_USAGE);
}

function parseArgs(argv) {
    const opts = {
        touch: false,
        viewport: { width: 1280, height: 720 },
        prefsDir: null,
        offline: false,
        killAtExit: false,
        timeout: 300,
        bootTimeout: 60,
        dist: process.env.PH_WEB_DIST || path.join(root, 'build-web', 'dist'),
        port: 0,
        verbose: false,
        script: null,
        gameArgs: [],
    };
    const seconds = (v, name) => {
        const n = Number(v);
        if (!(n > 0)) usage(`${name} needs a positive number of seconds, got "${v}"`);
        return n;
    };
    const valued = {
        '--viewport': (v) => {
            const m = /^(\d+)x(\d+)$/.exec(v || '');
            if (!m) usage(`--viewport needs WxH, got "${v}"`);
            opts.viewport = { width: Number(m[1]), height: Number(m[2]) };
        },
        '--prefs-dir': (v) => (opts.prefsDir = path.resolve(v)),
        '--timeout': (v) => (opts.timeout = seconds(v, '--timeout')),
        '--boot-timeout': (v) => (opts.bootTimeout = seconds(v, '--boot-timeout')),
        '--dist': (v) => (opts.dist = path.resolve(v)),
        '--port': (v) => {
            opts.port = Number(v);
            if (!Number.isInteger(opts.port) || opts.port < 1 || opts.port > 65535) {
                usage(`--port needs a port number, got "${v}"`);
            }
        },
    };
    const flags = {
        '--touch': () => (opts.touch = true),
        '--offline': () => (opts.offline = true),
        '--kill-at-exit': () => (opts.killAtExit = true),
        '--verbose': () => (opts.verbose = true),
        '--help': () => {
            process.stdout.write(`${usageText}\n`);
            process.exit(0);
        },
    };
    for (let i = 0; i < argv.length; i++) {
        const a = argv[i];
        if (a === '--') {
            if (opts.script === null) {
                opts.script = argv[++i] ?? usage('no SCRIPT');
            }
            opts.gameArgs.push(...argv.slice(i + 1));
            break;
        } else if (valued[a]) {
            if (i + 1 >= argv.length) usage(`${a} needs a value`);
            valued[a](argv[++i]);
        } else if (flags[a]) {
            flags[a]();
        } else if (opts.script === null) {
            if (a.startsWith('--')) usage(`unknown option ${a} before SCRIPT`);
            opts.script = a;
        } else {
            opts.gameArgs.push(a);
        }
    }
    if (opts.script === null) usage('no SCRIPT');
    if (opts.offline && !opts.prefsDir) usage('--offline needs the --prefs-dir of an earlier run');
    return opts;
}

const opts = parseArgs(process.argv.slice(2));
const note = (text) => process.stderr.write(`web-play: ${text}\n`);
const verbose = (text) => opts.verbose && note(text);

// ---- the loopback server -------------------------------------------------------------------

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.ttf': 'font/ttf',
    '.otf': 'font/otf',
    '.woff2': 'font/woff2',
    '.wav': 'audio/wav',
    '.ogg': 'audio/ogg',
    '.glb': 'model/gltf-binary',
    '.gltf': 'model/gltf+json',
    '.txt': 'text/plain; charset=utf-8',
    '.script': 'text/plain; charset=utf-8',
    '.data': 'application/octet-stream',
    '.bin': 'application/octet-stream',
};

// The script is served under a name of its own for this run, so no cache (the browser's or the
// service worker's) can hand back an earlier run's script.
const scriptText = (() => {
    try {
        return fs.readFileSync(opts.script);
    } catch (e) {
        process.stderr.write(`web-play: cannot read the script ${opts.script}: ${e.message}\n`);
        process.exit(2);
    }
})();
const scriptUrlPath = `/.web-play/${process.pid}-${Date.now()}/${encodeURIComponent(
    path.basename(opts.script),
)}`;

function serveFile(req, res) {
    const url = new URL(req.url, `http://${host}`);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    let body;
    let type;
    if (url.pathname === scriptUrlPath) {
        body = scriptText;
        type = mimeTypes['.script'];
    } else {
        let rel;
        try {
            rel = decodeURIComponent(url.pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        const file = path.join(opts.dist, path.normalize(rel));
        if (file !== opts.dist && !file.startsWith(opts.dist + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        let target = file;
        try {
            if (fs.statSync(target).isDirectory()) target = path.join(target, 'index.html');
            body = fs.readFileSync(target);
        } catch {
            verbose(`404 ${url.pathname}`);
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        type = mimeTypes[path.extname(target).toLowerCase()] || 'application/octet-stream';
    }
    res.writeHead(200, {
        'Content-Type': type,
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
}

async function startServer() {
    const server = http.createServer(serveFile);
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(opts.port, '127.0.0.1', resolve);
    });
    return server;
}

// ---- the browser ---------------------------------------------------------------------------

function findChromium() {
    if (process.env.PH_CHROMIUM) return process.env.PH_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('which', [name], { encoding: 'utf8' }).trim();
        } catch {
            // try the next name
        }
    }
    note('no chromium on PATH: run scripts/setup --web');
    process.exit(EXIT_BROWSER);
}

let browser = null;
let page = null;
let server = null;
let tempProfile = null;
let finishing = false;
const failedRequests = [];

async function closeBrowser() {
    if (!browser) return;
    const proc = browser.process();
    if (opts.killAtExit && proc) {
        proc.kill('SIGKILL');
        await new Promise((resolve) => (proc.exitCode !== null ? resolve() : proc.once('exit', resolve)));
        return;
    }
    // A kept profile is for a later visit: let the service worker finish storing the offline
    // copy first (a visit of a person lasts longer than a script's).
    if (opts.prefsDir && page && !opts.offline) {
        const stored = page
            .evaluate(async () => {
                const reg = navigator.serviceWorker && (await navigator.serviceWorker.getRegistration());
                if (!reg) return 'no service worker';
                await navigator.serviceWorker.ready;
                return 'stored';
            })
            .catch((e) => `not checked: ${e.message}`);
        const late = new Promise((resolve) => setTimeout(resolve, 10000, 'still installing after 10 s'));
        verbose(`offline copy: ${await Promise.race([stored, late])}`);
    }
    const closed = browser.close().catch(() => {});
    const late = new Promise((resolve) => setTimeout(resolve, 15000, 'late'));
    if ((await Promise.race([closed, late])) === 'late' && proc) {
        note('the browser did not close within 15 s: killing it');
        proc.kill('SIGKILL');
    }
}

async function finish(code, message) {
    if (finishing) return;
    finishing = true;
    if (message) note(message);
    if (message && failedRequests.length && !opts.verbose) {
        note(`failed requests: ${failedRequests.slice(0, 10).join('; ')}`);
    }
    try {
        await closeBrowser();
    } catch (e) {
        note(`closing the browser: ${e.message}`);
    }
    if (server) server.close();
    if (tempProfile) fs.rmSync(tempProfile, { recursive: true, force: true });
    await new Promise((resolve) => process.stdout.write('', resolve));
    await new Promise((resolve) => process.stderr.write('', resolve));
    process.exit(code);
}

for (const [signal, code] of [
    ['SIGINT', 130],
    ['SIGTERM', 143],
]) {
    process.on(signal, () => finish(code, `stopped by ${signal}`));
}

async function main() {
    if (!opts.offline && !fs.existsSync(path.join(opts.dist, 'index.html'))) {
        await finish(EXIT_BROWSER, `no ${path.join(opts.dist, 'index.html')}: run scripts/build-web`);
    }
    // Offline the name still maps to a port of ours, where every connection is dropped at once
    // (no other run's server can take the port meanwhile).
    if (opts.offline) {
        server = net.createServer((socket) => socket.destroy());
        await new Promise((resolve, reject) => {
            server.once('error', reject);
            server.listen(opts.port, '127.0.0.1', resolve);
        });
        opts.port = server.address().port;
    } else {
        server = await startServer();
        opts.port = server.address().port;
    }
    verbose(`${opts.offline ? 'offline, no server' : `serving ${opts.dist}`} on 127.0.0.1:${opts.port}`);

    let userDataDir = opts.prefsDir;
    if (userDataDir) {
        fs.mkdirSync(userDataDir, { recursive: true });
    } else {
        tempProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'ph-web-play-'));
        userDataDir = tempProfile;
    }
    const args = [
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
        `--host-resolver-rules=MAP ${host} 127.0.0.1:${opts.port}`,
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const viewport = opts.touch
        ? { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true }
        : { ...opts.viewport, deviceScaleFactor: 1 };
    browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        userDataDir,
        args,
        defaultViewport: viewport,
        handleSIGINT: false,
        handleSIGTERM: false,
        handleSIGHUP: false,
        protocolTimeout: opts.timeout * 1000,
    });
    browser.on('disconnected', () => finish(EXIT_BROWSER, 'the browser went away'));
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport(viewport);

    let booted = false;
    const bootTimer = setTimeout(() => {
        if (!booted) finish(EXIT_BROWSER, `the page did not boot within ${opts.bootTimeout} s (no @ph:ready)`);
    }, opts.bootTimeout * 1000);
    setTimeout(() => finish(EXIT_BROWSER, `time limit of ${opts.timeout} s reached`), opts.timeout * 1000);

    // Control messages are answered one after another, in the order the page sent them.
    let chain = Promise.resolve();
    const control = {
        ready: async () => {
            booted = true;
            clearTimeout(bootTimer);
            verbose('page ready');
        },
        exit: async (rest) => {
            const code = Number.parseInt(rest, 10);
            await finish(Number.isInteger(code) ? code : EXIT_BROWSER, Number.isInteger(code) ? null : `bad exit message "${rest}"`);
        },
        tap: async (rest) => {
            const [id, xs, ys] = rest.split(/\s+/);
            const x = Number(xs);
            const y = Number(ys);
            let error = '';
            if (!Number.isFinite(x) || !Number.isFinite(y)) {
                error = `tap needs X Y, got "${xs} ${ys}"`;
            } else if (opts.touch) {
                await page.touchscreen.tap(x, y);
            } else {
                await page.mouse.click(x, y);
            }
            await ack(id, error);
        },
        screenshot: async (rest) => {
            const space = rest.indexOf(' ');
            const id = space < 0 ? rest : rest.slice(0, space);
            const file = space < 0 ? '' : rest.slice(space + 1);
            let error = '';
            if (!file) {
                error = 'screenshot needs a path';
            } else {
                try {
                    const png = await page.screenshot({ type: 'png' });
                    fs.writeFileSync(path.resolve(process.cwd(), file), png);
                } catch (e) {
                    error = `cannot write ${file}: ${e.message}`;
                }
            }
            await ack(id, error);
        },
    };
    async function ack(id, error) {
        await page.evaluate((i, e) => window.phAck(i, e), id, error);
    }

    page.on('console', (msg) => {
        const text = msg.text();
        if (text.startsWith('@ph:')) {
            const body = text.slice(4);
            const space = body.indexOf(' ');
            const kind = space < 0 ? body : body.slice(0, space);
            const rest = space < 0 ? '' : body.slice(space + 1);
            const handler = control[kind];
            if (!handler) {
                note(`unknown page message "${text}"`);
                return;
            }
            chain = chain
                .then(() => (finishing ? undefined : handler(rest)))
                .catch((e) => finish(EXIT_BROWSER, `answering "${text}": ${e.message}`));
            return;
        }
        // The browser's own note on a failed load: kept with the failed requests instead.
        if (msg.type() === 'error' && text.startsWith('Failed to load resource')) return;
        // The game writes stdout with console.log and stderr with console.error; the rest is
        // the browser's or a library's commentary.
        if (msg.type() === 'log') process.stdout.write(`${text}\n`);
        else if (msg.type() === 'error') process.stderr.write(`${text}\n`);
        else verbose(`console.${msg.type()}: ${text}`);
    });
    // A C++ exception that leaves the game (built without exception catching) reaches the page
    // as a bare number, its address in the wasm heap. The page keeps its memory at hand so the
    // error can say what the exception said (std::exception's message, where it has one).
    await page.evaluateOnNewDocument(() => {
        const keep = (result) => {
            const instance = result.instance || result;
            for (const v of Object.values(instance.exports || {})) {
                if (v instanceof WebAssembly.Memory) window.__phWasmMemory = v;
            }
            return result;
        };
        for (const name of ['instantiate', 'instantiateStreaming']) {
            const original = WebAssembly[name];
            if (original) WebAssembly[name] = (...a) => original.apply(WebAssembly, a).then(keep);
        }
        window.__phExceptionText = (address) => {
            const memory = window.__phWasmMemory;
            if (!memory || address % 4 || address + 8 > memory.buffer.byteLength) return '';
            const at = new Uint32Array(memory.buffer, address + 4, 1)[0];
            const bytes = new Uint8Array(memory.buffer);
            let end = at;
            while (end < bytes.length && bytes[end] && end - at < 300) end++;
            const text = new TextDecoder().decode(bytes.subarray(at, end));
            return text.length >= 4 && /^[\x20-\x7e\u00a0-\uffff]+$/.test(text) ? text : '';
        };
    });
    page.on('pageerror', async (err) => {
        const text = String(err.message || err);
        let hint = '';
        if (/^\d+$/.test(text)) {
            const what = await page.evaluate((a) => window.__phExceptionText(a), Number(text)).catch(() => '');
            hint = ` (a C++ exception escaped the game${what ? `: "${what}"` : ''})`;
        }
        finish(EXIT_BROWSER, `the page threw: ${text}${hint}`);
    });
    page.on('error', (err) => finish(EXIT_BROWSER, `the page crashed: ${err.message || err}`));
    page.on('requestfailed', (req) => {
        const line = `${req.url()} (${req.failure()?.errorText || 'failed'})`;
        failedRequests.push(line);
        verbose(`request failed: ${line}`);
    });
    page.on('response', (res) => {
        if (res.status() >= 400) {
            failedRequests.push(`${res.url()} (${res.status()})`);
            verbose(`HTTP ${res.status()}: ${res.url()}`);
        }
    });

    const query = new URLSearchParams();
    query.set(
        'script',
        opts.offline
            ? // the fragment keeps the script's own name as the last path segment
              `data:text/plain;base64,${scriptText.toString('base64')}#/${path.basename(opts.script)}`
            : scriptUrlPath.slice(1),
    );
    for (const a of opts.gameArgs) query.append('arg', a);
    const url = `http://${host}/index.html?${query}`;
    verbose(`opening ${url.length > 200 ? `${url.slice(0, 200)}...` : url}`);
    let response;
    try {
        response = await page.goto(url, { waitUntil: 'domcontentloaded', timeout: opts.bootTimeout * 1000 });
    } catch (e) {
        await finish(EXIT_BROWSER, `the page did not load: ${e.message}`);
        return;
    }
    if (response && !response.ok()) {
        await finish(EXIT_BROWSER, `the page did not load: HTTP ${response.status()} for ${url.split('?')[0]}`);
    }
}

main().catch((e) => finish(EXIT_BROWSER, `web-play: ${e.stack || e.message}`));
