# The whole set-up on a fresh Debian 12 machine: `make run` or `make test`.
BUILD    ?= build
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test fresh-test bench sound-latency fuzz soak install dist deb deb-check fresh-build-check clean

all: build

# Two package lists: a player's (building and running the game; `make deb` adds the package tools)
# and the test bench's. The targets that test say so here; their prerequisites then install the
# bench too, and their build has the tests in it.
DEPS = build
TEST_FLAGS =
test bench sound-latency fuzz soak deb-check: DEPS = test
test bench sound-latency fuzz soak deb-check: TEST_FLAGS = -DZANBO_TESTS=ON
deb: DEPS = package

deps:
	@bash scripts/deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(TEST_FLAGS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# In the build's folder, where the game keeps its table and settings: the checkout stays clean. Only
# the game and what it opens are built, not the tests (a build with GoogleTest installed has them).
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zanbo_play
	@cd $(BUILD) && ./winzanbo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:fast_unwind_on_malloc=0 ctest --output-on-failure --timeout 90 -j $(JOBS)

# The README's commands on fresh Debian 12 roots made for the run, as root: make build, make run,
# make deb (its .dsc built in a buildd root from its Build-Depends, with and without nocheck), and
# make test, once on a mount point and twice at once on a plain folder. Nothing of this machine's helps.
fresh-test:
	@bash scripts/fresh_test.sh

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZANBO_BENCH=ON -DZANBO_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@bash scripts/bench.sh build-bench

# The delay from a press to its sound at a real sound server's monitor, over 20 presses.
sound-latency: build
	@bash bench/sound_latency.sh $(BUILD)/winzanbo $(BUILD)/tests/program/screen_check 20 $(BUILD)/tests/program/sound_probe

FUZZ_SECONDS ?= 60
fuzz: deps
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The long forms of the reliability runs: saves killed at random, random self-play of the rules, the
# monkey on the real program under Xvfb, and the program quit right after its first sound, 12 at a time
# (ctest runs 50 kills, 10^5 moves, one minute and 48 exits).
SOAK_MINUTES ?= 10
SOAK_MOVES   ?= 1000000
SOAK_KILLS   ?= 200
SOAK_EXITS   ?= 1000
SOAK_SEED    ?=
soak: build
	@$(BUILD)/tests/reliability/kill_during_save $(BUILD)/tests/reliability/save_victim $(SOAK_KILLS) $(SOAK_SEED)
	@$(BUILD)/tests/reliability/rules_soak $(SOAK_MOVES) $(SOAK_SEED)
	@bash tests/reliability/monkey.sh $(BUILD)/winzanbo $$(( $(SOAK_MINUTES) * 60 )) $(SOAK_SEED)
	@bash tests/reliability/first_sound_exit.sh $(BUILD)/winzanbo $(BUILD)/tests/program/screen_check $(SOAK_EXITS) 12

install: deps
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cmake --install $(BUILD)

# The version's one home is project() in CMakeLists.txt; the package adds its revision.
VERSION  = $(shell sed -n 's/^project(zanbo VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
REVISION = 1
DIST    ?= build-dist
TARBALL  = $(DIST)/winzanbo-$(VERSION).tar.xz

# The release tarball of the committed HEAD, without debian/: git archive stamps every member with
# the commit's time, and one xz thread with fixed options compresses it the same way each time.
dist:
	@[ -z "$$(git status --porcelain --untracked-files=no)" ] || echo "dist: uncommitted changes are left out"
	@mkdir -p $(DIST)
	@git -c tar.umask=0022 archive --format=tar --prefix=winzanbo-$(VERSION)/ HEAD -- . ':(exclude)debian' | \
	  xz -6 --threads=1 --check=crc64 -c >$(TARBALL).part && mv $(TARBALL).part $(TARBALL)
	@echo $(TARBALL)

# The Debian package, source and binary, by dpkg-buildpackage in build-deb/: the release tarball as
# its orig tarball, with debian/ as git tracks it beside. The unit tests run in its build.
deb: deps dist
	@rm -rf build-deb && mkdir -p build-deb
	@cp $(TARBALL) build-deb/winzanbo_$(VERSION).orig.tar.xz
	@tar -xf build-deb/winzanbo_$(VERSION).orig.tar.xz -C build-deb
	@git ls-files -z debian | tar --null -T - -cf - | tar -x -C build-deb/winzanbo-$(VERSION)
	@cd build-deb/winzanbo-$(VERSION) && dpkg-buildpackage -us -uc -j$(JOBS) >../build.log 2>&1 || \
	  { tail -n 60 ../build.log; echo "dpkg-buildpackage failed: build-deb/build.log"; exit 1; }
	@ls -1 build-deb/*.deb build-deb/*.dsc build-deb/*.changes

# lintian --pedantic on the package, its .dsc and .changes (any finding fails); its autopkgtest (on a
# fresh root, installed without recommends, when run as root); then the installed program under
# Xvfb on this machine, and the package removed again.
deb-check: deps deb build
	@bash scripts/check_deb.sh build-deb/winzanbo_$(VERSION)-$(REVISION)_amd64.deb $(BUILD)/tests/program/screen_check

# The first steps of fresh-test alone: `make build` in a fresh Debian 12 root installs no test tool,
# and `make run` there brings up the game's window. Needs root; runs the last commit.
fresh-build-check:
	@bash scripts/fresh_test.sh build-run

clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz build-deb $(DIST)
