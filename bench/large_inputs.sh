#!/usr/bin/env bash
# Time and peak memory of `import --dry-run` on inputs that once grew badly with their size,
# against the local fake service:
#   - a long description of 20,000 empty headings, and one of 8,000 identical headings;
#   - a 60 MB long description of ordinary Markdown (headings, paragraphs with emphasis, links
#     and code, lists), near the 64 MiB a description may hold; cmark's own command-line program
#     is measured on the same file, for comparison;
#   - a 1.06 MB definition file: one 1 MiB anchored scalar and 2,000 aliases of it;
#   - a 9 MB definition file: a sequence of 15 empty mappings and 3,000,000 aliases of it;
#   - the worst definition file the alias budget admits (README, "Bounds of a YAML document"):
#     1,500,000 empty mappings written out, then as many aliases of 15 as the budget allows;
#   - a 100 MB ordinary definition file (one mapping of short keys and values);
# and, as a block of their own, the repetition allowance of a whole run and anchors without
# aliases:
#   - 100 service files of 8 KB, each an anchored 4,000-byte text and 1,040 aliases of it (each
#     fills an allowance by itself; one allowance for the run refuses the second);
#   - a 300 KB file with one anchored sequence of 150,000 items and no alias;
#   - a 175 KB chassis file with one template merged (`<<: *slot`) into 5,000 entries.
#
#   bench/large_inputs.sh [BINARY]     (default: build/keldra-cli)
#
# Prints, per input, the exit status, the wall time and the peak RSS that /usr/bin/time -v gives,
# and the error, or else the first line of standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/keldra-cli}")
"$root/scripts/install-deps" <(printf 'time\ncmark\n')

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
section = ("## Section {n}\n\nA paragraph with *emphasis*, **strong text**, `code` and a "
           "[link](https://example.com/{n}) in a line of ordinary prose.\nIts second line "
           "goes on a little further.\n\n- first item\n- second item with _more_\n\n")
with open(f"{work}/long-markdown.md", "w") as f:
    n = 0
    while f.tell() < 60 * 1000 * 1000:
        f.write("".join(section.format(n=n + i) for i in range(1000)))
        n += 1000
write(f"{work}/long-description/svc/s.yaml", 'id: "s"\n')
os.rename(f"{work}/long-markdown.md", f"{work}/long-description/svc/s-longDescription.md")
write(f"{work}/aliases/a.yaml", "a: &a " + "x" * (1 << 20) + "\nb:\n" + "- *a\n" * 2000)
fifteen = "a: &a [" + ",".join(["{}"] * 15) + "]\n"
write(f"{work}/small-aliases/a.yaml", fifteen + "b: [" + ",".join(["*a"] * 3000000) + "]\n")
# The budget in bytes of memory, with the costs on x86-64: each empty mapping is a slot of 32
# (a sequence item) and a tree of 64, so the anchored sequence costs 40 + 15 * 96 = 1480 to copy
# and 1480 + 32 to repeat; 4 MiB plus 16 per byte of text are allowed.
head = "c: [" + ",".join(["{}"] * 1500000) + "]\n" + fifteen + "b: ["
aliases = (4 * 2**20 + 16 * (len(head) + 1)) // (1512 - 16 * 3)
write(f"{work}/worst-admitted/a.yaml", head + ",".join(["*a"] * aliases) + "]\n")
with open(f"{work}/ordinary.yaml", "w") as f:
    f.write('id: "big"\n')
    line = 0
    while f.tell() < 100 * 1000 * 1000:
        f.write("".join(f"key{line + i:08d}: value of line {line + i:08d} in a large file\n"
                        for i in range(10000)))
        line += 10000
os.makedirs(f"{work}/ordinary")
os.rename(f"{work}/ordinary.yaml", f"{work}/ordinary/o.yaml")

# One allowance per run, and no charge without an alias.
text = '"' + "x" * 4000 + '"'
for i in range(100):
    write(f"{work}/hundred/s{i:03}/s.yaml",
          f'id: "s{i}"\ns: &s {text}\ncompatibleImages: [' + ", ".join(["*s"] * 1040) + "]\n")
