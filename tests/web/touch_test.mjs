// Typing on a touch screen: a tap brings up the soft keyboard, whose text reaches the
// program as keys and never stays in the page, and the row of the keys a phone lacks.
//
// BRIX_SITE: the folder that make web builds; BRIX_CHROMIUM: the browser; BRIX_SCREENSHOT:
// where the phone's screenshot of the Clock goes.
import assert from 'node:assert/strict';
import test from 'node:test';

import { launchChromium, serveFolder, waitForRow } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';
const screenshot = process.env.BRIX_SCREENSHOT;

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kPassword = 'vortex';
const kKeyboardUp = 250;
const kEndedLine = 'Brix has ended. Reload the page to start it again.';

const fieldValue = (page) => page.$eval('#typing', (field) => field.value);
const typingFocused = (page) => page.evaluate(() => document.activeElement?.id === 'typing');

// A tap in the middle of the element that the selector finds, or of the row's button with
// that label.
async function tapOn(page, selector, label = null) {
  const [x, y] = await page.evaluate((css, text) => {
    const element = [...document.querySelectorAll(css)]
      .find((candidate) => text === null || candidate.textContent === text);
    const { left, top, width, height } = element.getBoundingClientRect();
    return [left + width / 2, top + height / 2];
  }, selector, label);
  await page.touchscreen.tap(x, y);
}
const tapKey = (page, label) => tapOn(page, '#keys button', label);

// The picture, the status line under it and the row under that, on the phone's screen;
// the bottom of the row, in CSS pixels.
async function assertRowUnderPicture(page) {
  const [canvas, status, keys] = await page.evaluate(() =>
    ['canvas', '#status', '#keys'].map((selector) => {
      const { top, bottom } = document.querySelector(selector).getBoundingClientRect();
      return { top, bottom };
    }));
  assert.ok(keys.bottom > keys.top, 'the row shows nothing');
  assert.ok(canvas.bottom <= status.top + 0.05 && status.bottom <= keys.top + 0.05,
    `the picture ends at ${canvas.bottom}, the row starts at ${keys.top}`);
  return keys.bottom;
}

// A soft keyboard's text, with no key events: the field is empty after it.
async function insert(page, cdp, text) {
  await cdp.send('Input.insertText', { text });
  assert.equal(await fieldValue(page), '', `the field kept ${JSON.stringify(text)}`);
}

// The password as an input method types it: a composition growing, then its commit.
async function compose(page, cdp, text) {
  for (let length = 2; length <= text.length; length += 2) {
    const part = text.slice(0, length);
    await cdp.send('Input.imeSetComposition',
      { text: part, selectionStart: part.length, selectionEnd: part.length });
  }
  await insert(page, cdp, text);
}

// The page on the emulated phone, at its login box; what it writes to the console and any
// error it throws collect in consoleText. `onNewDocument` runs in the page before its own code.
async function openPhone(t, onNewDocument = null) {
  const server = await serveFolder(site);
  const browser = await launchChromium(chromium, kPhone);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage();
  const consoleText = [];
  page.on('console', (message) => consoleText.push(message.text()));
  page.on('pageerror', (error) => consoleText.push(`page error: ${error.message}`));
  if (onNewDocument) await page.evaluateOnNewDocument(onNewDocument);
  const cdp = await page.createCDPSession();
  await page.goto(server.url);
  await waitForRow(page, 7, /Name:/, 'the login box');
  return { page, cdp, consoleText };
}

