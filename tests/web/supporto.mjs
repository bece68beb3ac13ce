// What the page's browser tests share: the headless browser (Debian's
// chromium, driven by playwright-core; never a browser of its own), a tiny
// static server for the page, the native programs' runs to compare with,
// and PNG files read back into RGBA.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { inflateSync } from 'node:zlib';

export const RADICE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const PAGINA = process.env.PAREGGIO_PAGINA ?? path.join(RADICE, 'build/web/pareggio.html');
export const NATIVO = process.env.PAREGGIO_NATIVO_BIN ?? path.join(RADICE, 'build/release/bin');

const richiedi = createRequire(path.join(RADICE, 'web/package.json'));

// The first of the names on PATH, as Debian installs the browsers.
function trovaProgramma(nomi) {
  for (const nome of nomi) {
    const r = spawnSync('sh', ['-c', `command -v ${nome}`], { encoding: 'utf8' });
    if (r.status === 0) return r.stdout.trim();
  }
  throw new Error(`none of ${nomi.join(', ')} on PATH`);
}

export async function apriBrowser() {
  const { chromium } = richiedi('playwright-core');
  return chromium.launch({
    executablePath: trovaProgramma(['chromium', 'chromium-browser']),
    headless: true,
    // Without the sandbox only as root, where chromium refuses it.
    chromiumSandbox: !(process.getuid?.() === 0),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A new page on the page file (file://, or the URL given), with every
// request it makes recorded.
export async function apriPagina(browser, indirizzo = `file://${PAGINA}`, opzioni = {}) {
  const contesto = await browser.newContext({ acceptDownloads: true, ...opzioni });
  const pagina = await contesto.newPage();
  const richieste = [];
  await contesto.route('**/*', (r) => {
    richieste.push(r.request().url());
    return r.continue();
  });
  const errori = [];
  pagina.on('pageerror', (e) => errori.push(e.message));
  await pagina.goto(indirizzo);
  await pagina.waitForFunction(() => window.pareggio?.uscita.startsWith('Acquisizione dati'));
  return { contesto, pagina, richieste, errori };
}

// Serves the page's folder on a free port of 127.0.0.1.
export async function serviCartella(cartella = path.dirname(PAGINA)) {
  const server = createServer((req, res) => {
    const nome = path.join(cartella, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    try {
      const dati = readFileSync(nome);
      res.writeHead(200, { 'Content-Type': nome.endsWith('.html') ? 'text/html; charset=utf-8' : 'application/octet-stream' });
      res.end(dati);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { server, origine: `http://127.0.0.1:${server.address().port}` };
}

// pareggio-png on the same input: what the page must print, its exit
// status, and the two PNG files it writes when the run gets that far.
export function eseguiNativo(ingresso) {
  const cartella = mkdtempSync(path.join(tmpdir(), 'pareggio-pagina-'));
  try {
    const r = spawnSync(path.join(NATIVO, 'pareggio-png'), [cartella], { input: ingresso });
    const png = r.status === 0
      ? ['grafico1.png', 'grafico2.png'].map((n) => readFileSync(path.join(cartella, n)))
      : [];
    return { uscita: r.stdout.toString('latin1'), errori: r.stderr.toString('latin1'), esito: r.status, png };
  } finally {
    rmSync(cartella, { recursive: true, force: true });
  }
}

// The worked example's chart 1 or 2 as a screen of larghezza x altezza
// shows it, by the native reduction (tests/support/ridotta.cpp).
export function ridottaNativa(grafico, larghezza, altezza) {
  const r = spawnSync(path.join(NATIVO, '../prove/prova-ridotta'), [grafico, larghezza, altezza].map(String));
  if (r.status !== 0) throw new Error(`prova-ridotta: ${r.stderr}`);
  const a_capo = r.stdout.indexOf(10);
  const [l, a] = r.stdout.toString('latin1', 0, a_capo).split(' ').map(Number);
  return { larghezza: l, altezza: a, rgba: r.stdout.subarray(a_capo + 1) };
}

// A palette PNG as pareggio-png writes it (4-bit indices, filter 0 on
// every row) as RGBA bytes.
export function rgbaDaPng(png) {
  let i = 8;
  let larghezza, altezza, profondita, tavolozza;
  const dati = [];
  while (i < png.length) {
    const n = png.readUInt32BE(i);
    const tipo = png.toString('latin1', i + 4, i + 8);
    const corpo = png.subarray(i + 8, i + 8 + n);
    if (tipo === 'IHDR') {
      larghezza = corpo.readUInt32BE(0);
      altezza = corpo.readUInt32BE(4);
      profondita = corpo[8];
      if (corpo[9] !== 3 || profondita !== 4) throw new Error('not a 4-bit palette PNG');
    } else if (tipo === 'PLTE') tavolozza = corpo;
    else if (tipo === 'IDAT') dati.push(corpo);
    i += 12 + n;
  }
  const grezzi = inflateSync(Buffer.concat(dati));
  const perRiga = 1 + Math.ceil(larghezza / 2);
  const rgba = Buffer.alloc(larghezza * altezza * 4);
  for (let y = 0; y < altezza; ++y) {
    if (grezzi[y * perRiga] !== 0) throw new Error(`row ${y}: filter ${grezzi[y * perRiga]}`);
    for (let x = 0; x < larghezza; ++x) {
      const byte = grezzi[y * perRiga + 1 + (x >> 1)];
      const indice = x % 2 === 0 ? byte >> 4 : byte & 0x0f;
      const o = (y * larghezza + x) * 4;
      tavolozza.copy(rgba, o, indice * 3, indice * 3 + 3);
      rgba[o + 3] = 0xff;
    }
  }
  return { larghezza, altezza, rgba };
}

// A canvas's backing store (the screen's, unless another is named), as
// RGBA bytes.
export async function rgbaDelloSchermo(pagina, id = 'schermo') {
  const base64 = await pagina.evaluate((id) => {
    const s = document.getElementById(id);
    const d = s.getContext('2d').getImageData(0, 0, s.width, s.height).data;
    let testo = '';
    for (let i = 0; i < d.length; i += 0x8000) testo += String.fromCharCode(...d.subarray(i, i + 0x8000));
    return btoa(testo);
  }, id);
  return Buffer.from(base64, 'base64');
}

// Types each answer key by key, Enter after each.
export async function digita(pagina, righe) {
  for (const riga of righe) {
    await pagina.keyboard.type(riga);
    await pagina.keyboard.press('Enter');
  }
}

// Pastes text into the terminal as a browser does (a paste event on the
// terminal's input).
export async function incolla(pagina, testo) {
  await pagina.evaluate((t) => {
    const dt = new DataTransfer();
    dt.setData('text/plain', t);
    const dove = document.querySelector('#terminale textarea');
    dove.dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true }));
  }, testo);
}

export const stato = (pagina) => pagina.evaluate(() => window.pareggio.stato);
export const attendiStato = (pagina, s) => pagina.waitForFunction((v) => window.pareggio.stato === v, s);

// The terminal's visible text, row by row.
export const righeDelTerminale = (pagina) =>
  pagina.evaluate(() => [...document.querySelectorAll('#terminale .xterm-rows > div')].map((r) => r.textContent));

// Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core.
export async function apriFirefox() {
  const puppeteer = richiedi('puppeteer-core');
  return puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
    executablePath: trovaProgramma(['firefox-esr', 'firefox']),
  });
}
