# The two commands of the README: `make play` and `make test`. Both install the missing
# Debian packages first.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# The short run of every fuzz target that `make test` includes.
FUZZ_SMOKE_SECONDS ?= 4

.PHONY: all deps configure build test play bench fuzz web serve-web clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The browser checks among the tests drive the page that `make web` builds.
test: build web
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure --timeout 600
	@FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz $(FUZZ_SMOKE_SECONDS)

play: build
	@./scripts/play $(BUILD_DIR)/app/tallyfront

# Every fuzz target for FUZZ_SECONDS each (default 60).
fuzz: deps
	@FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz $(FUZZ_SECONDS)

bench: build
	@./scripts/run-benchmarks $(BUILD_DIR)

# The browser build: the page in build/web (Bullet and SQLite for WebAssembly in build/web-deps).
WEB_CMAKE := build/web-cmake
export NODE_PATH ?= /usr/share/nodejs

web: deps
	@JOBS=$(JOBS) ./scripts/build-web-deps build/web-deps
	@emcmake cmake -S . -B $(WEB_CMAKE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DTALLYFRONT_WEB_OUT=$(CURDIR)/build/web >/dev/null
	@cmake --build $(WEB_CMAKE) -j $(JOBS)

# Serves build/web on http://127.0.0.1:8000/ (PORT=... for another port).
serve-web: web
	@node tests/web/serve.mjs build/web $${PORT:-8000}

clean:
	@rm -rf build
