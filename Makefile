# Orvale: the two commands of the quick start are `make run` and `make test`.
# Both install what is missing (Debian packages, through apt-get), build, and
# then open the editor or run every test. `make run` installs and builds only
# the editor itself; `make test` everything the tests need.

SHELL := /bin/bash
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
RUN_BUILD ?= build-run
ASAN_BUILD ?= build-asan
WIN_BUILD ?= build-win
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 10
# Each benchmark is repeated and its median kept, so that one busy moment of
# the machine does not decide a ratio.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Packages that building and running the editor need (a font included, for
# a machine without a desktop), and those the tests need besides: the
# window's tests lay it out in the DejaVu faces.
RUN_PACKAGES := build-essential cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core
PACKAGES := $(RUN_PACKAGES) clang libclang-rt-14-dev \
            libgtest-dev googletest libgmock-dev libbenchmark-dev \
            xvfb xauth g++-mingw-w64-x86-64-posix wine64 imagemagick

# The game folder `make run` opens: `make run GAME=~/mods/mymod` for another.
GAME ?= $(CURDIR)/examples/sample-game

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_WERROR=ON
CTEST := ctest --output-on-failure -j $(JOBS)

.PHONY: all deps run-deps build run screenshots test test-native test-asan test-windows test-fuzz fuzz-build bench fuzz install clean

all: build

# Installs those of the packages $(1) that are missing.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

run-deps:
	$(call install_missing,$(RUN_PACKAGES))

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The editor alone: no tests, benchmarks or fuzz targets, only the orvale
# target, opened on $(GAME) from the sample game's folder (where "Change"
# remembers a folder chosen).
$(RUN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORVALE_BUILD_TESTS=OFF -DORVALE_BUILD_BENCH=OFF -DORVALE_BUILD_FUZZ=OFF

run: run-deps $(RUN_BUILD)/CMakeCache.txt
	cmake --build $(RUN_BUILD) -j $(JOBS) --target orvale
	cd examples/sample-game && $(CURDIR)/$(RUN_BUILD)/app/orvale "$(GAME)"

# The pictures of docs/, taken on the sample game under Xvfb with the xcb
# platform and the DejaVu faces.
screenshots: build
	cd examples/sample-game && xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb \
	  $(CURDIR)/$(BUILD)/tests/ui/ui_screenshots . $(CURDIR)/docs

# Every test: the sanitizer build, the Windows build under Wine, the short
# fuzzing runs, then the native tests, whose CTest summary closes the output.
test: deps test-asan test-windows test-fuzz test-native

test-native: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(CTEST)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DORVALE_BUILD_UI=OFF \
	  -DORVALE_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

# The core cross-built with MinGW-w64 and its tests run under Wine, in a fresh
# Wine prefix of its own, without a display and with Wine's messages silenced.
WINE ?= $(firstword $(shell command -v wine64) $(wildcard /usr/lib/wine/wine64) $(shell command -v wine))
WINESERVER ?= $(firstword $(shell command -v wineserver) $(wildcard /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver))
WIN_CMAKE_FLAGS := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DORVALE_BUILD_UI=OFF

test-windows: deps
	cmake -S . -B $(WIN_BUILD) $(CMAKE_FLAGS) $(WIN_CMAKE_FLAGS)
	cmake --build $(WIN_BUILD) -j $(JOBS)
	@set -o pipefail; top=$$(mktemp -d "$${TMPDIR:-/tmp}/orvale-wine.XXXXXX") || exit 1; \
	export WINE="$(WINE)" WINEPREFIX="$$top/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="; \
	unset DISPLAY WAYLAND_DISPLAY; \
	trap '"$(WINESERVER)" -k >/dev/null 2>&1; rm -rf "$$top"' EXIT; \
	echo "Wine: $(WINE), prefix $$WINEPREFIX"; \
	start=$$(date +%s); \
	timeout 300 "$(WINE)" wineboot --init </dev/null >"$$top/wineboot.log" 2>&1 \
	  || { cat "$$top/wineboot.log"; echo "wineboot failed"; exit 1; }; \
	echo "Wine prefix ready in $$(( $$(date +%s) - start )) s"; \
	cd $(WIN_BUILD) && $(CTEST) </dev/null

# libFuzzer targets, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer. Each target fuzz/NAME_fuzz.cpp starts from its
# seeds in fuzz/corpus/NAME/ and first replays every input kept in
# fuzz/regressions/NAME/. New inputs go to a working corpus in the build folder.
# A file fuzz/NAME.options holds further libFuzzer options of that target
# (such as -max_len=65536), on one line.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_WERROR=ON \
	  -DORVALE_BUILD_FUZZ=ON -DORVALE_BUILD_TESTS=OFF -DORVALE_BUILD_UI=OFF -DORVALE_SANITIZE=address,undefined
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

define run_fuzzers
	@set -e; for src in fuzz/*_fuzz.cpp; do \
	  target=$$(basename $$src .cpp); name=$${target%_fuzz}; bin=$(FUZZ_BUILD)/fuzz/$$target; \
	  log=$(FUZZ_BUILD)/$$name.log; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  options=""; if [ -f fuzz/$$name.options ]; then options=$$(cat fuzz/$$name.options); fi; \
	  if ls fuzz/regressions/$$name/* >/dev/null 2>&1; then \
	    echo "== $$target: replaying fuzz/regressions/$$name"; \
	    $$bin fuzz/regressions/$$name/* >$$log 2>&1 || { cat $$log; echo "$$target: a kept regression input fails"; exit 1; }; \
	  fi; \
	  echo "== $$target: fuzzing for $(1) s $$options"; \
	  if ! $$bin -max_total_time=$(1) -print_final_stats=1 $$options -artifact_prefix=$(FUZZ_BUILD)/$$name- \
	      $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name >$$log 2>&1; then \
	    tail -n 60 $$log; echo "$$target: finding kept under $(FUZZ_BUILD)/$$name-*"; exit 1; \
	  fi; \
	  grep -E 'DONE' $$log | tail -n 1; grep -E '^stat::number_of_executed_units' $$log || true; \
	done
endef

test-fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_TEST_SECONDS))

fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_SECONDS))

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DORVALE_BUILD_BENCH=ON -DORVALE_BUILD_TESTS=OFF -DORVALE_BUILD_UI=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@echo "Machine: $$(nproc) cores, $$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), load $$(cut -d' ' -f1-3 /proc/loadavg)"
	@for b in $(BENCH_BUILD)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" $(BENCH_ARGS) || exit 1; }; done

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(ASAN_BUILD) $(WIN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
