BUILD ?= build
BENCH_BUILD ?= build-bench
CMAKE_FLAGS ?=

.PHONY: deps build run test bench clean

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

bench: deps
	KORVEL_EXTRA_PACKAGES=librsvg2-bin ./scripts/install-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD)
	./scripts/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
