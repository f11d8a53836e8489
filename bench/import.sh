#!/usr/bin/env bash
# Benchmark of `import chassis-types --dry-run` on 10,000 definition files (half YAML, half
# JSON, in folders three deep, so the files sit at depth 4) against the local fake service,
# beside two references on the same files: `cat` (the I/O floor) and Debian's python3-yaml.
#
#   bench/import.sh [BINARY] [RUNS]     (defaults: build/keldra-cli, 7)
#
# Prints the median wall time and the peak RSS of each, and the ratios to cat and to Python.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/keldra-cli}")
runs=${2:-7}
[ -x /usr/bin/time ] || "$root/scripts/install-deps" <(echo time)

source "$root/bench/common.sh"
make_work_dir

echo "Generating 10,000 chassis-type files in $work/defs ..."
/usr/bin/python3 - "$work/defs" <<'PY'
import json, os, sys
base = sys.argv[1]
n = 0
for a in range(10):
    for b in range(10):
        for c in range(10):
            folder = os.path.join(base, f"site{a}", f"row{b}", f"rack{c}")
            os.makedirs(folder)
            for d in range(10):
                record = {"id": f"chassis-{n:05d}", "manufacturer": "Keldra Labs",
                          "model": f"Model {n % 37}", "partNumber": f"PN-{n:05d}",
                          "type": "RackMount", "url": f"https://example.com/chassis/{n}",
                          "capabilities": {"deviceCapacity": n % 48,
                                           "hasNodeIdentLED": n % 2 == 0}}
                if n % 2:
                    with open(os.path.join(folder, f"c{d}.json"), "w") as f:
                        json.dump(record, f, indent=2)
                else:
                    caps = record.pop("capabilities")
                    with open(os.path.join(folder, f"c{d}.yaml"), "w") as f:
                        for k, v in record.items():
                            f.write(f'{k}: "{v}"\n')
                        f.write("capabilities:\n")
                        f.write(f"  deviceCapacity: {caps['deviceCapacity']}\n")
                        f.write(f"  hasNodeIdentLED: {str(caps['hasNodeIdentLED']).lower()}\n")
                n += 1
PY
du -sh "$work/defs" | sed 's/^/  size on disk: /'

# The scripted fake service answers Import at once with an empty response, so the figures are
# the client's own.
start_fake_service "$work"

cat > "$work/load.py" <<'PY'
import os, sys, yaml
Loader = getattr(yaml, "CSafeLoader", yaml.SafeLoader)
count = 0
for folder, _, names in os.walk(sys.argv[1]):
    for name in names:
        if name.endswith((".json", ".yaml")):
            with open(os.path.join(folder, name), "rb") as f:
                yaml.load(f, Loader=Loader)
            count += 1
assert count == 10000, count
PY

# measure NAME COMMAND...: runs the command $runs times, keeping "microseconds kilobytes" per
# run (wall time from the clock, since time(1) counts only hundredths; peak RSS from time(1)).
measure() {
    local name=$1; shift
    : > "$work/$name.times"
    for _ in $(seq "$runs"); do
        local t0 t1
        t0=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$work/rss" "$@" > /dev/null 2> "$work/$name.err" \
            || { echo "$name failed:"; tail -5 "$work/$name.err"; exit 1; }
        t1=$(date +%s%N)
        echo "$(( (t1 - t0) / 1000 )) $(tail -1 "$work/rss")" >> "$work/$name.times"
    done
}
sync
cd "$work/defs"
find . -type f -print0 | xargs -0 cat > /dev/null  # warm the page cache for everyone
measure cat sh -c 'find . -type f \( -name "*.json" -o -name "*.yaml" \) -print0 | xargs -0 cat'
measure keldra env HOME="$work/home" "$cli" import chassis-types --dry-run .
grep -q "^Found files: 10000$" "$work/keldra.err" || { cat "$work/keldra.err" | head; exit 1; }
measure python /usr/bin/python3 "$work/load.py" .

/usr/bin/python3 - "$work" "$runs" <<'PY'
import statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
rows = {}
for name in ("cat", "keldra", "python"):
    pairs = [line.split() for line in open(f"{work}/{name}.times") if line.strip()]
    pairs = [(int(us) / 1e6, int(kb)) for us, kb in pairs]
    rows[name] = (statistics.median(s for s, _ in pairs), max(k for _, k in pairs))
print(f"\n{runs} runs each, 10,000 files")
print(f"{'':28}{'median wall':>12}{'peak RSS':>12}")
labels = {"cat": "cat (I/O floor)", "keldra": "keldra-cli import --dry-run",
          "python": "python3-yaml (CSafeLoader)"}
for name, (secs, kb) in rows.items():
    print(f"{labels[name]:28}{secs:>11.3f}s{kb / 1024:>9.1f} MiB")
k, c, p = rows["keldra"][0], rows["cat"][0], rows["python"][0]
print(f"\nkeldra / cat    = {k / c:.2f}x   (target <= 3x)" if c > 0 else "\ncat took 0.00s")
print(f"keldra / python = {k / p:.2f}x")
PY
