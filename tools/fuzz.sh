#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang (build-fuzz/) and runs each on a copy of its
# seed corpus fuzz/corpus/<name>/ for a bounded time. Fails on any crash, hang
# (an input taking over 5 s), leak, sanitizer report, or memory beyond the
# limits: inputs of a few kilobytes may not take one allocation over 32 MB.
#   tools/fuzz.sh [SECONDS]   seconds per target, default 20 (PAVLUNE_FUZZ_SECONDS)
source "$(dirname "$0")/common.sh"

seconds=${1:-${PAVLUNE_FUZZ_SECONDS:-20}}
build=$(preset_dir fuzz)

ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
configure_and_build fuzz -DPAVLUNE_WERROR="${PAVLUNE_WERROR:-OFF}"
export_sanitizer_options

# The targets' scratch files, in memory when possible, removed even after a crash.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] && [ -w "$scratch_parent" ] || scratch_parent=${TMPDIR:-/tmp}
PAVLUNE_FUZZ_TMPDIR=$(mktemp -d "$scratch_parent/pavlune-fuzz.XXXXXX")
export PAVLUNE_FUZZ_TMPDIR
trap 'rm -rf "$PAVLUNE_FUZZ_TMPDIR"' EXIT

failed=()
for seeds in "$PAVLUNE_ROOT"/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    target="$build/fuzz/fuzz_$name"
    if [ ! -x "$target" ]; then
        echo "No fuzz target fuzz_$name for the corpus $seeds" >&2
        failed+=("$name")
        continue
    fi
    # libFuzzer adds what it finds to the working corpus; the seeds stay as they are.
    work="$build/corpus/$name"
    artifacts="$build/artifacts/$name"
    log="$build/fuzz_$name.log"
    mkdir -p "$work" "$artifacts"
    cp "$seeds"/* "$work"/
    echo "Fuzzing $name for ${seconds}s"
    if timeout --signal=KILL $((seconds + 120)) "$target" "$work" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -malloc_limit_mb=32 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed 's/^/    /' || true
    else
        echo "fuzz_$name failed; its log is $log, the input that failed is in $artifacts:" >&2
        tail -n 40 "$log" >&2
        failed+=("$name")
    fi
done

for target in "$build"/fuzz/fuzz_*; do
    if [ -x "$target" ] && [ -f "$target" ] && [ ! -d "$PAVLUNE_ROOT/fuzz/corpus/${target##*/fuzz_}" ]; then
        echo "The fuzz target ${target##*/} has no seed corpus in fuzz/corpus/" >&2
        failed+=("${target##*/}")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
