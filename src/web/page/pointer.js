'use strict';

// Presses of a mouse, a pen or a finger on the picture: the program takes each as a press
// on the cell under it, through the letterbox the page has placed the picture with, and
// says what a press there does. Over a target the pointer is a hand; nothing in the
// picture changes. A tap on a target does what typing its keys does, one that ends a wait
// does that, and one between two reads waits for the next: none of them brings up the soft
// keyboard; any other does, as before.
class BrixPointer {
  // What the program answers for a place: see brix_pointer.
  static kTarget = 1;
  static kEndsWait = 2;
  static kHeld = 4;

  constructor(page, stage) {
    this.page = page;
    this.stage = stage;
    this.last = null;
    this.tapDone = false;
    stage.addEventListener('pointermove', (event) => this.move(event));
    stage.addEventListener('pointerdown', (event) => this.down(event));
  }

  // The device pixel of the room under the event, or null before the picture is placed.
  roomPixel(event) {
    const origin = this.page.origin;
    if (!origin) return null;
    return [Math.floor(event.clientX * origin.ratio - origin.left),
      Math.floor(event.clientY * origin.ratio - origin.top)];
  }

  // What a press at the pixel does; with `pressed`, the press.
  ask(at, pressed) {
    if (!at || !this.page.takesKeys()) return 0;
    return Module._brix_pointer(at[0], at[1], pressed ? 1 : 0);
  }

  move(event) {
    this.last = this.roomPixel(event);
    this.refresh();
  }

  // Also when a read begins, whose targets are new under a pointer that stands still.
  refresh() {
    const hand = this.ask(this.last, false) === BrixPointer.kTarget;
    this.stage.style.cursor = hand ? 'pointer' : '';
  }

  down(event) {
    if (!event.isPrimary || event.button !== 0 || event.target.closest('button')) return;
    this.page.speaker.start();
    this.last = this.roomPixel(event);
    const done = this.ask(this.last, true);
    this.tapDone = [BrixPointer.kTarget, BrixPointer.kEndsWait, BrixPointer.kHeld].includes(done);
    if (this.page.wakeUp) this.page.wakeUp();
  }

  // Whether the press that made this click did something of its own: no soft keyboard
  // for it.
  tookTap() {
    const took = this.tapDone;
    this.tapDone = false;
    return took;
  }
}
