// The page as a screen reader meets it: Chromium's accessibility tree, read through the
// DevTools protocol, holds the screen's rows as text, a log of what changed, the prompt as
// a labelled field and the key row's names, and never the password.
//
// BRIX_SITE: the folder that make web builds; BRIX_PICTURES: the program that prints the
// console tests' pictures and the text of each code page 437 glyph; BRIX_CHROMIUM.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';

import { launchChromium, serveFolder, shownGrid } from './harness.mjs';

const site = process.env.BRIX_SITE;
const chromium = process.env.BRIX_CHROMIUM ?? '/usr/bin/chromium';
const { glyphTexts } = JSON.parse(execFileSync(process.env.BRIX_PICTURES, { encoding: 'utf8' }));

const kPassword = 'vortex';
// The password and every three letters of it, none of which may reach the page.
const kPieces = [kPassword, ...[...kPassword].slice(2).map((_, at) => kPassword.slice(at, at + 3))];
const kDesk = { width: 1280, height: 900 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kColourOnly = new Set([176, 177, 178, 219, 220, 221, 222, 223]);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The tree as a screen reader gets it: its nodes that are not ignored, each with its role,
// name, value, whether it has the focus, and its children.
async function axTree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const shape = (node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    value: String(node.value?.value ?? ''),
    focused: node.properties?.some((p) => p.name === 'focused' && p.value.value) ?? false,
    backendId: node.backendDOMNodeId,
    children: (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean),
    ignored: node.ignored,
  });
  const all = nodes.map(shape);
  // The texts under a node, in order, as a reader reads them out.
  const textsUnder = (role, name) => {
    const root = nodes.find((node) => !node.ignored && node.role?.value === role &&
      (node.name?.value ?? '') === name);
    if (!root) return null;
    const texts = [];
    const walk = (node) => {
      if (!node.ignored && node.role?.value === 'StaticText') texts.push(node.name?.value ?? '');
      for (const id of node.childIds ?? []) if (byId.has(id)) walk(byId.get(id));
    };
    walk(root);
    return texts;
  };
  return { nodes: all.filter((node) => !node.ignored), textsUnder };
}

// The grid's rows as a reader is to get them: each glyph's text, blocks, shades and black
// cells blank, trailing blanks left out.
function gridRows(grid) {
  const rows = [];
  for (let row = 0; row < grid.rows; ++row) {
    let text = '';
    for (let col = 0; col < grid.cols; ++col) {
      const at = 2 * (row * grid.cols + col);
      const [glyph, colour] = [grid.cells[at], grid.cells[at + 1]];
      text += colour === 0 || kColourOnly.has(glyph) || glyph === 0 ? ' ' : glyphTexts[glyph];
    }
    rows.push(text.trimEnd());
  }
  return rows;
}

// Waits up to 10 s for the tree to satisfy `holds`; the tree then.
async function waitForTree(cdp, holds, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const tree = await axTree(cdp);
    if (holds(tree)) return tree;
    assert.ok(Date.now() < until, `waited in vain for ${what}; the screen reads:\n` +
      (tree.textsUnder('document', 'Brix screen') ?? []).join('\n'));
    await sleep(50);
  }
}

const logged = (tree) => tree.textsUnder('log', 'What changed') ?? [];
// Whether each of the texts is in a line of the log.
const loggedHas = (...texts) => (tree) =>
  texts.every((text) => logged(tree).some((line) => line.includes(text)));
const focusedFields = (tree) => tree.nodes.filter((node) => node.focused &&
  ['textbox', 'searchbox'].includes(node.role));

// The one focused text field, named `name`.
async function assertFieldFocused(cdp, name) {
  const tree = await waitForTree(cdp, (t) => focusedFields(t)[0]?.name === name,
    `the focused field "${name}"`);
  assert.equal(focusedFields(tree).length, 1);
  return tree;
}