test('a soft keyboard types into Brix and the key row sends the keys a phone lacks',
  async (t) => {
    const { page, cdp, consoleText } = await openPhone(t);

    // A soft keyboard's Enter and Backspace come as key events.
    const press = async (key) => {
      await page.keyboard.press(key);
      assert.equal(await fieldValue(page), '', `the field after ${key}`);
    };

    await t.test('before a tap nothing is focused, and the row already shows', async () => {
      assert.equal(await typingFocused(page), false);
      assert.ok(await assertRowUnderPicture(page) <= kPhone.height);
    });

    await t.test('a tap on the full-screen button does that alone', async () => {
      // The first tap shows the button; the soft keyboard it brings up is put away, as the
      // keyboard's own key does.
      await page.touchscreen.tap(195, 300);
      await page.evaluate(() => document.activeElement.blur());
      await tapOn(page, '#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage',
        { timeout: 5000 });
      assert.equal(await typingFocused(page), false, 'the button brought up the keyboard');
      await tapOn(page, '#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
      assert.equal(await typingFocused(page), false, 'the button brought up the keyboard');
    });

    await t.test('a tap brings up the field and the row, the picture wholly above it',
      async () => {
        await page.touchscreen.tap(195, 300);
        assert.ok(await typingFocused(page), 'the tap focused no field');
        const attributes = await page.$eval('#typing', (field) => [field.autocomplete,
          field.getAttribute('autocorrect'), field.autocapitalize, field.spellcheck]);
        assert.deepEqual(attributes, ['off', 'off', 'none', false]);
        const labels = await page.$$eval('#keys button', (buttons) =>
          buttons.map((button) => button.textContent));
        assert.deepEqual(labels, ['Esc', 'Tab', 'Alt+1', '←', '↑', '↓', '→']);
        // The soft keyboard up, leaving 390x250 CSS pixels, where the height runs out first.
        await page.setViewport({ ...kPhone, height: kKeyboardUp });
        await page.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const rowBottom = await assertRowUnderPicture(page);
        assert.ok(rowBottom <= kKeyboardUp + 0.05, `the row ends at ${rowBottom}`);
      });

    await t.test('the login typed by the soft keyboard reaches the desktop', async () => {
      await insert(page, cdp, 'Vald');
      await press('Enter');
      // A slip, taken back by the keyboard's Backspace, as a key and as the field's delete.
      await insert(page, cdp, 'Leaderxy');
      await press('Backspace');
      const deleted = await page.$eval('#typing', (field) => !field.dispatchEvent(
        new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true })));
      assert.ok(deleted, 'the field deleted on its own');
      await press('Enter');
      // The password through an input method's composition, finished by its commit.
      await compose(page, cdp, kPassword);
      await press('Enter');
      await waitForRow(page, 12, /APPROVED!/, 'the approval');
      await tapKey(page, 'Esc');
      await waitForRow(page, 26, /Time came here:/, 'the member desktop');
      assert.ok(await typingFocused(page), 'the Esc button took the focus');
    });

    await t.test('the Alt+1 button leaves the Clock', async () => {
      await insert(page, cdp, 'a');
      await press('Enter');
      // A keyboard whose text comes without a beforeinput to cancel: it still reaches Brix
      // and leaves the field at once.
      assert.equal(await page.$eval('#typing', (field) => {
        field.value = 'c';
        field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'c' }));
        return field.value;
      }), '');
      await press('Enter');
      await waitForRow(page, 6, /\d?\d:\d\d [AP]M \d\d/, 'the Clock');
      await tapKey(page, 'Alt+1');
      await waitForRow(page, 2, /Command:\? /, "the Clock's prompt");
      assert.ok(await typingFocused(page), 'the Alt+1 button took the focus');
    });

    await t.test('the password is nowhere in the page or its console', async () => {
      const shown = await page.evaluate(() => [document.documentElement.outerHTML,
        document.body.innerText,
        ...[...document.querySelectorAll('input, textarea')].map((field) => field.value)]);
      for (const text of [...shown, ...consoleText]) {
        assert.ok(!text.includes(kPassword), `the password in ${text.slice(0, 200)}`);
      }
    });
  });

test('by touch alone, with no key event, a phone logs in, runs the Clock, leaves it and '
  + 'exits, and after that neither the row nor the field reaches Brix', async (t) => {
  // Every key event the page sees, before its own handlers: there is to be none.
  const { page, cdp, consoleText } = await openPhone(t, () => {
    globalThis.keyEvents = [];
    for (const type of ['keydown', 'keyup']) {
      window.addEventListener(type, (event) => keyEvents.push(`${type} ${event.key}`), true);
    }
  });
  // A line as the soft keyboard types it: its text, then its Enter, which an input method
  // commits as a line break.
  const typeLine = async (text) => {
    await insert(page, cdp, text);
    await insert(page, cdp, '\n');
  };

  await t.test('a tap, the soft keyboard and the Esc button reach the desktop', async () => {
    await page.touchscreen.tap(195, 300);
    assert.ok(await typingFocused(page), 'the tap focused no field');
    await typeLine('Vald');
    await typeLine('Leader');
    await compose(page, cdp, kPassword);
    await insert(page, cdp, '\n');
    await waitForRow(page, 12, /APPROVED!/, 'the approval');
    await tapKey(page, 'Esc');
    await waitForRow(page, 26, /Time came here:/, 'the member desktop');
  });

  await t.test('the Clock runs until the Alt+1 button', async () => {
    await typeLine('a');
    await typeLine('c');
    await waitForRow(page, 6, /\d?\d:\d\d [AP]M \d\d/, 'the Clock');
    if (screenshot) {
      // Without the full-screen control, which a tap shows for a few seconds.
      await page.waitForFunction(() =>
        getComputedStyle(document.getElementById('fullscreen')).visibility === 'hidden',
      { timeout: 5000 });
      await page.screenshot({ path: screenshot });
    }
    await tapKey(page, 'Alt+1');
    await waitForRow(page, 2, /Command:\? /, "the Clock's prompt");
  });

  await t.test('Exit ends Brix; then the row and the field call nothing', async () => {
    await typeLine('b');
    await waitForRow(page, 26, /Time came here:/, 'a fresh desktop');
    await typeLine('f');
    await typeLine('x');
    await waitForRow(page, 15, /Are you sure you want to exit\?/, 'the confirmation');
    await typeLine('y');
    await page.waitForFunction((line) => document.getElementById('status').textContent === line,
      {}, kEndedLine);
    // Each call into the ended program counted, and made no more.
    await page.evaluate(() => {
      globalThis.lateCalls = [];
      for (const name of ['_brix_key_down', '_brix_paste']) {
        Module[name] = (...args) => lateCalls.push(name);
      }
    });
    for (const label of ['Esc', 'Tab', 'Alt+1', '←', '↑', '↓', '→']) await tapKey(page, label);
    await page.touchscreen.tap(195, 300);
    await typeLine('late');
    await compose(page, cdp, 'later');
    assert.deepEqual(await page.evaluate(() => lateCalls), []);
    assert.equal(await page.$eval('#status', (line) => line.textContent), kEndedLine);
  });

  await t.test('no key event came, nor anything in the console', async () => {
    assert.deepEqual(await page.evaluate(() => keyEvents), []);
    assert.deepEqual(consoleText, []);
  });
});
