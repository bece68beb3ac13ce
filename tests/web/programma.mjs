// The page's program (build/wasm/bin/pareggio.js and .wasm) run under node
// with a whole input given at once, as a file on standard input: its
// standard output and error, its exit status, and each chart as the PNG
// file the page would save. The key waits are answered at once.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

export function caricaProgramma(cartellaBin) {
  const require = createRequire(import.meta.url);
  const crea = require(path.resolve(cartellaBin, 'pareggio.js'));
  const modulo = new WebAssembly.Module(readFileSync(path.join(cartellaBin, 'pareggio.wasm')));

  // One run on `ingresso` (bytes): resolves to { uscita, errori, esito, png }.
  return function esegui(ingresso) {
    return new Promise((risolvi) => {
      const uscita = [];
      const errori = [];
      const png = [];
      let letti = 0;
      const pagina = {
        leggi(buffer, inizio, quanti) {
          const n = Math.min(quanti, ingresso.length - letti);
          buffer.set(ingresso.subarray(letti, letti + n), inizio);
          letti += n;
          return n;
        },
        pronto: () => true,
        attendiIngresso: () => Promise.resolve(),
        crudo: () => {},
        leggiTasto: () => Promise.resolve(Uint8Array.of(13)),
        scrivi: () => {},
        schermo: true,
        mostra: () => {},
        area: () => [640, 480],
        mostraRidotta: () => {},
        png: (byte) => png.push(Buffer.from(byte)),
        attendiTastoGrafico: () => Promise.resolve(1),  // a key
        uscita: (b) => uscita.push(b),
        errore: (b) => errori.push(b),
        fine: (esito) => risolvi({ uscita: Buffer.from(uscita), errori: Buffer.from(errori), esito, png }),
      };
      crea({
        pagina,
        instantiateWasm: (importazioni, ricevi) => {
          const istanza = new WebAssembly.Instance(modulo, importazioni);
          ricevi(istanza, modulo);
          return istanza.exports;
        },
      });
    });
  };
}
