// The page's program against the native one on thousands of random
// dialogues: the same standard output and error, byte for byte, the same
// exit status, and the same two PNG files as pareggio-png writes.
// The dialogues mix plain points, values of every magnitude (a float's
// overflow among them), the three faults made on purpose (all x alike: 0/0;
// a price equal to the slope: x/0), unreadable answers and input that
// ends early.
//
// Usage: node differenziale.mjs WASM_BIN NATIVE_BIN [COUNT] [SEED]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { caricaProgramma } from './programma.mjs';

const [cartellaWasm, cartellaNativa, quanti = '2000', seme = '22'] = process.argv.slice(2);

// A small PRNG with a seed, so that a failure can be run again.
let stato = BigInt(seme) * 0x9e3779b97f4a7c15n;
function casuale() {
  stato = (stato * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
  return Number(stato >> 33n) / 2 ** 31;
}
const intero = (a, b) => a + Math.floor(casuale() * (b - a + 1));
const scegli = (lista) => lista[intero(0, lista.length - 1)];

function numero() {
  switch (intero(0, 9)) {
    case 0: return String(intero(-5, 5));
    case 1: return String(intero(-40000, 40000));
    case 2: return (casuale() * 200 - 100).toFixed(intero(0, 7));
    case 3: return `${(casuale() * 10 - 5).toFixed(3)}e${intero(-45, 45)}`;
    case 4: return `${intero(1, 9)}e${intero(17, 40)}`;
    case 5: return scegli(['abc', '1,5', 'nan', 'inf', '0x10', '-', '.', '+.5', '1e', '', '   7']);
    default: return (casuale() * 1000).toFixed(intero(0, 3));
  }
}

function dialogo() {
  const righe = [];
  const famiglia = intero(0, 9);
  const n = intero(1, famiglia === 9 ? 120 : 8);
  // A fixed slope and intercept, for the faults made on purpose.
  const a = intero(-9, 9), b = intero(-9, 9);
  for (let i = 0; i < n; ++i) {
    if (famiglia === 0) righe.push('3', numero());  // all x alike
    else if (famiglia === 1) righe.push(String(i), String(a * i + b));  // an exact line
    else righe.push(numero(), numero());
    righe.push(i + 1 < n ? scegli(['1', '1', '1', '7', 'x']) : '0');
  }
  righe.push(famiglia === 1 ? String(a) : scegli([String(intero(-100, 100)), numero()]));
  let testo = righe.join('\n') + '\n';
  // Input that ends early, sometimes in the middle of a number.
  if (intero(0, 7) === 0) testo = testo.slice(0, intero(0, testo.length));
  return Buffer.from(testo);
}

function nativo(ingresso, cartella) {
  const r = spawnSync(path.join(cartellaNativa, 'pareggio-png'), [cartella], { input: ingresso });
  const png = [];
  if (r.status === 0)
    for (const nome of ['grafico1.png', 'grafico2.png']) png.push(readFileSync(path.join(cartella, nome)));
  return { uscita: r.stdout, errori: r.stderr, esito: r.status, png };
}

const esegui = caricaProgramma(cartellaWasm);
const cartella = mkdtempSync(path.join(tmpdir(), 'pareggio-differenziale-'));
const esiti = new Map();
try {
  for (let i = 0; i < Number(quanti); ++i) {
    const ingresso = dialogo();
    const atteso = nativo(ingresso, cartella);
    const ottenuto = await esegui(ingresso);
    const caso = `dialogue ${i} (seed ${seme}):\n${ingresso.toString()}`;
    assert.equal(ottenuto.uscita.toString('latin1'), atteso.uscita.toString('latin1'), caso);
    assert.equal(ottenuto.errori.toString('latin1'), atteso.errori.toString('latin1'), caso);
    assert.equal(ottenuto.esito, atteso.esito, caso);
    assert.equal(ottenuto.png.length, atteso.png.length, caso);
    ottenuto.png.forEach((p, k) => assert.ok(p.equals(atteso.png[k]), `chart ${k + 1}, ${caso}`));
    const chiave = atteso.esito === 0 ? 'report and charts' : atteso.errori.toString().trim() || `status ${atteso.esito}`;
    esiti.set(chiave, (esiti.get(chiave) ?? 0) + 1);
  }
} finally {
  rmSync(cartella, { recursive: true, force: true });
}
console.log(`${quanti} dialogues alike:`, Object.fromEntries(esiti));
// Every way a run ends must have been met.
for (const fine of ['report and charts', 'Floating point error: Overflow.', 'Floating point error: Domain.',
                    'Floating point error: Divide by 0.'])
  assert.ok(esiti.get(fine) > 0, `no dialogue ended with ${fine}`);
