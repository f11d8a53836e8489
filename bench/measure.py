#!/usr/bin/python3
"""Runs `keldra-cli login`, the grpc++ Noop client and /bin/true RUNS times each against the
fake service, in plain text and over TLS, and prints median wall time and peak RSS."""
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from fake_service import FakeService  # noqa: E402
from tls import make_certs  # noqa: E402

KEY = "bench-key"


QUIET = [(os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)]


def spawn(argv, env):
    pid = os.posix_spawn(argv[0], argv, env, file_actions=QUIET)
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{argv} failed with {status}")


def wall_ms(argv, env):
    start = time.perf_counter()
    spawn(argv, env)
    return (time.perf_counter() - start) * 1000


def peak_rss_mib(argv, env, scratch):
    # Through GNU time: a child forked from this Python process would count its pages too.
    spawn(["/usr/bin/time", "-f", "%M", "-o", str(scratch), *argv], env)
    return int(scratch.read_text().split()[-1]) / 1024


def measure(argv, env, runs, scratch):
    wall_ms(argv, env)  # warm the page cache
    times = [wall_ms(argv, env) for _ in range(runs)]
    rss = [peak_rss_mib(argv, env, scratch) for _ in range(runs)]
    return statistics.median(times), statistics.median(rss), max(rss)


def main():
    cli, grpcpp, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # BENCH_TMP puts HOME elsewhere, e.g. on tmpfs to leave out the fsync of the saved file.
    work = Path(tempfile.mkdtemp(prefix="keldra-bench-", dir=os.environ.get("BENCH_TMP")))
    certs = make_certs(work / "certs")
    services = {"plain": FakeService(),
                "tls": FakeService(tls=(certs.key_pem, certs.cert_pem))}
    try:
        print(f"{'peer':6} {'client':14} {'median ms':>10} {'RSS MiB':>8} {'max RSS':>8}")
        for mode, service in services.items():
            home = work / f"home-{mode}"
            (home / ".keldra").mkdir(parents=True)
            (home / ".keldra" / "config").write_text(f"api_key: {KEY}\napi_url: {service.url}\n")
            env = {"HOME": str(home), "PATH": "/usr/bin:/bin", "SSL_CERT_FILE": str(certs.ca_file)}
            results = {
                "keldra-cli": measure([cli, "login"], env, runs, work / "rss"),
                "grpc++": measure([grpcpp, service.url, KEY], env, runs, work / "rss"),
                "/bin/true": measure(["/bin/true"], env, runs, work / "rss"),
            }
            for name, (ms, rss, max_rss) in results.items():
                print(f"{mode:6} {name:14} {ms:10.2f} {rss:8.2f} {max_rss:8.2f}")
            ratio = results["keldra-cli"][0] / results["grpc++"][0]
            print(f"{mode:6} ratio keldra-cli / grpc++ wall time: {ratio:.2f}")
    finally:
        for service in services.values():
            service.stop()
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
