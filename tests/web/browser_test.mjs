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

// Whether the program's memory holds the text anywhere, as bytes.
async function memoryHolds(page, text) {
  return page.evaluate((bytes) => {
    const memory = Module.HEAPU8;
    for (let at = memory.indexOf(bytes[0]); at >= 0; at = memory.indexOf(bytes[0], at + 1)) {
      if (bytes.every((byte, i) => memory[at + i] === byte)) return true;
    }
    return false;
  }, Array.from(Buffer.from(text)));
}

// The cell that the cursor stands in over the canvas, or null when it is hidden.
async function cursorCell(page) {
  return page.evaluate(() => {
    const cursor = document.getElementById('cursor');
    if (getComputedStyle(cursor).display === 'none') return null;
    const canvas = document.querySelector('canvas');
    const unit = canvas.clientWidth / canvas.width;
    const cellHeight = Module._brix_picture_height() / Module._brix_shown_rows();
    const at = cursor.getBoundingClientRect();
    const origin = canvas.getBoundingClientRect();
    return {
      row: Math.round((at.bottom - origin.top) / (unit * cellHeight)),
      col: Math.round((at.left - origin.left) / (unit * 8)) + 1,
    };
  });
}

test('Brix in headless Chromium', async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run make web`);
  const server = await serveFolder(site);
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
    await guest.goto(server.url);
    await waitForGrid(guest, (g) => glyphs(g, pictures.loginBox.region) === pictures.loginBox.glyphs,
      'the login box');
    await typeLine(guest, 'guest');
    await waitForGrid(guest, shows(11, 30, 'Wecome Guest!'), 'the greeting');
    await guest.keyboard.press('Escape');
    await waitForGrid(guest, shows(4, 26, 'Being a guest'), 'the guest notice');
    await guest.keyboard.press('Escape');
    await waitForGrid(guest, shows(26, 64, 'Time came here:'), 'the guest desktop');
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
    assert.equal(await page.evaluate(() => document.querySelectorAll('input, textarea').length), 0);
    assert.deepEqual(consoleMessages, []);
  });
});