// The mirror's rows against the grid's, as the tree has them (where blank rows hold no
// text) and as the page holds them, one element a row; and the canvas out of the tree.
async function assertMirror(page, cdp, what) {
  const canvas = await cdp.send('DOM.describeNode', {
    objectId: (await cdp.send('Runtime.evaluate', { expression: 'document.querySelector("canvas")' }))
      .result.objectId,
  });
  let last = null;
  for (let tries = 0; tries < 100; ++tries) {
    const grid = await shownGrid(page);
    const tree = await axTree(cdp);
    const rows = gridRows(grid);
    const elements = await page.$$eval('#screen-text > *', (divs) => divs.map((d) => d.textContent));
    last = { rows, read: tree.textsUnder('document', 'Brix screen'), elements };
    if (JSON.stringify(elements) === JSON.stringify(rows) &&
        JSON.stringify(last.read) === JSON.stringify(rows.filter((row) => row !== ''))) {
      assert.ok(!tree.nodes.some((node) => node.backendId === canvas.node.backendNodeId),
        'the canvas is in the tree');
      return;
    }
    await sleep(50);
  }
  assert.deepEqual(last.read, last.rows.filter((row) => row !== ''), `the screen at ${what}`);
  assert.deepEqual(last.elements, last.rows, `the rows at ${what}`);
}

