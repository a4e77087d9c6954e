# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
GENERATOR ?= Ninja
JOBS ?= $(shell nproc)

.PHONY: run test bench deps configure build clean format asan tsan fuzz
# make fuzz: every target FUZZ_SECONDS long (or only FUZZ_TARGETS, e.g. "ini_fuzz").
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

run: build
	./$(BUILD)/bin/ox $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b" $(BUILD); done; true

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ] || [ -n "$(CMAKE_ARGS)" ]; then cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_ARGS); fi

build: configure
	cmake --build $(BUILD) -j$(JOBS)

asan: deps
	cmake -S . -B build-asan -G $(GENERATOR) -DOX_SANITIZE=ON -DOX_WITH_GTK=OFF -DCMAKE_BUILD_TYPE=Debug $(ASAN_ARGS)
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS) -L 'unit|screen'

# The unit and screen tests that run threads (label "threads"), under ThreadSanitizer.
tsan: deps
	cmake -S . -B build-tsan -G $(GENERATOR) -DOX_TSAN=ON -DOX_WITH_GTK=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-tsan -j$(JOBS) --target ox_thread_tests
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
		ctest --output-on-failure -j$(JOBS) -L threads

# libFuzzer targets of tests/fuzz, built with clang; see tests/fuzz/README.md.
fuzz: deps
	cmake -S . -B build-fuzz -G $(GENERATOR) -DOX_FUZZ=ON -DOX_WITH_GTK=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j$(JOBS)
	scripts/run-fuzz build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
