# The two commands of the README: `make play` and `make test`. Both install the missing
# Debian packages first.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# The short run of every fuzz target that `make test` includes.
FUZZ_SMOKE_SECONDS ?= 4

.PHONY: all deps configure build test play bench fuzz clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 600
	@FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz $(FUZZ_SMOKE_SECONDS)

play: build
	@./scripts/play $(BUILD_DIR)/app/tallyfront

# Every fuzz target for FUZZ_SECONDS each (default 60).
fuzz: deps
	@FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz $(FUZZ_SECONDS)

bench: build
	@./scripts/run-benchmarks $(BUILD_DIR)

clean:
	@rm -rf build
