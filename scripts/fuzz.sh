#!/usr/bin/env bash
# Fuzzes the parsers with libFuzzer under AddressSanitizer and UBSan, each target for the given
# number of seconds (default 60), all targets unless some are named:
#
#   scripts/fuzz.sh [SECONDS] [CellarDocument DefFile ShellLink SettingsFile TextFile CsvFile
#                              UpdateList ...]
#
# Builds with clang in build-fuzz/ (CUVARIUM_FUZZ_BUILD_DIR), installing clang and its fuzzer
# runtime first when they are missing. The corpus grows in build-fuzz/corpus/<target>, seeded
# from tests/fuzz/corpus/<target> and the fixtures; crashes, leaks and slow inputs are written to
# build-fuzz/findings/<target>/. Copy a finding to tests/fuzz/findings/<target>/ (and make it a
# regular test where it shows a fault) so that the test run checks it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CUVARIUM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(CellarDocument DefFile ShellLink SettingsFile TextFile CsvFile UpdateList)
fi

"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        clang libclang-rt-dev
fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
CXX=clang++ CC=clang cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCUVARIUM_FUZZ=ON -DCUVARIUM_BUILD_TESTS=OFF -DCUVARIUM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

declare -A seeds=(
    [CellarDocument]="$root/tests/fixtures/document"
    [DefFile]="$root/data"
    [ShellLink]="$root/tests/fixtures/lnk"
    [SettingsFile]="$root/tests/fixtures/settings"
    [TextFile]="$root/data"
    [CsvFile]="$root/tests/fixtures/csv"
)
# The DEF round trip writes and reads files for every input: small inputs keep it at thousands of
# runs a minute, and its line-by-line logic needs no more.
declare -A max_len=([DefFile]=4096)
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    extra=()
    for folder in "$root/tests/fuzz/corpus/$target" "$root/tests/fuzz/findings/$target" ${seeds[$target]:-}; do
        if [ -d "$folder" ]; then extra+=("$folder"); fi
    done
    echo "== $target: $seconds s"
    # Inputs larger than a few hundred kilobytes only slow the search down; slow inputs (over 10 s)
    # and memory over 4 GB count as findings.
    if ! ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=4096 -max_len="${max_len[$target]:-262144}" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "${extra[@]}" 2>"$build/fuzz-$target.log"; then
        status=1
        echo "   finding in $findings (log: $build/fuzz-$target.log)"
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$target.log" | sed 's/^/   /' || true
done
exit $status
