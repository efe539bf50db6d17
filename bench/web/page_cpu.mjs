// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The figures of page_cpu.sh: the CPU time of all the browser's processes during a run at
// slider 1 in "Random" mode, for the page and for its floor (floor/: the same photograph and
// lamps, one canvas drawing only the changed lamps from pre-drawn sprites, at the same rate),
// in turns in one browser, with the idle browser beside them.
//
//   node page_cpu.mjs --site DIR --floor DIR --layout lumaspruce_layout [--browsers chromium,firefox]
//       [--seconds 10] [--rounds 3] [--viewport 1015x753] [--headful] [--compare DIR]
//
// --headful shows the browsers' windows on $DISPLAY (page_cpu.sh starts Xvfb for them) instead
// of running them headless. --compare measures another build of the page's folder in the same
// turns ("page B"), to try a change to the page against the page as it is.

import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {launchBrowser} from '../../web/harness/browsers.mjs';
import {chromiumFlags, puppeteer, serveSite} from '../../web/harness/chromium.mjs';

const {values: options} = parseArgs({
    options: {
        site: {type: 'string'}, floor: {type: 'string'}, layout: {type: 'string'},
        browsers: {type: 'string', default: 'chromium,firefox'},
        seconds: {type: 'string', default: '10'}, rounds: {type: 'string', default: '3'},
        viewport: {type: 'string', default: '1015x753'}, compare: {type: 'string'},
        headful: {type: 'boolean', default: false},
    },
});
const seconds = Number(options.seconds);
const [viewportWidth, viewportHeight] = options.viewport.split('x').map(Number);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b), middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const row = (what, figure, reference = '') => console.log(`${what.padEnd(34)} ${figure.padEnd(64)} ${reference}`);

// ---- the browser's processes, from /proc

const kTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));

// Every process under `root` (itself included): {pid, kind, seconds}, where seconds counts its
// user and system time and that of its children already reaped, so that a process that ends
// during a measurement keeps counting through its parent.
function processTree(root)
{
    const all = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name))
            continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            // The command name is in brackets and may hold spaces; the fields after it are plain.
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const [ppid, utime, stime, cutime, cstime] = [fields[1], fields[11], fields[12], fields[13], fields[14]].map(Number);
            all.set(Number(name), {pid: Number(name), ppid, seconds: (utime + stime + cutime + cstime) / kTicksPerSecond});
        } catch {
            // gone meanwhile
        }
    }
    const tree = [];
    const visit = (pid) => {
        const entry = all.get(pid);
        if (!entry)
            return;
        tree.push({...entry, kind: processKind(pid)});
        for (const child of all.values())
            if (child.ppid === pid)
                visit(child.pid);
    };
    visit(root);
    return tree;
}

// What a browser process does, from its command line: chromium's --type=..., firefox's
// -contentproc ... TYPE, or the main process.
function processKind(pid)
{
    let args;
    try {
        // chromium rewrites its processes' command lines into one string with spaces.
        args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).filter(Boolean);
    } catch {
        return 'gone';
    }
    const type = args.find((a) => a.startsWith('--type='));
    if (type)
        return type.slice('--type='.length) + (args.some((a) => a === '--utility-sub-type=network.mojom.NetworkService') ? ' (network)' : '');
    if (args.includes('-contentproc'))
        return `content ${args[args.length - 1]}`;
    return /chromium|firefox/.test(args[0] ?? '') ? 'main' : (args[0] ?? '?').split('/').pop();
}

// CPU seconds by kind of process, and the total.
function cpuNow(root)
{
    const byKind = new Map();
    for (const p of processTree(root))
        byKind.set(p.kind, (byKind.get(p.kind) ?? 0) + p.seconds);
    return byKind;
}

