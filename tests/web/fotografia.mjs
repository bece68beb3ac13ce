// The README's picture of the page (docs/pagina.png): the worked example
// typed into the page in headless chromium, at its report.
// Usage: node tests/web/fotografia.mjs [OUTPUT]
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { RADICE, apriBrowser, apriPagina, digita } from './supporto.mjs';

const uscita = process.argv[2] ?? path.join(RADICE, 'docs/pagina.png');
const browser = await apriBrowser();
try {
  const { pagina } = await apriPagina(browser, undefined, { viewport: { width: 900, height: 640 } });
  await digita(pagina, readFileSync(path.join(RADICE, 'esempi/esempio.txt')).toString().trim().split('\n'));
  await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
  // The terminal widget draws on its next frame.
  await pagina.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await pagina.screenshot({ path: uscita });
} finally {
  await browser.close();
}
