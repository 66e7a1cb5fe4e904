# Thin wrapper over the CMake presets. `make run` and `make test` do all the
# set-up a fresh machine needs (packages, configure, build).
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= 2

.PHONY: all deps configure build run test bench asan tsan fuzz samples screenshots package clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Starts the program on the bundled sample replays (text summaries without a display).
run: build
	./scripts/run.sh $(BUILD)

test: build
	ctest --preset $(PRESET)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target vx_bench_replays vx_bench_databases vx_bench_library vx_bench_match vantrix
	build/release/bench/vx_bench_replays
	build/release/bench/vx_bench_databases
	build/release/bench/vx_bench_library
	build/release/bench/vx_bench_match
	./bench/startup.sh build/release

# Core tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The tests that use threads under ThreadSanitizer (Qt itself is not
# instrumented: tests/tsan.supp names what it cannot see).
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

# libFuzzer targets, each with its seeds and saved regressions; FUZZ_SECONDS
# bounds each target's run. What a run finds is written to build/fuzz/findings/
# (move it into fuzz/regressions*/ once fixed, so the test run replays it).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := dispatcher:seeds:regressions:../shared/corpus/real match:seeds-match:regressions-match:../shared/corpus/real \
  database_xml:seeds-xml:regressions-xml \
  cheater_page:seeds-page:regressions-page update_answer:seeds-answer:regressions-answer \
  ini:seeds-ini:regressions-ini command:seeds-command:regressions-command uid_share:seeds-share:regressions-share
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The Debian package (build/package/vantrix_<version>_amd64.deb), checked by lintian.
package: deps
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd build/package && cpack
	./scripts/finish-package.sh build/package/vantrix_*_amd64.deb
	./scripts/check-package.sh build/package/vantrix_*_amd64.deb

# The windows as pictures in build/<preset>/screenshots/ (offscreen: no
# display needed); the replays shown lie in a player's home.
screenshots: build
	rm -rf $(BUILD)/screenshots
	VX_SCREENSHOT_DIR=$(CURDIR)/$(BUILD)/screenshots ./scripts/player-home.sh ctest --preset $(PRESET) -R 'vx_screenshots|vx_icon_tests|vx_library_window_tests'
	@ls $(BUILD)/screenshots

# Rewrites data/samples/ with the replay builder and data/maps/ with their previews.
samples: build
	$(BUILD)/tests/support/vx_make_samples data/samples data/maps

clean:
	rm -rf build
