/* cronometro: times whole runs of several commands side by side.
 *
 * Usage:
 *   cronometro [-g GIRI] [-w RISCALDO] [-r NOME] [-v CARTELLA] [-t FILE]
 *              :: NOME INGRESSO CARTELLA PROGRAMMA [ARG...] [:: NOME ...]...
 *
 * Each command is a name, the file its standard input comes from, the folder
 * it runs in and the program (a path, absolute or relative to that folder:
 * it is exec'd directly, no shell and no PATH search) with its arguments.
 *
 * -v CARTELLA  first runs every command once with its standard output and
 *              error kept in CARTELLA/NOME.out and CARTELLA/NOME.err, so a
 *              caller can check what the timed programs print.
 * -w RISCALDO  warm-up rounds, not counted (default 5).
 * -g GIRI      counted rounds (default 150).
 * -r NOME      the command the ratios are taken against (default the first).
 * -t FILE      also writes the figures as tab-separated lines to FILE.
 *
 * A round runs every command once, the order turning by one place each round
 * so that every command takes every place equally often. A run is: fork,
 * setsid (no controlling terminal), standard input from its file, standard
 * output and error to /dev/null, chdir, execv; wait4 gives the peak resident
 * memory. The wall time goes from just before the fork to just after wait4,
 * on CLOCK_MONOTONIC. Nothing is printed until every round is over, but
 * for the round reached, at most once a second between two rounds, on a
 * standard error that is a terminal.
 *
 * The contract of the output: per command the minimum, median and maximum
 * wall time, the median and the highest peak memory, the exit status of the check run or of
 * the first run, how many runs ended otherwise, and the ratio of its median
 * to the reference's median. Exit status 0 when every run ended as the first
 * one of its command did, 1 otherwise, 2 for a usage or system error.
 *
 * Linux counts the parent's resident memory at the fork in the child's peak
 * (the peak survives exec), so the launcher's own peak is printed too: a
 * child's figure includes up to that much of the launcher.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  const char *nome, *ingresso, *cartella;
  char **argv; /* argv[0] is the program; ends with NULL */
} comando;

typedef struct {
  double secondi;
  long piccoKb;
  int stato; /* exit status, 128 + N for signal N, -1 if it could not start */
} misura;

static void esci(const char *cosa) {
  fprintf(stderr, "cronometro: %s: %s\n", cosa, strerror(errno));
  exit(2);
}

static void uso(void) {
  fputs(
      "usage: cronometro [-g GIRI] [-w RISCALDO] [-r NOME] [-v CARTELLA] [-t FILE]\n"
      "                  :: NOME INGRESSO CARTELLA PROGRAMMA [ARG...] [:: ...]...\n",
      stderr);
  exit(2);
}

