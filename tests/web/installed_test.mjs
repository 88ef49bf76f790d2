// The page installed: its manifest, its service worker, which keeps its files so that it
// opens with no server after one visit and takes a rebuilt folder's files on a later one,
// and its full-screen control.
//
// BRIX_SITE: the folder that make web builds; BRIX_PICTURES: the program that prints the
// console tests' pictures; BRIX_CHROMIUM: the browser; BRIX_STAMP: the build's script that
// writes the folder's version into its worker.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';

import { launchChromium, serveFolder, shownGrid } from './harness.mjs';

const site = process.env.BRIX_SITE;
const pictures = JSON.parse(execFileSync(process.env.BRIX_PICTURES, { encoding: 'utf8' }));
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';
const stamp = process.env.BRIX_STAMP;

function loginBoxShown(grid) {
  if (grid.rows === 0) return false;
  const [top, left, bottom, right] = pictures.loginBox.region;
  let text = '';
  for (let row = top; row <= bottom; ++row) {
    for (let col = left; col <= right; ++col) {
      text += pictures.glyphTexts[grid.cells[2 * ((row - 1) * grid.cols + col - 1)]];
    }
    text += '\n';
  }
  return text === pictures.loginBox.glyphs;
}

async function waitForLoginBox(page) {
  const until = Date.now() + 10000;
  while (!loginBoxShown(await shownGrid(page))) {
    const status = await page.$eval('#status', (line) => line.textContent);
    assert.ok(Date.now() < until, `no login box; the status line says "${status}"`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// The version that the build wrote into the folder's worker.
function versionOf(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
  return worker.match(/^const kVersion = '([0-9a-f]+)';$/m)[1];
}

// Once the worker of that version controls the page and the others' files are gone.
async function waitForKept(page, version) {
  await page.waitForFunction(async (wanted) => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller !== null &&
      names.length === 1 && names[0] === `brix-${wanted}`;
  }, { timeout: 10000, polling: 50 }, version);
}

// Each icon as the page fetches it, or as the worker keeps it: its type, and for a PNG (its
// signature, then the IHDR chunk first) the width and height that its header gives, as a
// manifest writes sizes.
async function fetchIcons(page, icons, { kept = false } = {}) {
  return page.evaluate((list, fromCache) => Promise.all(list.map(async (src) => {
    const response = fromCache ? await caches.match(src) : await fetch(src);
    if (!response) return { src, missing: true };
    const header = new DataView(await response.arrayBuffer(), 0, 24);
    const text = (from, to) => String.fromCharCode(
      ...Array.from({ length: to - from }, (_, i) => header.getUint8(from + i)));
    const png = header.getUint32(0) === 0x89504e47 && text(12, 16) === 'IHDR';
    return {
      src,
      type: response.headers.get('content-type'),
      sizes: png ? `${header.getUint32(16)}x${header.getUint32(20)}` : null,
    };
  })), icons, kept);
}

async function assertServerDown(url) {
  await assert.rejects(fetch(url), 'the server still answers');
}

test('after one visit the page opens with no server, and a rebuilt folder replaces it', async (t) => {
  // A copy of the folder, to rebuild in place of the one make web made.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brix-site-'));
  fs.cpSync(site, folder, { recursive: true });
  // Served as hosts often serve, for the browser to keep: a rebuilt folder's files must
  // still come in place of the kept ones.
  const served = { maxAge: 3600 };
  let server = await serveFolder(folder, served);
  const { url, port } = server;
  const browser = await launchChromium(chromium, { width: 1400, height: 1000 });
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });
  const page = await browser.newPage();
  let icons = [];

  await t.test('the manifest makes it an app to install', async () => {
    await page.goto(url);
    await waitForLoginBox(page);
    // The page names its manifest once its first picture is out, and Chromium reads it
    // then: asked before that, it finds the manifest's place changing under it.
    await page.waitForFunction(() => document.getElementById('manifest').hasAttribute('href'),
      { timeout: 10000, polling: 50 });
    const cdp = await page.createCDPSession();
    const until = Date.now() + 10000;
    let data = '';
    while (!data) {
      ({ data } = await cdp.send('Page.getAppManifest'));
      assert.ok(data || Date.now() < until, 'Chromium never read the manifest');
      if (!data) await new Promise((resolve) => setTimeout(resolve, 25));
    }
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, '#000000');
    assert.equal(await page.$eval('meta[name=theme-color]', (meta) => meta.content), '#000000');
    // Each icon is what it claims: the SVG any size, each PNG its size; and the home
    // screen icon of an iPhone, which the page names and no manifest.
    const claimed = manifest.icons.map(({ src, type, sizes }) =>
      ({ src, type, sizes: type === 'image/png' ? sizes : null }));
    const touchIcon = await page.$eval('link[rel=apple-touch-icon]',
      (link) => ({ src: link.getAttribute('href'), sizes: link.sizes.value }));
    claimed.push({ ...touchIcon, type: 'image/png' });
    const drawn = claimed.map(({ sizes }) => sizes);
    for (const size of ['192x192', '512x512', '180x180']) {
      assert.ok(drawn.includes(size), `no ${size} icon in ${JSON.stringify(claimed)}`);
    }
    assert.deepEqual(await fetchIcons(page, claimed.map(({ src }) => src)), claimed);
    icons = claimed;
  });

  await t.test('with the server stopped, a reload draws the login box', async () => {
    await waitForKept(page, versionOf(folder));
    server.close();
    await assertServerDown(url);
    await page.reload();
    await waitForLoginBox(page);
    assert.equal(await page.$eval('#status', (line) => line.textContent), '');
    // The worker keeps the icons too, for a home screen that takes them offline.
    assert.deepEqual(await fetchIcons(page, icons.map(({ src }) => src), { kept: true }), icons);
  });

  await t.test('a rebuilt folder is taken on the next visit, and kept in place of the old', async () => {
    const before = versionOf(folder);
    execFileSync(stamp, [folder]);
    assert.equal(versionOf(folder), before, 'the same folder stamped again has another version');
    const pageFile = path.join(folder, 'index.html');
    fs.writeFileSync(pageFile, fs.readFileSync(pageFile, 'utf8')
      .replace('<title>', '<meta name="rebuilt"><title>'));
    execFileSync(stamp, [folder]);
    const after = versionOf(folder);
    assert.notEqual(after, before, 'the rebuilt folder has the same version');

    server = await serveFolder(folder, { ...served, port });
    await page.reload();
    await waitForLoginBox(page);
    await waitForKept(page, after);
    server.close();
    await assertServerDown(url);
    await page.reload();
    await waitForLoginBox(page);
    assert.ok(await page.$('meta[name="rebuilt"]'), 'the page is the one before the rebuild');
  });
});

