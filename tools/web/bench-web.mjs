#!/usr/bin/env node
// bench-web.mjs -- measures the browser build (build-web/dist) in headless Chromium on
// SwiftShader WebGL2: cold start to the boot screen's first frame (empty cache, loopback
// server), the frames of a level while walking at 1280x720 (bench-walk.script, one drawn frame
// per display callback), the wasm heap at its peak, and the compressed size of the bundle.
// Prints medians of RUNS runs (default 5).
//   node tools/web/bench-web.mjs [--dist DIR] [--runs N]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, 'package.json'));
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
};
const dist = path.resolve(opt('--dist', path.join(here, '../../build-web/dist')));
const runs = Number(opt('--runs', 5));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
    '.data': 'application/octet-stream', '.script': 'text/plain' };

const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const file = url.pathname === '/bench-walk.script' ? path.join(here, 'bench-walk.script')
        : path.join(dist, path.normalize(decodeURIComponent(url.pathname)));
    fs.readFile(fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file,
        (err, body) => {
            if (err) { res.writeHead(404).end(); return; }
            res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache' }).end(body);
        });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

async function withPage(viewport, fn) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ph-bench-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
        args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            '--autoplay-policy=no-user-gesture-required'],
    });
    try {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        return await fn(page);
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

async function coldStart() {
    return withPage({ width: 1280, height: 720 }, async (page) => {
        await page.goto(`${base}/index.html`);
        await page.waitForFunction(() => window.Module && Module.phFirstFrameMs !== undefined, { timeout: 60000 });
        return page.evaluate(() => Module.phFirstFrameMs);
    });
}

async function levelWalk() {
    return withPage({ width: 1280, height: 720 }, async (page) => {
        let exit = null;
        page.on('console', (m) => { const t = m.text(); if (t.startsWith('@ph:exit')) exit = t; });
        await page.goto(`${base}/index.html?script=bench-walk.script&arg=--realtime&arg=--seed&arg=1`);
        const t0 = Date.now();
        while (!exit && Date.now() - t0 < 240000) await new Promise((r) => setTimeout(r, 250));
        const frames = await page.evaluate(() => Module.phFrames || []);
        const heap = await page.evaluate(() => Module._ph_web_heap_top ? Module._ph_web_heap_top() : 0);
        const level = frames.filter((f) => f[1]).slice(60);  // past the level's first second
        const work = level.map((f) => f[0]);
        const gaps = level.slice(1).map((f, i) => f[2] - level[i][2]);
        return { exit, work, gaps, heap, frames: level.length };
    });
}

function gzipSize(dir) {
    let total = 0, raw = 0;
    for (const f of fs.readdirSync(dir, { recursive: true })) {
        const p = path.join(dir, f);
        if (!fs.statSync(p).isFile()) continue;
        const body = fs.readFileSync(p);
        raw += body.length;
        total += zlib.gzipSync(body, { level: 9 }).length;
    }
    return { raw, total };
}

const cold = [], medWork = [], p99Work = [], medGap = [], p99Gap = [], heaps = [];
for (let i = 0; i < runs; ++i) {
    cold.push(await coldStart());
    const w = await levelWalk();
    if (!w.exit || w.exit !== '@ph:exit 0') console.error(`run ${i + 1}: the walk ended with ${w.exit}`);
    medWork.push(median(w.work)); p99Work.push(pct(w.work, 0.99));
    medGap.push(median(w.gaps)); p99Gap.push(pct(w.gaps, 0.99)); heaps.push(w.heap);
    console.error(`run ${i + 1}: cold ${cold.at(-1).toFixed(0)} ms, ${w.frames} level frames, work median ${medWork.at(-1).toFixed(2)} ms p99 ${p99Work.at(-1).toFixed(2)} ms, frame interval median ${medGap.at(-1).toFixed(2)} ms p99 ${p99Gap.at(-1).toFixed(2)} ms, heap ${(w.heap / 1048576).toFixed(0)} MB`);
}
const size = gzipSize(dist);
const mb = (b) => (b / 1048576).toFixed(2);
console.log(`cold start to the first frame: median ${median(cold).toFixed(0)} ms`);
console.log(`level frame work (step + draw, page thread), M1L5 walking, 1280x720: median ${median(medWork).toFixed(2)} ms, p99 ${median(p99Work).toFixed(2)} ms`);
console.log(`level frame interval (display callbacks): median ${median(medGap).toFixed(2)} ms, p99 ${median(p99Gap).toFixed(2)} ms`);
console.log(`wasm heap at its peak (top of the allocations): ${mb(median(heaps))} MB`);
console.log(`bundle: ${mb(size.raw)} MB, gzip ${mb(size.total)} MB`);
server.close();