static double adesso(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* One run. Files are opened before the clock starts, so that only the run
 * itself is timed. */
static misura esegui(const comando *c, int uscita, int errori) {
  misura m = {0, 0, -1};
  const int ingresso = open(c->ingresso, O_RDONLY | O_CLOEXEC);
  if (ingresso < 0) esci(c->ingresso);
  const double inizio = adesso();
  const pid_t pid = fork();
  if (pid < 0) esci("fork");
  if (pid == 0) {
    /* Only async-signal-safe calls until exec. */
    if (setsid() < 0 || dup2(ingresso, 0) < 0 || dup2(uscita, 1) < 0 || dup2(errori, 2) < 0 ||
        chdir(c->cartella) < 0)
      _exit(126);
    execv(c->argv[0], c->argv);
    _exit(127);
  }
  int stato = 0;
  struct rusage uso;
  pid_t r;
  while ((r = wait4(pid, &stato, 0, &uso)) < 0 && errno == EINTR) {
  }
  const double fine = adesso();
  if (r < 0) esci("wait4");
  close(ingresso);
  m.secondi = fine - inizio;
  m.piccoKb = uso.ru_maxrss;
  m.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  return m;
}

static int confrontaDouble(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

static int confrontaLong(const void *a, const void *b) {
  const long x = *(const long *)a, y = *(const long *)b;
  return (x > y) - (x < y);
}

/* Sorts v in place; the middle value, or the mean of the two middle ones. */
static double medianaDouble(double *v, size_t n) {
  qsort(v, n, sizeof *v, confrontaDouble);
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

static double medianaLong(long *v, size_t n) {
  qsort(v, n, sizeof *v, confrontaLong);
  return n % 2 ? (double)v[n / 2] : ((double)v[n / 2 - 1] + (double)v[n / 2]) / 2;
}

static long intero(const char *s, long minimo) {
  char *fine;
  errno = 0;
  const long v = strtol(s, &fine, 10);
  if (errno || *fine || fine == s || v < minimo) uso();
  return v;
}

int main(int argc, char **argv) {
  long giri = 150, riscaldo = 5;
  const char *riferimento = NULL, *verifica = NULL, *tabella = NULL;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "::") != 0; ++i) {
    if (i + 1 >= argc) uso();
    const char *o = argv[i], *v = argv[++i];
    if (!strcmp(o, "-g")) giri = intero(v, 1);
    else if (!strcmp(o, "-w")) riscaldo = intero(v, 0);
    else if (!strcmp(o, "-r")) riferimento = v;
    else if (!strcmp(o, "-v")) verifica = v;
    else if (!strcmp(o, "-t")) tabella = v;
    else uso();
  }

  /* The commands: argv is cut in place at each "::". */
  comando *comandi = calloc((size_t)argc, sizeof *comandi);
  if (!comandi) esci("calloc");
  size_t k = 0;
  while (i < argc) {
    argv[i++] = NULL; /* the "::" ends the previous command's argv */
    if (argc - i < 4) uso();
    comando *c = &comandi[k++];
    c->nome = argv[i];
    c->ingresso = argv[i + 1];
    c->cartella = argv[i + 2];
    c->argv = &argv[i + 3];
    i += 4;
    while (i < argc && strcmp(argv[i], "::") != 0) ++i;
  }
  if (k == 0) uso();
  size_t rif = 0;
  if (riferimento) {
    while (rif < k && strcmp(comandi[rif].nome, riferimento) != 0) ++rif;
    if (rif == k) uso();
  }

  const int nulla = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nulla < 0) esci("/dev/null");

  int *atteso = malloc(k * sizeof *atteso);
  misura *misure = malloc((size_t)giri * k * sizeof *misure);
  double *tempi = malloc((size_t)giri * sizeof *tempi);
  long *picchi = malloc((size_t)giri * sizeof *picchi);
  double *mediane = malloc(k * sizeof *mediane);
  if (!atteso || !misure || !tempi || !picchi || !mediane) esci("malloc");
  for (size_t c = 0; c < k; ++c) atteso[c] = -2; /* not known yet */

  if (verifica) {
    for (size_t c = 0; c < k; ++c) {
      char percorso[4096];
      snprintf(percorso, sizeof percorso, "%s/%s.out", verifica, comandi[c].nome);
      const int out = open(percorso, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (out < 0) esci(percorso);
      snprintf(percorso, sizeof percorso, "%s/%s.err", verifica, comandi[c].nome);
      const int err = open(percorso, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (err < 0) esci(percorso);
      atteso[c] = esegui(&comandi[c], out, err).stato;
      close(out);
      close(err);
    }
  }

  const int avanzamento = isatty(STDERR_FILENO);
  double mostrato = adesso();
  for (long g = -riscaldo; g < giri; ++g) {
    for (size_t j = 0; j < k; ++j) {
      const size_t c = ((size_t)(g + riscaldo) + j) % k;
      const misura m = esegui(&comandi[c], nulla, nulla);
      if (atteso[c] == -2) atteso[c] = m.stato;
      if (g >= 0) misure[(size_t)g * k + c] = m;
    }
    if (avanzamento && adesso() - mostrato >= 1) {
      fprintf(stderr, "\r  round %ld of %ld", g + riscaldo + 1, giri + riscaldo);
      mostrato = adesso();
    }
  }
  if (avanzamento) fputs("\r\033[K", stderr);

  /* Timing is over: now the figures. */
  struct rusage proprio;
  getrusage(RUSAGE_SELF, &proprio);
  FILE *tsv = NULL;
  if (tabella) {
    tsv = fopen(tabella, "w");
    if (!tsv) esci(tabella);
    fprintf(tsv,
            "nome\tgiri\tmin_ms\tmediana_ms\tmax_ms\tpicco_kb\tpicco_max_kb\tstato\tdiversi\t"
            "rapporto\n");
  }
  for (size_t c = 0; c < k; ++c) {
    for (long g = 0; g < giri; ++g) tempi[g] = misure[(size_t)g * k + c].secondi;
    mediane[c] = medianaDouble(tempi, (size_t)giri);
  }
  printf("%-16s %10s %10s %10s %8s %8s %6s %6s %8s\n", "command", "min ms", "median ms", "max ms",
         "peak MB", "max MB", "status", "other", "ratio");
  int tuttiUguali = 1;
  for (size_t c = 0; c < k; ++c) {
    long diversi = 0;
    for (long g = 0; g < giri; ++g) {
      const misura *m = &misure[(size_t)g * k + c];
      tempi[g] = m->secondi;
      picchi[g] = m->piccoKb;
      diversi += m->stato != atteso[c];
    }
    if (diversi) tuttiUguali = 0;
    const double mediana = medianaDouble(tempi, (size_t)giri);
    const double picco = medianaLong(picchi, (size_t)giri);
    const double rapporto = mediane[rif] > 0 ? mediana / mediane[rif] : 0;
    const long piccoMax = picchi[giri - 1]; /* sorted by medianaLong */
    printf("%-16s %10.3f %10.3f %10.3f %8.2f %8.2f %6d %6ld %8.3f\n", comandi[c].nome,
           tempi[0] * 1e3, mediana * 1e3, tempi[giri - 1] * 1e3, picco / 1024,
           (double)piccoMax / 1024, atteso[c], diversi, rapporto);
    if (tsv)
      fprintf(tsv, "%s\t%ld\t%.4f\t%.4f\t%.4f\t%.0f\t%ld\t%d\t%ld\t%.4f\n", comandi[c].nome, giri,
              tempi[0] * 1e3, mediana * 1e3, tempi[giri - 1] * 1e3, picco, piccoMax, atteso[c],
              diversi, rapporto);
  }
  printf("ratios against %s; %ld rounds after %ld warm-up; launcher's own peak %.2f MB\n",
         comandi[rif].nome, giri, riscaldo, (double)proprio.ru_maxrss / 1024);
  if (tsv && fclose(tsv) != 0) esci(tabella);
  free(mediane);
  free(picchi);
  free(tempi);
  free(misure);
  free(atteso);
  free(comandi);
  return tuttiUguali ? 0 : 1;
}
