'use strict';

// The page around the Brix program: it blits the program's picture to the canvas, hands
// it the keys and the pastes, sounds its tones and tells when it has ended. The program
// calls these methods; what a key, a picture, its place or the cursor means is decided
// there.
class BrixPage {
  constructor(frame, canvas, cursor, status, keys, reader) {
    this.frame = frame;
    this.reader = reader;
    this.keys = keys;
    this.canvas = canvas;
    this.cursor = cursor;
    this.status = status;
    this.context = canvas.getContext('2d');
    this.pixels = 0;
    this.dirty = [];
    this.animationFrame = 0;
    this.firstPictureAt = null;
    // Resolves once the first picture is on the canvas: what the page needs only later
    // waits for it, so as not to compete with the program's loading.
    this.firstPicture = new Promise((resolve) => {
      this.firstPictureShown = resolve;
    });
    this.placed = false;
    this.origin = null;
    this.cursorRect = null;
    // Lit for the first half of each period, dark for the second; its timing comes from
    // the program, and it runs while a cursor is shown.
    this.blink = cursor.animate([{ opacity: 1, easing: 'steps(1)' },
      { opacity: 0, offset: 0.5, easing: 'steps(1)' }, { opacity: 1 }]);
    this.blink.cancel();
    this.speaker = new BrixSpeaker();
    this.wakeUp = null;
    this.timer = 0;
    this.fetched = null;
    this.ended = false;
    this.onKeyDown = (event) => this.keyDown(event);
    this.onPaste = (event) => this.paste(event);
    window.addEventListener('keydown', this.onKeyDown);
    window.addEventListener('paste', this.onPaste);
    window.addEventListener('resize', () => this.fit());
    // The visual viewport is what is left of the screen beside the soft keyboard, and
    // where the browser has scrolled it to.
    window.visualViewport?.addEventListener('resize', () => this.fit());
    window.visualViewport?.addEventListener('scroll', () => this.fit());
    document.addEventListener('visibilitychange', () => this.visibilityChanged());
    // A page put away for good, not kept for the back button, takes its keyboard along.
    window.addEventListener('pagehide', (event) => {
      if (!event.persisted) this.closeInput();
    });
    this.watchPixelRatio();
  }

  // A tab in the background keeps no timer, so that it costs nothing; on its return the
  // wait ends at once and the program, which waits again for whatever is left, shows what
  // is due now, such as the Clock's second.
  visibilityChanged() {
    if (document.hidden) {
      clearTimeout(this.timer);
      this.timer = 0;
    } else if (this.wakeUp) {
      this.wakeUp();
    }
  }

