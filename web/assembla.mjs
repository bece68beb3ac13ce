// Puts the page together into one file: the template with the terminal
// widget's script and styles, the program's script and its WebAssembly
// (as base64), and the page's own script, all inlined. The
// Content-Security-Policy allows exactly these scripts (by their hashes)
// and WebAssembly, and nothing from anywhere: no request can leave the
// page.
//
// Usage: node assembla.mjs TEMPLATE XTERM_JS XTERM_CSS PROGRAM_JS PROGRAM_WASM START_JS PAGE_JS OUTPUT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, renameSync } from 'node:fs';

const [modello, xtermJs, xtermCss, programmaJs, programmaWasm, avvioJs, paginaJs, uscita] = process.argv.slice(2);
const testo = (f) => readFileSync(f, 'utf8');

// An inline script or style ends at the first "</script" or "</style".
function inlinea(contenuto, fine) {
  if (contenuto.toLowerCase().includes(fine)) throw new Error(`${fine} inside an inlined part`);
  return contenuto;
}
const hash = (s) => `'sha256-${createHash('sha256').update(s, 'utf8').digest('base64')}'`;

const script = {
  AVVIO_JS: inlinea(testo(avvioJs), '</script'),
  XTERM_JS: inlinea(testo(xtermJs).replace(/\n\/\/# sourceMappingURL=.*\s*$/, '\n'), '</script'),
  PROGRAMMA_JS: inlinea(testo(programmaJs), '</script'),
  PAGINA_JS: inlinea(testo(paginaJs), '</script'),
};
const politica = [
  "default-src 'none'",
  `script-src ${Object.values(script).map(hash).join(' ')} 'wasm-unsafe-eval'`,
  // The terminal widget sets its own styles as it draws.
  "style-src 'unsafe-inline'",
  'img-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const parti = {
  POLITICA: politica,
  XTERM_CSS: inlinea(testo(xtermCss), '</style'),
  WASM: readFileSync(programmaWasm).toString('base64'),
  ...script,
};
// A function as replacement, so that "$" in the parts stays as it is.
const pagina = testo(modello).replace(/@([A-Z_]+)@/g, (tutto, nome) => {
  if (!(nome in parti)) throw new Error(`unknown part ${nome}`);
  return parti[nome];
});
writeFileSync(`${uscita}.nuovo`, pagina);
renameSync(`${uscita}.nuovo`, uscita);
