'use strict';

// The page around the Brix program: it blits the program's picture to the canvas, hands
// it the keys, sounds its tones and tells when it has ended. The program calls these
// methods; what a key or a picture means is decided there.
class BrixPage {
  constructor(canvas, cursor, status) {
    this.canvas = canvas;
    this.cursor = cursor;
    this.status = status;
    this.context = canvas.getContext('2d');
    this.pixels = 0;
    this.dirty = [];
    this.frame = 0;
    this.firstPictureAt = null;
    this.cursorCell = null;
    this.audio = null;
    this.wakeUp = null;
    this.fetched = null;
    this.onKeyDown = (event) => this.keyDown(event);
    window.addEventListener('keydown', this.onKeyDown);
    window.addEventListener('resize', () => this.fit());
    this.fit();
  }

  // The picture changed: its pixels (RGBA bytes in the program's memory) and the rectangles
  // that changed, as x, y, width, height ints. The canvas takes them at the next frame.
  show(heap32, pixels, width, height, resized, rects, count) {
    this.pixels = pixels;
    if (resized || width !== this.canvas.width || height !== this.canvas.height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.dirty = [[0, 0, width, height]];
      this.fit();
    } else {
      for (let i = 0; i < count; ++i) {
        const at = (rects >> 2) + 4 * i;
        this.dirty.push([heap32[at], heap32[at + 1], heap32[at + 2], heap32[at + 3]]);
      }
    }
    this.requestFrame();
  }

  // The cursor at a cell (row and column from 1, the cell's height in pixels), or none.
  showCursor(row, col, cellHeight) {
    this.cursorCell = row > 0 ? { row, col, cellHeight } : null;
    this.requestFrame();
  }

  requestFrame() {
    if (!this.frame) this.frame = requestAnimationFrame(() => this.blit());
  }

  blit() {
    this.frame = 0;
    this.placeCursor();
    if (this.dirty.length === 0) return;
    const { width, height } = this.canvas;
    // The memory may have grown since the picture was shown; its buffer is taken afresh.
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, this.pixels, width * height * 4);
    const image = new ImageData(bytes, width, height);
    for (const [x, y, w, h] of this.dirty) this.context.putImageData(image, 0, 0, x, y, w, h);
    this.dirty = [];
    if (this.firstPictureAt === null) this.firstPictureAt = performance.now();
  }

  // An underline at the foot of the cell, in the canvas's enlarged pixels.
  placeCursor() {
    const cell = this.cursorCell;
    this.cursor.style.display = cell ? 'block' : 'none';
    if (!cell) return;
    const unit = this.canvas.clientWidth / this.canvas.width;
    const style = this.cursor.style;
    style.left = `${(cell.col - 1) * 8 * unit}px`;
    style.top = `${(cell.row * cell.cellHeight - 2) * unit}px`;
    style.width = `${8 * unit}px`;
    style.height = `${2 * unit}px`;
  }

  // The largest whole enlargement in device pixels that fits the window above the status
  // line, so that every pixel of the picture stays sharp and square; black all around.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = this.canvas;
    const room = Math.max(0, window.innerHeight - this.status.offsetHeight);
    const scale = Math.max(1, Math.floor(Math.min(
      (window.innerWidth * ratio) / width, (room * ratio) / height)));
    this.canvas.style.width = `${(width * scale) / ratio}px`;
    this.canvas.style.height = `${(height * scale) / ratio}px`;
    this.placeCursor();
  }

  // Resolves when a key comes, or after the milliseconds (none: only a key ends it).
  wait(milliseconds) {
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        this.wakeUp = null;
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(done, milliseconds);
      this.wakeUp = done;
    });
  }

  // Keys go straight into the program: no element of the page ever holds what is typed.
  keyDown(event) {
    if (!Module.calledRun) return;  // still loading
    this.startAudio();
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    const taken = withStrings([event.key, event.code],
      (key, code) => Module._brix_key_down(key, code, modifiers));
    if (!taken) return;
    event.preventDefault();
    if (this.wakeUp) this.wakeUp();
  }

  // Browsers let a page sound only after the user has done something, such as a key.
  startAudio() {
    try {
      if (!this.audio) this.audio = new AudioContext();
      if (this.audio.state === 'suspended') this.audio.resume();
    } catch {
      this.audio = null;
    }
  }

  // The PC speaker: a square wave, quiet enough beside other sounds.
  tone(hertz, seconds) {
    if (!this.audio) return;
    const oscillator = new OscillatorNode(this.audio, { type: 'square', frequency: hertz });
    const volume = new GainNode(this.audio, { gain: 0.1 });
    oscillator.connect(volume).connect(this.audio.destination);
    const now = this.audio.currentTime;
    oscillator.start(now);
    oscillator.stop(now + seconds);
  }

  // The wall clock's fields, the last one microseconds into the second.
  localTime(heap32, fields) {
    const now = new Date();
    heap32.set([now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
      now.getMinutes(), now.getSeconds(), now.getMilliseconds() * 1000], fields >> 2);
  }

  // The last picture stays on the canvas.
  end() {
    window.removeEventListener('keydown', this.onKeyDown);
    this.showCursor(0, 0, 0);
    this.tell('Brix has ended. Reload the page to start it again.');
  }

  // The program has stopped short, at the start when its fonts cannot be had.
  fail(message) {
    window.removeEventListener('keydown', this.onKeyDown);
    this.showCursor(0, 0, 0);
    this.tell(`Brix has stopped: ${message}.`);
  }

  tell(text) {
    this.status.textContent = text;
  }

  // A file beside the page, kept until the program takes it: its size, or -1.
  async fetchFile(name) {
    try {
      const response = await fetch(name);
      if (!response.ok) return -1;
      this.fetched = new Uint8Array(await response.arrayBuffer());
      return this.fetched.length;
    } catch {
      return -1;
    }
  }

  takeFetched(heap8, bytes) {
    heap8.set(this.fetched, bytes);
    this.fetched = null;
  }
}

// Calls into the program with texts as C strings on its stack. They are wiped on return,
// since a key may be part of a password: the stack's memory outlives the call.
function withStrings(texts, call) {
  const stack = Module.stackSave();
  const strings = [];
  try {
    for (const text of texts) {
      const size = Module.lengthBytesUTF8(text) + 1;
      const pointer = Module.stackAlloc(size);
      Module.stringToUTF8(text, pointer, size);
      strings.push([pointer, size]);
    }
    return call(...strings.map(([pointer]) => pointer));
  } finally {
    for (const [pointer, size] of strings) Module.HEAPU8.fill(0, pointer, pointer + size);
    Module.stackRestore(stack);
  }
}

// The program prints nothing; should anything try, it goes nowhere, not to the console.
var Module = {
  print() {},
  printErr() {},
  onAbort() {
    Module.page.fail('its program failed');
  },
  page: new BrixPage(document.getElementById('screen'), document.getElementById('cursor'),
    document.getElementById('status')),
};


// A page opened from the disk may not fetch the files beside it; the program needs a server.
if (location.protocol === 'file:') {
  Module.page.fail('the page needs a web server, such as make serve-web, to load its program');
} else {
  const program = document.createElement('script');
  program.src = 'brix.js';
  document.body.append(program);
}
