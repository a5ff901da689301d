# GORMELAX: `make play` to play, `make test` to run every test, `make package` for the .deb.
# Each first installs what it is missing (tools/bootstrap.sh; playing and packaging need less
# than testing).

CMAKE_FLAGS := -G Ninja -Wno-dev
FUZZ_SECONDS ?= 60
SMOKE_SECONDS ?= 5

.PHONY: play test bench fuzz fuzz-smoke bootstrap bootstrap-play bootstrap-package build package clean \
	screenshot web serve web-test web-bench golden phone-screenshot

bootstrap:
	@sh tools/bootstrap.sh

bootstrap-play:
	@sh tools/bootstrap.sh play

bootstrap-package:
	@sh tools/bootstrap.sh package

build: bootstrap-play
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
	@$(MAKE) --no-print-directory web-test

# build/gormelax_<version>_amd64.deb, from a hardened build of its own: the build packages,
# dpkg-dev and file, nothing of the tests'.
package: bootstrap-package
	@sh tools/build_package.sh build-package build

bench: bootstrap
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench
	@cmake --build build-bench --target run_benchmarks
	@$(MAKE) --no-print-directory web-bench

# Records the golden games again, after a change of the game that changes how they play.
golden: build
	@cmake --build build --target record_golden_games
	@./build/record_golden_games src/host/recording/golden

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

# The game in a web page, served from build-web/page/: emscripten builds build-web/wasm/ with
# the glyph converter, the title music and the icon from a native build of those alone
# (build-web/tools/), and libxmp's source from Debian's source package.
WEB_PAGE_TESTS := src/host/web/tests
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

web: bootstrap
	@cmake -S . -B build-web/tools $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-web/tools --target glyph_font_tool title_music icon_tool
	@sh tools/fetch_libxmp.sh build-web/libxmp-source
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web/wasm $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DGORMELAX_GLYPH_FONT_TOOL=$(CURDIR)/build-web/tools/glyph_font_tool \
	  -DGORMELAX_WEB_TITLE_MUSIC=$(CURDIR)/build-web/tools/data/METALSYN.MOD \
	  -DGORMELAX_LIBXMP_SOURCE=$(CURDIR)/build-web/libxmp-source/libxmp \
	  -DGORMELAX_ICON_TOOL=$(CURDIR)/build-web/tools/icon_tool \
	  -DGORMELAX_WEB_PAGE_DIR=$(CURDIR)/build-web/page >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build build-web/wasm

# Prints the address to open; PORT=8000 make serve for a port of your choosing.
serve: web
	@cd build-web/page && python3 -u -m http.server --bind 127.0.0.1 $${PORT:-0}

# The page in Debian's Chromium, driven by playwright-core.
web-test: web
	@if [ -d $(WEB_PAGE_TESTS)/node_modules/playwright-core ]; then \
	  cd $(WEB_PAGE_TESTS) && node --test page_test.mjs recording_page_test.mjs phone_test.mjs \
	    offline_test.mjs; \
	else \
	  echo "page tests skipped: playwright-core is not installed (npm ci failed; see the bootstrap)"; \
	fi

# The README's picture of the page on a phone, from headless Chromium.
phone-screenshot: web
	@node $(WEB_PAGE_TESTS)/phone_screenshot.mjs docs/phone-play.png

# The page's time to its prompt and its CPU at the idle menu, beside an empty page's; its CPU
# per present in play (GORMELAX_BASELINE_PAGE_DIR=<another build's page> to compare).
web-bench: web
	@cd $(WEB_PAGE_TESTS) && node idle_cpu_bench.mjs && node present_cpu_bench.mjs

clean:
	rm -rf build build-test build-bench build-fuzz build-package build-web
