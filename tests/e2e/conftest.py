"""Shared fixtures: the binary under test and a fresh HOME for every test."""
import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
NOBODY = 65534

# The program refuses a configuration that group or others may change: files the tests make must
# not be group-writable whatever mask the caller runs with.
os.umask(0o022)


def binary_path() -> str:
    path = os.environ.get("KELDRA_CLI", str(ROOT / "build" / "keldra-cli"))
    if not os.path.exists(path):
        raise RuntimeError(f"keldra-cli not built at {path}; set KELDRA_CLI")
    return path


def memory_limit_honoured() -> bool:
    # Sanitizers reserve terabytes of address space, and an emulator maps the guest's whole
    # address space up front: neither can run under an address-space limit.
    return not any(os.environ.get(v) for v in ("ASAN_OPTIONS", "KELDRA_RUNNER", "KELDRA_QEMU"))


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

    def run(self, *args, env=None, timeout=60, input_bytes=None, cwd=None, argv0=None) -> Run:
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
            cwd=cwd,
        )
        return Run(proc.returncode, proc.stdout.decode("utf-8", "replace"),
                   proc.stderr.decode("utf-8", "replace"))


@pytest.fixture
def cli(tmp_path) -> Cli:
    home = tmp_path / "home"
    home.mkdir()
    return Cli(home)


# --- Peers: the scripted fake service, plain and TLS, and the protocol records -------------

def _login_to(self, url: str, key: str) -> Path:
    """Writes a configuration file holding `key` and `url` into this HOME."""
    self.config_path.parent.mkdir(parents=True, exist_ok=True)
    self.config_path.write_text(f"api_key: {key}\napi_url: {url}\n")
    return self.config_path


Cli.login_to = _login_to


@pytest.fixture
def fake_service():
    from fake_service import FakeService
    service = FakeService()
    yield service
    service.stop()


@pytest.fixture(scope="session")
def test_certs(tmp_path_factory):
    """A CA and a server certificate for 127.0.0.1 and localhost."""
    from tls import make_certs
    return make_certs(tmp_path_factory.mktemp("certs"))


@pytest.fixture
def tls_service(test_certs):
    """The fake service over TLS; `.ca_file` is the CA to trust (e.g. via SSL_CERT_FILE)."""
    from fake_service import FakeService
    service = FakeService(tls=(test_certs.key_pem, test_certs.cert_pem))
    service.ca_file = test_certs.ca_file
    yield service
    service.stop()


@pytest.fixture(scope="session")
def pb(tmp_path_factory):
    """The module user_pb2 compiled from proto/keldra/user/v1/user.proto."""
    import importlib.util
    out = tmp_path_factory.mktemp("pb")
    proto_dir = ROOT / "proto"
    subprocess.run(["protoc", f"-I{proto_dir}", f"--python_out={out}",
                    str(proto_dir / "keldra" / "user" / "v1" / "user.proto")], check=True)
    spec = importlib.util.spec_from_file_location(
        "user_pb2", out / "keldra" / "user" / "v1" / "user_pb2.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# --- As an unprivileged user (root ignores file permissions) ---------------------------------

@pytest.fixture
def shared_dir():
    """A directory an unprivileged user can reach (the parents of tmp_path are private), holding
    a copy of the binary so that its own location does not matter."""
    path = Path(tempfile.mkdtemp(prefix="keldra-e2e-"))
    path.chmod(0o755)
    shutil.copy(binary_path(), path / "keldra-cli")
    (path / "keldra-cli").chmod(0o755)
    yield path
    shutil.rmtree(path)


def run_as(cli, shared_dir, uid, *args, home):
    """Runs the copied binary as `uid`; `home` None leaves HOME unset."""
    env = dict(cli.env)
    env.pop("HOME", None)
    if home is not None:
        env["HOME"] = str(home)
    runner = os.environ.get("KELDRA_RUNNER", "").split()
    command = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups",
               *runner, str(shared_dir / "keldra-cli"), *args]
    proc = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def make_home(shared_dir, owner, mode=0o755):
    home = shared_dir / "home"
    home.mkdir()
    os.chown(home, owner, owner)
    home.chmod(mode)
    return home


# --- Raw HTTP/2 peers -------------------------------------------------------------------------

@pytest.fixture
def serve():
    """serve(handler, **options) starts an H2Server stopped at the end of the test."""
    from h2_server import H2Server
    servers = []

    def start(handler, **options):
        server = H2Server(handler, **options)
        servers.append(server)
        return server
    yield start
    for server in servers:
        server.stop()
