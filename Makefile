# Kestrune: `make run` starts KSMENU on the sample course; `make test` builds and runs every test.
# Both install what the build needs first (Debian packages, when run as root or with sudo).

BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
RELEASE  ?= build-release
JOBS     ?= $(shell nproc)
KESTRUNE_HOME ?= $(HOME)/.local/share/kestrune
# The programs run inside the machine folder, so a relative folder is made absolute first.
override KESTRUNE_HOME := $(abspath $(KESTRUNE_HOME))
export KESTRUNE_HOME

.PHONY: all deps configure build programs test run web sanitize release fuzz bench install deb clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The programs, the tools and the sample course: what `make run` starts, without the tests.
programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ks_programs

test: build
	@bash scripts/install-deps test
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

# Everything built once more as a packager builds it, CMAKE_BUILD_TYPE=Release (-O3), whose
# optimiser warns of things the default build's does not (every warning is an error).
release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKS_BENCHMARKS=OFF >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

# Every reader of outside bytes under libFuzzer (clang), each for a bounded run from the seeds in
# tests/fuzz/corpus: FUZZ_RUNS inputs or FUZZ_SECONDS, whichever comes first.
FUZZ_RUNS    ?= 200000
FUZZ_SECONDS ?= 20
fuzz:
	@bash scripts/install-deps fuzz
	@cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKS_FUZZ=ON -DKS_BENCHMARKS=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@bash tests/fuzz/run.sh $(FUZZ) $(FUZZ_RUNS) $(FUZZ_SECONDS)

# SCREEN=window shows the displays in desktop windows (the monitor process ks-monitor) instead
# of the terminal, for this run only; machine.conf's `screen` key does it for good.
SCREEN ?=
# Makes the machine folder when it is missing (an existing one is kept as it is), then starts
# KSMENU there; while a program is not built yet, says so and starts what there is. Ctrl-C
# ends the program, not make (scripts/foreground).
run: programs
	@$(BUILD)/ks-setup --home "$(KESTRUNE_HOME)" --bin "$(abspath $(BUILD))" --courses "$(abspath $(BUILD))/courses"
	@[ -x "$(BUILD)/ksplay" ] || echo "KSPLAY, the presenter, is not built yet: KSMENU cannot start a lesson."
	@if [ -x "$(BUILD)/ksmenu" ]; then \
	  cd "$(KESTRUNE_HOME)" && KESTRUNE_SCREEN="$(SCREEN)" exec bash "$(CURDIR)/scripts/foreground" "$(KESTRUNE_HOME)/A/KSMENU.EXE"; \
	elif [ -x "$(BUILD)/ks-console-demo" ]; then \
	  echo "KSMENU, the front end, is not built yet: starting the console demo instead."; \
	  exec bash scripts/foreground "$(BUILD)/ks-console-demo"; \
	else \
	  echo "KSMENU, the front end, is not built yet; the machine folder is ready in $(KESTRUNE_HOME)."; \
	fi

# The web classroom: beside the machine folder of `make run`, made from the sample course when
# it is missing (its passphrase printed that once), served by ks-web until Ctrl-C. LISTEN=ADDR:PORT
# serves another address than classroom.conf's (127.0.0.1:8080 at first).
CLASSROOM ?= $(KESTRUNE_HOME)-classroom
override CLASSROOM := $(abspath $(CLASSROOM))
LISTEN ?=
web: programs
	@$(BUILD)/ks-setup --classroom "$(CLASSROOM)" --bin "$(abspath $(BUILD))" --courses "$(abspath $(BUILD))/courses"
	@if [ "$$(id -u)" = 0 ]; then echo "make web: running as root, so ks-web is given --allow-root (it refuses root otherwise)"; fi
	@exec $(BUILD)/ks-web --classroom "$(CLASSROOM)" $(if $(LISTEN),--listen "$(LISTEN)") $(if $(filter 0,$(shell id -u)),--allow-root)

# The programs, the sample course, the manual and the manual pages into PREFIX (bin/, share/...);
# with DESTDIR as well, under that folder (for packaging by hand).
PREFIX ?= /usr/local
install: programs
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package of the same, under /usr, checked: BUILD/kestrune_VERSION_ARCH.deb.
deb: programs
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@bash scripts/check-deb $(BUILD)

bench: build
	@bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(RELEASE)
