// The page's speaker and the ends of its life: the tone it plays, rendered offline in
// headless Chromium, sample for sample the native players' square wave; the speaker opened
// only once the first picture is on the canvas; a page put away for good ends the program.
//
// BRIX_SITE: the folder that make web builds; BRIX_TONE: the program that prints the native
// wave's samples; BRIX_CHROMIUM: the browser.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';

import { launchChromium, serveFolder, shownGrid, waitForRow } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';

// Not the usual 48000, so that a wave rendered at any rate but the page's own shows.
const kSampleRate = 44100;
// Longer than the tone, so that whatever sounds after its end shows too.
const kRenderedSamples = kSampleRate / 4;
const kEndedLine = 'Brix has ended. Reload the page to start it again.';

// The page's audio as an offline context: what the page plays is rendered, not heard. Its
// clock stands at 0 until it renders, so it takes the one tone of the test.
function offlineSpeaker(sampleRate, length) {
  globalThis.brixSpeakerOpened = [];
  globalThis.AudioContext = class extends OfflineAudioContext {
    constructor() {
      super(1, length, sampleRate);
      globalThis.brixSpeakerOpened.push(Module.page.firstPictureAt !== null);
      globalThis.brixOfflineAudio = this;
    }

    // An offline context starts by rendering; the page's resume is a real speaker's.
    resume() {
      return Promise.resolve();
    }
  };
}

// Runs `check` on the page at its login box, its speaker offline; no page error on the way.
async function atLoginBox(check) {
  const server = await serveFolder(site);
  const browser = await launchChromium(chromium, { width: 800, height: 600 });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.evaluateOnNewDocument(offlineSpeaker, kSampleRate, kRenderedSamples);
    await page.goto(server.url);
    await waitForRow(page, 7, /Name:/, 'the login box');
    await check(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
}

test('the page plays the native square wave, once its first picture is shown', () =>
  atLoginBox(async (page) => {
    // The first key opens the page's audio; the rank's prompt sounds its tone.
    await page.keyboard.type('Vald');
    await page.keyboard.press('Enter');
    await waitForRow(page, 8, /Rank:\S* \? /, 'the rank prompt');
    const played = await page.evaluate(async () => {
      if (!globalThis.brixOfflineAudio) return null;
      const rendered = await globalThis.brixOfflineAudio.startRendering();
      return { opened: globalThis.brixSpeakerOpened, samples: Array.from(rendered.getChannelData(0)) };
    });
    assert.ok(played, 'the page opened no speaker');
    assert.deepEqual(played.opened, [true], 'one speaker, opened after the first picture');

    const native = JSON.parse(execFileSync(process.env.BRIX_TONE, [String(kSampleRate)],
      { encoding: 'utf8' }));
    assert.ok(native.samples.length > 0 && native.samples.length < kRenderedSamples);
    const expected = [...native.samples,
      ...new Array(kRenderedSamples - native.samples.length).fill(0)];
    const differing = played.samples.flatMap((sample, at) =>
      (Math.abs(sample - expected[at]) > 1e-7 ? [at] : []));
    assert.deepEqual(differing.slice(0, 10), [],
      `${differing.length} samples differ from the native wave's, the first at ` +
      `${differing[0]}: ${played.samples[differing[0]]} for ${expected[differing[0]]}`);
  }));

test('a page put away for good ends the program; one kept for the back button does not', () =>
  atLoginBox(async (page) => {
    const hide = (persisted) => page.evaluate((kept) => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: kept }));
    }, persisted);

    await hide(true);
    await page.keyboard.type('V');
    await waitForRow(page, 7, /Name:.*\? V /, 'the key typed after a pagehide that keeps it');

    await hide(false);
    await page.waitForFunction((line) => document.getElementById('status').textContent === line,
      { timeout: 10000 }, kEndedLine);
    const before = await shownGrid(page);
    const taken = await page.evaluate(() =>
      withStrings(['a', 'KeyA'], (key, code) => Module._brix_key_down(key, code, 0)));
    assert.equal(taken, 0, 'no key is taken once the input has ended');
    assert.deepEqual(await shownGrid(page), before, 'the last picture stays');
  }));
