// The browser test's surroundings: the page served from a folder on 127.0.0.1, and
// Debian's Chromium, headless, driven through puppeteer-core.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.psf': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// A static server of the folder's files and nothing else, as any web host would be, on the
// port given or on a free one, and letting the browser keep each file for maxAge seconds
// where given. Closed, it drops the connections that the browser keeps open, so that
// nothing more is served.
export async function serveFolder(folder, { port = 0, maxAge = null } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.resolve(root, `.${name === '/' ? '/index.html' : name}`);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = kContentTypes[path.extname(file)] ?? 'application/octet-stream';
      const headers = { 'Content-Type': type };
      if (maxAge !== null) headers['Cache-Control'] = `max-age=${maxAge}`;
      response.writeHead(200, headers).end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

// The viewport null: the page as large as the window, which full screen then enlarges.
export async function launchChromium(executablePath, viewport, extraArgs = []) {
  // Chromium's sandbox refuses to run as root, as CI does.
  const args = [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), ...extraArgs];
  return puppeteer.launch({ executablePath, headless: true, args, defaultViewport: viewport });
}

// What the page shows through the program's test hook: the grid's mode (0 start, 1 mode
// 12, 2 mode 13), its size and each cell's glyph and colour; no rows before the first.
export async function shownGrid(page) {
  return page.evaluate(() => {
    // Nothing yet while the program is still loading.
    if (typeof Module === 'undefined' || !Module.calledRun) return { rows: 0 };
    const rows = Module._brix_shown_rows();
    const cols = Module._brix_shown_cols();
    const cells = Module._brix_shown_cells();
    return {
      mode: Module._brix_shown_mode(),
      rows,
      cols,
      cells: Array.from(Module.HEAPU8.subarray(cells, cells + rows * cols * 2)),
    };
  });
}

// The text of a row's cells, as far as they are ASCII, which the cells' glyphs are.
export const rowText = (grid, row) => String.fromCharCode(
  ...grid.cells.filter((_, at) => at % 2 === 0).slice((row - 1) * grid.cols, row * grid.cols));

// Waits up to 10 s for the shown row to match `pattern`; its text then.
export async function waitForRow(page, row, pattern, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const grid = await shownGrid(page);
    if (grid.rows > 0 && pattern.test(rowText(grid, row))) return rowText(grid, row);
    assert.ok(Date.now() < until, `waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
