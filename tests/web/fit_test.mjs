// The page on screens of every shape: the picture wholly inside the viewport at the scale
// its letterbox gives, refitted as the viewport changes, and a tab in the background that
// wakes nothing until it comes back.
//
// BRIX_SITE: the folder that make web builds; BRIX_CHROMIUM: the browser.
import assert from 'node:assert/strict';
import test from 'node:test';

import { launchChromium, serveFolder, waitForRow } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';

const kPhone = { isMobile: true, hasTouch: true };
// The row of keys on a touch screen, in CSS pixels: its buttons' 36 and 4 above and below.
const kRowHeight = 44;
// Worked out by hand for the login's 640x400 picture, in device pixels. The room is the
// viewport times its ratio, less the status line's 24 CSS pixels and on a touch screen the
// row's 44; a whole scale stands where it reaches three quarters of the room's width or
// height, otherwise the picture fills the side that runs out first, the other rounded
// down, centred, an odd pixel of the bars right and below.
const kViewports = [
  // 1080x1716: 1 would fill 59 % of the width.
  { viewport: { width: 360, height: 640, deviceScaleFactor: 3, ...kPhone },
    placed: { x: 0, y: 520, width: 1080, height: 675 } },
  // 1170x2328: 55 %.
  { viewport: { width: 390, height: 844, deviceScaleFactor: 3, ...kPhone },
    placed: { x: 0, y: 798, width: 1170, height: 731 } },
  // 2532x966: 2 fills 83 % of the height.
  { viewport: { width: 844, height: 390, deviceScaleFactor: 3, ...kPhone },
    placed: { x: 626, y: 83, width: 1280, height: 800 } },
  // 1536x1912: 2 fills 83 % of the width.
  { viewport: { width: 768, height: 1024, deviceScaleFactor: 2, ...kPhone },
    placed: { x: 128, y: 556, width: 1280, height: 800 } },
  // 1707x930: 2 fills 86 % of the height.
  { viewport: { width: 1366, height: 768, deviceScaleFactor: 1.25 },
    placed: { x: 213, y: 65, width: 1280, height: 800 } },
  // 1920x1056: 2 fills 76 % of the height.
  { viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 },
    placed: { x: 320, y: 128, width: 1280, height: 800 } },
  // 500x276, smaller than the picture: 276 high, 441.6 wide, never cut.
  { viewport: { width: 500, height: 300, deviceScaleFactor: 1 },
    placed: { x: 29, y: 0, width: 441, height: 276 } },
];
// The cursor after the login's "Name:", in the picture's pixels.
const kCursorAtName = { x: 312, y: 110, width: 8, height: 2 };

const nextFrames = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve))));

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function atLoginBox(page, url) {
  await page.goto(url);
  await waitForRow(page, 7, /Name:/, 'the login box');
  // The cursor lit, its blink held at its start.
  await nextFrames(page);
  await page.$eval('#cursor', (cursor) => {
    for (const blink of cursor.getAnimations()) {
      blink.pause();
      blink.currentTime = 0;
    }
  });
}

// The row's height that a viewport shows, in device pixels: none without touch.
const rowHeight = (viewport) => (viewport.hasTouch ? kRowHeight * viewport.deviceScaleFactor : 0);

// Where the canvas, the status line and the row stand, in device pixels of the viewport.
async function placement(page) {
  await nextFrames(page);
  return page.evaluate(() => {
    const ratio = devicePixelRatio;
    const canvas = document.querySelector('canvas').getBoundingClientRect();
    const status = document.getElementById('status').getBoundingClientRect();
    const keys = document.getElementById('keys').getBoundingClientRect();
    return {
      x: canvas.left * ratio,
      y: canvas.top * ratio,
      width: canvas.width * ratio,
      height: canvas.height * ratio,
      statusTop: status.top * ratio,
      statusBottom: status.bottom * ratio,
      rowTop: keys.top * ratio,
      rowBottom: keys.bottom * ratio,
      viewport: [innerWidth * ratio, innerHeight * ratio],
      // A phone shows a page wider than its screen zoomed out, or lets it be swiped aside.
      widened: innerWidth > visualViewport.width ||
        document.documentElement.scrollWidth > visualViewport.width,
    };
  });
}

