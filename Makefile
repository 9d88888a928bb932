# The two commands of the README, and a few more for developers.
#   make play    build and play
#   make test    install what is missing, build, run every test
#   make build   build everything without running it
#   make bench   build and run the benchmarks
#   make clean   remove the build folders
#   make install install the game (PREFIX, default /usr/local)
#   make tour    play the screenshot tour into build/tour/
#   make fuzz    build the fuzz targets with clang's libFuzzer and run each for FUZZ_SECONDS (60)
#   make soak    play random levels through the sanitizer build of gleamora-sim for SOAK_MINUTES (10)
#   make contact-sheet  draw every generated frame into build/contact-sheet*.png, and the effects at
#                       six moments of their timelines into build/effect-sheet-*.png, and every
#                       level's board into build/board-*.png, and every dialog over a board into
#                       build/dialog-*.png, for review
#   make levels-report  play every shipped level with the greedy and planning bots and write
#                       build/levels-report.html (docs/bot.md) with every block's opening boards;
#                       REPORT_JOBS worker processes, REPORT_PLAN_GAMES plan games a level,
#                       REPORT_PLAN_MORE more in stages where those leave the plan floor in doubt,
#                       REPORT_LOOKAHEAD_GAMES lookahead games a level (none by default)
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# cmake's own makefiles would otherwise say which folder they enter and leave, on every line.
MAKEFLAGS += --no-print-directory

SOAK_MINUTES ?= 10
SOAK_JOBS ?= 4
SOAK_GAMES ?= 0
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1

.PHONY: play test build bench clean deps configure contact-sheet install tour soak fuzz levels-report

deps:
	@bash scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DGLEAMORA_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@bash scripts/deps.sh bench
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

contact-sheet: configure
	cmake --build $(BUILD) --target contact-sheet effect-sheet board-sheet dialog-sheet

REPORT_JOBS ?= 2
REPORT_PLAN_GAMES ?= 10
REPORT_PLAN_MORE ?= 30
REPORT_LOOKAHEAD_GAMES ?= 0
levels-report: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/tools/effectview/boardview $(BUILD) --sheets >/dev/null
	$(BUILD)/tools/levels/gleamora-bot --report $(BUILD)/levels-report.html --games 200 \
	  --plan-games $(REPORT_PLAN_GAMES) --plan-more $(REPORT_PLAN_MORE) \
	  --lookahead-games $(REPORT_LOOKAHEAD_GAMES) \
	  --jobs $(REPORT_JOBS) --json $(BUILD)/levels-report.jsonl > $(BUILD)/levels-report.txt

play: build
	@bash scripts/play.sh $(BUILD)

# make install PREFIX=/opt/gleamora: the game, gleamora-sim, the content, the desktop entry and icon.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

tour: build
	@bash scripts/tour.sh $(BUILD)

# The soak plays under AddressSanitizer and UndefinedBehaviorSanitizer; its build folder is its own,
# with its own generated content (without it the bars and dialogs have no size to tap).
soak: deps
	@bash scripts/deps.sh soak
	@[ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan -DGLEAMORA_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-asan --target gleamora-sim content -j $(JOBS)
	python3 scripts/soak.py --sim build-asan/tools/sim/gleamora-sim --minutes $(SOAK_MINUTES) \
	  --jobs $(SOAK_JOBS) --games $(SOAK_GAMES) --out build-soak/failures

# The fuzz targets of tests/fuzz/ under libFuzzer (clang), each run for FUZZ_SECONDS; crashes are
# kept in tests/fuzz/crashes/<target>/, where make test replays them.
fuzz: deps
	@bash scripts/deps.sh fuzz
	@[ -f build-fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -DGLEAMORA_FUZZ=ON \
	  -DGLEAMORA_WERROR=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz --target content fuzz-targets -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build build-*
