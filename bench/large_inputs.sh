#!/usr/bin/env bash
# Time and peak memory of `import --dry-run` on inputs that once grew badly with their size,
# against the local fake service:
#   - a long description of 20,000 empty headings, and one of 8,000 identical headings;
#   - a 1.06 MB definition file: one 1 MiB anchored scalar and 2,000 aliases of it;
#   - a 100 MB ordinary definition file (one mapping of short keys and values).
#
#   bench/large_inputs.sh [BINARY]     (default: build/keldra-cli)
#
# Prints, per input, the exit status, the wall time and the peak RSS that /usr/bin/time -v gives.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/keldra-cli}")
[ -x /usr/bin/time ] || "$root/scripts/install-deps" <(echo time)

source "$root/bench/common.sh"
make_work_dir

/usr/bin/python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
for name, markdown in [("empty-headings", "#\n" * 20000), ("same-headings", "# Same\n" * 8000)]:
    write(f"{work}/{name}/svc/s.yaml", 'id: "s"\n')
    write(f"{work}/{name}/svc/s-longDescription.md", markdown)
write(f"{work}/aliases/a.yaml", "a: &a " + "x" * (1 << 20) + "\nb:\n" + "- *a\n" * 2000)
with open(f"{work}/ordinary.yaml", "w") as f:
    f.write('id: "big"\n')
    line = 0
    while f.tell() < 100 * 1000 * 1000:
        f.write("".join(f"key{line + i:08d}: value of line {line + i:08d} in a large file\n"
                        for i in range(10000)))
        line += 10000
os.makedirs(f"{work}/ordinary")
os.rename(f"{work}/ordinary.yaml", f"{work}/ordinary/o.yaml")
PY

start_fake_service "$work"

measure() {
    local name=$1 kind=$2 dir=$3 status=0
    HOME="$work/home" /usr/bin/time -v -o "$work/time" \
        "$cli" import "$kind" --dry-run "$work/$dir" > /dev/null 2> "$work/err" || status=$?
    printf '%-28s status %s  %s  peak RSS %s kB  %s\n' "$name" "$status" \
        "$(grep -o 'Elapsed (wall clock) time.*' "$work/time" | sed 's/.*: /wall /')" \
        "$(grep 'Maximum resident' "$work/time" | grep -o '[0-9]*$')" \
        "$(head -c 60 "$work/err" | head -1)"
}
measure "20,000 empty headings" services-and-plans empty-headings
measure "8,000 identical headings" services-and-plans same-headings
measure "1.06 MB of aliases" chassis-types aliases
measure "100 MB ordinary file" chassis-types ordinary
