// Brix in headless Chromium: the page from a static server, keys typed as a person types
// them, the grid read back through the program's test hook and held against the pictures
// of the console's own tests, and the canvas held against the program's pixel picture.
//
// BRIX_SITE: the folder that make web builds; BRIX_PICTURES: the program that prints the
// console tests' pictures; BRIX_CHROMIUM: the browser; BRIX_SCREENSHOT: where the member
// desktop's screenshot goes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { launchChromium, serveFolder, shownGrid } from './harness.mjs';

const site = process.env.BRIX_SITE;
const pictures = JSON.parse(execFileSync(process.env.BRIX_PICTURES, { encoding: 'utf8' }));
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';
const screenshot = process.env.BRIX_SCREENSHOT;

const kPassword = 'vortex';
const kEndedLine = 'Brix has ended. Reload the page to start it again.';
// Room for the 640x480 picture twice over, with the line under it.
const kViewport = { width: 1400, height: 1000 };
// The standard VGA colours of the cells looked at on the canvas.
const kCyan = [0x00, 0xaa, 0xaa, 0xff];
const kLightGrey = [0xaa, 0xaa, 0xaa, 0xff];
const kBlack = [0x00, 0x00, 0x00, 0xff];

// The wall clock that the page sees: stopped at 9:05:30 on 03-05-2024 (as in the console's
// tests) until the test lets it run on from there.
function stoppedClock() {
  const RealDate = Date;
  const start = new RealDate(2024, 2, 5, 9, 5, 30).getTime();
  let runningSince = null;
  const now = () => (runningSince === null ? start : start + RealDate.now() - runningSince);
  globalThis.brixTestClock = { run: () => { runningSince = RealDate.now(); } };
  globalThis.Date = class extends RealDate {
    constructor(...values) {
      if (values.length === 0) super(now());
      else super(...values);
    }
    static now() {
      return now();
    }
  };
}

// A region's glyphs and colours in the form the console's tests write them (see
// tests/support/picture.cpp): a line a row, colours as hex digits, '.' for a blank.
function glyphs(grid, [top, left, bottom, right]) {
  let text = '';
  for (let row = top; row <= bottom; ++row) {
    for (let col = left; col <= right; ++col) {
      text += pictures.glyphTexts[grid.cells[2 * ((row - 1) * grid.cols + col - 1)]];
    }
    text += '\n';
  }
  return text;
}

function colours(grid, [top, left, bottom, right]) {
  let text = '';
  for (let row = top; row <= bottom; ++row) {
    for (let col = left; col <= right; ++col) {
      const at = 2 * ((row - 1) * grid.cols + col - 1);
      text += grid.cells[at] === 32 ? '.' : grid.cells[at + 1].toString(16);
    }
    text += '\n';
  }
  return text;
}

function textAt(grid, row, col, length) {
  return glyphs(grid, [row, col, row, col + length - 1]).slice(0, -1);
}

