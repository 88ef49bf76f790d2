// The page's password check (src/web/page/password_check.mjs) in node: scrypt's published
// vectors as "$7$" hashes, libxcrypt's verdicts on the installation's hashes and on hashes
// it makes (BRIX_CRYPT_VERDICTS names the program that gives them), and the hashes it
// refuses whatever is typed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';

import { scryptAsync } from '../../src/web/node_modules/@noble/hashes/scrypt.js';

import {
  affordable, cryptBase64, parseScryptHash, passwordMatches,
} from '../../src/web/page/password_check.mjs';

const bytes = (text) => new TextEncoder().encode(text);
const fromHex = (hex) => Uint8Array.from(hex.match(/../g) ?? [], (pair) => parseInt(pair, 16));
const kAlphabet = './0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
// A number in crypt's six-bit characters, the lowest first.
const digits = (value, count) => Array.from({ length: count },
  (_, at) => kAlphabet[Math.floor(value / 2 ** (6 * at)) % 64]).join('');
// A "$7$" hash of a cost, a salt and the first 32 bytes of a derived key.
const scryptHash = (log2N, r, p, salt, key) => `$7$${digits(log2N, 1)}${digits(r, 5)}` +
  `${digits(p, 5)}${salt}$${String.fromCharCode(...cryptBase64(key.slice(0, 32)))}`;

// The vectors published with scrypt that a check is willing to pay for: several lanes,
// r = 1, and the cost of the installation's hashes. The key's first 32 bytes are what a
// 32-byte key derives. A password next to it is refused.
test('the published scrypt vectors', async () => {
  const vectors = [
    ['', '', 4, 1, 1,
      '77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442'],
    ['password', 'NaCl', 10, 8, 16,
      'fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162'],
    ['pleaseletmein', 'SodiumChloride', 14, 8, 1,
      '7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2'],
  ];
  for (const [password, salt, log2N, r, p, key] of vectors) {
    const stored = scryptHash(log2N, r, p, salt, fromHex(key));
    assert.equal(await passwordMatches(bytes(password), stored), true, stored);
    assert.equal(await passwordMatches(bytes(`${password}x`), stored), false, stored);
  }
});

// The program that gives libxcrypt's verdicts.
const verdicts = JSON.parse(execFileSync(process.env.BRIX_CRYPT_VERDICTS, { encoding: 'utf8' }));

for (const [name, cases] of Object.entries(verdicts)) {
  test(`agrees with libxcrypt on the ${name} hashes`, async () => {
    for (const { stored, typed, own, libxcrypt } of cases) {
      const message = `${stored} / ${typed}`;
      assert.equal(libxcrypt, own, message);
      assert.equal(await passwordMatches(fromHex(typed), stored), own, message);
    }
    // Both verdicts are among them.
    assert.deepEqual(new Set(cases.map((c) => c.own)), new Set([true, false]));
  });
}

// A cost is data from a stored hash: past the limits of memory and work, or outside what
// scrypt defines (N a power of two above 1, r and p at least 1), nothing is derived.
test('the costs a check pays for', () => {
  const cases = [
    [21, 1, 1, true], // 256 MiB of blocks, the most
    [22, 1, 1, false], // 512 MiB
    [20, 8, 1, false], // 1 GiB: the published vector of the largest cost
    [21, 1, 4, true], // 256 MiB filled four times
    [21, 1, 5, false], // five times
    [1, 2 ** 20, 1, true], // two blocks of 128 MiB
    [1, 2 ** 20 + 1, 1, false],
    [1, 1, 2 ** 21, true], // lanes of 256 MiB
    [1, 1, 2 ** 21 + 1, false],
    [63, 1, 1, false],
    [0, 1, 1, false], // N = 1
    [4, 0, 1, false],
    [4, 1, 0, false],
    [29, 2 ** 30 - 1, 2 ** 30 - 1, false],
  ];
  for (const [log2N, r, p, pays] of cases) {
    assert.equal(affordable({ log2N, r, p }), pays, `${log2N} ${r} ${p}`);
  }
});

// A hash that is not well formed, or asks a cost beyond the limits, matches no password,
// not even the one it was made from.
test('refuses malformed and costly hashes', async () => {
  const good = verdicts.made.find((c) => c.own && c.stored.startsWith('$7$4/')).stored;
  const password = bytes('vortex');
  assert.equal(await passwordMatches(password, good), true);
  const keyMark = good.slice(0, good.lastIndexOf('$'));
  const replaced = (at, text) => good.slice(0, at) + text + good.slice(at + text.length);
  const malformed = [
    '',
    '$7$',
    good.slice(0, -1),
    `${good}.`,
    keyMark,
    `${keyMark}$`,
    good.slice(1), // no leading '$'
    `$8${good.slice(2)}`, // another method's prefix
    replaced(keyMark.length, '.'), // no '$' before the key
    replaced(16, '!'), // salt outside the alphabet
    replaced(good.length - 5, '!'), // key outside the alphabet
    replaced(5, '+'), // r outside the alphabet
    replaced(3, 'K'), // N = 2^22: 512 MiB
    replaced(3, 'z'), // N = 2^63
    replaced(3, '.'), // N = 1
    replaced(4, 'zzzzz'), // r = 2^30 - 1
    replaced(9, 'zzzzz'), // p = 2^30 - 1
    replaced(4, '.....'), // r = 0
    replaced(9, '.....'), // p = 0
    '$y$j9T$pkGxe4j3xbCj9iwsZVe6C0$BTtuhRT0KfS5XuWA57pr5l5rtbu8CyWiJ6sm9B//PUC', // yescrypt
  ];
  for (const stored of malformed) {
    assert.equal(await passwordMatches(password, stored), false, stored);
  }
  // A salt outside the alphabet, which libxcrypt will not hash with, even with the key that
  // it derives; the same salt within the alphabet is taken.
  for (const [salt, taken] of [['sa!t', false], ['salt', true]]) {
    const key = await scryptAsync(password, bytes(salt), { N: 64, r: 1, p: 1, dkLen: 32 });
    assert.equal(await passwordMatches(password, scryptHash(6, 1, 1, salt, key)), taken, salt);
  }
  // The parts a well-formed hash gives.
  assert.deepEqual(parseScryptHash(good),
    { setting: keyMark, salt: keyMark.slice(14), log2N: 6, r: 1, p: 1 });
});
