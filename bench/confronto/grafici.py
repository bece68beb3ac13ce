"""The same job with numpy and matplotlib: the least-squares cost line, the
break-even point and the two charts as 640 x 480 PNG files.

Usage: python3 grafici.py PUNTI.dat PREZZO CARTELLA
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def main():
    dati, prezzo, uscita = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    x, y = np.loadtxt(dati, unpack=True, ndmin=2)
    a, b = np.polyfit(x, y, 1)
    mx, my = x.mean(), y.mean()
    xeq = b / (prezzo - a)
    yeq = prezzo * xeq
    print(f"Punto medio: ({mx:.2f},{my:.2f})")
    print(f"Retta di regressione (costi totali): y={my:.2f} + {a:.2f} (x- {mx:.2f})")
    print(f"Retta dei costi fissi: y= {b:.2f}")
    print(f"Retta dei ricavi totali: y={prezzo} x")
    print(f"Punto di equilibrio: ({xeq:.2f},{yeq:.2f})")

    estremi = np.array([min(x.min(), -1.0), max(x.max(), xeq)])
    for nome, disegna in (("grafico1.png", primo), ("grafico2.png", secondo)):
        fig, ax = plt.subplots(figsize=(6.4, 4.8), dpi=100)
        ax.axhline(0, color="#AA5500")
        ax.axvline(0, color="#AA5500")
        disegna(ax, x, y, a, b, mx, my, xeq, yeq, prezzo, estremi)
        ax.legend(loc="upper left")
        fig.savefig(f"{uscita}/{nome}", dpi=100)
        plt.close(fig)


def primo(ax, x, y, a, b, mx, my, xeq, yeq, prezzo, estremi):
    ax.plot(x, y, "x", color="#AA0000", label="Dati_rilevati")
    ax.plot(estremi, a * estremi + b, color="#FF5555", label="Retta_di_regressione")
    ax.plot(estremi, [b, b], color="#00AA00", label="Retta_dei_costi")
    ax.plot([mx], [my], "o", color="#00AAAA", label="Punto_medio")
    ax.annotate("Pm", (mx, my))


def secondo(ax, x, y, a, b, mx, my, xeq, yeq, prezzo, estremi):
    ax.plot(estremi, a * estremi + b, color="#FF5555", label="Retta_di_regressione")
    ax.plot(estremi, prezzo * estremi, color="#0000AA", label="Retta_dei_ricavi")
    ax.plot([xeq], [yeq], "o", color="#00AAAA")
    ax.annotate("PEq", (xeq, yeq))


if __name__ == "__main__":
    main()
