#!/usr/bin/python3
"""Runs pareggio-png (the program given as argument) with --json, --csv,
--volume, --utile and --prezzi on a table of dialogues, and checks every
cost-volume-profit measure and the CSV's columns against an independent
computation with numpy and scipy: least squares by numpy.linalg.lstsq,
Student's t from scipy, Fieller's set from the covariance matrix. Also
checks that every bad option value is a usage error (status 2) before the
dialogue. Exit status 0 when everything agrees, 1 otherwise."""

import csv
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.stats import t as student

TOLLERANZA = 1e-9
errori = []


def vicino(dove, nome, nostro, atteso, scala=0.0, assoluto=0.0):
    if atteso is None:
        if nostro is not None:
            errori.append(f"{dove}: {nome} = {nostro!r}, expected null")
        return
    if nostro is None:
        errori.append(f"{dove}: {nome} is null, expected {atteso!r}")
        return
    if abs(nostro - atteso) > max(TOLLERANZA * max(abs(atteso), scala), assoluto, 1e-300):
        errori.append(f"{dove}: {nome} = {nostro!r}, expected {atteso!r}")


class Retta:
    """The fit of y on x, its covariance matrix and the t quantile."""

    def __init__(self, x, y, livello):
        self.n = len(x)
        self.x = x
        A = np.column_stack([np.ones(self.n), x])
        (self.b, self.a), *_ = np.linalg.lstsq(A, y, rcond=None)
        self.df = self.n - 2
        self.errori = self.df > 0
        if self.errori:
            e = y - (self.b + self.a * x)
            self.s2 = float(e @ e) / self.df
            self.cov = self.s2 * np.linalg.inv(A.T @ A)  # [[var b, cov], [cov, var a]]
            self.t = student.isf((1 - livello) / 2, self.df)
        # The scale below which a difference is rounding noise.
        self.rumore = (abs(self.b) + abs(self.a) * float(np.max(np.abs(x)))) * 1e-7

    def fieller(self, numeratore, d):
        """Shape and ends of {θ : (num − θd)² ≤ t² var(b − θd)}."""
        vb, cba, va = self.cov[0, 0], self.cov[0, 1], self.cov[1, 1]
        t2 = self.t**2
        A = d * d - t2 * va
        B = numeratore * d + t2 * cba  # cov(b, d) = −cov(b, a)
        C = numeratore * numeratore - t2 * vb
        disc = B * B - A * C
        if A < 0 and disc <= 0:
            return "retta_intera", None
        r = sorted([(B - math.sqrt(max(disc, 0))) / A, (B + math.sqrt(max(disc, 0))) / A])
        return ("limitato" if A > 0 else "retta_meno_intervallo"), r

    def se_media(self, q):
        v = np.array([1.0, q])
        return math.sqrt(float(v @ self.cov @ v))


def confronta_quantita(dove, j, r, numeratore, d, larghezza_minima=0.0):
    if abs(d) <= 1e-12 * max(abs(r.a), 1):
        # The price is the slope: the program's d is exactly zero where
        # numpy's rounding may leave a trace.
        if j["valore"] is not None or j["nel_campo_osservato"] is not None:
            errori.append(f"{dove}: parallel lines must give no quantity")
        return
    vicino(dove, "valore", j["valore"], numeratore / d)
    if d != 0:
        dentro = r.x.min() <= numeratore / d <= r.x.max()
        if j["nel_campo_osservato"] != dentro:
            errori.append(f"{dove}: nel_campo_osservato {j['nel_campo_osservato']}, expected {dentro}")
    if not r.errori:
        if j["intervallo"]["forma"] != "assente":
            errori.append(f"{dove}: an interval without residual degrees of freedom")
        return
    se_a = math.sqrt(max(r.cov[1, 1], 0))
    if se_a <= 1e-12 * abs(r.a):
        # Points on one line: no standard error to measure the distance by.
        if j["distanza_denominatore"] is not None:
            errori.append(f"{dove}: distanza_denominatore without a standard error")
    else:
        vicino(dove, "distanza_denominatore", j["distanza_denominatore"], abs(d) / se_a)
    forma, estremi = r.fieller(numeratore, d)
    iv = j["intervallo"]
    if iv["forma"] != forma:
        errori.append(f"{dove}: forma {iv['forma']}, expected {forma}")
    elif estremi is not None:
        larghezza = max(abs(estremi[1] - estremi[0]), larghezza_minima)
        for i in range(2):
            vicino(dove, f"estremi[{i}]", iv["estremi"][i], estremi[i], larghezza)


def confronta_t(dove, j, valore, se, r):
    vicino(dove, "valore", j["valore"], valore, r.rumore)
    if not r.errori:
        if j["inferiore"] is not None or j["superiore"] is not None:
            errori.append(f"{dove}: an interval without residual degrees of freedom")
        return
    vicino(dove, "inferiore", j["inferiore"], valore - r.t * se, r.rumore + se)
    vicino(dove, "superiore", j["superiore"], valore + r.t * se, r.rumore + se)


def verifica(nome, punti, prezzo, volume, utile, prezzi, livello, cartella):
    dialogo = " ".join(f"{x} {y} 1" for x, y in punti[:-1])
    dialogo += f" {punti[-1][0]} {punti[-1][1]} 0 {prezzo}\n"
    j_nome, c_nome = os.path.join(cartella, "r.json"), os.path.join(cartella, "r.csv")
    comando = [sys.argv[1], "--solo-svg", "--json", j_nome, "--csv", c_nome,
               "--livello", repr(livello), "--volume", repr(volume), "--utile", repr(utile),
               "--prezzi", ",".join(repr(p) for p in prezzi), cartella]
    esito = subprocess.run(comando, input=dialogo, capture_output=True, text=True)
    if esito.returncode != 0:
        errori.append(f"{nome}: status {esito.returncode}: {esito.stderr}")
        return set()
    doc = json.load(open(j_nome))
    x = np.array([p[0] for p in doc["punti"]])
    y = np.array([p[1] for p in doc["punti"]])
    r = Retta(x, y, livello)
    c = doc["cvu"]
    se_a = math.sqrt(r.cov[1, 1]) if r.errori else 0
    d = prezzo - r.a
    confronta_t(f"{nome} margine_unitario", c["margine_unitario"], d, se_a, r)
    vicino(nome, "rapporto_di_margine", c["rapporto_di_margine"], d / prezzo)
    confronta_quantita(f"{nome} pareggio", c["pareggio"], r, r.b, d)
    x0 = r.b / d
    vicino(nome, "ricavo_di_pareggio", c["ricavo_di_pareggio"]["valore"], prezzo * x0)
    forme = {c["pareggio"]["intervallo"]["forma"]}
    if r.errori:
        forma, estremi = r.fieller(r.b, d)
        iv = c["ricavo_di_pareggio"]["intervallo"]
        if iv["forma"] != forma:
            errori.append(f"{nome}: ricavo forma {iv['forma']}, expected {forma}")
        elif estremi is not None:
            attesi = sorted(prezzo * e for e in estremi)
            for i in range(2):
                vicino(nome, f"ricavo estremi[{i}]", iv["estremi"][i], attesi[i], abs(attesi[1] - attesi[0]))
    u = c["utile_obiettivo"]
    vicino(nome, "utile", u["utile"], utile)
    confronta_quantita(f"{nome} utile_obiettivo", u["quantita"], r, r.b + utile, d)
    v = c["volume"]
    q = volume
    stima = r.b + r.a * q
    se_q = r.se_media(q) if r.errori else 0
    confronta_t(f"{nome} utile al volume", v["utile"], prezzo * q - stima, se_q, r)
    if v["nel_campo_osservato"] != bool(x.min() <= q <= x.max()):
        errori.append(f"{nome}: volume nel_campo_osservato {v['nel_campo_osservato']}")
    vicino(nome, "margine_di_sicurezza", v["margine_di_sicurezza"], q - x0, abs(x0))
    vicino(nome, "rapporto_di_sicurezza", v["rapporto_di_sicurezza"], (q - x0) / q, abs(x0 / q))
    utile_q = d * q - r.b
    vicino(nome, "leva_operativa", v["leva_operativa"], d * q / utile_q)
    confronta_t(f"{nome} prezzo_di_pareggio", v["prezzo_di_pareggio"], r.a + r.b / q, se_q / abs(q), r)
    for k, p in enumerate(prezzi):
        e = c["scenari"][k]
        vicino(nome, f"scenario {k} prezzo", e["prezzo"], p)
        confronta_quantita(f"{nome} scenario {p}", e["pareggio"], r, r.b, p - r.a)
        forme.add(e["pareggio"]["intervallo"]["forma"])

    # The CSV, as a spreadsheet's reader sees it.
    with open(c_nome, newline="") as f:
        testo = f.read()
    if not testo.endswith("\r\n") or "\n" in testo.replace("\r\n", ""):
        errori.append(f"{nome}: CSV lines must end in CRLF")
    righe = list(csv.reader(testo.splitlines()))
    if righe[0] != ["x", "y", "costo_stimato", "residuo", "media_inferiore", "media_superiore",
                    "previsione_inferiore", "previsione_superiore"]:
        errori.append(f"{nome}: CSV header {righe[0]}")
    if len(righe) != len(x) + 1:
        errori.append(f"{nome}: {len(righe) - 1} CSV rows for {len(x)} points")
    for i, riga in enumerate(righe[1:]):
        dove = f"{nome} CSV row {i + 1}"
        valori = [float(v) if v else None for v in riga]
        if valori[0] != x[i] or valori[1] != y[i]:
            errori.append(f"{dove}: x, y {riga[:2]} are not the stored {x[i]!r}, {y[i]!r}")
        stima = r.b + r.a * x[i]
        vicino(dove, "costo_stimato", valori[2], stima, assoluto=r.rumore)
        vicino(dove, "residuo", valori[3], y[i] - stima, assoluto=r.rumore)
        if r.errori:
            sm = r.se_media(x[i])
            sp = math.sqrt(r.s2 + sm * sm)
            vicino(dove, "media_inferiore", valori[4], stima - r.t * sm, r.rumore + sm)
            vicino(dove, "media_superiore", valori[5], stima + r.t * sm, r.rumore + sm)
            vicino(dove, "previsione_inferiore", valori[6], stima - r.t * sp, r.rumore + sp)
            vicino(dove, "previsione_superiore", valori[7], stima + r.t * sp, r.rumore + sp)
        elif any(v is not None for v in valori[4:]):
            errori.append(f"{dove}: bands without residual degrees of freedom")
    print(f"{nome}: n = {len(x)}, shapes {sorted(forme)}")
    return forme