  // A change of the device pixel ratio (a zoom, another screen) is no resize of the window.
  watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      this.fit();
      this.watchPixelRatio();
    }, { once: true });
  }

  // The picture changed: its pixels (RGBA bytes in the program's memory) and the rectangles
  // that changed, as x, y, width, height ints. The canvas takes them at the next frame, but
  // the first picture at once, so that it is in the frame being made.
  show(heap32, pixels, width, height, resized, rects, count) {
    this.pixels = pixels;
    if (resized || width !== this.canvas.width || height !== this.canvas.height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.dirty = [[0, 0, width, height]];
      this.placed = false;
    } else {
      for (let i = 0; i < count; ++i) {
        const at = (rects >> 2) + 4 * i;
        this.dirty.push([heap32[at], heap32[at + 1], heap32[at + 2], heap32[at + 3]]);
      }
    }
    if (!this.placed) this.fit();
    if (this.firstPictureAt === null) {
      this.blit();
    } else {
      this.requestFrame();
    }
  }

  // The cursor's colour (0xRRGGBB), the period of its blink and how many blinks it gives
  // before it stays lit. The compositor runs the blink; once it has ended nothing runs.
  cursorLook(blinkMilliseconds, blinks, rgb) {
    this.cursor.style.background = `#${rgb.toString(16).padStart(6, '0')}`;
    this.blink.effect.updateTiming({ duration: blinkMilliseconds, iterations: blinks });
  }

  // The cursor's rectangle in the picture's pixels, or none when its width is 0. The blink
  // starts afresh, lit, wherever it is put, also after it has ended.
  showCursor(x, y, width, height) {
    this.cursorRect = width > 0 ? { x, y, width, height } : null;
    if (this.cursorRect) {
      this.blink.currentTime = 0;
      this.blink.play();
    } else {
      this.blink.cancel();
    }
    this.requestFrame();
  }

  requestFrame() {
    if (!this.animationFrame) this.animationFrame = requestAnimationFrame(() => this.blit());
  }

  blit() {
    this.animationFrame = 0;
    this.placeCursor();
    if (this.dirty.length > 0) this.draw();
    // The screen's text for a screen reader changes with the picture, after it.
    this.reader.flush();
  }

  draw() {
    const { width, height } = this.canvas;
    // The memory may have grown since the picture was shown; its buffer is taken afresh.
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, this.pixels, width * height * 4);
    const image = new ImageData(bytes, width, height);
    for (const [x, y, w, h] of this.dirty) this.context.putImageData(image, 0, 0, x, y, w, h);
    this.dirty = [];
    if (this.firstPictureAt === null) {
      this.firstPictureAt = performance.now();
      Module._brix_picture_shown();
      this.firstPictureShown();
    }
  }

  // Over the canvas, on the device pixels that show the cursor's part of the picture: a
  // square of one CSS pixel, moved and stretched.
  placeCursor() {
    const rect = this.cursorRect;
    this.cursor.style.display = rect && this.origin ? 'block' : 'none';
    if (!rect || !this.origin) return;
    const { left, top, ratio } = this.origin;
    const at = Module._brix_fit_place(rect.x, rect.y, rect.width, rect.height) >> 2;
    const [x, y, width, height] = Module.HEAP32.subarray(at, at + 4);
    this.cursor.style.transform = `translate(${(left + x) / ratio}px, ${(top + y) / ratio}px) ` +
      `scale(${width / ratio}, ${height / ratio})`;
  }

  // The picture where the program's letterbox puts it in the room above the status line
  // and the row of keys, in device pixels: wholly inside the visible part of the page, with
  // its edges on whole device pixels, black all around, the status line and the row under
  // it. The frame, which lays the
  // canvas out at one CSS pixel a pixel, is moved and enlarged by a transform: layout would
  // round a place or a size to whole CSS pixels, a device pixel off at ratios such as 1.25
  // or 3. The canvas is drawn pixelated, so that at a scale that is not whole its pixels
  // stay as sharp as the screen's allow.
  fit() {
    if (!Module.calledRun) return;
    const ratio = window.devicePixelRatio || 1;
    const view = this.visibleArea();
    const left = Math.round(view.left * ratio);
    const top = Math.round(view.top * ratio);
    const room = Math.max(0, view.height - this.status.offsetHeight - this.keys.offsetHeight);
    const at = Module._brix_fit(Math.floor(view.width * ratio), Math.floor(room * ratio),
      this.canvas.width, this.canvas.height) >> 2;
    const [pictureWidth, pictureHeight, x, y, width, height] = Module.HEAP32.subarray(at, at + 6);
    this.placed = true;
    this.origin = { left, top, ratio };
    this.placeCursor();
    this.frame.style.transform = `translate(${(left + x) / ratio}px, ${(top + y) / ratio}px) ` +
      `scale(${width / pictureWidth / ratio}, ${height / pictureHeight / ratio})`;
    this.status.style.top = `${(top + y + height) / ratio}px`;
    this.keys.style.top = `${(top + y + height) / ratio + this.status.offsetHeight}px`;
  }

  // The part of the page on the screen, in CSS pixels of the page's layout: the visual
  // viewport, which the soft keyboard shortens. Zoomed in with the fingers, the picture
  // keeps its place in the whole page, so that the zoom enlarges it.
  visibleArea() {
    const view = window.visualViewport;
    if (view && Math.abs(view.scale - 1) < 1e-3) {
      return { left: view.offsetLeft, top: view.offsetTop, width: view.width, height: view.height };
    }
    const root = document.documentElement;
    return { left: 0, top: 0, width: root.clientWidth, height: root.clientHeight };
  }

  // Resolves when a key comes, or after the milliseconds (none: only a key ends it).
  wait(milliseconds) {
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(this.timer);
        this.timer = 0;
        this.wakeUp = null;
        resolve();
      };
      if (milliseconds >= 0 && !document.hidden) this.timer = setTimeout(done, milliseconds);
      this.wakeUp = done;
      this.pointer?.refresh();
    });
  }

  // Keys go straight into the program: no element of the page ever holds what is typed.
  keyDown(event) {
    if (this.reader.keepsKey(event)) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    if (this.sendKey(event.key, event.code, modifiers)) event.preventDefault();
  }

  // Whether keys and text reach the program: not while it loads, nor once it has ended,
  // whichever of the page's ways they come.
  takesKeys() {
    return Module.calledRun && !this.ended;
  }

  // A key as a keydown names it, the modifiers as bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta.
  // True when the program took it.
  sendKey(key, code, modifiers) {
    if (!this.takesKeys()) return false;
    this.speaker.start();
    const taken = withStrings([key, code],
      (keyText, codeText) => Module._brix_key_down(keyText, codeText, modifiers));
    if (taken && this.wakeUp) this.wakeUp();
    return taken;
  }

  // No more keys will come: the program ends as a terminal's does at a hang-up.
  closeInput() {
    if (!this.takesKeys()) return;
    Module._brix_input_closed();
    if (this.wakeUp) this.wakeUp();
  }

  // A paste is typed into the program as its keys, as a terminal types a bracketed paste.
  paste(event) {
    if (this.reader.keepsPaste()) return;
    event.preventDefault();
    this.sendText(event.clipboardData.getData('text/plain'));
  }

  // Text typed as keys, a character a key.
  sendText(text) {
    if (!this.takesKeys() || text === '') return;
    this.speaker.start();
    withStrings([text], (utf8) => Module._brix_paste(utf8));
    if (this.wakeUp) this.wakeUp();
  }

  // The wall clock's fields, the last one microseconds into the second.
  localTime(heap32, fields) {
    const now = new Date();
    heap32.set([now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
      now.getMinutes(), now.getSeconds(), now.getMilliseconds() * 1000], fields >> 2);
  }

  // The last picture stays on the canvas.
  end() {
    this.stop();
    this.tell('Brix has ended. Reload the page to start it again.');
  }

  // The program has stopped short, at the start when its fonts cannot be had.
  fail(message) {
    this.stop();
    this.tell(`Brix has stopped: ${message}.`);
  }

  stop() {
    this.ended = true;
    this.reader.end();
    window.removeEventListener('keydown', this.onKeyDown);
    window.removeEventListener('paste', this.onPaste);
    this.showCursor(0, 0, 0, 0);
  }

  tell(text) {
    this.status.textContent = text;
  }

  // A file that the page's head fetched, kept until the program takes it: its size, or -1.
  fetchedFile(name) {
    const bytes = brixLoading.fetched[name];
    delete brixLoading.fetched[name];
    if (!bytes) return -1;
    this.fetched = new Uint8Array(bytes);
    return this.fetched.length;
  }

  takeFetched(heap8, bytes) {
    heap8.set(this.fetched, bytes);
    this.fetched = null;
  }
}

