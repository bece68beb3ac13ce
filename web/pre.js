// The program's standard streams and its end, through Module.pagina: the
// page's terminal (web/pagina.js) or a test's stand-in for it. Reads of
// standard input go to pagina.leggi(buffer, offset, count), which hands
// over at most a line, as a terminal's read in line mode does (0 at the
// end of input, undefined while nothing is there), and its poll tells
// whether anything is there, so that the program waits instead of
// spinning.
Module['stdin'] = () => null;
Module['stdout'] = (byte) => Module['pagina'].uscita(byte);
Module['stderr'] = (byte) => Module['pagina'].errore(byte);
Module['onRuntimeInitialized'] = () => {
  const operazioni = FS.getStream(0).stream_ops;
  operazioni.read = (flusso, buffer, inizio, quanti) => {
    const n = Module['pagina'].leggi(buffer, inizio, quanti);
    if (n === undefined) throw new FS.ErrnoError(6 /* EAGAIN */);
    return n;
  };
  operazioni.poll = () => (Module['pagina'].pronto() ? 1 /* POLLIN */ : 0);
};
Module['onExit'] = (stato) => Module['pagina'].fine(stato);
