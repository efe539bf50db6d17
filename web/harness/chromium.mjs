// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// What the page's tests and benchmark share: the site served from a folder on 127.0.0.1, and
// Debian's chromium started headless with a fresh profile and nothing of its own on the network.

import {createServer} from 'node:http';
import {mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const modules = process.env.LUMASPRUCE_NODE_MODULES;
export const puppeteer = require(modules ? join(modules, 'puppeteer-core') : 'puppeteer-core');
export const axeSource = readFileSync(require.resolve(modules ? join(modules, 'axe-core/axe.min.js') : 'axe-core/axe.min.js'), 'utf8');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.jpg': 'image/jpeg'};

/// Serves `folder` as a plain static server would; `requests` lists every path asked for.
export async function serveSite(folder)
{
    const requests = [];
    const server = createServer((request, response) => {
        const path = new URL(request.url, 'http://localhost').pathname;
        requests.push(path);
        const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
        if (!file.startsWith(normalize(folder)) || !statSync(file, {throwIfNoEntry: false})?.isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
        response.end(readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

export const chromiumFlags = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

/// Debian's chromium with a fresh profile, removed again by close(); `preferences` go into the
/// profile's Preferences file as a user's settings would (default zoom, minimum font size); with
/// headless false, in a window on $DISPLAY.
export async function launchChromium(extraFlags = [], preferences = null, {headless = true} = {})
{
    const profile = mkdtempSync(join(tmpdir(), 'lumaspruce-chromium-'));
    if (preferences) {
        mkdirSync(join(profile, 'Default'));
        writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
    }
    const flags = headless ? chromiumFlags : chromiumFlags.filter((flag) => flag !== '--headless');
    const browser = await puppeteer.launch({
        executablePath: process.env.LUMASPRUCE_CHROMIUM ?? '/usr/bin/chromium',
        headless,
        ignoreDefaultArgs: true,
        args: [...flags, `--user-data-dir=${profile}`, '--remote-debugging-pipe', ...extraFlags, 'about:blank'],
        pipe: true,
        defaultViewport: null,
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, {recursive: true, force: true});
        },
    };
}
