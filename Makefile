# Shortcuts for tools/run.sh (build and start the editor) and tools/test.sh
# (build and run every test); both first install the Debian packages they need.
.PHONY: run test build clean

run:
	@sh tools/run.sh

test:
	@sh tools/test.sh

build:
	cmake -S . -B build && cmake --build build -j $$(nproc)

# Every build directory the scripts and the docs' commands make.
clean:
	rm -rf build build-*
