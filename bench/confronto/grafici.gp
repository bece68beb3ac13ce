# The same job with gnuplot: the least-squares cost line, the break-even
# point and the two charts as 640 x 480 PNG files.
# Usage: gnuplot -e "dati='punti.dat'; prezzo=30; uscita='cartella'; terminale='png'" grafici.gp
# terminale is png (libgd) or pngcairo (cairo); pngcairo when not given.
f(x) = a*x + b
a = 1
b = 1
set fit quiet
set fit logfile '/dev/null'
fit f(x) dati using 1:2 via a, b
stats dati using 1:2 nooutput
mx = STATS_mean_x
my = STATS_mean_y
xeq = b / (prezzo - a)
yeq = prezzo * xeq
print sprintf("Punto medio: (%.2f,%.2f)", mx, my)
print sprintf("Retta di regressione (costi totali): y=%.2f + %.2f (x- %.2f)", my, a, mx)
print sprintf("Retta dei costi fissi: y= %.2f", b)
print sprintf("Retta dei ricavi totali: y=%d x", prezzo)
print sprintf("Punto di equilibrio: (%.2f,%.2f)", xeq, yeq)

if (!exists('terminale')) terminale = 'pngcairo'
set terminal @terminale size 640,480
set xzeroaxis
set yzeroaxis
set key top left box
set xrange [(STATS_min_x < -1 ? STATS_min_x : -1) : (STATS_max_x > xeq ? STATS_max_x : xeq)]

set output uscita.'/grafico1.png'
set label 1 "Pm" at mx, my point pt 7 offset 1,-1
plot dati using 1:2 with points pt 2 lc rgb '#AA0000' title 'Dati_rilevati', \
     f(x) lc rgb '#FF5555' title 'Retta_di_regressione', \
     b lc rgb '#00AA00' title 'Retta_dei_costi'

set output uscita.'/grafico2.png'
unset label 1
set label 2 "PEq" at xeq, yeq point pt 7 offset 1,-1
plot f(x) lc rgb '#FF5555' title 'Retta_di_regressione', \
     prezzo*x lc rgb '#0000AA' title 'Retta_dei_ricavi'
