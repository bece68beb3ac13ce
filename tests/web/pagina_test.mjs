// The page in a real browser (headless chromium): the dialogue typed key by
// key and pasted, its bad inputs and faults, Backspace, the charts' pixels
// and the saved files against pareggio-png's, the page from disk and over
// HTTP, and no request beyond the page's own origin.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  RADICE, PAGINA, apriBrowser, apriPagina, attendiStato, digita, eseguiNativo, incolla, rgbaDaPng,
  rgbaDelloSchermo, ridottaNativa, righeDelTerminale, serviCartella,
} from './supporto.mjs';

const ESEMPIO = readFileSync(path.join(RADICE, 'esempi/esempio.txt'));
const RISPOSTE = ESEMPIO.toString().trim().split('\n');

let browser;
before(async () => { browser = await apriBrowser(); });
after(async () => { await browser?.close(); });

// From the report's key through both charts to the end; each chart's
// canvas compared with pareggio-png's picture, pixel for pixel.
async function graficiFinoAllaFine(pagina, atteso) {
  await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
  for (const [i, png] of atteso.png.entries()) {
    await pagina.keyboard.press(i === 0 ? 'x' : 'Space');
    await attendiStato(pagina, `grafico${i + 1}`);
    const { larghezza, altezza, rgba } = rgbaDaPng(png);
    assert.deepEqual([larghezza, altezza], [640, 480]);
    const schermo = await rgbaDelloSchermo(pagina);
    assert.equal(schermo.length, rgba.length, 'the canvas holds 640 x 480 pixels');
    let diversi = 0;
    for (let p = 0; p < rgba.length; p += 4) if (schermo.compare(rgba, p, p + 4, p, p + 4) !== 0) ++diversi;
    assert.equal(diversi, 0, `chart ${i + 1}: pixels unlike pareggio-png's`);
  }
  await pagina.keyboard.press('Enter');
  await attendiStato(pagina, 'finito');
}

async function salvato(pagina, id) {
  const [scaricato] = await Promise.all([pagina.waitForEvent('download'), pagina.click(`#${id}`)]);
  return readFileSync(await scaricato.path());
}

describe('the worked example', () => {
  test('typed key by key: the same output, charts, saved files and status as the native program', async () => {
    const atteso = eseguiNativo(ESEMPIO);
    assert.equal(atteso.uscita, readFileSync(path.join(RADICE, 'esempi/esempio.rapporto.txt'), 'latin1'));
    const { contesto, pagina, richieste, errori } = await apriPagina(browser);
    try {
      // Focused on load: the keys go to the terminal without a click.
      await digita(pagina, RISPOSTE);
      await graficiFinoAllaFine(pagina, atteso);
      const fine = await pagina.evaluate(() => ({ ...window.pareggio }));
      assert.equal(fine.uscita, atteso.uscita);
      assert.equal(fine.errori, '');
      assert.equal(fine.esito, 0);
      assert.match(await pagina.textContent('#esito'), /stato di uscita 0/);
      assert.ok((await salvato(pagina, 'salva1')).equals(atteso.png[0]), 'grafico1.png as pareggio-png writes it');
      assert.ok((await salvato(pagina, 'salva2')).equals(atteso.png[1]), 'grafico2.png as pareggio-png writes it');
      assert.deepEqual(errori, []);
      assert.deepEqual(new Set(richieste), new Set([`file://${PAGINA}`]), 'no request but the page itself');
    } finally {
      await contesto.close();
    }
  });

  test('pasted whole, then run again on the same page', async () => {
    const atteso = eseguiNativo(ESEMPIO);
    const { contesto, pagina } = await apriPagina(browser);
    try {
      await incolla(pagina, ESEMPIO.toString());
      await graficiFinoAllaFine(pagina, atteso);
      assert.equal(await pagina.evaluate(() => window.pareggio.uscita), atteso.uscita);
      await pagina.click('#ancora');
      await pagina.waitForFunction(() => window.pareggio.stato === 'dialogo' && window.pareggio.uscita.startsWith('Acquisizione'));
      await incolla(pagina, ESEMPIO.toString());
      await graficiFinoAllaFine(pagina, atteso);
      assert.equal(await pagina.evaluate(() => window.pareggio.uscita), atteso.uscita, 'a second run starts afresh');
    } finally {
      await contesto.close();
    }
  });

  test('served over HTTP: the same run, every request to the page\'s own origin', async () => {
    const { server, origine } = await serviCartella();
    const atteso = eseguiNativo(ESEMPIO);
    const { contesto, pagina, richieste } = await apriPagina(browser, `${origine}/pareggio.html`);
    try {
      await digita(pagina, RISPOSTE);
      await graficiFinoAllaFine(pagina, atteso);
      assert.equal(await pagina.evaluate(() => window.pareggio.uscita), atteso.uscita);
      // The policy refuses any other origin, also to a script on the page.
      const rifiutata = await pagina.evaluate(() => fetch('http://127.0.0.2:9/').then(() => false, () => true));
      assert.ok(rifiutata);
      for (const r of richieste) assert.equal(new URL(r).origin, origine, r);
    } finally {
      await contesto.close();
      server.close();
    }
  });
});

