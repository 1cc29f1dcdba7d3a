# Two entry points: `make run` and `make test`. Both install what is missing first.
JOBS        ?= $(shell nproc)
RUN_DIR     := build/release
TEST_DIR    := build/debug
GENERATOR   := -G Ninja

.PHONY: run test deps build-run build-test run-tests bench clean

deps:
	@bash scripts/install-deps

build-run: deps
	@cmake -S . -B $(RUN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTARA_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)

run: build-run
	./$(RUN_DIR)/src/quintara

build-test: deps
	@cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUINTARA_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test build-run
	@$(MAKE) --no-print-directory run-tests

# The sanitized build's suites (one CTest entry per dozen suites, each with its own environment
# and timeout), then the program `make run` builds, through every self-test row that needs no key.
run-tests:
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@bash scripts/release-selftests $(RUN_DIR)/src/quintara $(JOBS)

bench: deps
	@cmake -S . -B build/bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUINTARA_BUILD_TESTS=OFF -DQUINTARA_BUILD_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for program in build/bench/bench/*Bench; do echo "== $$program"; $$program || exit 1; done

clean:
	rm -rf build