write(f"{work}/one-anchor/c.yaml", "id: c\ndata: &d [" + ",".join(["a"] * 150000) + "]\n")
write(f"{work}/merge-keys/c.yaml",
      "id: c\nslot: &slot\n  kind: blade-server\n  power: 250W\n  cooling: front-to-back\n"
      "  height: 1U\n  rails: sliding\n  vendor: example\nslots:\n"
      + "".join(f"  - <<: *slot\n    name: slot-{i:05}\n" for i in range(5000)))
PY

start_fake_service "$work"

measure() {
    local name=$1 kind=$2 dir=$3 status=0 size rss
    HOME="$work/home" /usr/bin/time -v -o "$work/time" \
        "$cli" import "$kind" --dry-run "$work/$dir" > /dev/null 2> "$work/err" || status=$?
    size=$(find "$work/$dir" -type f -printf "%s\n" | awk "{ s += \$1 } END { print s }")
    rss=$(grep 'Maximum resident' "$work/time" | grep -o '[0-9]*$')
    printf '%-28s status %s  %s  peak RSS %s kB (%s x its %s bytes)  %s\n' "$name" "$status" \
        "$(grep -o 'Elapsed (wall clock) time.*' "$work/time" | sed 's/.*: /wall /')" \
        "$rss" "$((rss * 1024 / size))" "$size" \
        "$( (grep -m1 '^Error' "$work/err" || head -1 "$work/err") | head -c 60)"
}
measure "20,000 empty headings" services-and-plans empty-headings
measure "8,000 identical headings" services-and-plans same-headings
measure "60 MB long description" services-and-plans long-description
/usr/bin/time -v -o "$work/time" cmark "$work/long-description/svc/s-longDescription.md" > /dev/null
printf '%-28s peak RSS %s kB\n' "  cmark on the same file" \
    "$(grep 'Maximum resident' "$work/time" | grep -o '[0-9]*$')"
measure "1.06 MB of aliases" chassis-types aliases
measure "9 MB of small aliases" chassis-types small-aliases
measure "worst admitted aliases" chassis-types worst-admitted
measure "100 MB ordinary file" chassis-types ordinary

echo "--- one allowance per run; anchors without aliases ---"
measure "100 files of 1,040 aliases" services-and-plans hundred
measure "one anchor, no alias" chassis-types one-anchor
measure "template in 5,000 entries" chassis-types merge-keys

echo "--- the request after reading: records, their encoding and the frame it goes out in ---"
#   - a plain 96 MB import: 100 service files, each with a one-megabyte description;
#   - one 10 MB service file, comments and then 164 aliases of a 1 MB string: the most that
#     the repetition allowance admits (4 MiB + 16 bytes per byte of text, about 164 MB), so the
#     request is 165 MB from 10 MB of text (165 aliases are refused).
# The request is kept as its records and one encoding, and the frame's prefix goes out without a
# copy of the message, so the peak is about twice the request. The fake service takes messages
# of 4 MiB at most: its refusal (status 1) names the request's size, shown below each run.
/usr/bin/python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
os.makedirs(f"{work}/descriptions")
for n in range(100):
    with open(f"{work}/descriptions/s{n:03d}.yaml", "w") as f:
        f.write(f'id: "s{n:03d}"\ndescription: "' + "d" * 960000 + '"\n')
os.makedirs(f"{work}/repeated-request")
body = 'id: "s"\ndescription: &d "' + "x" * 1000000 + '"\ncompatibleImages: [' \
    + ", ".join(["*d"] * 164) + "]\n"
comment = "# " + "c" * 97 + "\n"
with open(f"{work}/repeated-request/s.yaml", "w") as f:
    f.write(comment * ((10000000 - len(body)) // len(comment)) + body)
PY
request_size() {
    printf '%-28s a request of %s bytes\n' "" \
        "$(grep -o 'larger than max ([0-9]*' "$work/err" | grep -o '[0-9]*$')"
}
measure "96 MB of descriptions" services-and-plans descriptions
request_size
measure "165 MB request of 164 aliases" services-and-plans repeated-request
request_size
