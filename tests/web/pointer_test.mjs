// Pointing at the picture: a click with a mouse or a tap with a finger on a label does what
// typing its keys does, the mouse pointer is a hand over a label and not beside it, and a
// tap on a label leaves the soft keyboard down.
//
// BRIX_SITE: the folder that make web builds; BRIX_CHROMIUM: the browser.
import assert from 'node:assert/strict';
import test from 'node:test';

import { launchChromium, serveFolder, shownGrid, rowText, waitForRow } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';

const kLaptop = { width: 1366, height: 768, deviceScaleFactor: 1 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kEndedLine = 'Brix has ended. Reload the page to start it again.';

// The middle of a grid cell on the page, in CSS pixels, from where the canvas stands.
async function cellPoint(page, row, col) {
  return page.evaluate((r, c) => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    const cols = Module._brix_shown_cols();
    const rows = Module._brix_shown_rows();
    return [box.left + ((c - 0.5) / cols) * box.width, box.top + ((r - 0.5) / rows) * box.height];
  }, row, col);
}

const typingFocused = (page) => page.evaluate(() => document.activeElement?.id === 'typing');
const pointerLook = (page) => page.$eval('canvas', (canvas) => getComputedStyle(canvas).cursor);

async function openPage(t, viewport) {
  const server = await serveFolder(site);
  const browser = await launchChromium(chromium, viewport);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await waitForRow(page, 7, /Name:/, 'the login box');
  return { page, errors };
}

// Waits until no row of the grid matches the pattern.
async function waitForNoRow(page, row, pattern, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const grid = await shownGrid(page);
    if (grid.rows > 0 && !pattern.test(rowText(grid, row))) return;
    assert.ok(Date.now() < until, `waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// The guest's name typed; then by presses alone, with `press` (a click or a tap) at a
// cell: through the greeting and the notice, to the Clock and back, then File, Exit and
// the Y of "(Y or N)". After each press on a label `afterLabel` looks at the page.
async function guestByPresses(page, press, afterLabel) {
  await page.keyboard.type('guest');
  await page.keyboard.press('Enter');
  await waitForRow(page, 11, /Wecome Guest!/, 'the greeting');
  // Each wait ends at a press anywhere on the picture.
  for (let presses = 0; presses < 10; ++presses) {
    const grid = await shownGrid(page);
    if (/Time came here:/.test(rowText(grid, 26))) break;
    await press(13, 40);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  await waitForRow(page, 26, /Time came here:/, 'the guest desktop');

  const steps = [
    [19, 48, () => waitForRow(page, 9, /Applications/, 'the Applications window')],
    [16, 34, () => waitForRow(page, 9, /Hold ALT press 1 then B to go back/, 'the Clock')],
    [9, 52, () => waitForNoRow(page, 9, /Hold ALT/, 'the desktop after the Clock')],
    [2, 2, () => waitForRow(page, 7, /Exit/, 'the File menu')],
    [7, 8, () => waitForRow(page, 13, /Exit\?/, 'the Exit box')],
  ];
  for (const [row, col, brought] of steps) {
    await press(row, col);
    await brought();
    await afterLabel();
  }
  await press(16, 29);
  await page.waitForFunction((line) => document.getElementById('status').textContent === line,
    { timeout: 10000 }, kEndedLine);
}

test('with a mouse at 1366x768: the guest to the Clock, back, and out by clicks alone',
  async (t) => {
    const { page, errors } = await openPage(t, kLaptop);
    const click = async (row, col) => {
      const [x, y] = await cellPoint(page, row, col);
      await page.mouse.click(x, y);
    };
    await guestByPresses(page, click, async () => {});
    assert.deepEqual(errors, []);
  });

test('with a mouse: a hand over a label, none beside it, and the picture unchanged',
  async (t) => {
    const { page } = await openPage(t, kLaptop);
    await page.keyboard.type('guest');
    await page.keyboard.press('Enter');
    await page.keyboard.press('g');
    await page.keyboard.press('Escape');
    await waitForRow(page, 26, /Time came here:/, 'the guest desktop');
    const move = async (row, col) => {
      const [x, y] = await cellPoint(page, row, col);
      await page.mouse.move(x, y);
    };
    const before = await shownGrid(page);
    for (const [row, col, hand] of [[19, 37, true], [19, 48, true], [19, 49, false],
      [2, 2, true], [2, 6, false], [15, 40, false]]) {
      await move(row, col);
      assert.equal(await pointerLook(page), hand ? 'pointer' : 'auto', `row ${row}, column ${col}`);
    }
    assert.deepEqual(await shownGrid(page), before, 'the pointer changed the picture');
  });

test('with a finger at 390x844: the same by taps, none of them on a label or at a wait ' +
  'bringing up the soft keyboard', async (t) => {
  const { page, errors } = await openPage(t, kPhone);
  const tap = async (row, col) => {
    const [x, y] = await cellPoint(page, row, col);
    await page.touchscreen.tap(x, y);
  };
  await guestByPresses(page, tap, async () => {
    assert.equal(await typingFocused(page), false, 'a tap on a label focused the field');
  });
  assert.deepEqual(errors, []);
});

test('with a finger: a tap where a line is typed, or beside every label, brings up the soft ' +
  'keyboard', async (t) => {
  const { page } = await openPage(t, kPhone);
  const tap = async (row, col) => {
    const [x, y] = await cellPoint(page, row, col);
    await page.touchscreen.tap(x, y);
  };
  await tap(7, 40);
  assert.ok(await typingFocused(page), 'the name field brought up no keyboard');
  await page.keyboard.type('guest');
  await page.keyboard.press('Enter');
  await page.keyboard.press('g');
  await page.keyboard.press('Escape');
  await waitForRow(page, 26, /Time came here:/, 'the guest desktop');
  await page.evaluate(() => document.activeElement.blur());
  await tap(15, 40);
  assert.ok(await typingFocused(page), 'a tap beside the labels brought up no keyboard');
  const grid = await shownGrid(page);
  assert.equal(rowText(grid, 2).slice(67, 78), 'Command:?  ', 'the tap typed something');
});
