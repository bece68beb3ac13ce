// The program's standard streams and its end, through Module.pagina: the
// page's terminal (web/pagina.js) or a test's stand-in for it. Standard
// input is a device whose reads end at the end of a line, as a terminal's
// reads in line mode do, and whose poll tells whether a line (or the end)
// is there, so that the program waits for it instead of spinning.
Module['stdin'] = () => Module['pagina'].leggi();
Module['stdout'] = (byte) => Module['pagina'].uscita(byte);
Module['stderr'] = (byte) => Module['pagina'].errore(byte);
Module['onRuntimeInitialized'] = () => {
  FS.getStream(0).stream_ops.poll = () => (Module['pagina'].pronto() ? 1 /* POLLIN */ : 0);
};
Module['onExit'] = (stato) => Module['pagina'].fine(stato);
