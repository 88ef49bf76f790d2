// The page of build/web/ (make web) in headless Chromium: how long to the first picture, and how much
// of the page's main thread the program takes while it waits at a prompt (the cursor
// blinking, then once its blink has stopped) and while the Clock runs, from Chromium's own
// counters (TaskDuration: seconds the thread was busy).
// Usage: node bench/web_bench.mjs [site folder, build/web] [chromium]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, serveFolder, shownGrid } from '../tests/web/harness.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = process.argv[2] ?? path.join(root, 'build', 'web');
const chromium = process.argv[3] ?? '/usr/bin/chromium';
const kSeconds = 5;
const kLoads = 5;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function busyShare(page) {
  const before = await page.metrics();
  await sleep(kSeconds * 1000);
  const after = await page.metrics();
  return (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

async function waitForText(page, row, col, text) {
  for (;;) {
    const grid = await shownGrid(page);
    if (grid.rows > 0) {
      let shown = '';
      for (let i = 0; i < text.length; ++i) {
        shown += String.fromCharCode(grid.cells[2 * ((row - 1) * grid.cols + col - 1 + i)]);
      }
      if (shown === text) return;
    }
    await sleep(20);
  }
}

const server = await serveFolder(site);
const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
try {
  const firsts = [];
  for (let i = 0; i < kLoads; ++i) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => Module.page.firstPictureAt !== null);
    firsts.push(await page.evaluate(() => Module.page.firstPictureAt));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first picture after the navigation began: median ${firsts[kLoads >> 1].toFixed(0)} ms` +
    ` (${firsts.map((ms) => ms.toFixed(0)).join(', ')})`);

  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => Module.page.firstPictureAt !== null);
  await sleep(500);
  console.log(`main thread busy at the login prompt: ${(100 * await busyShare(page)).toFixed(2)} %` +
    ` over ${kSeconds} s`);
  // The cursor blinks for 10.7 s after it appears, then stays lit.
  await page.waitForFunction(() => Module.page.blink.playState === 'finished', { timeout: 15000 });
  console.log(`main thread busy at the login prompt, the blink stopped: ${(100 * await busyShare(page)).toFixed(2)} %` +
    ` over ${kSeconds} s`);

  await page.keyboard.type('guest\n');
  await waitForText(page, 11, 30, 'Wecome Guest!');
  await page.keyboard.press('Escape');
  await waitForText(page, 4, 26, 'Being a guest');
  await page.keyboard.press('Escape');
  await waitForText(page, 26, 64, 'Time came here:');
  await page.keyboard.type('a\nc\n');
  await waitForText(page, 9, 19, 'Hold ALT press 1');
  console.log(`main thread busy while the Clock runs: ${(100 * await busyShare(page)).toFixed(2)} %` +
    ` over ${kSeconds} s`);
} finally {
  await browser.close();
  server.close();
}
