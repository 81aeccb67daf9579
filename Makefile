# The README's commands. `make test` and `make run` install what they need on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
# The tests spend most of their time in the link's fixed waits and the emulated unit's replies,
# not on a processor: CTest runs three of them per core. The sanitized end-to-end programs under
# ThreadSanitizer, each a window, its link and a simulator, run one more than there are cores.
TEST_JOBS ?= $(shell echo $$(( 3 * $(JOBS) )))
TSAN_E2E_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
CMAKE_FLAGS ?=

DEB_PACKAGES = cmake g++ make pkg-config qt6-base-dev libftdi1-dev libusb-1.0-0-dev \
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev \
  fonts-wine fonts-dejavu-core poppler-utils desktop-file-utils xdg-utils xdotool libglib2.0-bin \
  openbox x11-utils libxcb1-dev ccache acl

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build test check run run-player sanitize asan tsan clean dist

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# CTest in the tree $(1) with the arguments $(2), then what its end-to-end tests forgave the
# machine (fault rows run again, recoveries accepted), printed whether CTest passed or not.
ctest_in = cd $(1) && { ctest $(2); status=$$?; \
  cat tests/e2e/reruns_summary.txt 2>/dev/null || echo "$(1): no summary of rows run again (e2e_reruns_end did not run)"; \
  exit $$status; }

test: build
	$(call ctest_in,$(BUILD),--output-on-failure -j $(TEST_JOBS) --timeout 300)

# Every test CI runs: the plain tree's, then the sanitizer trees' with the fuzz targets.
check: test
	$(MAKE) sanitize

# The distributable folder $(BUILD)/dist: install, Telk/ (the manager) and Driver/ (the udev rule).
dist: configure
	cmake --build $(BUILD) -j $(JOBS) --target dist

# Every fuzz target of the ASan tree for FUZZ_RUNS executions, by hand (CI runs each for a few
# seconds): four at a time at a low priority; logs, inputs found and a summary in
# $(BUILD)-asan/tests/fuzz/long.
FUZZ_RUNS ?= 10000000
.PHONY: fuzz-long
fuzz-long: asan
	tests/fuzz/long_run.sh $(BUILD)-asan/tests/fuzz/fuzz_targets.txt $(FUZZ_RUNS) 4

# The manager against the device emulator: r4720-sim serves a pseudo-terminal at
# $(BUILD)/r4720.tty and the manager reaches it through KV4720_DEVICE. The manager runs in
# $(BUILD)/run, so its settings, name lists and LEGAL.BIN land there.
SIM_FLAGS ?=
run: build
	@set -e; top=$$(pwd); build=$$(cd $(BUILD) && pwd); link=$$build/r4720.tty; \
	mkdir -p $$build/run; \
	"$$build/bin/r4720-sim" --link "$$link" $(SIM_FLAGS) > "$$build/r4720-sim.out" & sim=$$!; \
	trap 'kill $$sim 2>/dev/null || true' EXIT INT TERM; \
	for i in $$(seq 50); do grep -q '^ready' "$$build/r4720-sim.out" && break; sleep 0.1; done; \
	grep -q '^ready' "$$build/r4720-sim.out" || { echo "r4720-sim did not start" >&2; exit 1; }; \
	echo "emulated unit at $$link; manager working folder $$build/run"; \
	cd "$$build/run" && KV4720_DEVICE="$$link" "$$build/bin/kv4720"

# The same with an emulated VRAX4720 message player.
run-player:
	$(MAKE) run SIM_FLAGS=--player

# The manager for 10 minutes against the emulator, the unit unplugged and plugged in again every
# 7 s and a level moved every 0.5 s; it reports the memory at the start and the end and what
# became of every edit. Not part of CI.
.PHONY: soak
soak: build
	cd $(BUILD) && ./bin/kv4720_soak --seconds 600 --unplug-every 7000 --edit-every 500

# AddressSanitizer (leaks included) + UBSan over the unit, gui, wm and e2e tests and the fuzz
# targets, in one clang++ tree (libFuzzer is clang's); ThreadSanitizer over the tests labelled
# tsan (kv4720_gtest ... TSAN): the link and the programs where the window and the link worker run
# together. The sanitizers' options come with the tests (tests/CMakeLists.txt).
# `make asan` and `make tsan` only build their tree.
CLANG ?= clang
CLANGXX ?= clang++
asan: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_C_COMPILER=$(CLANG) -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	  -DKV4720_SANITIZE=ON -DKV4720_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)

tsan: deps
	cmake -S . -B $(BUILD)-tsan -DKV4720_TSAN=ON -DKV4720_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-tsan -j $(JOBS) --target kv4720_tsan_programs

sanitize: asan
	$(call ctest_in,$(BUILD)-asan,--output-on-failure -j $(TEST_JOBS) --timeout 300 \
	  -L 'unit|gui|wm|e2e|fuzz')
	$(MAKE) tsan
	@# Two -L select the tests that carry both labels.
	cd $(BUILD)-tsan && ctest --output-on-failure -j $(TEST_JOBS) --timeout 300 --no-tests=error \
	  -L tsan -LE e2e
	@# Apart: the link's fixed reply waits over a pseudo-terminal leave little room for sanitized
	@# windows, workers and simulators beside other tests.
	$(call ctest_in,$(BUILD)-tsan,--output-on-failure -j $(TSAN_E2E_JOBS) --timeout 300 \
	  --no-tests=error -L tsan -L e2e)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan
