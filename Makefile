# A thin layer over the CMake presets.
.PHONY: run test build clean fuzz bench install deb

# The program alone: the tests' libraries need not be installed for it.
build:
	scripts/dipendenze.sh build
	cmake --preset release -DPAREGGIO_TESTS=OFF -DPAREGGIO_BENCH=OFF
	cmake --build --preset release

# Installs the programs, their driver file, the man pages and the examples
# under PREFIX (staged under DESTDIR when it is set). The build is configured
# for PREFIX, the data folder the programs fall back on.
PREFIX ?= /usr/local
install: build
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release
	DESTDIR=$(DESTDIR) cmake --install build/release

# The Debian package build/release/pareggio_VERSION_ARCH.deb, for /usr.
deb: build
	cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build --preset release
	cd build/release && cpack -G DEB

# The program loads its driver file from the folder it runs in.
run: build
	cd build/release/bin && ./pareggio

# The release suite, the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short bounded fuzz run of every target;
# one summary line for all three at the end.
test:
	scripts/dipendenze.sh test
	scripts/prove.sh

# A long fuzz run of every target (FUZZ_SECONDI each, in parallel).
FUZZ_SECONDI ?= 600
fuzz:
	scripts/dipendenze.sh test
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/fuzz_lungo.sh $(FUZZ_SECONDI)

# The benchmarks the project keeps: the window and the drawing (Google
# Benchmark, medians), then whole runs side by side with plain C programs,
# gnuplot and Python.
bench:
	scripts/dipendenze.sh bench
	cmake --preset release -DPAREGGIO_BENCH=ON
	cmake --build --preset release
	build/release/bench/pareggio_bench
	bench/confronto/misura.sh build/release/bin

clean:
	rm -rf build
