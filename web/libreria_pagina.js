// The functions the page's console and canvas adapter call
// (src/console/pagina/pagina.h, src/device/canvas/tela.cpp), over
// Module.pagina. The waits suspend the program with Asyncify and resume it
// from the page's own event when what it waits for is there.
mergeInto(LibraryManager.library, {
  // Suspends the program until the promise that attesa() makes resolves,
  // then resumes it with its value. attesa is called once per wait (not
  // again while the program is rewound into it). When the program returns
  // from main after such a wait, nothing in this runtime ends it: the end
  // of all its waits does, with main's status.
  $pareggioRiprendi: function(attesa) {
    return Asyncify.handleSleep((riprendi) => {
      attesa().then((valore) => {
        Asyncify.asyncPromiseHandlers = Asyncify.asyncPromiseHandlers || {
          resolve: (stato) => pareggioTermina(() => exit(stato)),
          reject: (e) => pareggioTermina(() => { throw e; }),
        };
        pareggioTermina(() => riprendi(valore));
      });
    });
  },

  // The end of a run comes as an ExitStatus thrown after onExit has had it.
  $pareggioTermina: function(passo) {
    try {
      passo();
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;
    }
  },
  $pareggioRiprendi__deps: ['$Asyncify', '$pareggioTermina'],

  // poll(2): what the program's streams have, at once; a poll that may
  // wait, with nothing there, waits for the page's input (standard input
  // is all the program waits for; its output always has room). While the
  // program is rewound into the wait, only the wait's own result counts.
  __syscall_poll__deps: ['$pareggioRiprendi', '$Asyncify'],
  __syscall_poll: function(fds, nfds, timeout) {
    const pronti = () => {
      let n = 0;
      for (let i = 0; i < nfds; i++) {
        const voce = fds + 8 * i;  // struct pollfd: int fd; short events, revents
        const flusso = FS.getStream(HEAP32[voce >> 2]);
        let maschera = 32;  // POLLNVAL
        if (flusso) maschera = flusso.stream_ops.poll ? flusso.stream_ops.poll(flusso) : 5;
        maschera &= HEAP16[(voce + 4) >> 1] | 8 | 16;  // POLLERR, POLLHUP
        if (maschera) n++;
        HEAP16[(voce + 6) >> 1] = maschera;
      }
      return n;
    };
    if (Asyncify.state === Asyncify.State.Normal) {
      const n = pronti();
      if (n !== 0 || timeout === 0) return n;
    }
    return pareggioRiprendi(() => Module['pagina'].attendiIngresso().then(pronti));
  },

  pareggio_modo_crudo: function(attivo) {
    Module['pagina'].crudo(attivo !== 0);
  },

  pareggio_tasto_leggi__deps: ['$pareggioRiprendi'],
  pareggio_tasto_leggi: function(dati, n) {
    return pareggioRiprendi(() => Module['pagina'].leggiTasto(n).then((byte) => {
      HEAPU8.set(byte.subarray(0, n), dati);
      return Math.min(byte.length, n);
    }));
  },

  pareggio_terminale_scrivi: function(dati, n) {
    Module['pagina'].scrivi(HEAPU8.slice(dati, dati + n));
  },

  pareggio_tela_presente: function() {
    return Module['pagina'].schermo ? 1 : 0;
  },

  pareggio_tela_mostra: function(rgba, larghezza, altezza) {
    Module['pagina'].mostra(HEAPU8.subarray(rgba, rgba + larghezza * altezza * 4), larghezza, altezza);
  },

  pareggio_tela_area: function(larghezza, altezza) {
    const [l, a] = Module['pagina'].area();
    HEAP32[larghezza >> 2] = l;
    HEAP32[altezza >> 2] = a;
  },

  pareggio_tela_mostra_ridotta: function(rgba, larghezza, altezza) {
    Module['pagina'].mostraRidotta(rgba ? HEAPU8.subarray(rgba, rgba + larghezza * altezza * 4) : null,
                                   larghezza, altezza);
  },

  pareggio_tela_png: function(dati, n) {
    Module['pagina'].png(HEAPU8.slice(dati, dati + n));
  },

  pareggio_tela_attendi_tasto__deps: ['$pareggioRiprendi'],
  pareggio_tela_attendi_tasto: function() {
    return pareggioRiprendi(() => Module['pagina'].attendiTastoGrafico());
  },
});
