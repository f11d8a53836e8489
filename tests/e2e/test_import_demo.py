"""The demo service's Import and the sample catalogue of scripts/demo-data."""
import subprocess
import sys
import time
from pathlib import Path
from types import SimpleNamespace

import pytest

from import_support import listed, run_import

HERE = Path(__file__).resolve().parent
DATA = HERE.parents[1] / "scripts" / "demo-data"


@pytest.fixture
def demo(tmp_path):
    """The demo service on a free port; `.url` reaches it."""
    port_file = tmp_path / "port"
    proc = subprocess.Popen([sys.executable, str(HERE / "demo_service.py"), "--port", "0",
                             "--port-file", str(port_file)])
    try:
        deadline = time.monotonic() + 30
        while not port_file.exists():
            assert proc.poll() is None and time.monotonic() < deadline, "demo did not start"
            time.sleep(0.05)
        yield SimpleNamespace(url=f"http://127.0.0.1:{port_file.read_text().strip()}")
    finally:
        proc.terminate()
        proc.wait(timeout=10)


@pytest.mark.parametrize("kind,folder,count", [
    ("chassis-types", "chassis-types", 3), ("device-types", "device-types", 2),
    ("hat-types", "hat-types", 2), ("lambda-trigger-types", "lambda-trigger-types", 2),
])
def test_second_import_reports_updates_and_dry_run_changes_nothing(cli, demo, kind, folder,
                                                                   count):
    dry = run_import(cli, kind, DATA / folder, "--dry-run", service=demo)
    assert dry.status == 0, dry.stderr
    assert f"Dry run: true\nAdds: {count}\n" in dry.stderr
    first = run_import(cli, kind, DATA / folder, service=demo)
    assert f"Adds: {count}\n" in first.stderr and "Updates: 0\n" in first.stderr
    second = run_import(cli, kind, DATA / folder, service=demo)
    assert "Adds: 0\n" in second.stderr and f"Updates: {count}\n" in second.stderr
    assert len(listed(second.stderr)) == count


def test_sample_service_with_plans_and_long_description(cli, demo):
    r = run_import(cli, "services-and-plans", DATA / "services", service=demo)
    assert r.status == 0, r.stderr
    assert listed(r.stderr) == ["weather/weather.yaml"]
    assert "Service adds: 1\n  - weather-station\nPlan adds: 2\n" in r.stderr
