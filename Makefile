# Orvale: the two commands of the quick start are `make run` and `make test`.
# Both install what is missing (Debian packages, through apt-get), build, and
# then open the editor or run every test.

SHELL := /bin/bash
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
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

# Packages the build and the tests need.
PACKAGES := build-essential cmake pkg-config clang libclang-rt-14-dev \
            libgtest-dev googletest libgmock-dev libbenchmark-dev \
            qt6-base-dev libgl-dev xvfb xauth \
            g++-mingw-w64-x86-64-posix wine64 imagemagick

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_WERROR=ON
CTEST := ctest --output-on-failure -j $(JOBS)

.PHONY: all deps build run test test-native test-asan test-windows test-fuzz fuzz-build bench fuzz install clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ ! -x $(BUILD)/app/orvale ]; then echo "The window is not built yet: only the core libraries exist."; exit 1; fi
	cd examples/sample-game && $(CURDIR)/$(BUILD)/app/orvale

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(WIN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
