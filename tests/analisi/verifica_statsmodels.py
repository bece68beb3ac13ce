#!/usr/bin/python3
"""Checks the analysis documents printed by the program given as argument
against statsmodels OLS and scipy's Student t quantile: R², the standard
errors, the degrees of freedom, the quantile and Fieller's interval, each to
1e-9 relative. Exit status 0 when every document agrees, 1 otherwise."""

import json
import math
import subprocess
import sys

import numpy as np
import statsmodels.api as sm
from scipy.stats import t as student

TOLLERANZA = 1e-9
errori = []


def confronta(dove, nome, nostro, atteso, scala=0.0):
    """nostro ≈ atteso to TOLLERANZA relative; scala is the size below which a
    value counts as rounding noise (an exact fit's zero error)."""
    if nostro is None:
        errori.append(f"{dove}: {nome} is null, statsmodels gives {atteso!r}")
        return
    if abs(nostro - atteso) > TOLLERANZA * max(abs(atteso), scala):
        errori.append(f"{dove}: {nome} = {nostro!r}, statsmodels gives {atteso!r}")


def fieller(b, d, v11, v22, v12, t):
    """The shape and ends of {θ : (b − θd)² ≤ t²(v11 − 2θv12 + θ²v22)}."""
    a = d * d - t * t * v22
    bb = b * d - t * t * v12
    c = b * b - t * t * v11
    disc = bb * bb - a * c
    if a < 0 and disc <= 0:
        return "retta_intera", None
    r = sorted([(bb - math.sqrt(max(disc, 0))) / a, (bb + math.sqrt(max(disc, 0))) / a])
    return ("limitato" if a > 0 else "retta_meno_intervallo"), r


def verifica(k, doc):
    dove = f"document {k}"
    x = np.array([p[0] for p in doc["punti"]], dtype=np.float64)
    y = np.array([p[1] for p in doc["punti"]], dtype=np.float64)
    an = doc["analisi"]
    iv = an["intervallo_pareggio"]
    nulli = doc["nulli"]
    n = len(x)
    if doc["n"] != n:
        errori.append(f"{dove}: n = {doc['n']} for {n} points")
    # Every null is explained.
    for nome, valore in an.items():
        if valore is None and f"/analisi/{nome}" not in nulli:
            errori.append(f"{dove}: {nome} is null without a reason")
    if n <= 2 or np.all(x == x[0]):
        if iv["forma"] != "assente" or not iv["motivo"]:
            errori.append(f"{dove}: n = {n} or equal x must give no interval, with a reason")
        for nome in ("errore_standard_residuo", "errore_standard_pendenza", "errore_standard_intercetta"):
            if an[nome] is not None:
                errori.append(f"{dove}: {nome} must be null for n = {n} or equal x")
        return
    ols = sm.OLS(y, sm.add_constant(x)).fit()
    b, a = ols.params
    cov = ols.cov_params()
    escala = math.sqrt(np.sum((y - y.mean()) ** 2) / n) * 1e-3  # noise floor of an exact fit's errors
    if int(round(ols.df_resid)) != an["gradi_di_liberta"]:
        errori.append(f"{dove}: gradi_di_liberta {an['gradi_di_liberta']}, statsmodels {ols.df_resid}")
    confronta(dove, "pendenza", an["pendenza"], a)
    confronta(dove, "intercetta", an["intercetta"], b)
    confronta(dove, "r2", an["r2"], ols.rsquared)
    confronta(dove, "errore_standard_residuo", an["errore_standard_residuo"], math.sqrt(ols.scale), escala)
    se_scala = escala / max(math.sqrt(np.sum((x - x.mean()) ** 2)), 1e-300)
    confronta(dove, "errore_standard_pendenza", an["errore_standard_pendenza"], ols.bse[1], se_scala)
    confronta(dove, "errore_standard_intercetta", an["errore_standard_intercetta"], ols.bse[0], escala)
    confronta(dove, "covarianza_pendenza_intercetta", an["covarianza_pendenza_intercetta"], cov[0, 1],
              escala * se_scala)
    livello = iv["livello"]
    q = student.ppf(1 - (1 - livello) / 2, ols.df_resid)
    confronta(dove, "quantile_t", iv["quantile_t"], q)
    d = doc["prezzo"] - a
    forma, estremi = fieller(b, d, cov[0, 0], cov[1, 1], -cov[0, 1], q)
    if iv["forma"] != forma:
        errori.append(f"{dove}: forma {iv['forma']}, statsmodels' covariances give {forma}")
    elif estremi is not None:
        larghezza = abs(estremi[1] - estremi[0])
        for i in range(2):
            confronta(dove, f"estremi[{i}]", iv["estremi"][i], estremi[i], larghezza)
    print(f"{dove}: n = {n}, forma {iv['forma']}, r2 {an['r2']}")


def main():
    uscita = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    documenti = json.loads(uscita)
    forme = set()
    for k, doc in enumerate(documenti):
        verifica(k, doc)
        forme.add(doc["analisi"]["intervallo_pareggio"]["forma"])
    # The table must keep covering every shape.
    for forma in ("limitato", "retta_meno_intervallo", "retta_intera", "assente"):
        if forma not in forme:
            errori.append(f"no document has the shape {forma}")
    for e in errori:
        print(e, file=sys.stderr)
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
