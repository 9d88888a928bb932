# The two commands of the README, and a few more for developers.
#   make play    build and play
#   make test    install what is missing, build, run every test
#   make build   build everything without running it
#   make bench   build and run the benchmarks
#   make clean   remove the build folders
#   make install install the game (PREFIX, default /usr/local)
#   make tour    play the screenshot tour into build/tour/
#   make contact-sheet  draw every generated frame into build/contact-sheet*.png, and the effects at
#                       six moments of their timelines into build/effect-sheet-*.png, and every
#                       level's board into build/board-*.png, and every dialog over a board into
#                       build/dialog-*.png, for review
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# cmake's own makefiles would otherwise say which folder they enter and leave, on every line.
MAKEFLAGS += --no-print-directory

.PHONY: play test build bench clean deps configure contact-sheet install tour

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
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

contact-sheet: configure
	cmake --build $(BUILD) --target contact-sheet effect-sheet board-sheet dialog-sheet

play: build
	@bash scripts/play.sh $(BUILD)

# make install PREFIX=/opt/gleamora: the game, gleamora-sim, the content, the desktop entry and icon.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

tour: build
	@bash scripts/tour.sh $(BUILD)

clean:
	rm -rf build build-*
