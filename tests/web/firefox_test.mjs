// The page in Debian's Firefox ESR (headless, over WebDriver BiDi): the
// worked example typed key by key gives the native program's output, both
// charts pixel for pixel and the exit status, as in chromium.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PAGINA, RADICE, apriFirefox, eseguiNativo, rgbaDaPng, rgbaDelloSchermo } from './supporto.mjs';

const ESEMPIO = readFileSync(path.join(RADICE, 'esempi/esempio.txt'));

let browser;
before(async () => { browser = await apriFirefox(); });
after(async () => { await browser?.close(); });

const attendi = (pagina, condizione, valore) => pagina.waitForFunction(condizione, { timeout: 30000 }, valore);

test('the worked example in Firefox', async () => {
  const atteso = eseguiNativo(ESEMPIO);
  const pagina = await browser.newPage();
  await pagina.goto(`file://${PAGINA}`);
  await attendi(pagina, () => window.pareggio?.uscita.startsWith('Acquisizione dati'));
  for (const riga of ESEMPIO.toString().trim().split('\n')) {
    await pagina.keyboard.type(riga);
    await pagina.keyboard.press('Enter');
  }
  await attendi(pagina, () => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
  for (const [i, png] of atteso.png.entries()) {
    await pagina.keyboard.press('a');
    await attendi(pagina, (s) => window.pareggio.stato === s, `grafico${i + 1}`);
    const schermo = await rgbaDelloSchermo(pagina);
    assert.ok(schermo.equals(rgbaDaPng(png).rgba), `chart ${i + 1} pixel for pixel`);
  }
  await pagina.keyboard.press('a');
  await attendi(pagina, () => window.pareggio.stato === 'finito');
  const fine = await pagina.evaluate(() => ({ ...window.pareggio }));
  assert.equal(fine.uscita, atteso.uscita);
  assert.equal(fine.esito, 0);
});
