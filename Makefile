# Kestrune: `make run` starts KSMENU on the sample course; `make test` builds and runs every test.
# Both install what the build needs first (Debian packages, when run as root or with sudo).

BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
export KESTRUNE_HOME ?= $(HOME)/.local/share/kestrune

.PHONY: all deps build test run sanitize bench clean

all: build

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

run: build
	@$(BUILD)/ks-setup --home "$(KESTRUNE_HOME)" --bin "$(CURDIR)/$(BUILD)" --courses "$(CURDIR)/$(BUILD)/courses"
	@cd "$(KESTRUNE_HOME)" && exec "$(KESTRUNE_HOME)/A/KSMENU.EXE"

bench: build
	@bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN)