test('the control puts the picture in full screen and out again', async (t) => {
  const server = await serveFolder(site);
  // A window smaller than the screen, so that full screen fits the picture anew, larger.
  const browser = await launchChromium(chromium, null,
    ['--window-size=700,500', '--screen-info={1600x1200}']);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  await page.goto(server.url);
  await waitForLoginBox(page);
  const control = () => page.$eval('#fullscreen', (button) =>
    ({ shown: getComputedStyle(button).visibility === 'visible', label: button.textContent }));
  const placed = () => page.evaluate(() => {
    const { x, y, width, height } = document.getElementById('frame').getBoundingClientRect();
    return { x, y, width, height };
  });
  // The window takes its new size before the page hears of it: the resize event, which
  // fits the picture anew, comes at the next frame. So the place is waited for, and where
  // it never comes the last one is shown.
  const waitForPlaced = async (wanted) => {
    await page.waitForFunction((rect) => {
      const { x, y, width, height } = document.getElementById('frame').getBoundingClientRect();
      return x === rect.x && y === rect.y && width === rect.width && height === rect.height;
    }, { timeout: 5000, polling: 'raf' }, wanted).catch(() => {});
    assert.deepEqual(await placed(), wanted);
  };
  const inWindow = await placed();

  // Out of the picture while keys are typed, there as soon as the pointer moves.
  assert.deepEqual(await control(), { shown: false, label: 'Full screen' });
  await page.mouse.move(300, 200);
  assert.deepEqual(await control(), { shown: true, label: 'Full screen' });

  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.ok(await page.evaluate(() => document.fullscreenElement.id === 'stage' &&
    document.fullscreenElement.contains(document.getElementById('screen'))));
  // 1600x1200 above the status line's 24 pixels: the 640x400 picture twice over, centred.
  await waitForPlaced({ x: 160, y: 188, width: 1280, height: 800 });
  assert.equal((await control()).label, 'Leave full screen');
  // The control takes no key, not even those that press a button: Space and Enter go to the
  // login box with the rest, which asks the rank next.
  await page.keyboard.type('V \nL');
  await page.waitForFunction(() => {
    const row = Module._brix_shown_cells() + 2 * 7 * Module._brix_shown_cols();
    const glyphs = Module.HEAPU8.subarray(row, row + 2 * 80).filter((_, at) => at % 2 === 0);
    return glyphs.includes('L'.charCodeAt(0));
  }, { timeout: 5000 });
  assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'a key left full screen');

  await page.mouse.move(400, 300);
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await waitForPlaced(inWindow);
  assert.equal((await control()).label, 'Full screen');

  // And it goes again once the pointer rests.
  await page.waitForFunction(() =>
    getComputedStyle(document.getElementById('fullscreen')).visibility === 'hidden',
  { timeout: 5000 });
});
