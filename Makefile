# GORMELAX: `make play` to play, `make test` to run every test, `make package` for the .deb.
# Both first install what is missing (tools/bootstrap.sh).

CMAKE_FLAGS := -G Ninja -Wno-dev
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 5

.PHONY: play test bench fuzz fuzz-smoke bootstrap build package clean screenshot

bootstrap:
	@sh tools/bootstrap.sh

build: bootstrap
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build --target gormelax_all

play: build
	@./build/gormelax

test: bootstrap
	@cmake -S . -B build-test $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DGORMELAX_SANITIZE=ON >/dev/null
	@cmake --build build-test
	@cd build-test && ctest --output-on-failure --timeout 300
	@grep -h '^[a-z][a-z ]* skipped: ' build-test/Testing/Temporary/LastTest.log || true
	@$(MAKE) --no-print-directory fuzz-smoke

# build/gormelax_<version>_amd64.deb, from a hardened build of its own.
package: bootstrap
	@sh tools/build_package.sh build-package build

bench: bootstrap
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench
	@cmake --build build-bench --target run_benchmarks

# Fuzzers need clang's libFuzzer: a build of their own.
build-fuzz/.configured: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DGORMELAX_FUZZ=ON >/dev/null
	@touch $@

fuzz: build-fuzz/.configured
	@cmake --build build-fuzz --target fuzzers
	@cmake -DFUZZ_DIR=build-fuzz -DSECONDS=$(FUZZ_SECONDS) -P tools/run_fuzzers.cmake

fuzz-smoke: build-fuzz/.configured
	@cmake --build build-fuzz --target fuzzers
	@cmake -DFUZZ_DIR=build-fuzz -DSECONDS=$(SMOKE_SECONDS) -P tools/run_fuzzers.cmake

# The README's picture of the window: the title screen, drawn as the window draws it.
screenshot: build
	@cmake --build build --target window_screenshot
	@./build/window_screenshot docs/window-title.png

clean:
	rm -rf build build-test build-bench build-fuzz build-package
