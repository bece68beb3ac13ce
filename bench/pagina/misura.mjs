// The page in headless chromium, medians of many rounds: from opening the
// file to the first prompt on the terminal, and from a key to its chart on
// the canvas (the picture put there, and the frame that shows it); then
// the page's size, whole and gzip-compressed.
//
// Usage: node bench/pagina/misura.mjs [ROUNDS]
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

import { PAGINA, apriBrowser, incolla } from '../../tests/web/supporto.mjs';

const giri = Number(process.argv[2] ?? 40);
const ESEMPIO = readFileSync(new URL('../../esempi/esempio.txt', import.meta.url)).toString();

const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Before the page's own script: the time of each key, and of the frame
// after each chart is put on the canvas.
function sonde() {
  window.tempiTasti = [];
  window.tempiFotogrammi = [];
  addEventListener('keydown', (e) => window.tempiTasti.push(e.timeStamp), true);
  new PerformanceObserver((lista) => {
    for (const voce of lista.getEntries())
      if (voce.name.startsWith('pareggio-grafico'))
        requestAnimationFrame((t) => window.tempiFotogrammi.push({ messo: voce.startTime, mostrato: t }));
  }).observe({ entryTypes: ['mark'] });
}

const browser = await apriBrowser();
const prima = [], messo = [[], []], mostrato = [[], []];
try {
  for (let i = 0; i < giri; ++i) {
    const contesto = await browser.newContext();
    await contesto.addInitScript(sonde);
    const pagina = await contesto.newPage();
    await pagina.goto(`file://${PAGINA}`);
    await pagina.waitForFunction(() => performance.getEntriesByName('pareggio-prima-domanda').length > 0);
    prima.push(await pagina.evaluate(() => performance.getEntriesByName('pareggio-prima-domanda')[0].startTime));
    await incolla(pagina, ESEMPIO);
    await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
    for (const n of [1, 2]) {
      await pagina.keyboard.press('a');
      await pagina.waitForFunction((k) => window.tempiFotogrammi.length >= k, n);
    }
    const t = await pagina.evaluate(() => ({ tasti: window.tempiTasti, fotogrammi: window.tempiFotogrammi }));
    t.fotogrammi.forEach((f, k) => {
      messo[k].push(f.messo - t.tasti[k]);
      mostrato[k].push(f.mostrato - t.tasti[k]);
    });
    await contesto.close();
  }
} finally {
  await browser.close();
}

const pagina = readFileSync(PAGINA);
const ms = (v) => `${mediana(v).toFixed(1)} ms`;
console.log(`page open to the first prompt: ${ms(prima)} (goal 150 ms), ${giri} rounds`);
for (const k of [0, 1])
  console.log(`a key to chart ${k + 1} on the canvas: ${ms(messo[k])}, to the frame that shows it: ${ms(mostrato[k])} (goal 16 ms)`);
console.log(`the page: ${(pagina.length / 1024).toFixed(0)} KB, gzip-compressed ${(gzipSync(pagina, { level: 9 }).length / 1024).toFixed(0)} KB (goal 400 KB)`);
