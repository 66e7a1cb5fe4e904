# Thin wrapper over the CMake presets. `make run` and `make test` do all the
# set-up a fresh machine needs (packages, configure, build).
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= 2

.PHONY: all deps configure build run test bench asan fuzz samples clean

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
	cmake --build --preset release -j $(JOBS) --target vx_bench_replays
	build/release/bench/vx_bench_replays

# Core tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# libFuzzer targets; FUZZ_SECONDS bounds each run.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus-dispatcher build/fuzz/corpus-xml
	build/fuzz/fuzz/fuzz_dispatcher -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	  build/fuzz/corpus-dispatcher fuzz/seeds fuzz/regressions
	build/fuzz/fuzz/fuzz_database_xml -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	  build/fuzz/corpus-xml fuzz/seeds-xml

# Rewrites data/samples/ with the replay builder.
samples: build
	$(BUILD)/tests/support/vx_make_samples data/samples

clean:
	rm -rf build
