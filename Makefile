# make run    build, then start the program on the demo profile under build/demo/, with a
#             group server and a walking character beside it
# make test   build, then run every test (offscreen)
# make bench  build, then run the benchmarks and print their figures
# make test-asan  build under AddressSanitizer and LeakSanitizer in build-asan, then run every test
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO := $(abspath $(BUILD))/demo

.PHONY: all deps configure build demo run test test-asan bench clean

all: build

deps:
	@bash tools/install-deps.sh "$(BUILD)"

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 120

# A build of its own, so that the sanitizers' build and the plain one never mix.
ASAN_BUILD ?= build-asan
test-asan:
	@bash tools/install-deps.sh "$(ASAN_BUILD)"
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANDEL_SANITIZE=ON \
		-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; done

# The demo profile keeps its own home, preferences and Documents folder, so trying the
# program touches nothing of the user's own. Beside the program run the demo's group server and
# position feeder, stopped when it ends (tools/run-demo.sh).
# The demo's own programs only, so a first start does not wait for the tests and benchmarks.
demo: configure
	@cmake --build $(BUILD) --target demo -j $(JOBS)

run: demo
	@bash tools/run-demo.sh "$(abspath $(BUILD))" "$(DEMO)"

clean:
	rm -rf $(BUILD)
