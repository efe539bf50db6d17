// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// How the page looks and answers under a user's settings, each switched on in the browser as a
// user would have it and checked by what is on the screen: forced colours, zoom, a minimum font
// size, a phone's touch. One group a run (see page_test.mjs); lookSettings gives the browser's
// settings a group starts it with.

import assert from 'node:assert/strict';
import {axeSource} from '../harness/chromium.mjs';
import {decodePng} from './png.mjs';
import {announcement, lampStates, openPage, options, tap} from './page_support.mjs';

// 200 %: Chromium's zoom levels are powers of 1.2.
const kZoom = 2;
const kMinimumFont = 24;
const zoomSettings = {
    chromium: {partition: {default_zoom_level: {x: Math.log(kZoom) / Math.log(1.2)}}},
    // Firefox zooms every page by the desktop's text scale when told to (full zoom).
    firefox: {'browser.display.os-zoom-behavior': 1, 'ui.textScaleFactor': kZoom * 100},
};
// Forced colours for the whole browser: Chromium's by its switch, as a contrast theme turns
// them on in Windows; Firefox's by its prefs, which override every page's colours.
const coloursSettings = {
    chromiumFlags: ['--force-high-contrast'],
    firefox: {'browser.display.document_color_use': 2},
};
export const lookSettings = {
    colours: coloursSettings,
    axe_colours: coloursSettings,
    zoom: zoomSettings,
    axe_zoom: zoomSettings,
    fonts: {
        chromium: {webkit: {webprefs: {minimum_font_size: kMinimumFont}}},
        firefox: {'font.minimum-size.x-western': kMinimumFont},
    },
};

// Each lamp's centre on the screen, in CSS pixels of the viewport, and the lamp drawn on top
// there (a later lamp overlaps an earlier one).
function lampCentres(page)
{
    return page.evaluate(() => {
        const circles = Array.from(document.querySelectorAll('.lamp'), (lamp) => lamp.getBoundingClientRect());
        return circles.map((box, k) => {
            const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
            let top = k;
            circles.forEach((other, j) => {
                const r = other.width / 2 - 1;
                if (j > top && (x - other.left - other.width / 2) ** 2 + (y - other.top - other.height / 2) ** 2 < r * r)
                    top = j;
            });
            return {x, y, top};
        });
    });
}

// The screen's pixels and how many of them make a CSS pixel.
async function screen(page)
{
    const shot = decodePng(await page.screenshot({type: 'png', captureBeyondViewport: false}));
    const cssWidth = await page.evaluate(() => innerWidth);
    return {shot, scale: Math.round(shot.width / cssWidth * 100) / 100};
}

const distance = (a, b) => Math.max(...a.map((channel, i) => Math.abs(channel - b[i])));

// The lamps on the screen show two colours, far apart, one for each state, as lampStates reads
// them from the program; `onScreen` limits the check to the lamps the viewport shows.
async function lampsFollowStates(page, onScreen = () => true)
{
    const states = await lampStates(page);
    const centres = await lampCentres(page);
    const {shot, scale} = await screen(page);
    const seen = {'+': new Set(), '-': new Set()};
    let looked = 0;
    for (const {x, y, top} of centres) {
        const [px, py] = [Math.floor(x * scale), Math.floor(y * scale)];
        if (px < 0 || py < 0 || px >= shot.width || py >= shot.height || !onScreen(px, py, shot))
            continue;
        ++looked;
        seen[states[top]].add(shot.at(px, py).join(','));
    }
    assert.ok(looked >= 20, `only ${looked} lamps on the screen`);
    const colour = (set) => { assert.equal(set.size, 1, `one colour a state: ${[...set].join(' ')}`); return [...set][0].split(',').map(Number); };
    const [green, red] = [colour(seen['+']), colour(seen['-'])];
    assert.ok(distance(green, red) >= 128, `green lamps ${green}, red ${red}`);
    return {green, red, scale, shot};
}

