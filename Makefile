# A thin layer over the CMake presets.
.PHONY: run test check build clean fuzz bench install uninstall deb web pagina

# The program alone: a fresh tree is configured without the tests, whose
# libraries need not be installed for it; a tree already configured with
# them (make check, make test) keeps them, so that ctest still finds them.
build:
	scripts/dipendenze.sh build
	test -f build/release/CMakeCache.txt || \
	  cmake --preset release -DPAREGGIO_TESTS=OFF -DPAREGGIO_BENCH=OFF
	cmake --build --preset release

# Installs the programs, their driver file, the man pages and the examples
# under PREFIX (staged under DESTDIR when it is set), and keeps the list of
# what went there for `make uninstall` with the same PREFIX and DESTDIR. The
# build is configured for PREFIX, the data folder the programs fall back on.
PREFIX ?= /usr/local
install: build pagina
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release
	DESTDIR="$(DESTDIR)" cmake --install build/release
	scripts/installati.sh registra build/release "$(DESTDIR)" "$(PREFIX)"

# Removes what `make install` put under PREFIX (and DESTDIR).
uninstall:
	scripts/installati.sh rimuovi build/release "$(DESTDIR)" "$(PREFIX)"

# The Debian package build/release/pareggio_VERSION_ARCH.deb, for /usr.
deb: build pagina
	cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build --preset release
	cd build/release && cpack -G DEB

# The page build/web/pareggio.html: the program compiled to WebAssembly,
# with its terminal and its screen, in one file that needs nothing else.
web:
	scripts/dipendenze.sh web
	cmake --preset web
	cmake --build --preset web

# Before an install or a package: the page too, when its tools are here
# (Emscripten, and the npm packages that make web installs); without them
# the programs go alone, and this says so. Nothing is downloaded here.
pagina:
	@if command -v emcc >/dev/null && [ -f web/node_modules/@xterm/xterm/lib/xterm.js ]; then \
	  cmake --preset web && cmake --build --preset web; \
	else \
	  echo "The page is left out: no Emscripten or npm packages here (make web installs them)."; \
	fi

# The program loads its driver file from the folder it runs in.
run: build
	cd build/release/bin && ./pareggio

# The release suite, the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short bounded fuzz run of every target,
# then the page against the native program and in headless browsers; one
# line per suite, the whole output in build/make-test.log, one summary
# line for all four at the end.
test:
	scripts/dipendenze.sh test
	scripts/prove.sh test

# The release suite alone, for a change on its way (build/make-check.log).
check:
	scripts/dipendenze.sh test
	scripts/prove.sh check

# A long fuzz run of every target (FUZZ_SECONDI each, in parallel).
FUZZ_SECONDI ?= 600
fuzz:
	scripts/dipendenze.sh test
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/fuzz_lungo.sh $(FUZZ_SECONDI)

# The benchmarks the project keeps: the window and the drawing (Google
# Benchmark, medians), whole runs side by side with plain C programs,
# gnuplot and Python, then the page in a headless browser. They report; a
# figure off its goal on a busy machine is no failure.
bench:
	scripts/dipendenze.sh bench
	@echo "make bench: about 13 minutes: the Google Benchmark cases, whole runs at 4, 20, 1 000 and 32 767 points, then the page"
	cmake --preset release -DPAREGGIO_BENCH=ON
	cmake --build --preset release
	build/release/bench/pareggio_bench
	bench/confronto/misura.sh build/release/bin
	cmake --preset web
	cmake --build --preset web
	node bench/pagina/misura.mjs

clean:
	rm -rf build
