# The two ways in: `make run` builds and starts the editor, `make test` builds
# and runs every test. Both first install the Debian packages they need.
.PHONY: run test build clean

run:
	@tools/deps.sh run
	@tools/run.sh

test:
	@tools/deps.sh test
	@tools/test.sh

build:
	cmake -S . -B build && cmake --build build -j $$(nproc)

clean:
	rm -rf build build-asan build-fuzz
