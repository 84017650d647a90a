#!/usr/bin/env bash
# Builds the performance suite in its own optimised build (CMake preset
# "bench", build-bench/) and runs it on the offscreen platform. Progress goes
# to the standard error stream; the table of measurements, baselines, ratios
# and targets goes to standard output. Missed targets do not fail the run.
# Arguments go to the suite (Google Benchmark's options), for example
#   bash scripts/bench.sh --benchmark_filter='native_'
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}" >&2
build_preset bench >&2

export QT_QPA_PLATFORM=offscreen
exec "$PIXARO_ROOT/build-bench/bench/pixaro_bench" "$@"
