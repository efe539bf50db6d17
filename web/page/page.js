// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page's side of the window: it delivers clicks, keys, pointer presses and wake-ups to the
// program in WebAssembly (TForm1 on the page's toolkit), and shows what the program then holds:
// the lamps' colours and names, the slider's position and what the live region says. It holds
// no rule of the program's: those are all in there.
// This file runs at the end of the same script as the module, which is ready by now.

const program = {
    activate: Module._lumaspruce_activate,
    click: Module._lumaspruce_click,
    wakeUp: Module._lumaspruce_wake_up,
    due: Module._lumaspruce_due,
    sliderPosition: Module._lumaspruce_slider_position,
    sliderSet: Module._lumaspruce_slider_set,
    sliderKey: Module._lumaspruce_slider_key,
    sliderPress: Module._lumaspruce_slider_press,
    setItemIndex: Module._lumaspruce_set_item_index,
    lampColours: Module._lumaspruce_lamp_colours,
    lampText: Module._lumaspruce_lamp_text,
    namesTold: Module._lumaspruce_names_told,
    announcement: Module._lumaspruce_announcement,
    announcements: Module._lumaspruce_announcements,
};

const form = document.getElementById('Form1');
let lampGroup = document.getElementById('Lamps');
let lamps = Array.from(lampGroup.querySelectorAll('.lamp'));
const slider = document.getElementById('TrackBar1');
const announcer = document.getElementById('Announcer');
const decoder = new TextDecoder();

function text(pointer)
{
    let end = pointer;
    while (HEAPU8[end] !== 0)
        ++end;
    return decoder.decode(HEAPU8.subarray(pointer, end));
}

function cssColour(value)
{
    return `rgb(${value & 0xff}, ${(value >> 8) & 0xff}, ${(value >> 16) & 0xff})`;
}

// The program's wake-ups: one pending at a time, at the moment the program names.
let wakeUp = 0;
let wakeUpAt = -1;

function scheduleWakeUp()
{
    const due = program.due();
    if (due === wakeUpAt)
        return;
    clearTimeout(wakeUp);
    wakeUpAt = due;
    if (due >= 0)
        wakeUp = setTimeout(wakeUpProgram, Math.max(0, Math.ceil(due - performance.now())));
}

function wakeUpProgram()
{
    wakeUpAt = -1;
    program.wakeUp(performance.now());
    show();
}

// Shows what the program holds after an event: the lamps' colours and names, the slider's
// position, what the live region says; then asks for the next wake-up.
const shown = new Uint32Array(lamps.length).fill(0xffffff);
let announcements = 0;
let namesTold = 0;

function show()
{
    const first = program.lampColours() >>> 2;
    const colours = HEAPU32.subarray(first, first + lamps.length);
    for (let k = 0; k < lamps.length; ++k) {
        if (colours[k] === shown[k])
            continue;
        shown[k] = colours[k];
        lamps[k].style.backgroundColor = cssColour(colours[k]);
    }
    const position = String(program.sliderPosition());
    if (slider.value !== position)
        slider.value = position;
    if (program.announcements() !== announcements) {
        announcements = program.announcements();
        announcer.textContent = text(program.announcement());
    }
    // The names after the announcement, which a screen reader then speaks first. New names come
    // with a new copy of the lamps in place of the old: a screen reader meets it whole, where up
    // to a hundred name changes at once would flood it.
    if (program.namesTold() !== namesTold) {
        namesTold = program.namesTold();
        const group = lampGroup.cloneNode(true);
        const named = Array.from(group.querySelectorAll('.lamp'));
        for (let k = 0; k < named.length; ++k)
            named[k].setAttribute('aria-label', text(program.lampText(k)));
        lampGroup.replaceWith(group);
        lampGroup = group;
        lamps = named;
    }
    scheduleWakeUp();
}

// A button's click, of `clicks` in a row (the program runs a double click's command once).
function clickControl(control, clicks)
{
    program.click(control, clicks, performance.now());
    show();
}

for (const button of form.querySelectorAll('button[data-control]')) {
    const control = Number(button.dataset.control);
    button.addEventListener('click', (event) => clickControl(control, event.detail));
}

// The slider's keys, as the program names them.
const sliderKeys = new Map([
    ['ArrowUp', 0], ['ArrowLeft', 0], ['ArrowDown', 1], ['ArrowRight', 1],
    ['PageUp', 2], ['PageDown', 3], ['Home', 4], ['End', 5],
]);

