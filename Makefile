BUILD ?= build
BENCH_BUILD ?= build-bench
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CMAKE_FLAGS ?=

.PHONY: deps build run test sanitize bench clean

deps:
	./scripts/install-deps

# Configuring every time picks up folders that gained their first sources.
build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD)

run: build
	./$(BUILD)/src/app/korvel

test: build
	./scripts/check-layers
	./scripts/run-tests $(BUILD)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# renderer's and the canvas's tests (which draw on several threads) under
# ThreadSanitizer, each in a build folder of its own.
sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_SANITIZE=address,undefined $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ./scripts/run-tests $(ASAN_BUILD)
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_SANITIZE=thread $(CMAKE_FLAGS) >/dev/null
	cmake --build $(TSAN_BUILD) --target korvel_platform_tests korvel_render_tests korvel_canvas_tests
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/scripts/tsan.supp" \
	  ./scripts/run-tests $(TSAN_BUILD) -L "platform|render|canvas"

bench: deps
	KORVEL_EXTRA_PACKAGES=librsvg2-bin ./scripts/install-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD)
	./scripts/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