# name, points, price, volume, target profit, scenario prices, level
TABELLA = [
    ("cinque punti, Q dentro", [(1, 52), (2, 68), (3, 91), (4, 109), (5, 131)], 30, 5, 100, [25, 30, 35], 0.95),
    ("cinque punti, Q fuori", [(1, 52), (2, 68), (3, 91), (4, 109), (5, 131)], 30, 40, 0, [20.5], 0.90),
    ("n = 3, utile che rende negativa la quantità", [(10, 300), (20, 410), (30, 480)], 25, 40, -1000, [9, 12], 0.95),
    ("due semirette", [(1, 100), (2, 112), (3, 135), (4, 139), (5, 162), (6, 165)], 14, 3, 50, [13, 30], 0.95),
    ("retta intera", [(1, 10), (2, 30), (3, 15), (4, 40), (5, 20)], 4, 2, 10, [5, 100], 0.95),
    ("rumore piccolo, livello alto", [(0.5, 10.25), (1.5, 12.75), (2.25, 15.5), (3.75, 19.0), (4.5, 21.5)], 5, 0.25, 1.5, [3, 7], 0.999),
    ("sui punti di una retta", [(1, 50), (2, 70), (3, 90), (4, 110)], 30, 5, 100, [25], 0.95),
    ("n = 2", [(1, 50), (2, 70)], 30, 5, 100, [25], 0.95),
    ("costi grandi", [(1000, 2.5e6), (2000, 2.61e6), (3000, 2.69e6), (4000, 2.83e6)], 900, 3500, 1e5, [500, 1200], 0.95),
]

# Bad option values: each a usage error (status 2) before any prompt.
CATTIVI = [["--volume", "nan"], ["--volume", "inf"], ["--volume", ""], ["--volume", "1e999"],
           ["--volume", "0x10"], ["--volume", "5kg"], ["--utile", "-"], ["--prezzi", ""],
           ["--prezzi", "25,,30"], ["--prezzi", "25,"], ["--prezzi", ",25"], ["--prezzi", "a,b"],
           ["--prezzi", "25;30"], ["--livello", "1"], ["--livello", "0"], ["--livello", "nan"],
           ["--csv", ""], ["--csv", "cartella/"]]


def main():
    forme = set()
    with tempfile.TemporaryDirectory() as cartella:
        for riga in TABELLA:
            forme |= verifica(*riga, cartella)
        for opzione in CATTIVI:
            comando = [sys.argv[1], "--json", os.path.join(cartella, "r.json")] + opzione + [cartella]
            esito = subprocess.run(comando, input="1 50 0 30\n", capture_output=True, text=True)
            if esito.returncode != 2 or esito.stdout:
                errori.append(f"{opzione}: status {esito.returncode}, output {esito.stdout!r}")
    for forma in ("limitato", "retta_meno_intervallo", "retta_intera"):
        if forma not in forme:
            errori.append(f"the table has no interval of shape {forma}")
    for e in errori:
        print(e, file=sys.stderr)
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
