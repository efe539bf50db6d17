// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page in a browser with a window of its own on the X display, as a screen reader's user
// has it, for screen_reader_test.sh: serves the site, opens the page, prints "ready" once the
// page has loaded ("loaded": the window manager may now give the window the focus) and again once
// the first network is shown ("ready"), and closes the browser on SIGTERM.
//
//   node screen_reader_page.mjs --browser chromium|firefox --site DIR

import {parseArgs} from 'node:util';
import {serveSite, launchChromium} from '../harness/chromium.mjs';
import {launchFirefox} from '../harness/browsers.mjs';

const {values: options} = parseArgs({options: {browser: {type: 'string', default: 'chromium'}, site: {type: 'string'}}});

const site = await serveSite(options.site);
// Chromium tells AT-SPI of its pages only when asked to (or when it finds a screen reader
// that it knows); without --headless it shows its window on $DISPLAY.
const launched = options.browser === 'firefox'
    ? await launchFirefox({}, {headless: false})
    : await launchChromium(['--force-renderer-accessibility', '--window-position=0,0', '--window-size=1100,900'], null, {headless: false});
const [page] = await launched.browser.pages();
await page.goto(site.url, {waitUntil: 'load'});
console.log(`loaded, focus ${await page.evaluate(() => document.hasFocus())}`);
await page.waitForFunction(() => document.querySelectorAll('.lamp[aria-label$="green"], .lamp[aria-label$="red"]').length === 100, {timeout: 60000});
// The click that gave the page the focus left it on the photograph; the slider has it as the page
// opens, as on the desktop.
await page.focus('#TrackBar1');
console.log('ready');

let closing = false;
async function close()
{
    if (closing)
        return;
    closing = true;
    await launched.close().catch(() => {});
    await site.close();
    process.exit(0);
}
process.on('SIGTERM', close);
process.on('SIGINT', close);