// Waits until the shown grid passes the check, or fails showing the screen.
async function waitForGrid(page, check, what, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const grid = await shownGrid(page);
    if (grid.rows > 0 && check(grid)) return grid;
    if (Date.now() > until) {
      const screen = grid.rows > 0 ? glyphs(grid, [1, 1, grid.rows, grid.cols]) : '(nothing)';
      assert.fail(`waited in vain for ${what}; the screen shows:\n${screen}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

const shows = (row, col, text) => (grid) => textAt(grid, row, col, text.length) === text;

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function pressWith(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// The canvas after the next frame, against the program's own pixel picture: sizes, the
// pixels that differ, the enlargement, and the colours at the centres of some cells.
async function canvasAgainstPicture(page, cells) {
  return page.evaluate(async (cellsToRead) => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const canvas = document.querySelector('canvas');
    const { width, height } = canvas;
    // Read through a copy, so that the page's own canvas is never read back.
    const copy = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
    copy.drawImage(await createImageBitmap(canvas), 0, 0);
    const drawn = copy.getImageData(0, 0, width, height).data;
    const pixels = Module._brix_picture_pixels();
    const picture = Module.HEAPU8.subarray(pixels, pixels + width * height * 4);
    let differing = 0;
    for (let i = 0; i < drawn.length; ++i) if (drawn[i] !== picture[i]) ++differing;
    const cellHeight = Module._brix_picture_height() / Module._brix_shown_rows();
    const colourAt = ([row, col]) => {
      const x = (col - 1) * 8 + 4;
      const y = Math.floor((row - 0.5) * cellHeight);
      return Array.from(drawn.subarray((y * width + x) * 4, (y * width + x) * 4 + 4));
    };
    return {
      canvas: [width, height],
      picture: [Module._brix_picture_width(), Module._brix_picture_height()],
      differing,
      scale: (canvas.getBoundingClientRect().width * devicePixelRatio) / width,
      colours: cellsToRead.map(colourAt),
    };
  }, cells);
}

// Whether the program's memory holds the text anywhere, as bytes one after the other or
// 2, 4 or 8 bytes apart, as arrays of keys or of wider records keep them.
async function memoryHolds(page, text) {
  return page.evaluate((bytes) => {
    const memory = Module.HEAPU8;
    for (const stride of [1, 2, 4, 8]) {
      for (let at = memory.indexOf(bytes[0]); at >= 0; at = memory.indexOf(bytes[0], at + 1)) {
        if (bytes.every((byte, i) => memory[at + i * stride] === byte)) return true;
      }
    }
    return false;
  }, Array.from(Buffer.from(text)));
}

// The screenshot, in device pixels, against the program's picture placed as the test
// expects it: enlarged `scale` times with its top-left pixel at (x, y), the lit cursor over
// it where one is given (its rectangle in the picture's pixels), black everywhere else.
async function screenAgainstPicture(page, placement, cursor) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (screenshot, { scale, x, y }, lit) => {
    const image = await (await fetch(`data:image/png;base64,${screenshot}`)).blob();
    const bitmap = await createImageBitmap(image);
    const copy = new OffscreenCanvas(bitmap.width, bitmap.height)
      .getContext('2d', { willReadFrequently: true });
    copy.drawImage(bitmap, 0, 0);
    const shown = copy.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const width = Module._brix_picture_width();
    const height = Module._brix_picture_height();
    const pixels = Module._brix_picture_pixels();
    const picture = Module.HEAPU8.subarray(pixels, pixels + width * height * 4);
    const inside = (at, from, length) => at >= from && at < from + length;
    let differing = 0;
    let first = null;
    for (let sy = 0; sy < bitmap.height; ++sy) {
      for (let sx = 0; sx < bitmap.width; ++sx) {
        const px = Math.floor((sx - x) / scale);
        const py = Math.floor((sy - y) / scale);
        let expected = [0, 0, 0];
        if (inside(px, 0, width) && inside(py, 0, height)) {
          const at = (py * width + px) * 4;
          expected = Array.from(picture.subarray(at, at + 3));
          if (lit && inside(px, lit.x, lit.width) && inside(py, lit.y, lit.height)) {
            expected = [0xaa, 0xaa, 0xaa];
          }
        }
        const at = (sy * bitmap.width + sx) * 4;
        if (expected.every((value, i) => shown[at + i] === value)) continue;
        if (differing++ === 0) {
          first = { at: [sx, sy], shows: Array.from(shown.subarray(at, at + 3)), expected };
        }
      }
    }
    return { size: [bitmap.width, bitmap.height], differing, first };
  }, png, placement, cursor);
}

// Stops the cursor's blink where it is that many milliseconds into its period.
async function holdBlink(page, milliseconds) {
  await page.evaluate((at) => {
    for (const blink of document.getElementById('cursor').getAnimations()) {
      blink.pause();
      blink.currentTime = at;
    }
  }, milliseconds);
}

async function cursorOpacity(page) {
  return page.$eval('#cursor', (cursor) => getComputedStyle(cursor).opacity);
}

const nextFrames = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

// The text of the cells from a row and a column on, in reading order across the rows.
function textFrom(grid, row, col, length) {
  let text = '';
  for (let at = (row - 1) * grid.cols + col - 1; text.length < length; ++at) {
    text += pictures.glyphTexts[grid.cells[2 * at]];
  }
  return text;
}

// The guest's way from the login box to the guest desktop, after the name.
async function toGuestDesktop(page) {
  await waitForGrid(page, shows(11, 30, 'Wecome Guest!'), 'the greeting');
  await page.keyboard.press('Escape');
  await waitForGrid(page, shows(4, 26, 'Being a guest'), 'the guest notice');
  await page.keyboard.press('Escape');
  await waitForGrid(page, shows(26, 64, 'Time came here:'), 'the guest desktop');
}

async function atLoginBox(page) {
  await page.goto(serverUrl);
  await waitForGrid(page, (g) => glyphs(g, pictures.loginBox.region) === pictures.loginBox.glyphs,
    'the login box');
}

// The cell that the cursor stands in over the canvas, or null when it is hidden, once the
// page has drawn its next frame.
async function cursorCell(page) {
  await nextFrames(page);
  return page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    if (getComputedStyle(cursor).display === 'none') return null;
    const canvas = document.querySelector('canvas');
    const cellHeight = Module._brix_picture_height() / Module._brix_shown_rows();
    const at = cursor.getBoundingClientRect();
    const origin = canvas.getBoundingClientRect();
    const unit = origin.width / canvas.width;
    return {
      row: Math.round((at.bottom - origin.top) / (unit * cellHeight)),
      col: Math.round((at.left - origin.left) / (unit * 8)) + 1,
    };
  });
}

let serverUrl = null;

test('Brix in headless Chromium', async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run make web`);
  const server = await serveFolder(site);
  serverUrl = server.url;
  const browser = await launchChromium(chromium, kViewport);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  const consoleMessages = [];
  page.on('console', (message) => consoleMessages.push(message.text()));
  page.on('pageerror', (error) => consoleMessages.push(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(stoppedClock);

  await t.test('the login box is on the canvas', async () => {
    await page.goto(server.url);
    const box = pictures.loginBox;
    const grid = await waitForGrid(page, (g) => glyphs(g, box.region) === box.glyphs,
      'the login box');
    assert.equal(grid.mode, 0);
    assert.equal(colours(grid, box.region), box.colours);

    const canvas = await canvasAgainstPicture(page, [[2, 25], [1, 1]]);
    assert.deepEqual(canvas.canvas, [640, 400]);
    assert.deepEqual(canvas.picture, canvas.canvas);
    assert.equal(canvas.differing, 0);
    assert.equal(canvas.scale, 2);
    assert.deepEqual(canvas.colours, [kCyan, kBlack]);
    assert.deepEqual(await cursorCell(page), { row: 7, col: 40 });
    const firstPicture = await page.evaluate(() => Module.page.firstPictureAt);
    t.diagnostic(`first picture ${firstPicture.toFixed(0)} ms after the navigation began`);
  });

  await t.test('the leader reaches the member desktop', async () => {
    await typeLine(page, 'Vald');
    await typeLine(page, 'Leader');
    await page.keyboard.type(kPassword);
    assert.ok(!(await page.content()).includes(kPassword));
    await page.keyboard.press('Enter');
    await waitForGrid(page, shows(12, 35, 'APPROVED!'), 'the approval');
    assert.ok(!(await memoryHolds(page, kPassword)), "the password is in the program's memory");
    // Escape goes on from the approval and leaves the desktop's command line empty.
    await page.keyboard.press('Escape');
    const desktop = pictures.memberDesktop;
    const grid = await waitForGrid(page, (g) => glyphs(g, desktop.region) === desktop.glyphs,
      'the member desktop');
    assert.equal(grid.mode, 1);
    assert.equal(colours(grid, desktop.region), desktop.colours);

    const canvas = await canvasAgainstPicture(page, [[3, 1], [1, 1]]);
    assert.deepEqual(canvas.canvas, [640, 480]);
    assert.deepEqual(canvas.picture, canvas.canvas);
    assert.equal(canvas.differing, 0);
    assert.equal(canvas.scale, 2);
    assert.deepEqual(canvas.colours, [kLightGrey, kCyan]);
    if (screenshot) await page.screenshot({ path: screenshot });
  });

  await t.test('the Clock moves on until Ctrl+A leaves it', async () => {
    await page.evaluate(() => globalThis.brixTestClock.run());
    await typeLine(page, 'a');
    await typeLine(page, 'c');
    const timeRow = (grid) => textAt(grid, 6, 20, 10);
    const first = timeRow(await waitForGrid(page, (g) => /^9:05 AM \d\d$/.test(timeRow(g)),
      'the time on the Clock'));
    const later = timeRow(await waitForGrid(page, (g) => timeRow(g) !== first,
      'the Clock to move on', 3000));
    assert.match(later, /^9:05 AM \d\d$/);

    await pressWith(page, 'Control', 'a');
    const left = await waitForGrid(page, shows(2, 68, 'Command:? '), "the Clock's prompt");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(timeRow(await shownGrid(page)), timeRow(left), 'the time still moves');
  });

  await t.test('the Exit confirmation ends Brix and the last picture stays', async () => {
    await typeLine(page, 'b');
    await waitForGrid(page, shows(26, 64, 'Time came here:'), 'a fresh desktop');
    await typeLine(page, 'f');
    await typeLine(page, 'x');
    await waitForGrid(page, shows(15, 17, 'Are you sure you want to exit?'), 'the confirmation');
    await typeLine(page, 'y');
    await page.waitForFunction((line) => document.getElementById('status').textContent === line,
      {}, kEndedLine);
    assert.equal(await cursorCell(page), null);
    // Exit leaves the display cleared; that is the picture that stays.
    const grid = await shownGrid(page);
    assert.equal(glyphs(grid, [1, 1, 30, 80]).trim(), '');
    const canvas = await canvasAgainstPicture(page, [[1, 1]]);
    assert.deepEqual(canvas.canvas, [640, 480]);
    assert.equal(canvas.differing, 0);
    // Keys reach nothing any more, and the browser keeps them.
    const prevented = await page.evaluate(() => {
      const key = new KeyboardEvent('keydown', { key: 'a', code: 'KeyA', cancelable: true });
      window.dispatchEvent(key);
      return key.defaultPrevented;
    });
    assert.equal(prevented, false);
  });

  await t.test("VGA graphics switches the canvas to mode 13's 320x200", async () => {
    const guest = await browser.newPage();
    await atLoginBox(guest);
    await typeLine(guest, 'guest');
    await toGuestDesktop(guest);
    for (const command of ['i', 'f', 'v', 'v']) await typeLine(guest, command);
    const grid = await waitForGrid(guest, (g) => g.mode === 2, 'mode 13');
    assert.deepEqual([grid.rows, grid.cols], [25, 40]);
    const canvas = await canvasAgainstPicture(guest, []);
    assert.deepEqual(canvas.canvas, [320, 200]);
    assert.deepEqual(canvas.picture, canvas.canvas);
    assert.equal(canvas.differing, 0);
    assert.equal(canvas.scale, 4);
    await guest.close();
  });

  await t.test('at other sizes and device pixel ratios the letterbox and the cursor fit', async () => {
    const sized = await browser.newPage();
    await atLoginBox(sized);
    // The room is the window above the status line's 24 pixels, in device pixels; the
    // login's 640x400 picture at the largest whole scale in it, centred, the odd pixel of
    // a leftover right and below: rooms that such a scale fills (fit_test.mjs has the others).
    const cases = [
      { viewport: { width: 700, height: 500, deviceScaleFactor: 1 }, scale: 1, x: 30, y: 38 },
      { viewport: { width: 1100, height: 800, deviceScaleFactor: 1.25 }, scale: 2, x: 47, y: 85 },
      { viewport: { width: 1000, height: 700, deviceScaleFactor: 2 }, scale: 3, x: 40, y: 76 },
      { viewport: { width: 1000, height: 700, deviceScaleFactor: 3 }, scale: 4, x: 220, y: 214 },
    ];
    const kCursorAtName = { x: 312, y: 110, width: 8, height: 2 };
    for (const placement of cases) {
      const { width, height, deviceScaleFactor: ratio } = placement.viewport;
      const what = `${width}x${height} at ${ratio}`;
      await sized.setViewport(placement.viewport);
      await nextFrames(sized);
      await holdBlink(sized, 0);
      const screen = await screenAgainstPicture(sized, placement, kCursorAtName);
      assert.deepEqual(screen.size, [Math.floor(width * ratio), Math.floor(height * ratio)], what);
      assert.equal(screen.differing, 0, `${what}: first ${JSON.stringify(screen.first)}`);
      const statusTop = await sized.$eval('#status', (line) => line.getBoundingClientRect().top);
      assert.equal(Math.round(statusTop * ratio), placement.y + 400 * placement.scale, what);
    }
    // Lit for the first half of each 1.07 s, dark for the second, ten times; then lit for
    // good, also where a blink that went on would be dark.
    const blinkFromItsStart = [[530, '1'], [540, '0'], [1065, '0'], [1075, '1'], [10690, '0']];
    for (const [at, opacity] of [...blinkFromItsStart, [11300, '1']]) {
      await holdBlink(sized, at);
      assert.equal(await cursorOpacity(sized), opacity, `${at} ms into the blink`);
    }
    // A key that moves the cursor lights it at once, and blinks it afresh after its end.
    await holdBlink(sized, 800);
    await sized.keyboard.type('V');
    await waitForGrid(sized, shows(7, 40, 'V'), 'the V');
    await nextFrames(sized);
    assert.equal(await cursorOpacity(sized), '1');
    await holdBlink(sized, 11300);
    await sized.keyboard.type('a');
    await waitForGrid(sized, shows(7, 41, 'a'), 'the a');
    await holdBlink(sized, 800);
    assert.equal(await cursorOpacity(sized), '0', 'the moved cursor blinks again');
    await sized.close();
  });

  await t.test('a paste is typed at the prompt, as far as the line takes it', async () => {
    await browser.defaultBrowserContext().overridePermissions(server.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const pasting = await browser.newPage();
    await atLoginBox(pasting);
    // Ctrl+V is the browser's paste, which the page types.
    const paste = async (text) => {
      await pasting.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
      await pressWith(pasting, 'Control', 'v');
    };
    // The leader's login in one paste, each line ended with CR LF, which is one Enter: a
    // second would be a key too many on the way. The pasted password leaves the program's
    // memory as a typed one does.
    await paste(`Vald\r\nLeader\r\n${kPassword}\r\n`);
    await waitForGrid(pasting, shows(12, 35, 'APPROVED!'), 'the approval');
    assert.ok(!(await memoryHolds(pasting, kPassword.slice(1))), 'the password is in memory');
    await pasting.keyboard.press('Escape');
    await waitForGrid(pasting, shows(13, 3, 'Top secret'), 'the member desktop');

    // 255 letters the line can hold, then what it must refuse.
    let kept = '';
    for (let i = 0; i < 255; ++i) kept += String.fromCharCode(97 + (i % 26));
    await paste(kept + 'X'.repeat(100000 - kept.length));
    await waitForGrid(pasting, (g) => textFrom(g, 2, 78, 255) === kept, 'the 255 letters', 20000);
    assert.ok(!glyphs(await shownGrid(pasting), [1, 1, 30, 80]).includes('X'));
    // The next key is taken: Backspace takes the last letter back.
    await pasting.keyboard.press('Backspace');
    await waitForGrid(pasting, (g) => textFrom(g, 2, 78, 255) === `${kept.slice(0, 254)} `,
      'the line without its last letter', 20000);
    assert.deepEqual(await cursorCell(pasting), { row: 6, col: 12 });
    await pasting.close();
  });

  await t.test('opened from the disk, the page says that it needs a web server', async () => {
    const fromDisk = await browser.newPage();
    const messages = [];
    fromDisk.on('console', (message) => messages.push(message.text()));
    await fromDisk.goto(`file://${path.resolve(site, 'index.html')}`);
    const status = await fromDisk.$eval('#status', (line) => line.textContent);
    assert.match(status, /needs a web server/);
    assert.deepEqual(messages, []);
    await fromDisk.close();
  });

  await t.test('the password is in neither the page nor the console', async () => {
    assert.ok(!(await page.evaluate(() => document.documentElement.outerHTML)).includes(kPassword));
    // The page's fields, Brix's own and the soft keyboard's, hold nothing.
    assert.deepEqual(await page.$$eval('input, textarea',
      (fields) => fields.map((field) => [field.id, field.value])), [['line', ''], ['typing', '']]);
    assert.deepEqual(consoleMessages, []);
  });
});
