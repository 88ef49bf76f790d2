// The page of build/web/ (make web) in headless Chromium: how long to its first picture, cold (a new
// profile) and warm (its worker active), beside a static page of the same bytes whose one
// script draws a 640x400 canvas; the bytes of each file, raw and compressed; and how much
// of the page's main thread the program takes while it waits at a prompt (the cursor
// blinking, then once its blink has stopped) and while the Clock runs, from Chromium's own
// counters (TaskDuration: seconds the thread was busy).
// Usage: node bench/web_bench.mjs [site folder, build/web] [chromium]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, serveFolder, shownGrid } from '../tests/web/harness.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = process.argv[2] ?? path.join(root, 'build', 'web');
const chromium = process.argv[3] ?? '/usr/bin/chromium';
const kSeconds = 5;
const kLoads = 9;
// What the page loads before its first picture: itself, with the scripts inside, the
// program's WebAssembly and the fonts.
const kFirstPictureFiles = ['index.html', 'brix.wasm', 'font-8x16.psf', 'font-8x8.psf'];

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

const sizeOf = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
const kilobytes = (bytes) => (bytes === null ? '-' : (bytes / 1024).toFixed(1)).padStart(8);

// Each file of the folder as a server hands it out: raw, and the gzip and brotli files
// that make web writes beside it for servers that send those (a file without them, such
// as a PNG icon, goes raw either way).
function printSizes() {
  const files = fs.readdirSync(site).filter((name) => !/\.(gz|br)$/.test(name)).sort();
  const first = [0, 0, 0];
  const all = [0, 0, 0];
  console.log(`${'KiB'.padStart(30)}${'gzip'.padStart(8)}${'brotli'.padStart(8)}`);
  for (const name of files) {
    const file = path.join(site, name);
    const raw = sizeOf(file);
    const sizes = [raw, sizeOf(`${file}.gz`), sizeOf(`${file}.br`)];
    console.log(`${name.padEnd(22)}${sizes.map(kilobytes).join('')}`);
    sizes.map((size) => size ?? raw).forEach((size, at) => {
      all[at] += size;
      if (kFirstPictureFiles.includes(name)) first[at] += size;
    });
  }
  console.log(`${'before the picture'.padEnd(22)}${first.map(kilobytes).join('')}`);
  console.log(`${'the whole folder'.padEnd(22)}${all.map(kilobytes).join('')}`);
}

// The static page: as many bytes as the page loads before its first picture, in an HTML
// file and one script, which draws a 640x400 canvas (a picture of the same size) at once.
function makeStaticSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brix-static-page-'));
  const html = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Static</title>' +
    '</head><body><canvas id="screen" width="640" height="400"></canvas>' +
    '<script src="draw.js"></script></body></html>\n';
  const draw = `'use strict';
const canvas = document.getElementById('screen');
const image = new ImageData(canvas.width, canvas.height);
for (let at = 0; at < image.data.length; at += 4) image.data.set([0, 170, 170, 255], at);
canvas.getContext('2d').putImageData(image, 0, 0);
window.firstPictureAt = performance.now();
`;
  const total = kFirstPictureFiles.reduce((sum, name) => sum + sizeOf(path.join(site, name)), 0);
  const padding = total - html.length - draw.length - '//\n'.length;
  fs.writeFileSync(path.join(folder, 'index.html'), html);
  fs.writeFileSync(path.join(folder, 'draw.js'), `${draw}//${'x'.repeat(Math.max(0, padding))}\n`);
  return { folder, bytes: total };
}

// The first picture's time after the navigation began, in a page of a new profile and,
// once the site's worker (where it has one) controls that page, in a second page.
async function coldAndWarm(url, shown, { worker }) {
  const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
  try {
    const cold = await browser.newPage();
    await cold.goto(url);
    await cold.waitForFunction(shown);
    const coldAt = await cold.evaluate(shown);
    if (worker) {
      await cold.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 10000 });
    }
    const warm = await browser.newPage();
    await warm.goto(url);
    await warm.waitForFunction(shown);
    return [coldAt, await warm.evaluate(shown)];
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const shownList = (values) => values.map((ms) => ms.toFixed(0)).join(', ');

printSizes();
const server = await serveFolder(site);
const still = makeStaticSite();
const stillServer = await serveFolder(still.folder);
const pageShown = () => (typeof Module === 'undefined' ? null : Module.page.firstPictureAt);
const stillShown = () => window.firstPictureAt ?? null;
const times = { page: [[], []], still: [[], []] };
try {
  // Side by side, load for load, so that whatever else the machine does falls on both.
  for (let i = 0; i < kLoads; ++i) {
    const [pageCold, pageWarm] = await coldAndWarm(server.url, pageShown, { worker: true });
    const [stillCold, stillWarm] = await coldAndWarm(stillServer.url, stillShown, { worker: false });
    times.page[0].push(pageCold);
    times.page[1].push(pageWarm);
    times.still[0].push(stillCold);
    times.still[1].push(stillWarm);
  }
} finally {
  stillServer.close();
  fs.rmSync(still.folder, { recursive: true });
}
console.log(`first picture after the navigation began, medians of ${kLoads} loads;` +
  ` the static page ${(still.bytes / 1024).toFixed(0)} KiB, one script, a 640x400 canvas:`);
['cold (a new profile)', 'warm (the worker active)'].forEach((what, at) => {
  const page = median(times.page[at]);
  const staticPage = median(times.still[at]);
  console.log(`  ${what}: the page ${page.toFixed(1)} ms, the static page ${staticPage.toFixed(1)} ms,` +
    ` ratio ${(page / staticPage).toFixed(2)} (the page ${shownList(times.page[at])};` +
    ` static ${shownList(times.still[at])})`);
});

// How long the login takes to answer, from the Enter after the password to its verdict: the
// leader's account has two stored hashes, and the login asks about both, so that this is two
// checks, right or wrong alike. Each in a page of its own, whose first picture is out.
async function loginAnswer(password, verdict) {
  const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => Module.page.firstPictureAt !== null);
    await page.keyboard.type(`Vald\nLeader\n${password}`);
    const start = performance.now();
    await page.keyboard.press('Enter');
    await waitForText(page, 12, 35, verdict);
    return performance.now() - start;
  } finally {
    await browser.close();
  }
}
const answers = { right: [], wrong: [] };
for (let i = 0; i < kLoads; ++i) {
  answers.right.push(await loginAnswer('vortex', 'APPROVED!'));
  answers.wrong.push(await loginAnswer('vortez', 'Wrong User Info!'));
}
console.log(`the login's answer to a password, two checks of scrypt (N = 2^14, r = 8, p = 1),` +
  ` medians of ${kLoads}: right ${median(answers.right).toFixed(0)} ms` +
  ` (${shownList(answers.right)}), wrong ${median(answers.wrong).toFixed(0)} ms` +
  ` (${shownList(answers.wrong)})`);

const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
try {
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
