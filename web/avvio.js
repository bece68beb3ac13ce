// First of the page's scripts: the program's WebAssembly, inlined as
// base64 above, is decoded and its compilation started at once, so that
// it goes on beside the parsing of the terminal widget's script.
window.pareggioCompilato = (() => {
  const testo = document.getElementById('programma-wasm').textContent.trim();
  if (Uint8Array.fromBase64) return WebAssembly.compile(Uint8Array.fromBase64(testo));
  const binario = atob(testo);
  const byte = new Uint8Array(binario.length);
  for (let i = 0; i < binario.length; ++i) byte[i] = binario.charCodeAt(i);
  return WebAssembly.compile(byte);
})();
