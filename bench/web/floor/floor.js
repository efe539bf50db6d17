// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The floor's run: every 20 ms a new network of 100 neurons (as "Random" draws one: 100 states
// and 100 x 100 weights from a pseudo-random source), then the lamps whose state changed are
// drawn again. A changed lamp's box is cleared and every lamp that reaches into it is drawn
// again inside it, in lamp order, so that overlapping lamps stay as the page stacks them.
// startFloor(lamps) starts it, lamps as {left, top, width, height}; window.ticks counts the ticks.

'use strict';

window.ticks = 0;

function startFloor(lamps)
{
    const left = Math.min(...lamps.map((l) => l.left)), top = Math.min(...lamps.map((l) => l.top));
    const right = Math.max(...lamps.map((l) => l.left + l.width)), bottom = Math.max(...lamps.map((l) => l.top + l.height));
    const canvas = document.getElementById('Lamps');
    Object.assign(canvas.style, {left: `${left}px`, top: `${top}px`});
    canvas.width = right - left;
    canvas.height = bottom - top;
    const context = canvas.getContext('2d');
    // The window at its own size, centred where it fits, as the page shows it.
    document.querySelector('main').style.transform =
        `translate(${Math.max(0, (window.innerWidth - 1015) / 2)}px, ${Math.max(0, (window.innerHeight - 753) / 2)}px)`;

    // A sprite per colour and lamp size: a circle with a one-pixel black rim, as the page's lamps.
    const sprites = new Map();
    const sprite = (colour, width, height) => {
        const key = `${colour} ${width} ${height}`;
        if (!sprites.has(key)) {
            const image = document.createElement('canvas');
            image.width = width;
            image.height = height;
            const c = image.getContext('2d');
            c.beginPath();
            c.ellipse(width / 2, height / 2, width / 2 - 0.5, height / 2 - 0.5, 0, 0, 2 * Math.PI);
            c.fillStyle = colour;
            c.fill();
            c.strokeStyle = '#000';
            c.lineWidth = 1;
            c.stroke();
            sprites.set(key, image);
        }
        return sprites.get(key);
    };
    const overlaps = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    const reaching = lamps.map((lamp) => lamps.map((other, j) => (overlaps(lamp, other) ? j : -1)).filter((j) => j >= 0));
    const images = lamps.map((l) => ({plus: sprite('#0f0', l.width, l.height), minus: sprite('#f00', l.width, l.height)}));

    const states = new Int8Array(lamps.length);
    const weights = new Float64Array(lamps.length * lamps.length);
    let seed = (Date.now() >>> 0) | 1;
    const draw = (n) => { // xorshift32, then a value below n
        seed ^= seed << 13;
        seed ^= seed >>> 17;
        seed ^= seed << 5;
        return (seed >>> 0) % n;
    };
    const drawLamp = (i, clip) => {
        const l = lamps[i];
        const x = l.left - left, y = l.top - top;
        if (clip) {
            context.save();
            context.beginPath();
            context.rect(clip.left - left, clip.top - top, clip.width, clip.height);
            context.clip();
        }
        context.drawImage(states[i] > 0 ? images[i].plus : images[i].minus, x, y);
        if (clip)
            context.restore();
    };
    const tick = () => {
        const changed = [];
        for (let i = 0; i < states.length; ++i) {
            const state = draw(2) === 1 ? -1 : 1;
            if (state !== states[i])
                changed.push(i);
            states[i] = state;
        }
        for (let k = 0; k < weights.length; ++k)
            weights[k] = (draw(1000) / 1000) * (draw(2) === 1 ? -1 : 1);
        for (const i of changed) {
            const l = lamps[i];
            context.clearRect(l.left - left, l.top - top, l.width, l.height);
            for (const j of reaching[i])
                drawLamp(j, l);
        }
        ++window.ticks;
    };
    tick();
    setInterval(tick, 20);
}
