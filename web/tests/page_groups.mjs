// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The groups of checks of the page, one a run (see page_test.mjs).

import assert from 'node:assert/strict';
import {axeSource} from '../harness/chromium.mjs';
import {kAxeOptions} from './look_groups.mjs';
import {decodePng} from './png.mjs';
import {accessibleIds, announcement, browserSeconds, clickInOneTask, cutNetwork, fixClock, group, kSeeds, kSomeDay, lampStates, lampUpdates, layout, nativeStates, openPage, options, sleep, tap, waitFor, white} from './page_support.mjs';

export const groups = {
    async activation({browser, site, check}) {
        const watched = await browser.newPage();
        await watched.evaluateOnNewDocument(() => {
            window.coloured = new Promise((resolve) => new MutationObserver((records, observer) => {
                if (records.some((r) => r.target.classList?.contains('lamp'))) {
                    observer.disconnect();
                    resolve(performance.now());
                }
            }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']}));
        });
        await watched.goto(site.url, {waitUntil: 'load'});
        await check('the first picture of the window already shows the network', async () => {
            const {coloured, painted} = await watched.evaluate(async () => {
                const coloured = await window.coloured;
                const painted = await new Promise((resolve) => new PerformanceObserver((list) =>
                    resolve(list.getEntries().find((e) => e.name === 'first-contentful-paint').startTime))
                    .observe({type: 'paint', buffered: true}));
                return {coloured, painted};
            });
            assert.ok(coloured <= painted, `lamps coloured at ${coloured} ms, first contentful paint at ${painted} ms`);
        });
        await watched.close();

        const {page, errors} = await openPage(browser, site.url);
        const first = await lampStates(page);
        await check('the first activation shows a network, no lamp white', () => assert.match(first, /^[+-]{100}$/));
        await check('the slider holds the focus', async () =>
            assert.equal(await page.evaluate(() => document.activeElement.id), 'TrackBar1'));
        await check('the first network is announced', async () => assert.match(await announcement(page), /^New network: \d+ green, \d+ red\.$/));
        // Another tab in front and this one back again: focus away and back draws nothing.
        const other = await browser.newPage();
        await other.bringToFront();
        await page.bringToFront();
        await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
        await sleep(200);
        await check('focus away and back draws nothing', async () => assert.equal(await lampStates(page), first));
        await check('no errors on the page', () => assert.deepEqual(errors, []));

        // A page that loads behind another tab has no focus: white lamps until it is activated.
        const front = await browser.newPage();
        const behind = await browser.newPage();
        await front.bringToFront();
        await behind.goto(site.url, {waitUntil: 'load'});
        await check('a page loaded without the focus shows white lamps', async () => {
            assert.equal(await behind.evaluate(() => document.hasFocus()), false);
            assert.equal(await lampStates(behind), white.repeat(100));
        });
        await behind.bringToFront();
        await check('and draws the first network when it first gets the focus', () =>
            waitFor('the first network', async () => /^[+-]{100}$/.test(await lampStates(behind))));
    },

    async commands({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const seed = kSeeds[4];
        const expected = nativeStates([seed]).get(seed);
        await fixClock(page, seed);
        await page.click('#Image2');
        await check('Generate draws the network of the clock', async () => assert.equal(await lampStates(page), expected.generated));
        await check('Generate is announced', async () => assert.match(await announcement(page), /^Generate: \d+ lamp changes?; \d+ green, \d+ red\.$/));
        await page.click('#Image3');
        await check('Next sweeps it by columns', async () => assert.equal(await lampStates(page), expected.next1));
        await page.click('#Image3', {count: 2});
        await check('a double-click on Next sweeps once', async () => assert.equal(await lampStates(page), expected.next2));
        await check('a press on Next released outside runs nothing', async () => {
            const box = await (await page.$('#Image3')).boundingBox();
            await page.mouse.move(box.x + 20, box.y + 20);
            await page.mouse.down();
            await page.mouse.move(box.x + 20, box.y + 120);
            await page.mouse.up();
            assert.equal(await lampStates(page), expected.next2);
        });
        await fixClock(page, null);
        const before = await lampUpdates(page);
        const lampNames = () => page.$$eval('.lamp', (lamps) => lamps.map((lamp) => lamp.getAttribute('aria-label')));
        const namesOfColours = async () => Array.from(await lampStates(page), (state, k) => `Lamp ${k + 1}: ${state === '+' ? 'green' : 'red'}`);
        const namesBeforeRun = await lampNames();
        await page.click('#Image4');
        await check('Automatically steps at once and announces the run', async () => {
            assert.ok(await lampUpdates(page) > before);
            assert.match(await announcement(page), /^Running, a step every 200 ms;/);
        });
        await check('the run goes on by itself (Random: new networks)', () =>
            waitFor('three more steps', async () => await lampUpdates(page) >= before + 4));
        await check('a summary of the run is announced, at most once a second', async () => {
            const heard = await page.evaluate(() => new Promise((resolve) => {
                const texts = [];
                const start = performance.now();
                new MutationObserver(() => texts.push([performance.now() - start, document.getElementById('Announcer').textContent]))
                    .observe(document.getElementById('Announcer'), {childList: true, characterData: true, subtree: true});
                setTimeout(() => resolve(texts), 2600);
            }));
            assert.ok(heard.length >= 1 && heard.length <= 3, JSON.stringify(heard));
            for (const [, text] of heard)
                assert.match(text, /^\d+ steps?, \d+ lamp changes?; \d+ green, \d+ red\.$/);
            // The page sends a summary a second or more after the last by its own clock; the
            // observer sees each change only once the task that made it has ended, later by as
            // much as that task took (986.7 ms apart was seen on a loaded machine). A flood
            // would be some 20 ms apart.
            for (let i = 1; i < heard.length; ++i)
                assert.ok(heard[i][0] - heard[i - 1][0] >= 950, JSON.stringify(heard));
        });
        await check('the lamps keep their names during the run', async () => {
            assert.deepEqual(await lampNames(), namesBeforeRun);
            assert.notDeepEqual(await namesOfColours(), namesBeforeRun, 'the run changed no lamp');
        });
        await page.click('#Image5');
        await check('at Stop the lamps are named by their colours', async () => assert.deepEqual(await lampNames(), await namesOfColours()));
        const stopped = await lampStates(page);
        const stoppedUpdates = await lampUpdates(page);
        await sleep(600);
        await check('Stop ends the run and keeps the lamps', async () => {
            assert.equal(await lampUpdates(page), stoppedUpdates);
            assert.equal(await lampStates(page), stopped);
            assert.match(await announcement(page), /^Run stopped\. \d+ green, \d+ red\.$/);
        });
        await page.click('#Image4');
        await page.click('#Image3');
        const afterNext = await lampUpdates(page);
        await sleep(600);
        await check('Next stops a run and says so', async () => {
            assert.equal(await lampUpdates(page), afterNext);
            assert.match(await announcement(page), /^Run stopped\. Next: \d+ lamp changes?; \d+ green, \d+ red\.$/);
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    // The tables of cases (tests/common/command_cases.h) on TForm1 and the page's toolkit, as
    // WebAssembly in chromium: the program the page runs, without the page's markup and script.
    async table({browser, check}) {
        const page = await browser.newPage();
        const lines = [];
        page.on('console', (message) => lines.push(message.text()));
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto('about:blank');
        await page.addScriptTag({path: options.table});
        await waitFor('the plan line', async () => lines.some((line) => /^1\.\.\d+$/.test(line)), 60_000);
        const results = lines.filter((line) => /^(not )?ok /.test(line));
        await check(`every case played: ${results.length}`, () =>
            assert.equal(results.length, Number(lines.find((line) => /^1\.\.\d+$/.test(line)).slice(3))));
        for (const line of results)
            await check(line.replace(/^(not )?ok \d+ - /, ''), () => assert.match(line, /^ok /));
        await check('no errors in the page', () => assert.deepEqual(errors, []));
        await page.close();
    },
    async ticks({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        await page.focus('#TrackBar1');
        await page.keyboard.press('Home');
        await check('Home puts the slider at 1', async () => assert.equal(await page.$eval('#TrackBar1', (s) => s.value), '1'));
        await page.click('#Image4');
        await sleep(500);
        const [count0, time0] = [await lampUpdates(page), await browserSeconds(page)];
        await sleep(3000);
        const [count1, time1] = [await lampUpdates(page), await browserSeconds(page)];
        const rate = (count1 - count0) / (time1 - time0);
        await check(`at least 45 ticks a second at slider 1 (${rate.toFixed(1)} over ${(time1 - time0).toFixed(2)} s)`,
            () => assert.ok(rate >= 45));
        await page.click('#Image5');
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async mode({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const checked = () => page.evaluate(() => document.querySelector('input[name=mode]:checked').value);
        await check('"Random" is selected at start', async () => assert.equal(await checked(), '1'));
        const seed = kSeeds[2];
        const expected = nativeStates([seed]).get(seed);
        await fixClock(page, seed);
        await page.click('#Image2');
        // In "Random" a step redraws from the clock: with the clock held, the same network.
        await clickInOneTask(page, 'Image3', 'Image4', 'Image5');
        await check('a step in Random draws a new network from the clock', async () =>
            assert.equal(await lampStates(page), expected.generated));
        const hopefield = await page.$('#RadioGroup1 label:first-of-type');
        await hopefield.click();
        await check('a click on "Hopefield" selects it', async () => assert.equal(await checked(), '0'));
        await clickInOneTask(page, 'Image4', 'Image5');
        await check('a step in Hopefield sweeps by rows', async () => assert.equal(await lampStates(page), expected.rows1));
        await clickInOneTask(page, 'Image4', 'Image5');
        await check('and the next step sweeps again', async () => assert.equal(await lampStates(page), expected.rows2));
        await page.click('#RadioGroup1 label:last-of-type');
        await check('a click on "Random" selects it again', async () => assert.equal(await checked(), '1'));
        const slider = await (await page.$('#TrackBar1')).boundingBox();
        const sliderValue = () => page.$eval('#TrackBar1', (s) => Number(s.value));
        await page.mouse.click(slider.x + slider.width / 2, slider.y + 40);
        await check('a click in the channel above the thumb pages up by 2', async () => assert.equal(await sliderValue(), 8));
        await page.mouse.click(slider.x + slider.width / 2, slider.y + 40);
        await page.mouse.click(slider.x + slider.width / 2, slider.y + 40);
        await check('and again, twice', async () => assert.equal(await sliderValue(), 4));
        await page.mouse.click(slider.x + slider.width / 2, slider.y + slider.height - 5);
        await check('a click below the thumb pages down by 2', async () => assert.equal(await sliderValue(), 6));
        // The thumb of position 6 spans 5/9 of the travel from the top; drag it to the top.
        const thumbY = slider.y + 10 + (5 / 9) * (slider.height - 20);
        await page.mouse.move(slider.x + slider.width / 2, thumbY);
        await page.mouse.down();
        await page.mouse.move(slider.x + slider.width / 2, slider.y + 2, {steps: 8});
        await page.mouse.up();
        await check('the thumb can be dragged to the top', async () => assert.equal(await sliderValue(), 1));
        await check('the run takes its interval from the slider', async () => {
            await page.click('#Image4');
            assert.match(await announcement(page), /^Running, a step every 20 ms;/);
            await page.click('#Image5');
        });
        await check('the group is a named radio group', async () => {
            assert.deepEqual(await accessibleIds(page, 'radiogroup', 'Mode'), ['RadioGroup1']);
            const items = await page.$$eval('#RadioGroup1 input', (inputs) => inputs.map((input) => [`${input.name}=${input.value}`, input.checked]));
            assert.deepEqual(await accessibleIds(page, 'radio'), items.map(([id]) => id));
            assert.deepEqual(await Promise.all(['Hopefield', 'Random'].map((name) => accessibleIds(page, 'radio', name))),
                items.map(([id]) => [id]));
            assert.deepEqual(items.map(([, checked]) => checked), [false, true]);
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async keyboard({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const value = () => page.$eval('#TrackBar1', (s) => Number(s.value));
        const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.name);
        const keys = [['ArrowUp', 10], ['PageUp', 8], ['PageUp', 6], ['ArrowDown', 6], ['ArrowLeft', 6],
            ['PageDown', 8], ['Home', 1], ['PageUp', 1], ['End', 10], ['PageDown', 10], ['Home', 1]];
        for (const [key, position] of keys) {
            await page.keyboard.press(key);
            await check(`${key} on the slider gives ${position}`, async () => assert.equal(await value(), position));
        }
        await page.keyboard.press('Tab');
        await check('Tab goes from the slider to the mode group', async () => assert.equal(await focused(), 'mode'));
        await page.keyboard.press('ArrowUp');
        await check('an arrow key in the group selects "Hopefield"', async () =>
            assert.equal(await page.evaluate(() => document.querySelector('input[name=mode]:checked').value), '0'));
        await page.keyboard.press('Tab');
        await check('then to Generate', async () => assert.equal(await focused(), 'Image2'));
        let updates = await lampUpdates(page);
        await page.keyboard.press('Enter');
        await check('Enter on Generate draws a network', async () => {
            assert.ok(await lampUpdates(page) > updates);
            assert.match(await announcement(page), /^Generate:/);
        });
        await page.keyboard.press('Tab');
        await page.keyboard.press(' ');
        await check('Space on Next sweeps', async () => assert.match(await announcement(page), /^Next:/));
        await page.keyboard.press('Tab');
        await check('then to Automatically', async () => assert.equal(await focused(), 'Image4'));
        updates = await lampUpdates(page);
        await page.keyboard.press('Enter');
        await check('Enter on Automatically runs at 20 ms (slider at 1)', async () => {
            assert.match(await announcement(page), /^Running, a step every 20 ms;/);
            await waitFor('ten steps', async () => await lampUpdates(page) >= updates + 10);
        });
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        const stopped = await lampUpdates(page);
        await sleep(300);
        await check('Enter on Stop stops it', async () => {
            assert.equal(await focused(), 'Image5');
            assert.equal(await lampUpdates(page), stopped);
        });
        await check('the buttons carry their names', async () => {
            const names = await page.evaluate(() => Array.from(document.querySelectorAll('button'), (b) => b.id));
            assert.equal(names.length, 4);
            assert.deepEqual(await accessibleIds(page, 'button'), names);
            assert.deepEqual(await Promise.all(layout().buttons.map((b) => accessibleIds(page, 'button', b.caption))),
                names.map((id) => [id]));
        });
        await check('the slider is named by its caption', async () => {
            assert.deepEqual(await accessibleIds(page, 'slider', 'Speed of ILLUMINATION'), ['TrackBar1']);
        });
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async engine({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const expected = nativeStates(kSeeds);
        await page.click('#RadioGroup1 label:first-of-type');
        for (const seed of kSeeds) {
            const native = expected.get(seed);
            await fixClock(page, seed);
            await clickInOneTask(page, 'Image2');
            const seen = [await lampStates(page)];
            for (let step = 0; step < 2; ++step) {
                await clickInOneTask(page, 'Image3');
                seen.push(await lampStates(page));
            }
            await clickInOneTask(page, 'Image2');
            for (let step = 0; step < 2; ++step) {
                await clickInOneTask(page, 'Image4', 'Image5');
                seen.push(await lampStates(page));
            }
            await check(`clock ${seed}: the network, two Next and two Hopefield steps as natively`, () =>
                assert.deepEqual(seen, [native.generated, native.next1, native.next2, native.rows1, native.rows2]));
        }
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async axe({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        await page.evaluate(axeSource);
        const scan = async (what) => {
            const result = await page.evaluate((axeOptions) => window.axe.run(document, axeOptions), kAxeOptions);
            const violations = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
            await check(`axe-core finds no violations ${what} (${result.passes.length} rules passed)`,
                () => assert.deepEqual(violations, []));
        };
        await scan('after the first activation');
        await page.click('#Image4');
        await scan('during a run');
        await page.click('#Image5');
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async pixels({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const {lamps} = layout();
        for (const step of ['after the first activation', 'after Next']) {
            if (step === 'after Next')
                await page.click('#Image3');
            const states = await lampStates(page);
            const shot = decodePng(await page.screenshot({type: 'png'}));
            const wrong = [];
            for (const lamp of lamps) {
                const x = lamp.left + Math.floor((lamp.width - 1) / 2);
                const y = lamp.top + Math.floor((lamp.height - 1) / 2);
                // The topmost lamp whose circle holds this centre decides its colour.
                let top = lamp;
                for (const other of lamps) {
                    const d = Math.min(other.width, other.height);
                    const cx = other.left + d / 2, cy = other.top + (other.height - d) / 2 + d / 2;
                    if (other.number > top.number && (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 < (d / 2 - 1) ** 2)
                        top = other;
                }
                const want = states[top.number - 1] === '+' ? [0, 255, 0] : [255, 0, 0];
                const got = shot.at(x, y);
                if (got.some((channel, i) => Math.abs(channel - want[i]) > 2))
                    wrong.push(`Shape${lamp.number} at ${x},${y}: ${got} not ${want}`);
            }
            await check(`each lamp's centre pixel shows its colour ${step}`, () => assert.deepEqual(wrong, []));
        }
        await check('no errors on the page', () => assert.deepEqual(errors, []));
    },

    async offline({browser, site, check}) {
        const {page, errors} = await openPage(browser, site.url);
        const loaded = site.requests.length;
        await check('the page loads index.html, one script and the two pictures', () =>
            assert.deepEqual([...site.requests].sort(), ['/', '/background.jpg', '/button.jpg', '/lumaspruce.js']));
        const asked = await cutNetwork(page);
        const before = await lampStates(page);
        await page.click('#Image2');
        await page.click('#Image4');
        await sleep(500);
        await page.click('#Image5');
        await check('offline, the commands still work', async () => assert.notEqual(await lampStates(page), before));
        await check('nothing is asked of the network after load', () => {
            assert.deepEqual(asked, []);
            assert.deepEqual(site.requests.slice(loaded), []);
        });
        await check('the page refuses to reach the network', async () =>
            assert.equal(await page.evaluate(() => fetch('index.html').then(() => 'fetched', () => 'refused')), 'refused'));
        await check('no cookies, no storage', async () => {
            const kept = await page.evaluate(async () => ({
                cookie: document.cookie,
                local: localStorage.length,
                session: sessionStorage.length,
                databases: (await indexedDB.databases()).length,
                caches: (await caches.keys()).length,
            }));
            assert.deepEqual(kept, {cookie: '', local: 0, session: 0, databases: 0, caches: 0});
        });
        await check('no errors on the page but the refused fetch', () =>
            assert.deepEqual(errors.filter((e) => !/Content.Security.Policy|Failed to fetch/.test(e)), []));
    },

    async viewports({browser, site, check}) {
        // Firefox over WebDriver BiDi emulates neither isMobile nor hasTouch: there a phone is its
        // viewport and pixel ratio, and the tap a touch all the same.
        const cases = [
            {what: 'a phone held upright', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
            {what: 'a phone held sideways', viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
            {what: 'a large screen', viewport: {width: 1920, height: 1080}},
        ];
        for (const {what, viewport} of cases) {
            const {page, errors} = await openPage(browser, site.url, viewport);
            // The window keeps its own size in CSS pixels (so that zoom enlarges it). Where the
            // browser takes the page's viewport (chromium's phones), the phone shows the whole
            // window, centred; elsewhere it is centred where it fits and starts at the corner
            // where it does not.
            const {box, visual} = await page.evaluate(() => {
                const r = document.getElementById('Form1').getBoundingClientRect();
                return {box: [r.left, r.top, r.width, r.height],
                    visual: [visualViewport.width, visualViewport.height, visualViewport.scale]};
            });
            const phone = viewport.isMobile && options.browser === 'chromium';
            const scale = phone ? Math.min(viewport.width / 1015, viewport.height / 753) : 1;
            await check(`${what}: the window at ${scale.toFixed(3)} on the screen, ${phone ? 'whole and ' : ''}centred`, () => {
                assert.deepEqual(box.slice(2), [1015, 753]);
                assert.ok(Math.abs(visual[2] - scale) < 0.01, String(visual));
                const [width, height] = phone ? visual : [viewport.width, viewport.height];
                assert.ok(Math.abs(box[0] - Math.max(0, (width - 1015) / 2)) < 1 && Math.abs(box[1] - Math.max(0, (height - 753) / 2)) < 1,
                    `${box} in ${visual}`);
            });
            const before = await lampStates(page);
            await page.$eval('#Image2', (button) => button.scrollIntoView({block: 'nearest', inline: 'nearest'}));
            if (viewport.hasTouch)
                await tap(page, '#Image2');
            else
                await page.click('#Image2');
            await check(`${what}: Generate works by ${viewport.hasTouch ? 'touch' : 'mouse'}`, async () => {
                assert.match(await announcement(page), /^Generate:/);
                assert.notEqual(await lampStates(page), before);
            });
            await check(`${what}: no errors on the page`, () => assert.deepEqual(errors, []));
            await page.close();
        }
    },
};

