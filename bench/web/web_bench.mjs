// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The figures of web_bench.sh, each beside its goal.

import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';
import {launchChromium, serveSite} from '../../web/harness/chromium.mjs';

const {values: options} = parseArgs({
    options: {site: {type: 'string'}, native: {type: 'string'}, wasm: {type: 'string'}, navigations: {type: 'string'}},
});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (what, figure, goal) => console.log(`${what.padEnd(42)} ${figure.padEnd(58)} ${goal}`);

// ---- page weight
console.log('Page weight (build/web/site)');
let total = 0, totalGzip = 0;
for (const name of readdirSync(options.site).sort()) {
    const bytes = readFileSync(join(options.site, name));
    const gzip = gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    totalGzip += gzip;
    row(`  ${name}`, `${(bytes.length / 1024).toFixed(1)} KiB (gzip ${(gzip / 1024).toFixed(1)} KiB)`, '');
}
row('  all files', `${(total / 1024).toFixed(1)} KiB (gzip ${(totalGzip / 1024).toFixed(1)} KiB)`, 'goal <= 1 MB (1024 KiB)');

const site = await serveSite(options.site);
const chromium = await launchChromium();
const browser = chromium.browser;
try {
    // ---- the first network shown, from navigation start (performance.now()'s origin)
    const firstNetwork = [];
    for (let n = 0; n < Number(options.navigations); ++n) {
        const page = await browser.newPage();
        await page.setViewport({width: 1015, height: 753});
        await page.evaluateOnNewDocument(() => {
            window.firstNetwork = new Promise((resolve) => {
                new MutationObserver((records, observer) => {
                    if (!records.some((r) => r.target.classList?.contains('lamp')))
                        return;
                    observer.disconnect();
                    resolve({coloured: performance.now()});
                }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});
            });
        });
        await page.goto(site.url, {waitUntil: 'load'});
        firstNetwork.push(await page.evaluate(async () => ({
            ...(await window.firstNetwork),
            html: performance.getEntriesByType('navigation')[0].responseEnd,
            script: performance.getEntriesByType('resource').find((r) => r.name.endsWith('/lumaspruce.js')).responseEnd,
            contentful: await new Promise((resolve) => new PerformanceObserver((list) =>
                resolve(list.getEntries().find((e) => e.name === 'first-contentful-paint').startTime))
                .observe({type: 'paint', buffered: true})),
        })));
        await page.close();
    }
    console.log(`\nFirst network, ms after navigation start (median of ${firstNetwork.length} navigations, the first with a cold cache)`);
    row('  index.html received', `${median(firstNetwork.map((f) => f.html)).toFixed(1)} ms`, '');
    row('  lumaspruce.js received', `${median(firstNetwork.map((f) => f.script)).toFixed(1)} ms`, '');
    row('  lamps coloured', `${median(firstNetwork.map((f) => f.coloured)).toFixed(1)} ms (first ${firstNetwork[0].coloured.toFixed(1)})`, '');
    row('  first contentful paint (the browser\'s)', `${median(firstNetwork.map((f) => f.contentful)).toFixed(1)} ms (first ${firstNetwork[0].contentful.toFixed(1)}, slowest ${Math.max(...firstNetwork.map((f) => f.contentful)).toFixed(1)})`, 'goal <= 1000 ms');

    // ---- the engine natively and in WebAssembly, the same loop; the two take turns, three
    // times each, so that a busy spell of the machine falls on both
    const parse = (text) => new Map(text.trim().split('\n').map((line) => { const [what, med, best] = line.split(' '); return [what, {med: Number(med), best: Number(best)}]; }));
    const runs = {native: [], wasm: []};
    for (let turn = 0; turn < 3; ++turn) {
        runs.native.push(parse(execFileSync(options.native, {encoding: 'utf8'})));
        const page = await browser.newPage();
        const lines = [];
        page.on('console', (message) => lines.push(message.text()));
        await page.goto('about:blank');
        await page.addScriptTag({content: readFileSync(options.wasm, 'utf8')});
        runs.wasm.push(parse(lines.join('\n')));
        await page.close();
    }
    const summary = (list, what) => ({med: median(list.map((m) => m.get(what).med)), best: Math.min(...list.map((m) => m.get(what).best))});
    console.log('\nEngine, microseconds a call: median of 3 runs\' medians of 9 rounds each; fastest round of all in brackets');
    for (const what of ['SweepRows', 'SweepColumns', 'GenerateNetwork']) {
        const n = summary(runs.native, what), w = summary(runs.wasm, what);
        row(`  ${what}`, `wasm ${w.med.toFixed(2)} (${w.best.toFixed(2)}), native ${n.med.toFixed(2)} (${n.best.toFixed(2)}): ${(w.med / n.med).toFixed(2)} x (${(w.best / n.best).toFixed(2)} x)`,
            what.startsWith('Sweep') ? 'goal <= 2.00 x' : '');
    }

    // ---- ticks at slider 1 in the mode "Random", counted through the page, timed by the browser
    const run = await browser.newPage();
    await run.setViewport({width: 1015, height: 753});
    await run.goto(site.url, {waitUntil: 'load'});
    const session = await run.createCDPSession();
    await session.send('Performance.enable');
    const seconds = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'Timestamp').value;
    await run.evaluate(() => {
        window.updates = 0;
        new MutationObserver(() => { ++window.updates; }).observe(document.getElementById('Lamps'), {attributes: true, subtree: true});
    });
    await run.focus('#TrackBar1');
    await run.keyboard.press('Home');
    await run.click('#Image4');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const [c0, t0] = [await run.evaluate(() => window.updates), await seconds()];
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const [c1, t1] = [await run.evaluate(() => window.updates), await seconds()];
    await run.click('#Image5');
    console.log('\nRun');
    row('  ticks a second at slider 1 ("Random")', `${((c1 - c0) / (t1 - t0)).toFixed(1)} over ${(t1 - t0).toFixed(1)} s`, 'goal >= 45 (50 at 20 ms)');
} finally {
    await chromium.close();
    await site.close();
}