function assertPlaced(shown, placed, row, what) {
  for (const side of ['x', 'y', 'width', 'height']) {
    assert.ok(Math.abs(shown[side] - placed[side]) < 0.01,
      `${what}: ${side} ${shown[side]}, not ${placed[side]}`);
  }
  // Wholly inside, the status line under it, and that inside too. Layout places the line
  // on 64ths of a CSS pixel.
  const where = `${what}: ${JSON.stringify(shown)}`;
  assert.ok(!shown.widened && shown.x >= 0 && shown.y >= 0, where);
  assert.ok(shown.x + shown.width <= shown.viewport[0] + 0.01, where);
  assert.ok(Math.abs(shown.statusTop - (placed.y + placed.height)) < 0.05, where);
  // The row, where there is one, under the status line and inside as well.
  assert.ok(Math.abs(shown.rowBottom - shown.rowTop - row) < 0.05, where);
  const bottom = row > 0 ? shown.rowBottom : shown.statusBottom;
  assert.ok(row === 0 || Math.abs(shown.rowTop - shown.statusBottom) < 0.05, where);
  assert.ok(bottom <= shown.viewport[1] + 0.05, where);
}

// The screenshot against the program's picture placed where expected, each device pixel
// the picture's pixel under its centre, the lit cursor over it, black everywhere else:
// the number of pixels that differ, and the first of them. At a scale that is not whole a
// centre can fall next to the edge of a picture's pixel, and the browser's sampling may
// take the pixel beyond it: within a 32nd of a pixel of an edge either is right. The rows
// of device pixels from `row`'s top to its bottom, where the row of keys stands, are left
// out.
async function screenAgainstPicture(page, placed, lit, row) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (screenshot, { x, y, width, height }, cursor, keys) => {
    const bitmap = await createImageBitmap(
      await (await fetch(`data:image/png;base64,${screenshot}`)).blob());
    const copy = new OffscreenCanvas(bitmap.width, bitmap.height)
      .getContext('2d', { willReadFrequently: true });
    copy.drawImage(bitmap, 0, 0);
    const shown = copy.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const pictureWidth = Module._brix_picture_width();
    const pictureHeight = Module._brix_picture_height();
    const pixels = Module._brix_picture_pixels();
    const picture = Module.HEAPU8.subarray(pixels, pixels + pictureWidth * pictureHeight * 4);
    const inside = (at, from, length) => at >= from && at < from + length;
    const kSlack = 1 / 32;
    // The picture's pixels that a screen pixel's centre may take along one side.
    const near = (at, from, length, pictureLength) => {
      const centre = ((at + 0.5 - from) * pictureLength) / length;
      return [...new Set([centre - kSlack, centre, centre + kSlack].map(Math.floor))]
        .filter((pixel) => pixel >= 0 && pixel < pictureLength);
    };
    const colourAt = (px, py) => {
      if (inside(px, cursor.x, cursor.width) && inside(py, cursor.y, cursor.height)) {
        return [0xaa, 0xaa, 0xaa];
      }
      const at = (py * pictureWidth + px) * 4;
      return Array.from(picture.subarray(at, at + 3));
    };
    let differing = 0;
    let first = null;
    for (let sy = 0; sy < bitmap.height; ++sy) {
      if (sy + 1 > keys.top && sy < keys.bottom) continue;
      const rows = inside(sy, y, height) ? near(sy, y, height, pictureHeight) : [];
      for (let sx = 0; sx < bitmap.width; ++sx) {
        const columns = rows.length > 0 && inside(sx, x, width) ?
          near(sx, x, width, pictureWidth) : [];
        const expected = columns.length > 0 ?
          rows.flatMap((py) => columns.map((px) => colourAt(px, py))) : [[0, 0, 0]];
        const at = (sy * bitmap.width + sx) * 4;
        if (expected.some((colour) => colour.every((value, i) => shown[at + i] === value))) {
          continue;
        }
        if (differing++ === 0) {
          first = { at: [sx, sy], shows: Array.from(shown.subarray(at, at + 3)), expected };
        }
      }
    }
    return { size: [bitmap.width, bitmap.height], differing, first };
  }, png, placed, lit, row);
}

