// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// The page's side of the window: it delivers clicks, keys and timer wake-ups to the program in
// WebAssembly (WebForm1), and shows what the program reports: the lamps' colours, the slider's
// position and, for assistive technology, what changed. The program's rules are all in there.
// This file runs at the end of the same script as the module, which is ready by now.

const program = {
    activate: Module._lumaspruce_activate,
    click: Module._lumaspruce_click,
    timerWakeUp: Module._lumaspruce_timer_wake_up,
    timerDue: Module._lumaspruce_timer_due,
    timerEnabled: Module._lumaspruce_timer_enabled,
    timerInterval: Module._lumaspruce_timer_interval,
    sliderPosition: Module._lumaspruce_slider_position,
    sliderSet: Module._lumaspruce_slider_set,
    sliderKey: Module._lumaspruce_slider_key,
    setItemIndex: Module._lumaspruce_set_item_index,
    lampColours: Module._lumaspruce_lamp_colours,
};

const form = document.getElementById('Form1');
const lamps = Array.from(form.querySelectorAll('.lamp'));
const slider = document.getElementById('TrackBar1');
const announcer = document.getElementById('Announcer');

// Colours as the program packs them, 0x00BBGGRR, with the words a screen reader says for them.
const colourNames = new Map([[0x00ff00, 'green'], [0x0000ff, 'red'], [0xffffff, 'not lit']]);
const shown = new Uint32Array(lamps.length).fill(0xffffff);

function cssColour(value)
{
    return `rgb(${value & 0xff}, ${(value >> 8) & 0xff}, ${(value >> 16) & 0xff})`;
}

// Shows the program's lamp colours; returns how many lamps changed.
function showLamps()
{
    const first = program.lampColours() >>> 2;
    const colours = HEAPU32.subarray(first, first + lamps.length);
    let changed = 0;
    for (let k = 0; k < lamps.length; ++k) {
        if (colours[k] === shown[k])
            continue;
        shown[k] = colours[k];
        lamps[k].style.backgroundColor = cssColour(colours[k]);
        lamps[k].setAttribute('aria-label', `Lamp ${k + 1}: ${colourNames.get(colours[k]) ?? cssColour(colours[k])}`);
        ++changed;
    }
    return changed;
}

function litCounts()
{
    let green = 0;
    for (const colour of shown)
        green += colour === 0x00ff00 ? 1 : 0;
    return `${green} green, ${shown.length - green} red`;
}

// What assistive technology hears. A command's effect is said at once; the lamps of an
// automatic run are summed up at most once a second.
const summaryGap = 1000;
let lastSummary = -Infinity;
let pending = null; // {steps, changes} of the run since the last summary
let summaryTimer = 0;

function say(text)
{
    announcer.textContent = text;
}

function flushSummary()
{
    summaryTimer = 0;
    if (!pending)
        return;
    const {steps, changes} = pending;
    pending = null;
    lastSummary = performance.now();
    say(`${steps} ${steps === 1 ? 'step' : 'steps'}, ${changes} lamp ${changes === 1 ? 'change' : 'changes'}; ${litCounts()}.`);
}

function noteRunStep(changed)
{
    pending = pending ?? {steps: 0, changes: 0};
    pending.steps += 1;
    pending.changes += changed;
    if (!summaryTimer)
        summaryTimer = setTimeout(flushSummary, Math.max(0, lastSummary + summaryGap - performance.now()));
}

function dropSummary()
{
    clearTimeout(summaryTimer);
    summaryTimer = 0;
    pending = null;
}

// Timer1's wake-ups: one pending at a time, at the moment the program names.
let wakeUp = 0;
let wakeUpAt = -1;

function scheduleTimer()
{
    const due = program.timerDue();
    if (due === wakeUpAt)
        return;
    clearTimeout(wakeUp);
    wakeUpAt = due;
    if (due >= 0)
        wakeUp = setTimeout(timerWakeUp, Math.max(0, Math.ceil(due - performance.now())));
}

function timerWakeUp()
{
    wakeUpAt = -1;
    if (program.timerWakeUp(performance.now()))
        noteRunStep(showLamps());
    scheduleTimer();
}

const commandWords = ['Generate', 'Next', 'Automatically', 'Stop'];

function runCommand(command)
{
    const wasRunning = program.timerEnabled();
    program.click(command, performance.now());
    const changed = showLamps();
    const running = program.timerEnabled();
    scheduleTimer();
    if (running) {
        if (!wasRunning) {
            dropSummary();
            lastSummary = performance.now();
            say(`Running, a step every ${program.timerInterval()} ms; ${changed} lamp ${changed === 1 ? 'change' : 'changes'}; ${litCounts()}.`);
        } else {
            noteRunStep(changed);
        }
        return;
    }
    dropSummary();
    if (command === 3)
        say(wasRunning ? `Stopped; ${litCounts()}.` : 'Stopped.');
    else
        say(`${commandWords[command]}: ${changed} lamp ${changed === 1 ? 'change' : 'changes'}; ${litCounts()}.`);
}

for (const button of form.querySelectorAll('button[data-command]')) {
    const command = Number(button.dataset.command);
    button.addEventListener('click', (event) => {
        // The second click of a double-click is the double-click, which runs nothing more.
        if (event.detail > 0 && event.detail % 2 === 0)
            return;
        runCommand(command);
    });
}

// The slider: the program says where a key moves the thumb and where a drag may put it.
const sliderKeys = new Map([
    ['ArrowUp', 0], ['ArrowLeft', 0], ['ArrowDown', 1], ['ArrowRight', 1],
    ['PageUp', 2], ['PageDown', 3], ['Home', 4], ['End', 5],
]);

function setSliderValue(position)
{
    if (Number(slider.value) !== position)
        slider.value = String(position);
}

slider.addEventListener('keydown', (event) => {
    const key = sliderKeys.get(event.key);
    if (key === undefined || event.altKey || event.ctrlKey || event.metaKey)
        return;
    event.preventDefault();
    setSliderValue(program.sliderKey(key));
});
slider.addEventListener('input', () => setSliderValue(program.sliderSet(Number(slider.value))));

// A press in the channel pages towards it, as the desktop slider does; a press on the thumb
// drags it. The thumb is 20 pixels long and travels the input's height less its length.
const thumbLength = 20;
slider.addEventListener('pointerdown', (event) => {
    if (event.button !== 0)
        return;
    const box = slider.getBoundingClientRect();
    const scale = box.height / slider.offsetHeight;
    const min = Number(slider.min);
    const max = Number(slider.max);
    const travel = slider.offsetHeight - thumbLength;
    const thumbTop = (Number(slider.value) - min) / (max - min) * travel;
    const y = (event.clientY - box.top) / scale;
    if (y >= thumbTop && y < thumbTop + thumbLength)
        return;
    event.preventDefault();
    slider.focus();
    setSliderValue(program.sliderKey(y < thumbTop ? 2 : 3));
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
    showLamps();
    scheduleTimer();
    say(`New network: ${litCounts()}.`);
}

setSliderValue(program.sliderPosition());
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