// Each dialogue typed as its user would; the page must end as pareggio-png
// does on the same bytes: its output, its error and its status.
const casi = [
  { nome: 'an x that is no number, asked again', righe: ['abc', '1', '50', '1', '2', '70', '0', '30'] },
  { nome: 'a decimal comma reads the whole part', righe: ['1,5', '50', '1', '2', '70', '0', '30'] },
  { nome: 'nan, inf and hexadecimal are no numbers', righe: ['nan', 'inf', '0x10', '1', '50', '1', '2', '70', '0', '30'] },
  { nome: 'an unreadable answer to more points is 0', righe: ['1', '50', '1', '2', '70', 'forse', '30'] },
  { nome: 'an unreadable price is asked again', righe: ['1', '50', '1', '2', '70', '0', 'tanto', '30'] },
  { nome: 'a value beyond the float range: Overflow', righe: ['1e40'] },
  { nome: 'a single point: Domain', righe: ['1', '50', '0', '30'] },
  { nome: 'a price equal to the slope: Divide by 0', righe: ['1', '50', '1', '2', '70', '0', '20'] },
  { nome: 'Ctrl-D ends the input: no price is 0', righe: ['1', '50', '1', '2', '70', '0'], fine: true },
  { nome: 'Ctrl-D in the middle of a point', righe: ['1', '50', '1', '2'], fine: true },
];

describe('bad inputs and faults', () => {
  for (const caso of casi) {
    test(caso.nome, async () => {
      const atteso = eseguiNativo(Buffer.from(caso.righe.map((r) => `${r}\n`).join('')));
      const { contesto, pagina } = await apriPagina(browser);
      try {
        await digita(pagina, caso.righe);
        if (caso.fine) await pagina.keyboard.press('Control+D');
        if (atteso.esito === 0) await graficiFinoAllaFine(pagina, atteso);
        else await attendiStato(pagina, 'finito');
        const fine = await pagina.evaluate(() => ({ ...window.pareggio }));
        assert.equal(fine.uscita, atteso.uscita);
        assert.equal(fine.errori, atteso.errori);
        assert.equal(fine.esito, atteso.esito);
        assert.match(await pagina.textContent('#esito'), new RegExp(`stato di uscita ${atteso.esito}$`));
        // A fault's message is on the terminal, under the report.
        if (atteso.errori) assert.ok((await righeDelTerminale(pagina)).some((r) => r.includes(atteso.errori.trim())));
      } finally {
        await contesto.close();
      }
    });
  }
});

describe('line editing', () => {
  test('Backspace erases the last character typed, on the screen and in what is read', async () => {
    const { contesto, pagina } = await apriPagina(browser);
    try {
      await pagina.keyboard.type('19');
      await pagina.keyboard.press('Backspace');
      await pagina.keyboard.press('Enter');
      // Backspace on an empty line erases nothing before it.
      await pagina.keyboard.press('Backspace');
      await pagina.keyboard.type('57');
      await pagina.keyboard.press('Backspace');
      await pagina.keyboard.press('Backspace');
      await digita(pagina, ['50', '1', '2', '70', '0', '30']);
      const atteso = eseguiNativo(Buffer.from('1\n50\n1\n2\n70\n0\n30\n'));
      await graficiFinoAllaFine(pagina, atteso);
      assert.equal(await pagina.evaluate(() => window.pareggio.uscita), atteso.uscita);
      const righe = await righeDelTerminale(pagina);
      assert.ok(righe.some((r) => r.trim() === '1'), 'the echo shows 1');
      assert.ok(!righe.some((r) => r.includes('19') || r.includes('57')), 'erased characters are gone from the screen');
    } finally {
      await contesto.close();
    }
  });

  test('the space that ends the run leaves the page at its end, the button to run again focused', async () => {
    const { contesto, pagina } = await apriPagina(browser);
    try {
      await incolla(pagina, ESEMPIO.toString());
      await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
      for (const s of ['grafico1', 'grafico2', 'finito']) {
        await pagina.keyboard.press('Space');
        await attendiStato(pagina, s);
      }
      // The space's release came after the end: a press of the button
      // would have started the dialogue again at once.
      assert.deepEqual(await pagina.evaluate(() => [window.pareggio.stato, document.activeElement.id]),
        ['finito', 'ancora']);
    } finally {
      await contesto.close();
    }
  });

  test('a click on the chart turns to the next one', async () => {
    const atteso = eseguiNativo(ESEMPIO);
    const { contesto, pagina } = await apriPagina(browser);
    try {
      await incolla(pagina, ESEMPIO.toString());
      await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
      await pagina.keyboard.press('a');
      await attendiStato(pagina, 'grafico1');
      await pagina.click('#schermo');
      await attendiStato(pagina, 'grafico2');
      await pagina.click('#schermo');
      await attendiStato(pagina, 'finito');
      assert.equal(await pagina.evaluate(() => window.pareggio.esito), 0);
      assert.ok((await salvato(pagina, 'salva2')).equals(atteso.png[1]));
    } finally {
      await contesto.close();
    }
  });
});

