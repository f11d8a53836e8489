#!/usr/bin/env bash
# Connection benchmark (not a test): median wall time and peak RSS of `keldra-cli login`
# against the local fake service, beside a minimal grpc++ client making the same Noop call and
# /bin/true, over RUNS runs each (default 50), in plain text and with TLS.
#   bench/connect.sh [RUNS]
# BENCH_TMP=/dev/shm keeps the temporary HOME on tmpfs, leaving out the disk's fsync cost of
# saving the configuration file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-50}
scripts/install-deps scripts/packages.txt bench/packages.txt

[ -x build/keldra-cli ] || scripts/build build -DKELDRA_TESTS=OFF

out=build-bench
mkdir -p "$out/gen"
protoc -I proto --cpp_out="$out/gen" --grpc_out="$out/gen" \
    --plugin=protoc-gen-grpc="$(command -v grpc_cpp_plugin)" proto/keldra/user/v1/user.proto
g++ -std=c++17 -O2 -I"$out/gen" bench/grpcpp_noop.cc \
    "$out/gen/keldra/user/v1/user.pb.cc" "$out/gen/keldra/user/v1/user.grpc.pb.cc" \
    $(pkg-config --cflags --libs grpc++ protobuf) -o "$out/grpcpp_noop"

/usr/bin/python3 bench/measure.py "$root/build/keldra-cli" "$root/$out/grpcpp_noop" "$runs"
