// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The two browsers the page is tested in, each started headless with a fresh profile and
// nothing of its own on the network: Debian's chromium (through the DevTools protocol) and
// Debian's firefox-esr (through WebDriver BiDi). puppeteer-core downloads no browser.

import {launchChromium, puppeteer} from './chromium.mjs';

export const browserNames = ['chromium', 'firefox'];

// What a fresh Firefox profile would otherwise ask of the network on its own, beyond what
// puppeteer's profile already turns off.
const firefoxQuietPrefs = {
    'app.update.auto': false,
    'app.update.enabled': false,
    'browser.region.network.url': '',
    'browser.region.update.enabled': false,
    'captivedetect.canonicalURL': '',
    'datareporting.policy.dataSubmissionEnabled': false,
    'extensions.blocklist.enabled': false,
    'extensions.getAddons.cache.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'network.dns.disablePrefetch': true,
    'network.http.http3.enable': false,
    'network.predictor.enabled': false,
    'network.prefetch-next': false,
    'toolkit.telemetry.enabled': false,
    'toolkit.telemetry.server': '',
};

/// Debian's firefox-esr with a fresh profile (puppeteer makes it and removes it on close); with
/// headless false, in a window on $DISPLAY.
export async function launchFirefox(extraPrefs = {}, {headless = true} = {})
{
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.LUMASPRUCE_FIREFOX ?? '/usr/bin/firefox-esr',
        headless,
        defaultViewport: null,
        extraPrefsFirefox: {...firefoxQuietPrefs, ...extraPrefs},
    });
    return {browser, close: () => browser.close()};
}

/// One of browserNames, as {browser, close}, with a user's settings if given: chromium's as
/// command-line switches and profile preferences, firefox's as prefs.
export function launchBrowser(name, settings = {})
{
    if (name === 'chromium')
        return launchChromium(settings.chromiumFlags, settings.chromium);
    if (name === 'firefox')
        return launchFirefox(settings.firefox);
    throw new Error(`unknown browser "${name}": one of ${browserNames.join(', ')}`);
}

/// The process id of the browser's main process, when puppeteer started it.
export const browserPid = (browser) => browser.process()?.pid;
