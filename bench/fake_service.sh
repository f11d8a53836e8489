# Sourced by the benchmarks: start_fake_service WORK starts the scripted fake service on a free
# port of 127.0.0.1 (it answers every call at once, so the figures are the client's own), sets
# service_pid, and writes WORK/home/.keldra/config logged in to it. The caller kills service_pid.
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
