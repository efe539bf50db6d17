// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// What the page tests share: the options they run with, the native engine's networks, the
// layout table, and how to open the page and read its lamps.

import {execFileSync} from 'node:child_process';
import assert from 'node:assert/strict';
import {parseArgs} from 'node:util';

export const {values: options, positionals} = parseArgs({
    allowPositionals: true,
    options: {
        site: {type: 'string'}, states: {type: 'string'}, layout: {type: 'string'}, table: {type: 'string'},
        browser: {type: 'string', default: 'chromium'},
    },
});
export const group = positionals[0];

// The clock readings whose networks the page must draw exactly as the native engine does:
// midnight, the last millisecond of the day and a few between.
export const kSeeds = [0, 1, 999, 12_345_678, 45_000_000, 54_321_987, 86_399_999];
export const kSomeDay = Date.UTC(2026, 11, 15);

export const white = 'w'; // lampStates() writes '+' for green, '-' for red, 'w' for white

export function nativeStates(seeds)
{
    const lines = execFileSync(options.states, seeds.map(String), {encoding: 'utf8'}).trim().split('\n');
    return new Map(lines.map((line) => {
        const [seed, generated, next1, next2, rows1, rows2] = line.split(' ');
        return [Number(seed), {generated, next1, next2, rows1, rows2}];
    }));
}

export function layout()
{
    const lines = execFileSync(options.layout, {encoding: 'utf8'}).trim().split('\n').map((line) => line.split(' '));
    return {
        lamps: lines.filter((f) => f[0] === 'lamp').map(([, number, left, top, width, height]) =>
            ({number: Number(number), left: Number(left), top: Number(top), width: Number(width), height: Number(height)})),
        buttons: lines.filter((f) => f[0] === 'button').map((f) => ({name: f[1], caption: f[2]})),
    };
}

// ---- the page and what it shows

// A null viewport leaves the browser window's own.
export async function openPage(browser, url, viewport = {width: 1015, height: 753})
{
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    if (viewport !== null)
        await page.setViewport(viewport);
    await page.goto(url, {waitUntil: 'load'});
    // Every lamp change lands in one task; the observer counts the tasks that changed lamps.
    await page.evaluate(() => {
        window.lampUpdates = 0;
        // The page puts a new copy of the lamps in place of the old when their names change.
        const lampsChanged = (record) => record.target.classList?.contains('lamp') ||
            (record.type === 'childList' && Array.from(record.addedNodes).some((node) => node.id === 'Lamps'));
        new MutationObserver((records) => { if (records.some(lampsChanged)) ++window.lampUpdates; })
            .observe(document.getElementById('Form1'), {attributes: true, childList: true, subtree: true});
    });
    return {page, errors};
}

export function lampStates(page)
{
    return page.evaluate(() => Array.from(document.querySelectorAll('.lamp'), (lamp) => {
        const colour = getComputedStyle(lamp).backgroundColor;
        return colour === 'rgb(0, 255, 0)' ? '+' : colour === 'rgb(255, 0, 0)' ? '-' : colour === 'rgb(255, 255, 255)' ? 'w' : '?';
    }).join(''));
}

export const announcement = (page) => page.$eval('#Announcer', (element) => element.textContent);
export const lampUpdates = (page) => page.evaluate(() => window.lampUpdates);

// Seconds on the page's own monotonic clock, read in the browser.
export const browserSeconds = (page) => page.evaluate(() => performance.now() / 1000);

// The elements that the browser's accessibility tree gives `role` (and `name`, if given), in the
// tree's order: each by its id, or an input without one by its name=value.
export async function accessibleIds(page, role, name)
{
    const query = name === undefined ? `::-p-aria([role="${role}"])` : `::-p-aria([name="${name}"][role="${role}"])`;
    return Promise.all((await page.$$(query)).map((node) => node.evaluate((element) => element.id || `${element.name}=${element.value}`)));
}

// A tap on the middle of an element, or `at` {x, y} from its top-left corner. The DevTools
// protocol takes a touch in CSS pixels from the corner of what the screen shows, which is not
// the layout viewport's once two fingers have zoomed the page. puppeteer's touch over WebDriver
// BiDi sends an altitude angle without an azimuth angle, which Firefox refuses
// (NS_ERROR_ILLEGAL_VALUE), so there the same touch goes without them.
export async function tap(page, selector, at = null)
{
    const [x, y, shownX, shownY] = await page.$eval(selector, (element, at) => {
        const box = element.getBoundingClientRect();
        return [box.left + (at?.x ?? box.width / 2), box.top + (at?.y ?? box.height / 2), visualViewport.offsetLeft, visualViewport.offsetTop];
    }, at);
    if (options.browser !== 'firefox')
        return page.touchscreen.tap(x - shownX, y - shownY);
    await page.mainFrame().browsingContext.performActions([{
        type: 'pointer', id: 'finger', parameters: {pointerType: 'touch'},
        actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
            {type: 'pointerDown', button: 0, width: 1, height: 1, pressure: 0.5}, {type: 'pointerUp', button: 0}],
    }]);
}

// Takes the network away from the page: every request it makes from now on fails, and is
// listed in the array returned.
export async function cutNetwork(page)
{
    const asked = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        asked.push(request.url());
        request.abort('internetdisconnected');
    });
    return asked;
}

// Fixes the clock that generation reads to a millisecond of the day, or gives it back.
export function fixClock(page, millisecondOfDay)
{
    return page.evaluate((now) => {
        window.realDateNow = window.realDateNow ?? Date.now;
        Date.now = now === null ? window.realDateNow : () => now;
    }, millisecondOfDay === null ? null : kSomeDay + millisecondOfDay);
}

// Clicks buttons in one task, so that no tick comes between them.
export function clickInOneTask(page, ...ids)
{
    return page.evaluate((ids) => { for (const id of ids) document.getElementById(id).click(); }, ids);
}

export async function waitFor(what, condition, timeoutMs = 5000)
{
    const end = Date.now() + timeoutMs;
    while (!(await condition())) {
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