slider.addEventListener('keydown', (event) => {
    const key = sliderKeys.get(event.key);
    if (key === undefined || event.altKey || event.ctrlKey || event.metaKey)
        return;
    event.preventDefault();
    program.sliderKey(key);
    show();
});
slider.addEventListener('input', () => {
    program.sliderSet(Number(slider.value));
    show();
});

// A press of the main button: the program pages in the channel, or leaves the press to drag
// the thumb. It gets the press in the slider's own pixels, before any zoom. A touch that paged
// also keeps the browser from moving the thumb to the finger, as it would for a tap.
let sliderPaged = false;
slider.addEventListener('pointerdown', (event) => {
    sliderPaged = false;
    if (event.button !== 0)
        return;
    const box = slider.getBoundingClientRect();
    if (!program.sliderPress((event.clientY - box.top) / (box.height / slider.offsetHeight)))
        return;
    sliderPaged = true;
    event.preventDefault();
    slider.focus();
    show();
});
slider.addEventListener('touchstart', (event) => { if (sliderPaged) event.preventDefault(); }, {passive: false});

for (const radio of form.querySelectorAll('input[name=mode]'))
    radio.addEventListener('change', () => { if (radio.checked) program.setItemIndex(Number(radio.value)); });

// A tap goes to what lies under the finger. The browser's touch adjustment would otherwise give
// it to a neighbour it finds easier to hit (the other mode item, 7 CSS pixels away on a phone);
// a caption is a tap on the button it names.
let touchedAt = null;
form.addEventListener('pointerup', (event) => {
    touchedAt = event.pointerType === 'touch' ? [event.clientX, event.clientY] : null;
}, true);
form.addEventListener('click', (event) => {
    if (touchedAt === null || event.pointerType !== 'touch')
        return;
    const under = document.elementFromPoint(...touchedAt);
    touchedAt = null;
    const caption = under?.closest('.caption');
    const target = caption ? form.querySelector(`[aria-labelledby="${caption.id}"]`) : under?.closest('button, .item, input');
    const item = target?.closest('.item');
    const wanted = item ? item.querySelector('input') : target;
    if (wanted === null || wanted === undefined || wanted === event.target || (item && event.target.closest('.item') === item))
        return;
    event.preventDefault();
    event.stopPropagation();
    wanted.focus();
    if (wanted.type === 'radio') {
        wanted.checked = true;
        wanted.dispatchEvent(new Event('change'));
    } else if (wanted.dataset.control !== undefined) {
        clickControl(Number(wanted.dataset.control), 1);
    }
}, true);

// A minimum font size (a user's setting) makes the whole window larger, as zoom would, until
// its smallest text, the mode items' 11 pixels, is drawn at that size: its captions stay in their
// boxes, drawn at a quarter of a font four times their size, which the minimum leaves alone.
function honourMinimumFontSize()
{
    const probe = document.body.appendChild(document.createElement('span'));
    probe.style.cssText = 'position: absolute; visibility: hidden; font: 1px sans-serif; line-height: normal';
    probe.textContent = 'M';
    const smallest = probe.getBoundingClientRect().height;
    probe.style.fontSize = '100px';
    const minimum = (100 * smallest) / probe.getBoundingClientRect().height;
    probe.remove();
    if (minimum > 11)
        form.style.zoom = String(minimum / 11);
}
honourMinimumFontSize();

// A phone held sideways: the viewport is widened so that the window's whole height fits too.
function fitPhoneViewport()
{
    const viewport = document.querySelector('meta[name=viewport]');
    const width = Math.max(form.offsetWidth, Math.ceil(form.offsetHeight * screen.width / screen.height));
    viewport.setAttribute('content', `width=${width}`);
}
window.addEventListener('orientationchange', fitPhoneViewport);
fitPhoneViewport();

// The first activation draws the first network: at once when the page has the focus as it
// loads, otherwise when it first gets it.
function activate()
{
    window.removeEventListener('focus', activate);
    form.removeEventListener('pointerdown', activate, true);
    form.removeEventListener('keydown', activate, true);
    program.activate(performance.now());
    show();
}

slider.value = String(program.sliderPosition());
if (document.hasFocus()) {
    activate();
} else {
    window.addEventListener('focus', activate);
    form.addEventListener('pointerdown', activate, true);
    form.addEventListener('keydown', activate, true);
}
form.style.visibility = 'visible';
// The slider holds the keyboard focus from the start, as it does on the desktop; the window was
// hidden until now, which may have kept the browser from giving it its autofocus.
if (document.activeElement === document.body)
    slider.focus({preventScroll: true});
