// A page in headless Chromium at the given widths, driven over the
// DevTools pipe (Node's own modules only): for each width a full-page
// screenshot, every drawn text's height, the words that break across
// lines, the texts outside their chart, and, given axe-core's script, its
// violations. One tab-separated line per finding:
//   page WIDTH CLIENT_WIDTH SCROLL_WIDTH
//   text WIDTH WHERE HEIGHT LINES NEWLINES TEXT   (LINES: the rows it takes)
//   broken WIDTH WHERE WORD                        (a word split over rows)
//   outside WIDTH TEXT                             (an SVG text out of its svg)
//   svg WIDTH CLASS LEFT TOP WIDTH HEIGHT          (a chart as drawn)
//   axe WIDTH RULE IMPACT FOREGROUND TARGET
// Usage: node page_probe.js CHROMIUM PAGE OUTDIR WIDTH[,WIDTH...] [AXE_JS]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const [chromium, page, outDir, widthList, axeFile] = process.argv.slice(2);
const widths = widthList.split(',').map(Number);

const args = [
  '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--disable-quic',
  '--remote-debugging-pipe', '--user-data-dir=' + path.join(outDir, 'probe-profile'),
  'about:blank',
];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];

let nextId = 1, buffered = '';
const waiting = new Map(), listeners = [];
fromBrowser.on('data', (chunk) => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else {
      for (const l of listeners.slice()) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
function once(method, sessionId) {
  return new Promise((resolve) => {
    const l = (m) => {
      if (m.method === method && m.sessionId === sessionId) {
        listeners.splice(listeners.indexOf(l), 1);
        resolve(m.params);
      }
    };
    listeners.push(l);
  });
}

// Runs in the page: what is drawn and how large.
function measure() {
  const out = [];
  const root = document.documentElement;
  out.push(['page', root.clientWidth, root.scrollWidth]);
  const where = (el) => {
    const names = [];
    for (let e = el; e && e !== document.body; e = e.parentElement)
      names.unshift(e.tagName.toLowerCase() + (e.getAttribute('class') ? '.' + e.getAttribute('class').split(' ')[0] : ''));
    return names.join('>');
  };
  const drawn = (rects) => [...rects].filter((r) => r.width > 0 && r.height > 0);
  const rows = (rects) => new Set(rects.map((r) => Math.round(r.top))).size;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n; (n = walker.nextNode());) {
    const text = n.textContent;
    if (!text.trim() || n.parentElement.closest('svg')) continue;
    const range = document.createRange();
    range.selectNodeContents(n);
    const rects = drawn(range.getClientRects());
    if (!rects.length) continue;
    const newlines = (text.replace(/^\n+|\n+$/g, '').match(/\n/g) || []).length;
    const height = Math.min(...rects.map((r) => r.height));
    out.push(['text', where(n.parentElement), height.toFixed(2), rows(rects), newlines,
              text.trim().replace(/\s+/g, ' ').slice(0, 60)]);
    for (const m of text.matchAll(/\S+/g)) {
      const word = document.createRange();
      word.setStart(n, m.index);
      word.setEnd(n, m.index + m[0].length);
      if (rows(drawn(word.getClientRects())) > 1) out.push(['broken', where(n.parentElement), m[0]]);
    }
  }
  for (const s of document.querySelectorAll('svg')) {
    const r = s.getBoundingClientRect();
    if (r.width && r.height)
      out.push(['svg', s.getAttribute('class') || '-', r.left.toFixed(1), r.top.toFixed(1),
                r.width.toFixed(1), r.height.toFixed(1)]);
  }
  for (const t of document.querySelectorAll('svg text')) {
    const r = t.getBoundingClientRect();
    if (!r.width || !r.height) continue;
    out.push(['text', where(t), r.height.toFixed(2), 1, 0, t.textContent]);
    const s = t.closest('svg').getBoundingClientRect();
    if (r.left < s.left - 0.5 || r.right > s.right + 0.5 || r.top < s.top - 0.5 ||
        r.bottom > s.bottom + 0.5)
      out.push(['outside', t.textContent]);
  }
  return JSON.stringify(out);
}

async function main() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  const lines = [];
  for (const width of widths) {
    await send('Emulation.setDeviceMetricsOverride',
               { width, height: 900, deviceScaleFactor: 1, mobile: width < 700 }, sessionId);
    const loaded = once('Page.loadEventFired', sessionId);
    await send('Page.navigate', { url: 'file://' + path.resolve(page) }, sessionId);
    await loaded;
    const evaluate = async (expression, awaitPromise = false) => {
      const r = await send('Runtime.evaluate', { expression, awaitPromise, returnByValue: true },
                           sessionId);
      if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
      return r.result.value;
    };
    for (const row of JSON.parse(await evaluate('(' + measure.toString() + ')()')))
      lines.push([row[0], width, ...row.slice(1)]);
    const metrics = await send('Page.getLayoutMetrics', {}, sessionId);
    const size = metrics.cssContentSize;
    const shot = await send('Page.captureScreenshot', {
      format: 'png', captureBeyondViewport: true,
      clip: { x: 0, y: 0, width, height: Math.ceil(size.height), scale: 1 },
    }, sessionId);
    fs.writeFileSync(path.join(outDir, 'page-' + width + '.png'), Buffer.from(shot.data, 'base64'));
    if (axeFile) {
      await evaluate(fs.readFileSync(axeFile, 'utf8'));
      const found = JSON.parse(await evaluate(
          'axe.run(document, {resultTypes: ["violations"]}).then((r) => JSON.stringify(r.violations))',
          true));
      for (const v of found)
        for (const node of v.nodes) {
          const data = (node.any.concat(node.all, node.none).find((c) => c.data && c.data.fgColor) || {}).data;
          lines.push(['axe', width, v.id, v.impact, data ? data.fgColor : '-', node.target.join(' ')]);
        }
    }
  }
  for (const l of lines) process.stdout.write(l.map((f) => String(f).replace(/[\t\n]/g, ' ')).join('\t') + '\n');
}

main().then(() => { browser.kill(); }, (e) => {
  process.stderr.write('page_probe.js: ' + e.message + '\n');
  browser.kill();
  process.exitCode = 1;
});
