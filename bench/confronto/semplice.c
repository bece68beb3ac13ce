/* The text phase written as plainly as C allows: the same dialogue, the same
 * sums in long double stored as float, the same report, with stdio as usual
 * (scanf to read, printf to write, standard output buffered by the C
 * library). The floor that pareggio's whole run is measured against.
 * Built with SENZA_BUFFER defined (nudo.c) its standard output is unbuffered,
 * so that every prompt is written at once, as pareggio must. */
#include <stdio.h>
#include <stdlib.h>

#define MAX_DATI 32767

typedef struct {
  float x, y;
} punto;

static int leggiReale(const char *domanda, int idx, float *v) {
  for (;;) {
    printf(domanda, idx);
    int r = scanf("%f", v);
    if (r == 1) return 1;
    if (r == EOF) return 0;
    int c;
    while ((c = getchar()) != '\n' && c != EOF) {
    }
  }
}

static void guasto(const char *testo) {
  fprintf(stderr, "Floating point error: %s.\n", testo);
  exit(1);
}

static long double dividi(long double a, long double b) {
  if (b == 0) guasto(a == 0 ? "Domain" : "Divide by 0");
  return a / b;
}

int main(void) {
#ifdef SENZA_BUFFER
  setvbuf(stdout, NULL, _IONBF, 0);
#endif
  size_t posti = 20;
  punto *dati = malloc(posti * sizeof *dati);
  if (!dati) return 1;
  int numDati = 0, ancora = 1;
  float mediax = 0, mediay = 0, mediaqx = 0, prodxy = 0;

  printf("Acquisizione dati");
  do {
    float x, y;
    if (!leggiReale("Inserisci la rilevazione numero %d relativa alla variabile indipendente x\n",
                    numDati, &x) ||
        !leggiReale("Inserisci la rilevazione numero %d relativa alla variabile dipendente y\n",
                    numDati, &y))
      break;
    if ((size_t)numDati == posti) {
      posti *= 2;
      punto *p = realloc(dati, posti * sizeof *dati);
      if (!p) return 1;
      dati = p;
    }
    dati[numDati].x = x;
    dati[numDati].y = y;
    printf("Ci sono altri dati da immettere? Digitare 1 se si, 0 altrimenti\n");
    int a = 0;
    ancora = scanf("%d", &a) == 1 ? (short)a : 0;
    ++numDati;
    mediax = (long double)mediax + x;
    mediay = (long double)mediay + y;
    mediaqx = (long double)x * x + mediaqx;
    prodxy = (long double)x * y + prodxy;
  } while (ancora != 0 && numDati < MAX_DATI);

  int prezzo = 0;
  printf("Inserire il prezzo di vendita\n");
  if (scanf("%d", &prezzo) != 1) prezzo = 0;
  prezzo = (short)prezzo;

  long double n = numDati, nn = (long double)numDati * numDati;
  float varx = dividi(mediaqx, n) - dividi((long double)mediax * mediax, nn);
  float covarxy = dividi(prodxy, n) - dividi((long double)mediax * mediay, nn);
  double mx = (double)dividi(mediax, n), my = (double)dividi(mediay, n);
  printf("media su x = %f su y = %f", mx, my);
  printf("varianza = %f covarianza = %f", (double)varx, (double)covarxy);
  printf("num. dati = %d", numDati);
  float xEq = dividi((long double)mediax * covarxy - (long double)mediay * varx,
                     ((long double)covarxy - (long double)prezzo * varx) * n);
  float yEq = (long double)prezzo * xEq;
  printf("P.Eq = (%f, %f)", (double)xEq, (double)yEq);
  long double a = dividi(covarxy, varx);
  printf("Punto medio: (%.2f,%.2f)\n", mx, my);
  printf("Retta di regressione (costi totali): y=%.2f + %.2f (x- %.2f)\n", my, (double)a, mx);
  printf("Retta dei costi fissi: y= %.2f\n", (double)(dividi(mediay, n) - dividi(a * mediax, n)));
  printf("Retta dei ricavi totali: y=%d x\n", prezzo);
  printf("Punto di equilibrio: (%.2f,%.2f)\n", (double)xEq, (double)yEq);
  printf("Premi un tasto per terminare\n");
  free(dati);
  return 0;
}
