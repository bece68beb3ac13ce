# A thin layer over the CMake presets.
.PHONY: run test build clean

build:
	scripts/dipendenze.sh build
	cmake --preset release
	cmake --build --preset release

# The program loads its driver file from the folder it runs in.
run: build
	cd build/release/bin && ./pareggio

test:
	scripts/dipendenze.sh test
	cmake --preset release
	cmake --build --preset release
	ctest --preset release

clean:
	rm -rf build