function cpuBetween(before, after)
{
    const delta = new Map();
    for (const [kind, value] of after)
        delta.set(kind, value - (before.get(kind) ?? 0));
    for (const [kind, value] of before)
        if (!after.has(kind))
            delta.set(kind, -value); // a kind whose processes all ended: their time is lost
    return delta;
}
const total = (byKind) => [...byKind.values()].reduce((a, b) => a + b, 0);

// ---- the browsers

async function launch(name)
{
    if (!options.headful)
        return launchBrowser(name);
    // The same browsers with a window of their own on $DISPLAY.
    if (name === 'firefox') {
        const browser = await puppeteer.launch({browser: 'firefox', executablePath: process.env.LUMASPRUCE_FIREFOX ?? '/usr/bin/firefox-esr',
            headless: false, defaultViewport: null, args: [`--width=${viewportWidth + 100}`, `--height=${viewportHeight + 150}`]});
        return {browser, close: () => browser.close()};
    }
    const profile = mkdtempSync(join(tmpdir(), 'lumaspruce-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.LUMASPRUCE_CHROMIUM ?? '/usr/bin/chromium',
        headless: false,
        ignoreDefaultArgs: true,
        args: [...chromiumFlags.filter((f) => f !== '--headless'), `--user-data-dir=${profile}`, '--remote-debugging-pipe',
            `--window-size=${viewportWidth + 100},${viewportHeight + 150}`, '--window-position=0,0', 'about:blank'],
        pipe: true,
        defaultViewport: null,
    });
    return {browser, close: async () => { await browser.close(); rmSync(profile, {recursive: true, force: true}); }};
}

// ---- the subjects: each opened in the tab, started, and counted in ticks

const lamps = execFileSync(options.layout, {encoding: 'utf8'}).trim().split('\n').map((line) => line.split(' '))
    .filter((f) => f[0] === 'lamp').map(([, , left, top, width, height]) => ({left: Number(left), top: Number(top), width: Number(width), height: Number(height)}));

const subjects = {
    async idle(tab) {
        await tab.goto('about:blank');
        return {ticks: async () => 0, stop: async () => {}};
    },
    async page(tab, site) {
        await tab.goto(site.url, {waitUntil: 'load'});
        await tab.evaluate(() => {
            window.ticks = 0;
            new MutationObserver(() => { ++window.ticks; }).observe(document.getElementById('Lamps'), {attributes: true, subtree: true});
        });
        await tab.focus('#TrackBar1');
        await tab.keyboard.press('Home');
        await tab.click('#Image4');
        return {ticks: () => tab.evaluate(() => window.ticks), stop: () => tab.click('#Image5')};
    },
    async floor(tab, site) {
        await tab.goto(site.url, {waitUntil: 'load'});
        await tab.evaluate((lamps) => window.startFloor(lamps), lamps);
        return {ticks: () => tab.evaluate(() => window.ticks), stop: () => tab.goto('about:blank')};
    },
};
subjects['page B'] = subjects.page;

async function measure(name, sites)
{
    const launched = await launch(name);
    const root = launched.browser.process().pid;
    const tab = (await launched.browser.pages())[0] ?? await launched.browser.newPage();
    await tab.setViewport({width: viewportWidth, height: viewportHeight});
    const rounds = [];
    try {
        for (let round = 0; round < Number(options.rounds); ++round) {
            // Page and floor take turns, in a different order each round.
            const pages = sites['page B'] ? ['page', 'page B', 'floor'] : ['page', 'floor'];
            const order = [...(round % 2 === 0 ? pages : pages.reverse()), 'idle'];
            const figures = {};
            for (const what of order) {
                const run = await subjects[what](tab, sites[what]);
                await sleep(1000); // the run settles in
                const [cpu0, ticks0, t0] = [cpuNow(root), await run.ticks(), performance.now()];
                await sleep(seconds * 1000);
                const [cpu1, ticks1, t1] = [cpuNow(root), await run.ticks(), performance.now()];
                await run.stop();
                const wall = (t1 - t0) / 1000;
                figures[what] = {byKind: cpuBetween(cpu0, cpu1), wall, ticksPerSecond: (ticks1 - ticks0) / wall};
            }
            rounds.push(figures);
        }
    } finally {
        await launched.close();
    }
    return {version: await versionOf(name), rounds};
}

