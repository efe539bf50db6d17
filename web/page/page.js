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

for (const button of form.querySelectorAll('button[data-control]')) {
    const control = Number(button.dataset.control);
    button.addEventListener('click', (event) => {
        program.click(control, event.detail, performance.now());
        show();
    });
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
// the thumb. It gets the press in the slider's own pixels, before the window's scaling.
slider.addEventListener('pointerdown', (event) => {
    if (event.button !== 0)
        return;
    const box = slider.getBoundingClientRect();
    if (!program.sliderPress((event.clientY - box.top) / (box.height / slider.offsetHeight)))
        return;
    event.preventDefault();
    slider.focus();
    show();
});

for (const radio of form.querySelectorAll('input[name=mode]'))
    radio.addEventListener('change', () => { if (radio.checked) program.setItemIndex(Number(radio.value)); });

// The 1015 x 753 window scaled to fit the viewport, centred.
function fitToViewport()
{
    const width = form.offsetWidth;
    const height = form.offsetHeight;
    const scale = Math.min(window.innerWidth / width, window.innerHeight / height);
    const left = Math.max(0, (window.innerWidth - width * scale) / 2);
    const top = Math.max(0, (window.innerHeight - height * scale) / 2);
    form.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
}
window.addEventListener('resize', fitToViewport);
fitToViewport();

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
