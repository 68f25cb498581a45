#!/bin/sh
# Fails when a C++ source differs from the tree's .clang-format style.
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