function versionOf(name)
{
    const binary = name === 'firefox' ? (process.env.LUMASPRUCE_FIREFOX ?? '/usr/bin/firefox-esr') : (process.env.LUMASPRUCE_CHROMIUM ?? '/usr/bin/chromium');
    return execFileSync(binary, ['--version'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}).trim();
}

// ---- the run

const floorDir = mkdtempSync(join(tmpdir(), 'lumaspruce-floor-'));
for (const file of ['index.html', 'floor.js'])
    copyFileSync(join(options.floor, file), join(floorDir, file));
copyFileSync(join(options.site, 'background.jpg'), join(floorDir, 'background.jpg'));
const site = await serveSite(options.site);
const floor = await serveSite(floorDir);
const compared = options.compare ? await serveSite(options.compare) : null;
const sites = {'page': site, 'floor': floor, ...(compared ? {'page B': compared} : {})};
try {
    console.log(`All the browser's processes' CPU (user + system, /proc/PID/stat) during ${seconds} s of a run at slider 1 ("Random"),`);
    console.log(`${options.headful ? 'each browser with a window on an X server' : 'headless'}, software raster (--disable-gpu for chromium), a ${options.viewport} viewport,`);
console.log(`${options.rounds} rounds of page, floor and idle in turns;`);
    console.log('% of one core: median of the rounds (lowest to highest)');
    for (const name of options.browsers.split(',')) {
        const {version, rounds} = await measure(name, sites);
        console.log(`\n${version}`);
        const percent = (what) => rounds.map((r) => (100 * total(r[what].byKind)) / r[what].wall);
        const spread = (values) => `${median(values).toFixed(1)} % (${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)})`;
        for (const what of [...Object.keys(sites), 'idle']) {
            const ticks = rounds.map((r) => r[what].ticksPerSecond);
            row(`  ${what}`, `${spread(percent(what))}${what === 'idle' ? '' : `, ${median(ticks).toFixed(1)} ticks/s`}`,
                what === 'page' ? 'issue\'s figures: chromium 53-58 %, firefox ~69 %' : what === 'floor' ? 'chromium 25-30 %' : '');
        }
        const ratio = (r, what) => total(r[what].byKind) / r[what].wall / (total(r.floor.byKind) / r.floor.wall);
        const ratios = rounds.map((r) => ratio(r, 'page'));
        row('  page / floor', `${median(ratios).toFixed(2)} x (${Math.min(...ratios).toFixed(2)} to ${Math.max(...ratios).toFixed(2)})`,
            name === 'chromium' ? 'goal <= 1.5 x' : '');
        // Where the time goes: each kind of process, CPU seconds over the run, median of the rounds.
        if (compared) {
            const b = rounds.map((r) => ratio(r, 'page B'));
            row('  page B / floor', `${median(b).toFixed(2)} x (${Math.min(...b).toFixed(2)} to ${Math.max(...b).toFixed(2)})`);
        }
        for (const what of Object.keys(sites)) {
            const kinds = [...new Set(rounds.flatMap((r) => [...r[what].byKind.keys()]))];
            const parts = kinds.map((kind) => [kind, median(rounds.map((r) => r[what].byKind.get(kind) ?? 0))])
                .filter(([, s]) => s >= 0.005).sort((a, b) => b[1] - a[1]);
            row(`  ${what}, CPU s in ${seconds} s`, parts.map(([kind, s]) => `${kind} ${s.toFixed(2)}`).join(', '));
        }
    }
} finally {
    await site.close();
    await floor.close();
    await compared?.close();
    rmSync(floorDir, {recursive: true, force: true});
}
