// The page's password check: a stored hash in crypt's "$7$" form for scrypt,
//
//   $7$ N r p salt $ key
//
// checked with the audited scrypt of @noble/hashes. N is one character, the power of two it
// is; r and p are five characters each, a 30-bit number six bits a character with the lowest
// first; the salt is taken as the characters stand. The key is scrypt's 32 bytes in crypt's
// base64. Every character is one of "./0-9A-Za-z", the alphabet in the order of the values 0
// to 63. The build bundles this module into the page as the global brixPasswordCheck.
import { scryptAsync } from '@noble/hashes/scrypt.js';

const kAlphabet = './0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
const kPrefix = '$7$';
const kNumberSize = 5;
const kSaltStart = kPrefix.length + 1 + 2 * kNumberSize;
const kKeySize = 32;
// 32 bytes in six-bit characters.
const kEncodedKeySize = Math.ceil((8 * kKeySize) / 6);
const kBlockBytesPerR = 128;

// What a check is willing to spend. A stored hash is data, and its cost must not be able to
// exhaust the memory or stall the login: 256 MiB at most for the blocks or the lanes'
// buffer, and at most four times that filled over all lanes together.
export const kMaxMemory = 256 * 2 ** 20;
export const kMaxWork = 4 * kMaxMemory;

// The number that characters spell, the first the lowest six bits, or null for a character
// outside the alphabet.
function decodeNumber(digits) {
  let value = 0;
  for (let at = 0; at < digits.length; ++at) {
    const digit = kAlphabet.indexOf(digits[at]);
    if (digit < 0) return null;
    value += digit * 2 ** (6 * at);
  }
  return value;
}

// The parts of a stored hash: the setting (everything before the key's '$', which the key
// is computed again from), the salt and the cost; or null for one that is not of this form.
export function parseScryptHash(stored) {
  if (!stored.startsWith(kPrefix) || stored.length < kSaltStart + 1 + kEncodedKeySize) {
    return null;
  }
  const keyMark = stored.length - kEncodedKeySize - 1;
  if (stored[keyMark] !== '$') return null;
  const setting = stored.slice(0, keyMark);
  const salt = setting.slice(kSaltStart);
  if ([...salt].some((c) => !kAlphabet.includes(c))) return null;
  const log2N = decodeNumber(stored.slice(kPrefix.length, kPrefix.length + 1));
  const r = decodeNumber(stored.slice(kPrefix.length + 1, kSaltStart - kNumberSize));
  const p = decodeNumber(stored.slice(kSaltStart - kNumberSize, kSaltStart));
  if (log2N === null || r === null || p === null) return null;
  return { setting, salt, log2N, r, p };
}

// Whether a check pays for a cost: scrypt's own bounds (N a power of two above 1, r and p
// at least 1) and the limits of memory and work above.
export function affordable({ log2N, r, p }) {
  if (log2N < 1 || log2N >= 64 || r < 1 || p < 1) return false;
  const blockBytes = kBlockBytesPerR * r;
  const n = 2 ** log2N;
  return blockBytes * n <= kMaxMemory && blockBytes * p <= kMaxMemory &&
    blockBytes * n * p <= kMaxWork;
}

// Bytes in crypt's base64, as the characters' codes: three bytes at a time, the first
// lowest, into four characters, the lowest six bits first; a shorter last group gives only
// the characters its bits need. Codes rather than a string, so that they can be wiped.
export function cryptBase64(bytes) {
  const codes = new Uint8Array(Math.ceil((8 * bytes.length) / 6));
  let out = 0;
  for (let start = 0; start < bytes.length; start += 3) {
    const group = Math.min(3, bytes.length - start);
    let value = 0;
    for (let k = 0; k < group; ++k) value |= bytes[start + k] << (8 * k);
    for (let bits = 0; bits < 8 * group; bits += 6) {
      codes[out++] = kAlphabet.charCodeAt((value >>> bits) & 63);
    }
  }
  return codes;
}

// Whether the typed password's bytes are the ones the stored hash was made from. A hash of
// another method, a malformed one, or one whose cost is beyond what a check will spend
// matches no password. The derived key and its encoding are wiped; the typed bytes are the
// caller's to wipe.
export async function passwordMatches(typed, stored) {
  const hash = parseScryptHash(stored);
  if (hash === null || !affordable(hash)) return false;
  const key = await scryptAsync(typed, new TextEncoder().encode(hash.salt), {
    N: 2 ** hash.log2N, r: hash.r, p: hash.p, dkLen: kKeySize, maxmem: 2 * kMaxMemory,
  });
  const encoded = cryptBase64(key);
  // Every character compared whatever the others, so that the time tells nothing of how
  // much of the key was right.
  const storedKey = stored.slice(hash.setting.length + 1);
  let differing = 0;
  for (let at = 0; at < encoded.length; ++at) differing |= encoded[at] ^ storedKey.charCodeAt(at);
  key.fill(0);
  encoded.fill(0);
  return differing === 0;
}