// Calls into the program with texts as C strings in its memory, on its heap, which holds a
// paste of any length. They are wiped on return, since a key or a paste may be part of a
// password: the memory outlives the call.
function withStrings(texts, call) {
  const strings = [];
  try {
    for (const text of texts) {
      const size = Module.lengthBytesUTF8(text) + 1;
      const pointer = Module._malloc(size);
      strings.push([pointer, size]);
      Module.stringToUTF8(text, pointer, size);
    }
    return call(...strings.map(([pointer]) => pointer));
  } finally {
    for (const [pointer, size] of strings) {
      Module.HEAPU8.fill(0, pointer, pointer + size);
      Module._free(pointer);
    }
  }
}

// The program prints nothing; should anything try, it goes nowhere, not to the console.
var Module = {
  print() {},
  printErr() {},
  onAbort() {
    Module.page.fail('its program failed');
  },
  // The WebAssembly that the page's head has compiled as it arrived, started once the
  // fonts it fetched beside it are in too, so that the program takes them at once.
  instantiateWasm(imports, receive) {
    brixLoading?.wasm.then((module) => WebAssembly.instantiate(module, imports)).then(
      async (instance) => {
        brixLoading.fetched = await brixLoading.fonts;
        receive(instance);
      }, () => Module.page.fail('its program could not be loaded'));
    return {};
  },
  page: new BrixPage(document.getElementById('frame'), document.getElementById('screen'),
    document.getElementById('cursor'), document.getElementById('status'),
    document.getElementById('keys'),
    new BrixReader(document.getElementById('screen-text'), document.getElementById('news'),
      document.getElementById('line'), document.getElementById('typing'))),
};


