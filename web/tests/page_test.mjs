// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page in Debian's chromium (through the DevTools protocol) or firefox-esr (through WebDriver
// BiDi), driven with real mouse and keyboard input. One group of checks in one browser a run:
//
//   node page_test.mjs GROUP --browser chromium|firefox --site DIR --states lumaspruce_network_states
//       --layout lumaspruce_layout --table table_player.js
//
// Groups: activation, commands, table, ticks, mode, keyboard, engine, axe, pixels, offline,
// viewports; colours, zoom, fonts, touch, axe_colours, axe_zoom (look_groups.mjs).
// Prints one line per check and exits with 1 when one fails.

import {serveSite} from '../harness/chromium.mjs';
import {launchBrowser} from '../harness/browsers.mjs';
import {groups as pageGroups} from './page_groups.mjs';
import {lookGroups, lookSettings} from './look_groups.mjs';
import {group, options} from './page_support.mjs';

// ---- the run

const groups = {...pageGroups, ...lookGroups};
if (!groups[group]) {
    console.error(`usage: node page_test.mjs ${Object.keys(groups).join('|')} [--browser chromium|firefox] --site DIR --states BIN --layout BIN`);
    process.exit(2);
}
let failures = 0;
async function check(name, body)
{
    try {
        await body();
        console.log(`ok - ${name}`);
    } catch (error) {
        ++failures;
        console.log(`not ok - ${name}\n  ${String(error.message ?? error).split('\n').join('\n  ')}`);
    }
}
const site = await serveSite(options.site);
const launched = await launchBrowser(options.browser, lookSettings[group]);
try {
    await groups[group]({browser: launched.browser, site, check});
} catch (error) {
    ++failures;
    console.log(`not ok - ${group} stopped: ${error.stack ?? error}`);
} finally {
    await launched.close();
    await site.close();
}
process.exit(failures === 0 ? 0 : 1);
