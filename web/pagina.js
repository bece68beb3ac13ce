// The page: the program's dialogue in a terminal widget with the line
// discipline of a terminal in line mode, its charts on <canvas
// id="schermo">, its end with the exit status, and window.pareggio for
// scripts:
//   uscita  everything the program wrote to standard output, as text
//   errori  the same for standard error (the terminal shows it too)
//   stato   "dialogo", "grafico1", "grafico2", "finito"
//   esito   the exit status, once finished
(() => {
  'use strict';

  const FINE = 'fine';  // the end of input (Ctrl-D on an empty line)
  const CTRL_D = '\x04';
  const CANCELLA = new Set(['\x7f', '\b']);
  const MODIFICATORI = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'OS']);

  // What a wait for a key on a chart ends with (tela.cpp).
  const TASTO = 1, NUOVA_AREA = 2;

  const codifica = new TextEncoder();
  // Compiled once (avvio.js); each run is a new instance, with every
  // variable fresh.
  const compilato = window.pareggioCompilato;

  const schermo = document.getElementById('schermo');
  const contesto = schermo.getContext('2d');
  // A page smaller than the screen shows, in its place, the picture the
  // program reduces for it, pixel for pixel.
  const ridotto = document.getElementById('ridotto');
  const contestoRidotto = ridotto.getContext('2d');
  const contenitoreTerminale = document.getElementById('terminale');
  const fine = document.getElementById('fine');
  const esitoTesto = document.getElementById('esito');
  const salva = [document.getElementById('salva1'), document.getElementById('salva2')];

  const term = new Terminal({
    cols: 80, rows: 25, convertEol: true, cursorBlink: true, scrollback: 1000,
    fontFamily: 'monospace', fontSize: 16,
    theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa' },
  });
  term.open(contenitoreTerminale);

  // 80 x 25 whatever the page's size: a page too small for the terminal at
  // its usual size gets a smaller font.
  const CARATTERE = 16;
  function adattaTerminale() {
    term.options.fontSize = CARATTERE;
    const r = term.element.getBoundingClientRect();
    const scala = Math.min(1, (innerWidth - 8) / r.width, (innerHeight - 48) / r.height);
    if (scala < 1) term.options.fontSize = Math.max(6, Math.floor(CARATTERE * scala));
  }
  adattaTerminale();
  addEventListener('resize', adattaTerminale);

  const pubblico = { uscita: '', errori: '', stato: 'dialogo', esito: undefined };
  window.pareggio = pubblico;

  // The largest whole scale at which the 640 x 480 screen fits the page;
  // on a page smaller than the screen the program puts its reduced picture
  // in the screen's place (mostraRidotta), and meanwhile the screen is
  // shown whole, reduced.
  function adatta() {
    const scala = Math.min(innerWidth / schermo.width, innerHeight / schermo.height);
    const intera = scala >= 1 ? Math.floor(scala) : scala;
    schermo.style.width = `${schermo.width * intera}px`;
    schermo.style.height = `${schermo.height * intera}px`;
  }
  addEventListener('resize', adatta);

  // Keys held down now: the key that ends a run must not also press the
  // button that the end focuses (a space is a button's key when it is let go).
  const premuti = new Set();
  addEventListener('keydown', (e) => premuti.add(e.code), true);
  addEventListener('keyup', (e) => premuti.delete(e.code), true);
  addEventListener('blur', () => premuti.clear());
  function focalizzaQuandoLiberi(elemento) {
    if (premuti.size === 0) {
      elemento.focus();
      return;
    }
    const libera = () => {
      if (premuti.size > 0) return;
      removeEventListener('keyup', libera);
      elemento.focus();
    };
    addEventListener('keyup', libera);
  }

  // One run of the program, from a fresh instance to its exit status.
  function esegui() {
    let riga = [];        // the line being typed, one character each
    const pronte = [];    // lines typed whole (and FINE), not yet read
    let crudo = false;    // a key wait: no echo, no editing
    let inAttesa = null;  // what resolves when input comes
    let attesaGrafico = null;
    const png = [];
    const decodificaUscita = new TextDecoder();
    const decodificaErrori = new TextDecoder();
    let perTerminale = [];
    let grafici = 0;

    const sveglia = () => {
      const a = inAttesa;
      inAttesa = null;
      if (a) a();
    };
    const scriviTerminale = (byte) => term.write(byte);
    // Output goes to the terminal in one piece at the next pause.
    const accoda = (b) => {
      if (perTerminale.length === 0) queueMicrotask(() => {
        scriviTerminale(Uint8Array.from(perTerminale));
        perTerminale = [];
      });
      perTerminale.push(b);
    };

    // What a terminal in line mode does with what is typed: echo, Backspace
    // erases a character, Enter hands the line over, Ctrl-D the line so far
    // (on an empty line, the end of the input). In a key wait every byte
    // is handed over as it comes, without echo.
    function battuto(dati) {
      if (pubblico.stato !== 'dialogo') return;
      if (crudo) {
        pronte.push(codifica.encode(dati));
        sveglia();
        return;
      }
      for (let i = 0; i < dati.length; ++i) {
        const c = dati[i];
        if (c === '\r' || c === '\n') {
          if (c === '\n' && i > 0 && dati[i - 1] === '\r') continue;
          pronte.push(codifica.encode(riga.join('') + '\n'));
          riga = [];
          term.write('\r\n');
          sveglia();
        } else if (CANCELLA.has(c)) {
          if (riga.length > 0) {
            riga.pop();
            term.write('\b \b');
          }
        } else if (c === CTRL_D) {
          pronte.push(riga.length > 0 ? codifica.encode(riga.join('')) : FINE);
          riga = [];
          sveglia();
        } else if (c >= ' ' || c === '\t') {
          const p = dati.codePointAt(i);
          const carattere = String.fromCodePoint(p);
          i += carattere.length - 1;
          riga.push(carattere);
          term.write(carattere);
        }
      }
    }

    function tasto(evento) {
      if (!attesaGrafico || evento.repeat || MODIFICATORI.has(evento.key)) return;
      evento.preventDefault();
      const a = attesaGrafico;
      attesaGrafico = null;
      a(TASTO);
    }
    function tocco() {
      if (!attesaGrafico) return;
      const a = attesaGrafico;
      attesaGrafico = null;
      a(TASTO);
    }
    // The program draws the chart again for the page's new size.
    function ridimensionato() {
      if (!attesaGrafico) return;
      const a = attesaGrafico;
      attesaGrafico = null;
      a(NUOVA_AREA);
    }

    const pagina = {
      // A read takes at most one line, as a terminal's read in line mode.
      leggi(buffer, inizio, quanti) {
        const voce = pronte[0];
        if (voce === undefined) return undefined;
        if (voce === FINE) {
          pronte.shift();
          return 0;
        }
        const n = Math.min(quanti, voce.length);
        buffer.set(voce.subarray(0, n), inizio);
        if (n === voce.length) pronte.shift();
        else pronte[0] = voce.subarray(n);
        return n;
      },
      pronto: () => pronte.length > 0,
      attendiIngresso() {
        if (!performance.getEntriesByName('pareggio-prima-domanda').length)
          performance.mark('pareggio-prima-domanda');
        return new Promise((risolvi) => {
          if (pronte.length > 0) risolvi();
          else inAttesa = risolvi;
        });
      },
      crudo(attivo) {
        crudo = attivo;
        // What was typed so far is there to be read at once.
        if (attivo && riga.length > 0) {
          pronte.push(codifica.encode(riga.join('')));
          riga = [];
        }
      },
      leggiTasto(n) {
        return new Promise((risolvi) => {
          const prendi = () => {
            const byte = [];
            while (byte.length < n && pronte.length > 0) {
              const voce = pronte[0];
              if (voce === FINE) {
                pronte.shift();
                continue;
              }
              const k = Math.min(n - byte.length, voce.length);
              byte.push(...voce.subarray(0, k));
              if (k === voce.length) pronte.shift();
              else pronte[0] = voce.subarray(k);
            }
            if (byte.length > 0) risolvi(Uint8Array.from(byte));
            else inAttesa = prendi;
          };
          prendi();
        });
      },
      scrivi: (byte) => scriviTerminale(byte),
      schermo: true,
      mostra(rgba, larghezza, altezza) {
        grafici += 1;
        pubblico.stato = `grafico${grafici}`;
        contesto.putImageData(new ImageData(new Uint8ClampedArray(rgba), larghezza, altezza), 0, 0);
        if (!contenitoreTerminale.hidden) {
          contenitoreTerminale.hidden = true;
          schermo.hidden = false;
          adatta();
          term.blur();
        }
        performance.mark(`pareggio-grafico${grafici}`);
      },
      area: () => [innerWidth, innerHeight],
      mostraRidotta(rgba, larghezza, altezza) {
        if (rgba) {
          ridotto.width = larghezza;
          ridotto.height = altezza;
          ridotto.style.width = `${larghezza}px`;
          ridotto.style.height = `${altezza}px`;
          contestoRidotto.putImageData(new ImageData(new Uint8ClampedArray(rgba), larghezza, altezza), 0, 0);
        }
        ridotto.hidden = !rgba;
        schermo.hidden = !!rgba;
        adatta();
      },
      png: (byte) => png.push(byte),
      attendiTastoGrafico: () => new Promise((risolvi) => { attesaGrafico = risolvi; }),
      uscita(b) {
        pubblico.uscita += decodificaUscita.decode(Uint8Array.of(b), { stream: true });
        accoda(b);
      },
      errore(b) {
        pubblico.errori += decodificaErrori.decode(Uint8Array.of(b), { stream: true });
        accoda(b);
      },
      fine(esito) {
        removeEventListener('keydown', tasto);
        removeEventListener('resize', ridimensionato);
        schermo.removeEventListener('pointerdown', tocco);
        ridotto.removeEventListener('pointerdown', tocco);
        schermo.hidden = true;
        ridotto.hidden = true;
        contenitoreTerminale.hidden = false;
        png.forEach((p, i) => {
          URL.revokeObjectURL(salva[i].href);
          salva[i].href = URL.createObjectURL(new Blob([p], { type: 'image/png' }));
          salva[i].hidden = false;
        });
        esitoTesto.textContent = `Fine del programma: stato di uscita ${esito}`;
        fine.hidden = false;
        pubblico.esito = esito;
        pubblico.stato = 'finito';
        focalizzaQuandoLiberi(document.getElementById('ancora'));
      },
    };

    addEventListener('keydown', tasto);
    addEventListener('resize', ridimensionato);
    schermo.addEventListener('pointerdown', tocco);
    ridotto.addEventListener('pointerdown', tocco);
    const ascolto = term.onData(battuto);
    const fineAscolto = () => ascolto.dispose();

    term.reset();
    term.focus();
    Object.assign(pubblico, { uscita: '', errori: '', stato: 'dialogo', esito: undefined });
    fine.hidden = true;
    salva.forEach((a) => { a.hidden = true; });

    const avvolta = pagina.fine;
    pagina.fine = (esito) => {
      fineAscolto();
      // What is still on its way to the terminal comes before the end.
      if (perTerminale.length) scriviTerminale(Uint8Array.from(perTerminale));
      perTerminale = [];
      avvolta(esito);
    };
    compilato.catch((e) => {
      term.write(`Questo browser non può eseguire pareggio: ${e.message}\r\n`);
    });
    compilato.then((modulo) => creaPareggio({
      pagina,
      instantiateWasm(importazioni, ricevi) {
        WebAssembly.instantiate(modulo, importazioni).then((istanza) => ricevi(istanza, modulo));
        return {};
      },
    }));
  }

  document.getElementById('ancora').addEventListener('click', esegui);
  esegui();
})();
