# Sourced by the benchmarks, with `root` set to the project root.

# make_work_dir: a temporary folder in `work`, removed on exit together with the fake service.
make_work_dir() {
    work=$(mktemp -d /tmp/keldra-bench-XXXXXX)
    service_pid=
    trap 'bench_cleanup' EXIT
}
bench_cleanup() {
    [ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null || true
    rm -rf "$work"
}

# start_fake_service WORK starts the scripted fake service on a free port of 127.0.0.1 (it
# answers every call at once, so the figures are the client's own), sets service_pid (which
# bench_cleanup kills), and writes WORK/home/.keldra/config logged in to it.
start_fake_service() {
    local work=$1
    /usr/bin/python3 - "$root/tests/e2e" "$work/port" <<'PY' &
import os, sys, threading
sys.path.insert(0, sys.argv[1])
from fake_service import FakeService
service = FakeService()
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(f"{service.port}\n")
os.replace(sys.argv[2] + ".tmp", sys.argv[2])
threading.Event().wait()
PY
    service_pid=$!
    for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
    [ -s "$work/port" ] || { echo "fake service did not start"; return 1; }
    mkdir -p "$work/home/.keldra"
    chmod 700 "$work/home/.keldra"
    printf 'api_key: bench\napi_url: http://127.0.0.1:%s\n' "$(cat "$work/port")" \
        > "$work/home/.keldra/config"
    chmod 600 "$work/home/.keldra/config"
}
