#!/usr/bin/env bash
# Kills `cuvarium-cli convert` with SIGKILL at random moments, many times, and checks after each
# kill that the target and its backup copy are each a whole version of the file: the target the
# old or the new document, the backup the older backup or the old target, byte for byte. Not part
# of the test command: it takes minutes.
#
#   scripts/kill-convert.sh [TRIALS] [WINES]   (defaults 1000 and 100000, a document of about
#                                               35 MB; CUVARIUM_BUILD_DIR names the build)
#
# Prints one line per failure and a summary; exits non-zero when any trial left a corrupt,
# truncated or missing target or backup.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CUVARIUM_BUILD_DIR:-$root/build}"
cli="$build/src/cli/cuvarium-cli"
trials="${1:-1000}"
wines="${2:-100000}"
[ -x "$cli" ] || { echo "no $cli: build first (scripts/build.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two different documents, each already in the writer's own form, so that a complete convert
# reproduces its input byte for byte. Large enough that writing and flushing take a good share
# of the run, so that many kills land between the backup copy and the rename.
python3 - "$work" "$wines" <<'PY'
import random, sys
folder, wines = sys.argv[1], int(sys.argv[2])
for version in (1, 2):
    rng = random.Random(version)
    with open(f"{folder}/raw{version}.xml", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Cuvarium>\n<Wines>\n')
        for i in range(wines):
            out.write(f'<Wine Producer="Producer {rng.randrange(500)}" Cuvee="Cuvee {i} v{version}" '
                      f'Appellation="Appellation {rng.randrange(300)}" Vintage="{rng.randrange(1950, 2024)}" '
                      f'Quantity="{rng.randrange(1, 24)}" Notes="note {rng.random()}"/>\n')
        out.write('</Wines>\n<Producers>\n')
        for p in range(500):
            out.write(f'<Producer Producer="Producer {p}" Country="France"/>\n')
        out.write('</Producers>\n</Cuvarium>\n')
PY
"$cli" convert "$work/raw1.xml" "$work/new1.xml"
"$cli" convert "$work/raw2.xml" "$work/new2.xml"
target="$work/cellar.xml"
backup="$work/cellar.~xml"
printf 'first target\n' > "$target"
printf 'first backup\n' > "$backup"

hash() { if [ -e "$1" ]; then sha256sum < "$1" | cut -c1-64; else echo missing; fi; }
new1=$(hash "$work/new1.xml")
new2=$(hash "$work/new2.xml")

# How long one convert takes, so that the kills spread over all of it (start-up, read, backup
# copy, write, flush, rename, folder flush).
# The fastest of three runs, once the files are in the cache.
duration_us=0
for run in 1 2 3; do
    start=$(date +%s%N)
    "$cli" convert "$work/new1.xml" "$work/timing.xml"
    took=$(( ($(date +%s%N) - start) / 1000 ))
    if [ "$duration_us" -eq 0 ] || [ "$took" -lt "$duration_us" ]; then duration_us=$took; fi
done
rm -f "$work/timing.xml" "$work/timing.~xml"

failures=0
before_backup=0
between=0
after_rename=0
killed=0
completed=0
leftovers=0
for trial in $(seq 1 "$trials"); do
    input="$work/new$(( trial % 2 + 1 )).xml"
    input_hash=$([ $(( trial % 2 + 1 )) -eq 1 ] && echo "$new1" || echo "$new2")
    old_target=$(hash "$target")
    old_backup=$(hash "$backup")
    delay_us=$(( (RANDOM * 32768 + RANDOM) % (duration_us + 1) ))
    "$cli" convert "$input" "$target" 2>/dev/null &
    pid=$!
    sleep "$(printf '0.%06d' "$delay_us")" 2>/dev/null || sleep "$(awk "BEGIN{print $delay_us/1000000}")"
    if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); else completed=$((completed + 1)); fi
    wait "$pid" 2>/dev/null || true

    now_target=$(hash "$target")
    now_backup=$(hash "$backup")
    if [ "$now_target" != "$old_target" ] && [ "$now_target" != "$input_hash" ]; then
        echo "trial $trial: target is neither the old nor the new document ($now_target)"
        failures=$((failures + 1))
    fi
    if [ "$now_backup" != "$old_backup" ] && [ "$now_backup" != "$old_target" ]; then
        echo "trial $trial: backup is neither the older backup nor the old target ($now_backup)"
        failures=$((failures + 1))
    fi
    # Where the kill landed, told by what changed (the target changes every trial).
    if [ "$now_target" = "$input_hash" ]; then
        after_rename=$((after_rename + 1))
    elif [ "$now_backup" = "$old_target" ] && [ "$old_backup" != "$old_target" ]; then
        between=$((between + 1))
    else
        before_backup=$((before_backup + 1))
    fi
    # A kill can leave the temporary file of the write in progress; it is never the target.
    for left in "$work"/cellar.*.tmp "$work"/cellar.~xml.*.tmp; do
        [ -e "$left" ] && { leftovers=$((leftovers + 1)); rm -f "$left"; }
    done
done
echo "$trials trials (convert about $((duration_us / 1000)) ms): $killed killed, $completed finished before the kill,"
echo "state after the kill: $before_backup before the new backup, $between between backup and rename, $after_rename with the new target"
echo "$failures corrupt, truncated or missing targets or backups; $leftovers temporary files left by kills"
[ "$failures" -eq 0 ]
