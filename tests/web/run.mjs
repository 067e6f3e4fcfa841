// tests/web/run.mjs -- the browser pass: plays the tests/play scripts in the browser build through
// scripts/web-play (several browsers at once), then the browser's own tests: phone-size
// screenshots that must show a picture, a save that survives a killed tab, and a second visit
// with no server that boots from the service worker. Prints one line a test and closes with
// "web: N passed, M failed"; exits 1 when any failed.
//   node tests/web/run.mjs [--jobs N] [-R REGEX] [--keep]
//   --jobs N   browsers at once (default PH_WEB_JOBS, else half the cores, at least 1)
//   -R REGEX   only the tests whose names match
//   --keep     keep each test's folder (screenshots, profiles) and print where it is
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { colourStats, readPng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webPlay = path.join(root, 'scripts', 'web-play');
const playDir = path.join(root, 'tests', 'play');

const argv = process.argv.slice(2);
let jobs = Number(process.env.PH_WEB_JOBS) || Math.max(1, Math.floor(os.availableParallelism() / 2));
let filter = null;
let keep = false;
for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--jobs') jobs = Math.max(1, Number(argv[++i]) || 1);
    else if (argv[i] === '-R') filter = new RegExp(argv[++i]);
    else if (argv[i] === '--keep') keep = true;
    else {
        console.error(`run.mjs: unknown argument ${argv[i]}`);
        process.exit(2);
    }
}

// The flags every scripted run gets, as scripts/play-test gives them on desktop.
const baseFlags = ['--seed', '1'];

// "# after: OTHER" and "# args: ..." lines at the top of a tests/play script, as play-test reads them.
function headerLines(file, key) {
    const prefix = `# ${key}: `;
    return fs
        .readFileSync(file, 'utf8')
        .split('\n')
        .filter((l) => l.startsWith(prefix))
        .map((l) => l.slice(prefix.length).trim());
}
function argsOf(file) {
    return headerLines(file, 'args').flatMap((l) => l.split(/\s+/).filter(Boolean));
}

function findScripts(dir) {
    const out = [];
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) out.push(...findScripts(p));
        else if (e.name.endsWith('.script')) out.push(p);
    }
    return out.sort();
}

