"""Shared fixtures: the binary under test and a fresh HOME for every test."""
import os
import subprocess
from dataclasses import dataclass
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def binary_path() -> str:
    path = os.environ.get("KELDRA_CLI", str(ROOT / "build" / "keldra-cli"))
    if not os.path.exists(path):
        raise RuntimeError(f"keldra-cli not built at {path}; set KELDRA_CLI")
    return path


@dataclass
class Run:
    status: int
    stdout: str
    stderr: str


class Cli:
    """Runs keldra-cli with a private HOME and a controlled environment."""

    def __init__(self, home: Path):
        self.home = home
        self.env = {
            "HOME": str(home),
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "KELDRA_QEMU"):
            if name in os.environ:
                self.env[name] = os.environ[name]

    @property
    def config_path(self) -> Path:
        return self.home / ".keldra" / "config"

    def command(self, *args) -> list:
        prefix = os.environ.get("KELDRA_RUNNER", "").split()
        return prefix + [binary_path(), *map(str, args)]

    def run(self, *args, env=None, timeout=60, input_bytes=None, preexec_fn=None, argv0=None) -> Run:
        full_env = dict(self.env)
        if env:
            for k, v in env.items():
                if v is None:
                    full_env.pop(k, None)
                else:
                    full_env[k] = v
        proc = subprocess.run(
            self.command(*args),
            env=full_env,
            capture_output=True,
            timeout=timeout,
            input=input_bytes,
            preexec_fn=preexec_fn,
        )
        return Run(proc.returncode, proc.stdout.decode("utf-8", "replace"),
                   proc.stderr.decode("utf-8", "replace"))


@pytest.fixture
def cli(tmp_path) -> Cli:
    home = tmp_path / "home"
    home.mkdir()
    return Cli(home)