test('the page fits every viewport', async (t) => {
  const server = await serveFolder(site);
  const browser = await launchChromium(chromium, null);
  t.after(async () => {
    await browser.close();
    server.close();
  });

  await t.test('each viewport shows the whole picture at the scale of its room', async () => {
    for (const { viewport, placed } of kViewports) {
      const what = `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}`;
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await atLoginBox(page, server.url);
      const shown = await placement(page);
      assertPlaced(shown, placed, rowHeight(viewport), what);
      const screen = await screenAgainstPicture(page, placed, kCursorAtName,
        { top: shown.rowTop, bottom: shown.rowBottom });
      assert.deepEqual(screen.size, [Math.round(viewport.width * viewport.deviceScaleFactor),
        Math.round(viewport.height * viewport.deviceScaleFactor)], what);
      assert.equal(screen.differing, 0, `${what}: first ${JSON.stringify(screen.first)}`);
      await page.close();
    }
  });

  await t.test('a turn of the phone and its soft keyboard refit the picture', async () => {
    const [, upright, landscape] = kViewports;
    const page = await browser.newPage();
    await page.setViewport(upright.viewport);
    await atLoginBox(page, server.url);
    const row = rowHeight(upright.viewport);
    assertPlaced(await placement(page), upright.placed, row, 'upright');
    await page.setViewport(landscape.viewport);
    assertPlaced(await placement(page), landscape.placed, row, 'turned');
    await page.setViewport(upright.viewport);
    assertPlaced(await placement(page), upright.placed, row, 'upright again');
    // The keyboard leaves 390x250 CSS pixels, 1170x546 of room: 546 high, 873.6 wide.
    await page.setViewport({ ...upright.viewport, height: 250 });
    assertPlaced(await placement(page), { x: 148, y: 0, width: 873, height: 546 }, row,
      'over the keyboard');
    await page.close();
  });
});

// The Clock's row: the time as the Clock shows it, its seconds last.
const kClockTime = /\d?\d:\d\d [AP]M (\d\d)/;

test('a tab in the background wakes nothing and shows the right second on its return',
  async (t) => {
    const server = await serveFolder(site);
    const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
    t.after(async () => {
      await browser.close();
      server.close();
    });
    const page = await browser.newPage();
    await page.goto(server.url);
    await waitForRow(page, 7, /Name:/, 'the login box');
    for (const line of ['Vald', 'Leader', 'vortex']) await typeLine(page, line);
    await waitForRow(page, 12, /APPROVED!/, 'the approval');
    await page.keyboard.press('Escape');
    await waitForRow(page, 26, /Time came here:/, 'the member desktop');
    await typeLine(page, 'a');
    await typeLine(page, 'c');
    await waitForRow(page, 6, kClockTime, 'the Clock');

    const front = await browser.newPage();
    await front.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    // From then on, every picture the program hands the page, whether its second was the
    // wall clock's (at the return, or when shown, as the program reads the clock between
    // the two), and whether it came within the task of the tab's return: from the return's
    // event, before the page's own handler, until a timer of no delay set then runs, which
    // it does after every promise that the return resolved and before any timer that the
    // page sets later. Before the tab was hidden the Clock ticked as it should.
    await page.evaluate((time) => {
      const pattern = new RegExp(time);
      const log = { shows: [], returning: false, returnSecond: null };
      globalThis.fitLog = log;
      window.addEventListener('visibilitychange', () => {
        if (document.hidden) return;
        log.returning = true;
        log.returnSecond = new Date().getSeconds();
        setTimeout(() => { log.returning = false; });
      }, true);
      const show = Module.page.show;
      Module.page.show = function (...args) {
        const cells = Module._brix_shown_cells();
        const cols = Module._brix_shown_cols();
        const row = Module.HEAPU8.subarray(cells + 5 * cols * 2, cells + 6 * cols * 2)
          .filter((_, at) => at % 2 === 0);
        const seconds = Number(pattern.exec(String.fromCharCode(...row))?.[1]);
        const right = seconds === log.returnSecond || seconds === new Date().getSeconds();
        log.shows.push({ returning: log.returning, right });
        return show.apply(this, args);
      };
    }, kClockTime.source);
    await new Promise((resolve) => setTimeout(resolve, 2500));
    assert.deepEqual(await page.evaluate(() => fitLog.shows), [], 'the hidden Clock ticked');

    await page.bringToFront();
    await page.waitForFunction(() => fitLog.shows.length > 0);
    const [first] = await page.evaluate(() => fitLog.shows);
    assert.ok(first.returning, 'the Clock waited for a timer of its own after the tab came back');
    assert.ok(first.right, 'the Clock came back at another second');
    await front.close();
  });
