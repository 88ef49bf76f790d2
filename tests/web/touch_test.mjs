// Typing on a touch screen: a tap brings up the soft keyboard, whose text reaches the
// program as keys and never stays in the page, and the row of the keys a phone lacks.
//
// BRIX_SITE: the folder that make web builds; BRIX_CHROMIUM: the browser.
import assert from 'node:assert/strict';
import test from 'node:test';

import { launchChromium, serveFolder, waitForRow } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kPassword = 'vortex';
const kKeyboardUp = 250;

const fieldValue = (page) => page.$eval('#typing', (field) => field.value);

test('a soft keyboard types into Brix and the key row sends the keys a phone lacks',
  async (t) => {
    const server = await serveFolder(site);
    const browser = await launchChromium(chromium, kPhone);
    t.after(async () => {
      await browser.close();
      server.close();
    });
    const page = await browser.newPage();
    const consoleText = [];
    page.on('console', (message) => consoleText.push(message.text()));
    const cdp = await page.createCDPSession();
    await page.goto(server.url);
    await waitForRow(page, 7, /Name:/, 'the login box');

    // A soft keyboard's text, with no key events: the field is empty after it.
    const insert = async (text) => {
      await cdp.send('Input.insertText', { text });
      assert.equal(await fieldValue(page), '', `the field kept ${text}`);
    };
    // A soft keyboard's Enter and Backspace come as key events.
    const press = async (key) => {
      await page.keyboard.press(key);
      assert.equal(await fieldValue(page), '', `the field after ${key}`);
    };
    const tapKey = (label) => page.evaluate((text) => {
      const button = [...document.querySelectorAll('#keys button')]
        .find((candidate) => candidate.textContent === text);
      const { x, y, width, height } = button.getBoundingClientRect();
      return [x + width / 2, y + height / 2];
    }, label).then(([x, y]) => page.touchscreen.tap(x, y));
    const typingFocused = () => page.evaluate(() => document.activeElement?.id === 'typing');

    await t.test('before a tap nothing is focused and the row is hidden', async () => {
      assert.equal(await typingFocused(), false);
      assert.equal(await page.$eval('#keys', (keys) => keys.offsetHeight), 0);
    });

    await t.test('a tap brings up the field and the row, the picture wholly above it',
      async () => {
        await page.touchscreen.tap(195, 300);
        assert.ok(await typingFocused(), 'the tap focused no field');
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
        const [canvas, status, keys] = await page.evaluate(() =>
          ['canvas', '#status', '#keys'].map((selector) => {
            const { top, bottom } = document.querySelector(selector).getBoundingClientRect();
            return { top, bottom };
          }));
        assert.ok(keys.bottom > keys.top, 'the row shows nothing');
        assert.ok(canvas.bottom <= status.top + 0.05 && status.bottom <= keys.top + 0.05,
          `the picture ends at ${canvas.bottom}, the row starts at ${keys.top}`);
        assert.ok(keys.bottom <= kKeyboardUp + 0.05, `the row ends at ${keys.bottom}`);
      });

    await t.test('the login typed by the soft keyboard reaches the desktop', async () => {
      await insert('Vald');
      await press('Enter');
      // A slip, taken back by the keyboard's Backspace, as a key and as the field's delete.
      await insert('Leaderxy');
      await press('Backspace');
      const deleted = await page.$eval('#typing', (field) => !field.dispatchEvent(
        new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true })));
      assert.ok(deleted, 'the field deleted on its own');
      await press('Enter');
      // The password through an input method's composition, finished by its commit.
      for (const text of ['vo', 'vort', kPassword]) {
        await cdp.send('Input.imeSetComposition',
          { text, selectionStart: text.length, selectionEnd: text.length });
      }
      await insert(kPassword);
      await press('Enter');
      await waitForRow(page, 12, /APPROVED!/, 'the approval');
      await tapKey('Esc');
      await waitForRow(page, 26, /Time came here:/, 'the member desktop');
      assert.ok(await typingFocused(), 'the Esc button took the focus');
    });

    await t.test('the Alt+1 button leaves the Clock', async () => {
      await insert('a');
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
      await tapKey('Alt+1');
      await waitForRow(page, 2, /Command:\? /, "the Clock's prompt");
      assert.ok(await typingFocused(), 'the Alt+1 button took the focus');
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
