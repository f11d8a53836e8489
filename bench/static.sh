#!/usr/bin/env bash
# bench/static.sh [RUNS]: stripped size and start-up time of keldra-cli, dynamically vs statically
# linked, on x86-64 natively and on ARMv7 hard-float under qemu-arm (emulated figures compare the
# two links with each other only; they say nothing of a real device's speed).
#
# Builds RelWithDebInfo binaries (the build type of every test stage) without unit tests into
# build-bench/ (needs the packages of scripts/packages.txt and scripts/packages-armhf.txt;
# scripts/cross-test installs them), strips copies, and times two probes that make no
# connection: `--version`, and `logout` with a temporary HOME (reads and writes the configuration
# file). Uses hyperfine when present, else a plain loop.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-200}
out=build-bench
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

build() {  # build NAME [cmake options...] -> prints the stripped binary's path
    local name=$1; shift
    cmake -S . -B "$out/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDRA_TESTS=OFF "$@" \
        >"$out/$name.configure.log" 2>&1 || { cat "$out/$name.configure.log" >&2; return 1; }
    cmake --build "$out/$name" --target keldra-cli >"$out/$name.build.log" 2>&1 \
        || { cat "$out/$name.build.log" >&2; return 1; }
    local strip=strip
    [[ $name != *armhf* ]] || strip=arm-linux-gnueabihf-strip
    "$strip" -o "$out/$name/keldra-cli.stripped" "$out/$name/keldra-cli"
    echo "$out/$name/keldra-cli.stripped"
}

mean_ms() {  # mean_ms COMMAND...: mean wall time of one run in milliseconds
    if command -v hyperfine >/dev/null; then
        local json
        json=$(mktemp)
        HOME=$home hyperfine -N -i --warmup 10 --runs "$runs" --export-json "$json" \
            "$(printf '%q ' "$@")" >/dev/null 2>&1
        /usr/bin/python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000))' "$json"
        rm -f "$json"
    else
        local start end
        start=$(date +%s%N)
        for ((i = 0; i < runs; i++)); do HOME=$home "$@" >/dev/null 2>&1 || true; done
        end=$(date +%s%N)
        echo "$(((end - start) / runs / 1000))" | awk '{printf "%.2f\n", $1 / 1000}'
    fi
}

toolchain=-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armhf.cmake"
printf '%-22s %12s %14s %14s\n' build "stripped B" "--version ms" "logout ms"
for variant in x86_64-dynamic x86_64-static armhf-dynamic armhf-static; do
    opts=()
    runner=()
    [[ $variant != *static ]] || opts+=(-DKELDRA_STATIC=ON)
    if [[ $variant == armhf* ]]; then
        opts+=("$toolchain")
        runner=(qemu-arm)
    fi
    bin=$(build "$variant" "${opts[@]}")
    size=$(stat -c %s "$bin")
    version=$(mean_ms "${runner[@]}" "$root/$bin" --version)
    logout=$(mean_ms "${runner[@]}" "$root/$bin" logout)
    printf '%-22s %12s %14s %14s\n' "$variant" "$size" "$version" "$logout"
done
