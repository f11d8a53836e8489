#!/usr/bin/env bash
# bench/list.sh [RUNS]: `redfishtool Systems list` on a reply of 50,000 systems (just under the
# 4 MiB receive limit) from the scripted fake service, beside `python3 -m json.tool`
# pretty-printing the same collection document from a file. Prints the median wall time and
# the peak resident set size of each, and the peak RSS as a multiple of the reply size.
#
# Uses the binary named by KELDRA_CLI, else build/keldra-cli (build it first).
set -euo pipefail
cd "$(dirname "$0")/.."
export KELDRA_CLI=${KELDRA_CLI:-$(pwd)/build/keldra-cli}
[ -x "$KELDRA_CLI" ] || { echo "no keldra-cli at $KELDRA_CLI; build it first" >&2; exit 1; }
exec /usr/bin/python3 - "${1:-15}" <<'PY'
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

root = Path.cwd()
sys.path.insert(0, str(root / "tests" / "e2e"))
from demo.redfish import pb  # noqa: E402  (the records compiled from our user.proto)
from fake_service import FakeService  # noqa: E402

RUNS = int(sys.argv[1])
SYSTEMS = 50_000


def reply(pb):
    """50,000 systems of 83 bytes each: id, asset tag, name, host, SKU and chassis link."""
    response = pb.RedfishFindSystemsResponse()
    for n in range(SYSTEMS):
        s = response.computer_systems.add()
        s.id = f"node-{n:06d}"
        s.asset_tag = f"AT-{n:06d}-R{n % 40:02d}"
        s.name = f"Compute node {n:06d}"
        s.host_name = f"n{n:06d}.lab"
        s.sku = "CM4-8G"
        s.chassis_id = f"rack-{n % 40:02d}"
    return response.SerializeToString()


def measure(argv, env=None, stdout=subprocess.DEVNULL):
    """Wall seconds and peak RSS in KiB of one run, which must succeed. GNU time forks the
    command from its own small process: a child forked from this one would report this
    process's resident size as its own peak."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *argv],
                              stdout=stdout, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"{argv[0]} failed: {proc.stderr.decode()}")
        return elapsed, int(report.read().split()[-1])


def series(argv, env=None):
    runs = [measure(argv, env) for _ in range(RUNS)]
    return statistics.median(t for t, _ in runs) * 1000, max(r for _, r in runs)


with tempfile.TemporaryDirectory(prefix="keldra-bench-") as tmp:
    body = reply(pb)
    service = FakeService()
    try:
        service.script("RedfishFindSystems", reply=body)
        home = Path(tmp) / "home"
        home.mkdir()
        env = {"HOME": str(home), "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        cli = [os.environ["KELDRA_CLI"], "--api-key", "bench", "--api-url", service.url,
               "redfishtool", "Systems", "list"]
        document = Path(tmp) / "systems.json"
        with open(document, "wb") as f:
            measure(cli, env, stdout=f)  # also warms the service up
        ours = series(cli, env)
    finally:
        service.stop()
    python = series(["/usr/bin/python3", "-m", "json.tool", str(document)])

    kib = len(body) / 1024
    print(f"reply: {SYSTEMS} systems, {len(body)} bytes ({kib / 1024:.2f} MiB); "
          f"document: {document.stat().st_size} bytes; {RUNS} runs each")
    print(f"{'':34} {'median ms':>10} {'peak RSS KiB':>13} {'RSS / reply':>12}")
    for name, (ms, rss) in (("keldra-cli redfishtool Systems list", ours),
                            ("python3 -m json.tool (from file)", python)):
        print(f"{name:34} {ms:10.1f} {rss:13d} {rss / kib:12.2f}")
PY