describe('the screen on the page', () => {
  for (const [larghezza, altezza, scala] of [[1280, 720, 1], [1920, 1080, 2], [2000, 1500, 3]]) {
    test(`${larghezza} x ${altezza}: the chart at the whole scale ${scala}, its backing store 640 x 480`, async () => {
      const { contesto, pagina } = await apriPagina(browser, undefined, { viewport: { width: larghezza, height: altezza } });
      try {
        await incolla(pagina, ESEMPIO.toString());
        await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
        await pagina.keyboard.press('a');
        await attendiStato(pagina, 'grafico1');
        const misure = await pagina.evaluate(() => {
          const s = document.getElementById('schermo');
          const r = s.getBoundingClientRect();
          return { w: s.width, h: s.height, cw: r.width, ch: r.height, resa: getComputedStyle(s).imageRendering };
        });
        assert.deepEqual(misure, { w: 640, h: 480, cw: 640 * scala, ch: 480 * scala, resa: 'pixelated' });
      } finally {
        await contesto.close();
      }
    });
  }

  // What shows the chart: which canvas, its backing store, its size on the
  // page and how it is drawn there.
  const mostrato = (pagina) => pagina.evaluate(() => {
    const [c] = ['schermo', 'ridotto'].map((id) => document.getElementById(id)).filter((c) => !c.hidden);
    const r = c.getBoundingClientRect();
    const s = document.getElementById('schermo');
    return {
      id: c.id, w: c.width, h: c.height, cw: r.width, ch: r.height, dentro: r.left >= 0 && r.top >= 0,
      resa: getComputedStyle(c).imageRendering, schermo: [s.width, s.height],
    };
  });
  const diversi = (a, b) => {
    let n = 0;
    for (let p = 0; p < a.length; p += 4) if (a.compare(b, p, p + 4, p, p + 4) !== 0) ++n;
    return n;
  };

  // The picture the native reduction gives for the page, pixel for pixel;
  // the screen's backing store still the whole chart.
  async function ridottoCome(pagina, grafico, larghezza, altezza, png) {
    const atteso = ridottaNativa(grafico, larghezza, altezza);
    assert.ok(atteso.larghezza <= larghezza && atteso.altezza <= altezza);
    assert.ok(atteso.larghezza === larghezza || atteso.altezza === altezza, 'the largest that fits');
    assert.deepEqual(await mostrato(pagina), {
      id: 'ridotto', w: atteso.larghezza, h: atteso.altezza, cw: atteso.larghezza, ch: atteso.altezza,
      dentro: true, resa: 'pixelated', schermo: [640, 480],
    });
    const visto = await rgbaDelloSchermo(pagina, 'ridotto');
    assert.equal(visto.length, atteso.rgba.length);
    assert.equal(diversi(visto, atteso.rgba), 0, `chart ${grafico} at ${larghezza} x ${altezza}: pixels unlike the reduction's`);
    assert.equal(diversi(await rgbaDelloSchermo(pagina), rgbaDaPng(png).rgba), 0, 'the screen holds the whole chart');
  }

  for (const [larghezza, altezza] of [[360, 640], [400, 300]]) {
    test(`${larghezza} x ${altezza}: the chart as the native reduction gives it, whole again on a larger page`, async () => {
      const nativo = eseguiNativo(ESEMPIO);
      const viewport = { width: larghezza, height: altezza };
      const { contesto, pagina } = await apriPagina(browser, undefined, { viewport });
      try {
        await incolla(pagina, ESEMPIO.toString());
        await pagina.waitForFunction(() => window.pareggio.uscita.endsWith('Premi un tasto per terminare\n'));
        await pagina.keyboard.press('a');
        await attendiStato(pagina, 'grafico1');
        await ridottoCome(pagina, 1, larghezza, altezza, nativo.png[0]);

        // Turned, or a window made larger: the whole scale again, then
        // reduced for the new size when the page is small once more.
        const visibile = (id) => pagina.waitForFunction((id) => !document.getElementById(id).hidden, id);
        await pagina.setViewportSize({ width: 1280, height: 720 });
        await visibile('schermo');
        assert.deepEqual(await mostrato(pagina), {
          id: 'schermo', w: 640, h: 480, cw: 640, ch: 480, dentro: true, resa: 'pixelated', schermo: [640, 480],
        });
        await pagina.setViewportSize({ width: altezza, height: larghezza });
        await visibile('ridotto');
        await ridottoCome(pagina, 1, altezza, larghezza, nativo.png[0]);
        await pagina.setViewportSize(viewport);
        await pagina.waitForFunction((w) => document.getElementById('ridotto').width === w,
          ridottaNativa(1, larghezza, altezza).larghezza);
        await ridottoCome(pagina, 1, larghezza, altezza, nativo.png[0]);

        await pagina.click('#ridotto');
        await attendiStato(pagina, 'grafico2');
        await ridottoCome(pagina, 2, larghezza, altezza, nativo.png[1]);
        await pagina.keyboard.press('Enter');
        await attendiStato(pagina, 'finito');
        assert.equal(await pagina.evaluate(() => window.pareggio.esito), 0);
      } finally {
        await contesto.close();
      }
    });
  }
});