// Two fingers on the middle of the screen, moved apart slowly (a quick spread is taken for
// less than it is), in the DevTools protocol's touch events.
async function pinchOut(page)
{
    const session = await page.createCDPSession();
    const [x, y] = await page.evaluate(() => [innerWidth * visualViewport.scale / 2, innerHeight * visualViewport.scale / 2]);
    const fingers = (type, spread) => session.send('Input.dispatchTouchEvent', {type,
        touchPoints: spread === null ? [] : [{x: x - 15 - spread * 3, y: y - 20 - spread * 4, id: 0}, {x: x + 15 + spread * 3, y: y + 20 + spread * 4, id: 1}]});
    await fingers('touchStart', 0);
    for (let step = 1; step <= 40; ++step) {
        await fingers('touchMove', step);
        await new Promise((resolve) => setTimeout(resolve, 16));
    }
    await fingers('touchEnd', null);
}

export const lookGroups = {
    async colours({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        await check('the colours are really forced: the mode group is not drawn in its grey', async () => {
            assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
            const {shot} = await screen(page);
            // Inside the group's frame, below its items.
            assert.ok(distance(shot.at(206, 133), [128, 128, 128]) > 40, String(shot.at(206, 133)));
        });
        for (const step of ['after the first activation', 'after Next', 'after Generate']) {
            if (step === 'after Next')
                await page.click('#Image3');
            if (step === 'after Generate')
                await page.click('#Image2');
            await check(`each lamp shows its state in one of two distinct colours ${step}`, () => lampsFollowStates(page));
        }
        await check('the slider shows its ten ticks on each side, against its background', async () => {
            const {shot} = await screen(page);
            const bar = await page.$eval('#TrackBar1', (s) => { const r = s.getBoundingClientRect(); return [r.left, r.top]; });
            const travel = 173, gaps = 9;
            for (const side of [8, 31]) {
                const x = Math.floor(bar[0] + side);
                const background = shot.at(x, Math.floor(bar[1] + 10 + travel / gaps / 2));
                for (let tick = 0; tick <= gaps; ++tick) {
                    const y = Math.floor(bar[1] + 10 + Math.round(tick * travel / gaps));
                    const near = [y - 1, y, y + 1].map((row) => distance(shot.at(x, row), background));
                    assert.ok(Math.max(...near) >= 128, `tick ${tick + 1} at ${x},${y}: ${shot.at(x, y)} on ${background}`);
                }
            }
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async zoom({browser, site, check}) {
        // Firefox over WebDriver BiDi sets a viewport in CSS pixels of the zoomed page, which would
        // hide the zoom: there the page has the headless window's own size.
        const {page, errors} = await openPage(browser, site.url, options.browser === 'firefox' ? null : {width: 1015, height: 753});
        await check(`the browser zooms the page to ${kZoom * 100} %`, async () =>
            assert.equal(await page.evaluate(() => devicePixelRatio), kZoom));
        await check('the window is twice as large on the screen: its lamps where they are at twice the size', async () => {
            await page.evaluate(() => window.scrollTo((document.documentElement.scrollWidth - innerWidth) / 2,
                (document.documentElement.scrollHeight - innerHeight) / 2));
            const {scale} = await lampsFollowStates(page, (x, y, shot) => x < shot.width - 20 && y < shot.height - 20);
            assert.equal(scale, kZoom);
            const box = await page.$eval('#Form1', (form) => { const r = form.getBoundingClientRect(); return [r.width, r.height]; });
            assert.deepEqual(box, [1015, 753]);
            assert.ok(await page.evaluate(() => innerWidth < 1015), 'the zoomed viewport is narrower than the window');
        });
        await check('and scrolls to show what no longer fits', async () => {
            const corner = await page.evaluate(() => {
                window.scrollTo(document.documentElement.scrollWidth, document.documentElement.scrollHeight);
                const r = document.getElementById('Form1').getBoundingClientRect();
                return [r.right - document.documentElement.clientWidth, r.bottom - document.documentElement.clientHeight];
            });
            assert.ok(corner.every((d) => Math.abs(d) < 1), `the window's corner ${corner} from the viewport's`);
        });
        await check('the slider, scrolled to, works by a click', async () => {
            await page.$eval('#TrackBar1', (s) => s.scrollIntoView({block: 'center', inline: 'center'}));
            const before = await page.$eval('#TrackBar1', (s) => s.value);
            const box = await (await page.$('#TrackBar1')).boundingBox();
            await page.mouse.click(box.x + box.width / 2, box.y + 40);
            assert.equal(before, '10');
            assert.equal(await page.$eval('#TrackBar1', (s) => s.value), '8');
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async fonts({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        // Firefox keeps the size it was given in the computed style, so the probe is its height.
        await check(`the browser draws small text at ${kMinimumFont}px at least`, async () => {
            const height = await page.evaluate(() => {
                const probe = document.body.appendChild(document.createElement('span'));
                probe.style.fontSize = '10px';
                probe.textContent = 'Next';
                const size = probe.getBoundingClientRect().height;
                probe.remove();
                return size;
            });
            assert.ok(height >= kMinimumFont, `10px text ${height}px high`);
        });
        // The boxes of the captions' and items' letters on the screen, and of the controls.
        const boxes = await page.evaluate(() => {
            const rect = (r) => [r.left, r.top, r.right, r.bottom];
            const letters = (element) => { const range = document.createRange(); range.selectNodeContents(element); return rect(range.getBoundingClientRect()); };
            return {
                captions: Array.from(document.querySelectorAll('.caption'), (c) => [c.id, letters(c)]),
                items: Array.from(document.querySelectorAll('.item .quarter'), (t) => [t.textContent, letters(t)]),
                controls: Array.from(document.querySelectorAll('button, #TrackBar1, #RadioGroup1'), (c) => [c.id, rect(c.getBoundingClientRect())]),
                group: rect(document.getElementById('RadioGroup1').getBoundingClientRect()),
            };
        });
        const overlap = (a, b) => a[0] < b[2] - 0.5 && b[0] < a[2] - 0.5 && a[1] < b[3] - 0.5 && b[1] < a[3] - 0.5;
        await check('no caption runs into another or into a control', () => {
            const met = [];
            for (const [i, [name, box]] of boxes.captions.entries()) {
                for (const [other, otherBox] of [...boxes.captions.slice(i + 1), ...boxes.controls])
                    if (overlap(box, otherBox))
                        met.push(`${name} ${box.map(Math.round)} meets ${other} ${otherBox.map(Math.round)}`);
            }
            assert.deepEqual(met, []);
        });
        await check('the mode items\' text stays inside the group', () => {
            for (const [name, box] of boxes.items)
                assert.ok(box[0] >= boxes.group[0] && box[2] <= boxes.group[2] && box[1] >= boxes.group[1] && box[3] <= boxes.group[3],
                    `${name} ${box.map(Math.round)} outside ${boxes.group.map(Math.round)}`);
        });
        await check(`the window grows so that its smallest text, 11 pixels, is drawn at ${kMinimumFont} at least`, async () => {
            const {shot, scale} = await screen(page);
            const [width, left] = await page.$eval('#Form1', (form) => [form.getBoundingClientRect().width, form.getBoundingClientRect().left]);
            // The page measures the minimum by a line's height, a few per cent above it at most.
            const grown = width / 1015 / (kMinimumFont / 11);
            assert.ok(grown >= 0.999 && grown <= 1.03, `the window ${width} pixels wide`);
            assert.ok(scale === 1 && left === 0 && shot.width < width, 'and scrolls');
        });
        await check('its commands and slider work by clicks as at its own size', async () => {
            const before = await lampStates(page);
            await page.click('#Image2');
            assert.match(await announcement(page), /^Generate:/);
            assert.notEqual(await lampStates(page), before);
            await page.$eval('#TrackBar1', (s) => s.scrollIntoView({block: 'center', inline: 'center'}));
            const box = await (await page.$('#TrackBar1')).boundingBox();
            await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.2);
            assert.equal(await page.$eval('#TrackBar1', (s) => s.value), '8');
            await page.mouse.click(box.x + box.width / 2, box.y + box.height - 5);
            assert.equal(await page.$eval('#TrackBar1', (s) => s.value), '10');
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    // A phone: 390 x 844 at three device pixels a CSS pixel, with touch (Chromium emulates the
    // phone's viewport too; Firefox over WebDriver BiDi only its size, so there it scrolls).
    async touch({browser, site, check}) {
        const viewport = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
        const {page, errors} = await openPage(browser, site.url, viewport);
        const reach = (selector) => page.$eval(selector, (e) => e.scrollIntoView({block: 'center', inline: 'center'}));
        const checked = () => page.evaluate(() => document.querySelector('input[name=mode]:checked').value);
        const itemTaps = async (scale) => {
            await reach('#RadioGroup1');
            for (const [name, selector, value] of [['Hopefield', 'label:first-of-type', '0'], ['Random', 'label:last-of-type', '1']]) {
                let hits = 0;
                for (let round = 0; round < 5; ++round) {
                    await tap(page, `#RadioGroup1 ${selector}`);
                    hits += (await checked()) === value;
                    await tap(page, `#RadioGroup1 ${value === '0' ? 'label:last-of-type' : 'label:first-of-type'}`);
                    hits += (await checked()) !== value;
                }
                await check(`at ${scale}, each of 10 taps on a mode item selects it (after one on "${name}")`, () => assert.equal(hits, 10));
            }
        };
        await itemTaps('the phone\'s first scale');
        for (const [caption, said] of [['Label1', /^Generate:/], ['Label2', /^Next:/], ['Label3', /^Running/], ['Label4', /^Run stopped\./]]) {
            await reach(`#${caption}`);
            await tap(page, `#${caption}`);
            await check(`a tap on caption ${caption} runs its button's command`, async () => assert.match(await announcement(page), said));
        }
        await reach('#TrackBar1');
        const sliderValue = () => page.$eval('#TrackBar1', (s) => s.value);
        await check('a tap in the slider\'s channel above the thumb pages up by 2, twice', async () => {
            const box = await (await page.$('#TrackBar1')).boundingBox();
            await tap(page, '#TrackBar1', {x: box.width / 2, y: 12});
            assert.equal(await sliderValue(), '8');
            await tap(page, '#TrackBar1', {x: box.width / 2, y: 12});
            assert.equal(await sliderValue(), '6');
        });
        await check('a tap below the thumb pages down by 2', async () => {
            const box = await (await page.$('#TrackBar1')).boundingBox();
            await tap(page, '#TrackBar1', {x: box.width / 2, y: box.height - 3});
            assert.equal(await sliderValue(), '8');
        });
        // Two fingers drawn apart, as the DevTools protocol's touch events can (Firefox over
        // WebDriver BiDi zooms no page by touch).
        if (options.browser === 'chromium') {
            const before = await page.evaluate(() => visualViewport.scale);
            await pinchOut(page);
            const after = await page.evaluate(() => visualViewport.scale);
            await check(`two fingers zoom the page in (${before.toFixed(2)} to ${after.toFixed(2)})`, () => assert.ok(after >= before * 2));
            await itemTaps('the pinched scale');
        }
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async axe_colours(context) {
        await axeScan(context, async (page) => assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches)), 'in forced colours');
    },

    async axe_zoom(context) {
        await axeScan(context, async (page) => assert.equal(await page.evaluate(() => devicePixelRatio), kZoom), `at ${kZoom * 100} % zoom`);
    },
};

// WCAG 2.2 A and AA (target-size among them, which axe leaves out unless asked), and axe's
// best practices, which its plain run also checks.
export const kAxeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
export const kAxeOptions = {runOnly: {type: 'tag', values: kAxeTags}};

async function axeScan({browser, site, check}, prepare, what)
{
    const {page, errors} = await openPage(browser, site.url);
    await prepare(page);
    await page.evaluate(axeSource);
    const result = await page.evaluate((axeOptions) => window.axe.run(document, axeOptions), kAxeOptions);
    const violations = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    await check(`axe-core finds no violations ${what} (${result.passes.length} rules passed)`, () => assert.deepEqual(violations, []));
    await check('no errors on the page', () => assert.deepEqual(errors, []));
}