// The control that puts the stage, the picture with all that stands around it, in full
// screen and takes it out again; the window's resize that follows fits the picture anew.
// It shows while the pointer moves or a finger touches. The keys still go to the program
// with the button focused, Space and Enter too, since the program takes them.
function fullScreenControl(stage, button) {
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  let hideTimer = 0;
  const reveal = () => {
    stage.classList.add('pointing');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => stage.classList.remove('pointing'), 3000);
  };
  stage.addEventListener('pointermove', reveal);
  stage.addEventListener('pointerdown', reveal);
  button.addEventListener('click', () => {
    const change = document.fullscreenElement ? document.exitFullscreen()
      : stage.requestFullscreen({ navigationUI: 'hide' });
    change.catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    button.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });
}

fullScreenControl(document.getElementById('stage'), document.getElementById('fullscreen'));

// Typing on a touch screen: a tap on the stage focuses a field, which brings up the soft
// keyboard. A hardware key's keydown still goes to the program and is kept from the field;
// what a soft keyboard sends as text instead (no keydown, or one that names no key) is
// typed into the program and the field emptied at once, so that no typed text, a password
// least of all, stays in the page or in the keyboard's suggestions. The row of the keys a
// phone lacks shows under the status line where a finger is the main pointer, and
// wherever else the field has focus, as on a laptop's touch screen; its buttons never take
// the focus, so the soft keyboard stays up.
function touchTyping(page, stage, field, keys) {
  // On the click, after the tap's own change of focus. A tap on a button does that
  // button's one job, and one that the program took (brix_pointer) its own.
  stage.addEventListener('click', (event) => {
    const onTarget = page.pointer.tookTap();
    if (event.target.closest('button')) return;
    if (event.pointerType === 'touch') {
      if (!onTarget) field.focus();
    } else {
      page.reader.comeBack();
    }
  });
  // The main pointer, not any: a laptop with a touch screen beside its keyboard and mouse
  // keeps the desktop's look, while a phone's or tablet's main pointer is the finger.
  const touchScreen = matchMedia('(pointer: coarse)');
  const showRow = () => {
    stage.classList.toggle('touch-screen', touchScreen.matches);
    page.fit();
  };
  touchScreen.addEventListener('change', showRow);
  showRow();
  const typing = (on) => {
    stage.classList.toggle('touch-typing', on);
    page.fit();
  };
  field.addEventListener('focus', () => typing(true));
  field.addEventListener('blur', () => typing(false));
  typeFromField(page, field);
  for (const button of keys.querySelectorAll('button')) {
    // Pressed, a button would take the focus from the field and hide the soft keyboard.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      const { key, code } = button.dataset;
      page.sendKey(key, code ?? key, 'alt' in button.dataset ? 4 : 0);
    });
  }
}

Module.page.pointer = new BrixPointer(Module.page, document.getElementById('stage'));
touchTyping(Module.page, document.getElementById('stage'), document.getElementById('typing'),
  document.getElementById('keys'));
typeFromField(Module.page, document.getElementById('line'));

// A page opened from the disk may not fetch the files beside it; the program needs a server.
// The program, which the page runs next, then waits for its WebAssembly in vain.
if (location.protocol === 'file:') {
  Module.page.fail('the page needs a web server, such as make serve-web, to load its program');
} else {
  Module.page.firstPicture.then(installable);
}

// What makes the page an app to install, and keeps it for the next visit without network,
// once the first picture is out: the manifest and its icons, and the worker, which takes
// the files again, after the program's own loading. Browsers offer workers only on https
// and on this machine's own addresses; elsewhere the page simply needs the host.
function installable() {
  document.getElementById('manifest').href = 'manifest.webmanifest';
  navigator.serviceWorker?.register('service-worker.js').catch(() => {});
}