async function openPage(t, viewport = kDesk) {
  const server = await serveFolder(site);
  const browser = await launchChromium(chromium, viewport);
  t.after(async () => {
    await browser.close();
    server.close();
  });
  await browser.defaultBrowserContext().overridePermissions(server.url,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(() => assert.deepEqual(errors, []));
  const cdp = await page.createCDPSession();
  await page.goto(server.url);
  await assertFieldFocused(cdp, 'User Name');
  return { page, cdp };
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// A line typed as a person types it: the echo on the screen before Enter. Typed ahead, a
// line is read before any picture shows it, and its echo reaches the page only as a change
// of the screen after it.
async function typeLineSeen(page, text) {
  await page.keyboard.type(text);
  await sleep(200);
  await page.keyboard.press('Enter');
}

async function altOne(page) {
  await page.keyboard.down('Alt');
  await page.keyboard.press('1');
  await page.keyboard.up('Alt');
}

test('the screen as text is the grid at every step, beside a canvas out of the tree', async (t) => {
  const { page, cdp } = await openPage(t);
  const steps = [
    ['the login box', null],
    ['the guest notice', async () => {
      await typeLine(page, 'guest');
      await waitForTree(cdp, loggedHas('Wecome Guest!'), 'the greeting');
      await page.keyboard.press('Escape');
      await waitForTree(cdp, loggedHas('Being a guest you may only go into'), 'the notice');
    }],
    ['the guest desktop', async () => {
      await page.keyboard.press('Escape');
      await assertFieldFocused(cdp, 'Command');
    }],
    ['the File menu', () => typeLine(page, 'f')],
    ['Find', async () => {
      await typeLine(page, 'f');
      await assertFieldFocused(cdp, 'Find what');
    }],
    ['Find\'s answer', async () => {
      await typeLine(page, 'letter');
      await waitForTree(cdp, loggedHas('Find what FILE NOT FOUND'), 'the answer');
    }],
    ['Exit\'s question', async () => {
      await assertFieldFocused(cdp, 'Command');
      await typeLine(page, 'f');
      await typeLine(page, 'x');
      await waitForTree(cdp, loggedHas('Are you sure you want to exit?'), 'the question');
    }],
    ['the Clock', async () => {
      await typeLine(page, 'n');
      await typeLine(page, 'a');
      await typeLine(page, 'c');
      await waitForTree(cdp, loggedHas('Hold ALT press 1 then B to go back'), 'the Clock');
    }],
    ['the VGA mode', async () => {
      await altOne(page);
      await assertFieldFocused(cdp, 'Command');
      for (const command of ['b', 'i', 'f', 'v', 'v']) await typeLine(page, command);
      const until = Date.now() + 10000;
      while ((await shownGrid(page)).mode !== 2) {
        assert.ok(Date.now() < until, 'no mode 13');
        await sleep(50);
      }
    }],
  ];
  for (const [what, step] of steps) {
    if (step) await step();
    await assertMirror(page, cdp, what);
  }
  assert.equal((await shownGrid(page)).rows, 25);
});

test('the log tells what changed after a key, not the time, a screenful at most', async (t) => {
  const { page, cdp } = await openPage(t);
  assert.deepEqual(logged(await axTree(cdp)), [], 'the log is there from the first picture');
  await typeLine(page, 'guest');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await assertFieldFocused(cdp, 'Command');
  for (const command of ['a', 'c']) await typeLineSeen(page, command);
  await waitForTree(cdp, (tree) => logged(tree).at(-1) === 'Hold ALT press 1 then B to go back',
    'the Clock');
  const timeRow = (tree) => tree.textsUnder('document', 'Brix screen')
    .find((row) => / [AP]M /.test(row) && row.includes('20'));
  const before = await axTree(cdp);
  await sleep(3000);
  const after = await axTree(cdp);
  assert.notEqual(timeRow(after), timeRow(before), 'the time row stood still');
  assert.deepEqual(logged(after), logged(before));
  assert.ok(logged(after).length <= 30);
  assert.equal(await page.title(), 'Brix: Clock');

  await altOne(page);
  await typeLineSeen(page, 'b');
  await typeLineSeen(page, 'f');
  await waitForTree(cdp, (tree) => ['Find', 'Rename', 'New', 'Delete', 'Exit']
    .every((item) => logged(tree).includes(item)), 'the File menu');
  // No echo: the typed commands are on the screen, never in the log.
  const echoed = logged(await axTree(cdp)).filter((line) => /\? ?[acbf]$/.test(line));
  assert.deepEqual(echoed, [], 'the log holds the echo');
});

// How often the password and each piece of it occur in the tree's texts, the page's HTML,
// its fields' values, its title and its log. Pieces stand in the page's own words
// ("Kalvorn", "text"): typing the password must add none.
async function passwordTraces(page, cdp) {
  const tree = await axTree(cdp);
  const values = await page.$$eval('input, textarea', (fields) => fields.map((f) => f.value));
  const places = {
    tree: tree.nodes.flatMap((node) => [node.name, node.value]),
    html: [await page.evaluate(() => document.documentElement.outerHTML)],
    values,
    title: [await page.title()],
    log: logged(tree),
  };
  const count = (texts, piece) =>
    texts.reduce((sum, text) => sum + text.toLowerCase().split(piece).length - 1, 0);
  assert.deepEqual(values.filter((value) => value !== ''), [], 'a field holds text');
  return Object.fromEntries(Object.entries(places).map(([place, texts]) =>
    [place, kPieces.map((piece) => count(texts, piece))]));
}

test('the password field holds nothing, however the password is typed', async (t) => {
  const ways = {
    keyboard: (page) => (letter) => page.keyboard.press(letter),
    'the soft keyboard': (page, cdp) => (letter) => cdp.send('Input.insertText', { text: letter }),
    paste: (page) => async (letter) => {
      await page.evaluate((text) => navigator.clipboard.writeText(text), letter);
      await page.keyboard.down('Control');
      await page.keyboard.press('v');
      await page.keyboard.up('Control');
    },
  };
  for (const [way, typer] of Object.entries(ways)) {
    await t.test(way, async (st) => {
      const { page, cdp } = await openPage(st);
      await typeLine(page, 'Vald');
      await assertFieldFocused(cdp, 'Rank');
      await typeLine(page, 'Leader');
      await assertFieldFocused(cdp, 'Password');
      assert.equal(await page.evaluate(() => document.activeElement.type), 'password');
      const before = await passwordTraces(page, cdp);
      assert.ok(Object.values(before).every((counts) => counts[0] === 0));
      const type = typer(page, cdp);
      for (const letter of kPassword) {
        await type(letter);
        await sleep(30);
        assert.deepEqual(await passwordTraces(page, cdp), before, `after "${letter}"`);
      }
      await page.keyboard.press('Enter');
      await waitForTree(cdp, loggedHas('APPROVED!'), 'the approval');
      // Brix's field is a text field again, whose type="text" the HTML counts.
      const after = await passwordTraces(page, cdp);
      assert.ok(Object.values(after).every((counts) => counts[0] === 0));
    });
  }
});

test('a wrong password is told, and so is the end', async (t) => {
  const { page, cdp } = await openPage(t);
  await typeLine(page, 'Vald');
  await typeLine(page, 'Leader');
  await typeLine(page, 'wrong');
  await waitForTree(cdp, loggedHas('Wrong User Info!'), 'the rejection');
  const tree = await waitForTree(cdp, (tr) => (tr.textsUnder('status', '') ?? [])
    .some((text) => text.startsWith('Brix has ended')), 'the end in the status line');
  assert.deepEqual(focusedFields(tree), []);
  await assertMirror(page, cdp, 'the ended page');
});

test('by the keyboard alone: to the Clock, the File menu and Exit', async (t) => {
  const { page, cdp } = await openPage(t);
  assert.equal(await page.title(), 'Brix: Kalvorn Inc. Brix');
  await typeLine(page, 'Vald');
  await assertFieldFocused(cdp, 'Rank');
  await typeLine(page, 'Leader');
  await assertFieldFocused(cdp, 'Password');
  await typeLine(page, kPassword);
  await waitForTree(cdp, loggedHas('APPROVED!'), 'the approval');
  await page.keyboard.press('Escape');
  await waitForTree(cdp, loggedHas('Top secret', 'Data Base'), 'the member desktop');
  await assertFieldFocused(cdp, 'Command');
  await typeLine(page, 'a');
  await waitForTree(cdp, loggedHas('Draw Type Clock'), 'the Applications window');
  await typeLine(page, 'c');
  await waitForTree(cdp, loggedHas('Hold ALT press 1 then B to go back'), 'the Clock');
  assert.equal(await page.title(), 'Brix: Clock');
  await altOne(page);
  await assertFieldFocused(cdp, 'Command');
  await typeLine(page, 'b');
  await typeLine(page, 'f');
  await waitForTree(cdp, loggedHas('Exit'), 'the File menu');
  await typeLine(page, 'x');
  await waitForTree(cdp, loggedHas('Are you sure you want to exit?', '(Y or N)'), 'Exit');
  await typeLine(page, 'y');
  await waitForTree(cdp, (tree) => (tree.textsUnder('status', '') ?? [])
    .some((text) => text.startsWith('Brix has ended')), 'the end');
});

test('the key row is named, and the keyboard leaves Brix\'s field and comes back', async (t) => {
  const { page, cdp } = await openPage(t, kPhone);
  const tree = await axTree(cdp);
  const group = tree.nodes.find((node) => node.role === 'group' && node.name === 'Extra keys');
  assert.ok(group, 'no group "Extra keys"');
  const buttons = tree.nodes.filter((node) => node.role === 'button').map((node) => node.name);
  assert.deepEqual(buttons.filter((name) => name !== 'Full screen'),
    ['Escape', 'Tab', 'Alt+1', 'Left arrow', 'Up arrow', 'Down arrow', 'Right arrow']);
  // The soft keyboard's field is not there for a reader until it has the focus.
  assert.ok(!tree.nodes.some((node) => node.name === 'Keys for Brix'));

  // Brix takes Tab: the focus stays in its field.
  await page.keyboard.type('gu');
  await page.keyboard.press('Tab');
  await assertFieldFocused(cdp, 'User Name');
  const nameRow = async () => (await shownGrid(page)).cells
    .filter((_, at) => at % 2 === 0).slice(6 * 80 + 39, 6 * 80 + 41);
  assert.deepEqual(await nameRow(), [...'gu'].map((c) => c.charCodeAt(0)));

  // Ctrl+Comma leaves it; Tab then goes to the row, whose Escape empties the line.
  await page.keyboard.down('Control');
  await page.keyboard.press('Comma');
  await page.keyboard.up('Control');
  await page.keyboard.press('Tab');
  const onButton = await waitForTree(cdp, (tr) => tr.nodes.some((node) => node.focused &&
    node.role === 'button'), 'a button focused');
  assert.equal(onButton.nodes.find((node) => node.focused && node.role === 'button').name,
    'Escape');
  await page.keyboard.press('Enter');
  const until = Date.now() + 10000;
  while ((await nameRow()).some((code) => code !== 32)) {
    assert.ok(Date.now() < until, 'the row\'s Escape did not empty the line');
    await sleep(50);
  }

  // Shift+Tab is back in Brix's field, where keys are Brix's again.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await assertFieldFocused(cdp, 'User Name');
  await typeLine(page, 'guest');
  await waitForTree(cdp, loggedHas('Wecome Guest!'), 'the greeting');
});
