#!/usr/bin/env bash
# Builds the envelope benchmark (optimised, in build-bench/) and runs it.
#   bench/sobre.sh [MiB [rounds]]     defaults: 1024 MiB, 3 rounds
# Needs age for the age comparison (scripts/instalar installs it); this script installs nothing.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
registro=$(mktemp)
trap 'rm -f "$registro"' EXIT
if ! { cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSIREL_PRUEBAS=OFF &&
       cmake --build build-bench -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target bench_sobre; } >"$registro" 2>&1; then
  cat "$registro" >&2
  exit 1
fi
build-bench/bench/sobre/bench_sobre "$@"