function desktopOnly() {
    const list = new Map();
    for (const line of fs.readFileSync(path.join(here, 'desktop-only.txt'), 'utf8').split('\n')) {
        const m = /^([^#\s][^#]*?)\s*#\s*(.*)$/.exec(line) || /^([^#\s]\S*)\s*$/.exec(line);
        if (m) list.set(m[1], m[2] || '');
    }
    return list;
}

// One scripted run of a tests/play script (and the scripts it comes after) with one profile.
function playSteps(file, driverOpts = []) {
    const steps = headerLines(file, 'after').map((other) => {
        const part = path.join(path.dirname(file), other);
        return { script: part, driverOpts, flags: [...baseFlags, ...argsOf(part)] };
    });
    steps.push({ script: file, driverOpts, flags: [...baseFlags, ...argsOf(file)] });
    return steps;
}

// A screenshot taken with --touch must be the phone's full drawable and show a real picture.
function pictureCheck(name) {
    return (dir) => {
        const file = path.join(dir, name);
        if (!fs.existsSync(file)) return `${name} was not written`;
        const png = readPng(file);
        if (png.width !== 2532 || png.height !== 1170) {
            return `${name} is ${png.width}x${png.height}, expected the phone's 2532x1170`;
        }
        const { colours, topShare } = colourStats(png);
        const summary = `${name}: ${colours} colours, the commonest covers ${(topShare * 100).toFixed(1)}%`;
        if (colours < 64 || topShare > 0.9) return `looks blank: ${summary}`;
        return { note: summary };
    };
}

function buildTests() {
    const tests = [];
    const skipped = desktopOnly();
    for (const file of findScripts(playDir)) {
        const rel = path.relative(playDir, file);
        if (skipped.has(rel)) continue;
        // A script's `tap` is a finger: such scripts play on a phone screen, each tap a real
        // touch (without --touch the driver clicks, and a click on the 3D view locks the pointer).
        const touch = /^tap\s/m.test(fs.readFileSync(file, 'utf8'));
        tests.push({
            name: `${touch ? 'touch' : 'play'}/${rel}`,
            steps: playSteps(file, touch ? ['--touch'] : []),
            weight: fs.statSync(file).size,
        });
    }
    for (const [script, png] of [
        ['MainMenuOnAPhone.script', 'main-menu.png'],
        ['ALevelOnAPhone.script', 'level.png'],
    ]) {
        tests.push({
            name: `screens/${script}`,
            steps: [{ script: path.join(here, 'screens', script), driverOpts: ['--touch'], flags: baseFlags }],
            check: pictureCheck(png),
            weight: 0,
        });
    }
    // A save survives the tab being killed right after it: the second visit reads it back.
    const boot = path.join(playDir, 'boot');
    tests.push({
        name: 'save-reload/ASaveSurvivesAKilledTab',
        steps: [
            { script: path.join(boot, 'save-progress.part'), driverOpts: ['--kill-at-exit'], flags: baseFlags },
            { script: path.join(boot, 'SaveIsRestoredInTheNextRun.script'), driverOpts: [], flags: baseFlags },
        ],
        weight: 0,
    });
    // The second visit finds no server and boots from what the service worker kept.
    const offline = path.join(here, 'offline', 'BootsToTheMainMenu.script');
    tests.push({
        name: 'offline/TheSecondVisitBootsWithoutAServer',
        steps: [
            { script: offline, driverOpts: [], flags: baseFlags },
            { script: offline, driverOpts: ['--offline'], flags: baseFlags },
        ],
        weight: 0,
    });
    return tests.filter((t) => !filter || filter.test(t.name));
}

function runStep(step, dir) {
    return new Promise((resolve) => {
        const args = ['--prefs-dir', path.join(dir, 'profile'), ...step.driverOpts, step.script, ...step.flags];
        const child = spawn(webPlay, args, { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
        let stdout = '';
        let stderr = '';
        child.stdout.on('data', (d) => (stdout += d));
        child.stderr.on('data', (d) => (stderr += d));
        child.on('close', (code, signal) => resolve({ code: code ?? 128, signal, stdout, stderr, args }));
    });
}

async function runTest(test) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ph-web-test-'));
    const start = Date.now();
    let failure = null;
    let note = null;
    let log = '';
    for (const step of test.steps) {
        const r = await runStep(step, dir);
        const tail = (text, n) => text.trimEnd().split('\n').slice(-n).join('\n');
        log += `$ scripts/web-play ${r.args.join(' ')}\n`;
        if (r.stdout.trim()) log += `-- stdout (last lines)\n${tail(r.stdout, 15)}\n`;
        if (r.stderr.trim()) log += `-- stderr (last lines)\n${tail(r.stderr, 25)}\n`;
        if (r.code !== 0) {
            failure = `${path.basename(step.script)} exited ${r.signal || r.code}`;
            break;
        }
    }
    if (!failure && test.check) {
        try {
            const result = test.check(dir);
            if (typeof result === 'string') failure = result;
            else note = result.note;
        } catch (e) {
            failure = e.message;
        }
    }
    const seconds = ((Date.now() - start) / 1000).toFixed(1);
    if (keep) note = `${note ? `${note}; ` : ''}kept in ${dir}`;
    else fs.rmSync(dir, { recursive: true, force: true });
    return { test, failure, note, log, seconds };
}

async function main() {
    const tests = buildTests().sort((a, b) => b.weight - a.weight);
    const started = Date.now();
    console.log(`web: ${tests.length} tests, ${jobs} browser${jobs === 1 ? '' : 's'} at once`);
    const results = [];
    let next = 0;
    async function worker() {
        while (next < tests.length) {
            const r = await runTest(tests[next++]);
            results.push(r);
            if (r.failure) {
                console.log(`web: FAILED ${r.test.name} (${r.seconds} s): ${r.failure}\n${r.log.trimEnd()}`);
            } else {
                console.log(`web: ok ${r.test.name} (${r.seconds} s)${r.note ? `: ${r.note}` : ''}`);
            }
        }
    }
    await Promise.all(Array.from({ length: Math.min(jobs, tests.length) }, worker));
    const failed = results.filter((r) => r.failure);
    console.log(`web: took ${((Date.now() - started) / 1000).toFixed(0)} s`);
    if (failed.length) console.log(`web: failed: ${failed.map((r) => r.test.name).join(', ')}`);
    console.log(`web: ${results.length - failed.length} passed, ${failed.length} failed`);
    process.exitCode = failed.length || !results.length ? 1 : 0;
}

main();
