# The two commands of the README: `make play` and `make test`. Both install the missing
# Debian packages first.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test play bench clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 600

play: build
	@./scripts/play $(BUILD_DIR)/app/tallyfront

bench: build
	@./scripts/run-benchmarks $(BUILD_DIR)

clean:
	@rm -rf build
