"""Files that are not regular files (a FIFO without a writer, a socket, an endless device) where
the program reads a file: each ends in an error or counts as unreadable, and never hangs. Every
run has a time bound: a hang fails the test instead of stopping the suite."""
import os
import socket
import subprocess

import pytest

from conftest import binary_path, memory_limit_honoured
from import_support import make_tree

BOUND = 20  # seconds; each run ends well within it


def make_special(path, kind):
    """Makes `path` a FIFO, a listening socket's file, or a link to /dev/zero."""
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "socket":
        s = socket.socket(socket.AF_UNIX)
        s.bind(str(path))
        s.close()  # the file stays; opening it fails either way
    elif kind == "/dev/zero behind a link":
        os.symlink("/dev/zero", path)
    else:
        raise AssertionError(kind)


KINDS = ["fifo", "socket", "/dev/zero behind a link"]


@pytest.mark.parametrize("kind", KINDS)
def test_a_definition_file_that_is_not_a_file(cli, fake_service, tmp_path, kind):
    root = make_tree(tmp_path / "defs", {"a.yaml": 'id: "a"\n'})
    make_special(root / "x.yaml", kind)
    cli.login_to(fake_service.url, "k")
    r = cli.run("import", "chassis-types", root, timeout=BOUND)
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr == f'Error: "Cannot read {root}/x.yaml: not a regular file"\n'
    assert fake_service.calls == []


# A configuration that is itself such a file; one that a link leads to is refused (below).
@pytest.mark.parametrize("kind", ["fifo", "socket"])
def test_a_configuration_that_is_not_a_file_counts_as_unreadable(cli, kind):
    (cli.home / ".keldra").mkdir(mode=0o700)
    make_special(cli.config_path, kind)
    r = cli.run("logout", timeout=BOUND)
    assert (r.status, r.stderr) == (0, "You are already logged out\n")


@pytest.mark.parametrize("kind", ["fifo", "socket"])
def test_login_replaces_a_configuration_that_is_not_a_file(cli, fake_service, kind):
    (cli.home / ".keldra").mkdir(mode=0o700)
    make_special(cli.config_path, kind)
    r = cli.run("--api-key", "k", "--api-url", fake_service.url, "login", timeout=BOUND)
    assert (r.status, r.stderr) == (0, f"API Key written to {cli.config_path}\n")
    assert cli.config_path.read_text() == f"api_key: k\napi_url: {fake_service.url}\n\n"


@pytest.mark.parametrize("args", [["--api-key", "k", "login"], ["logout"]])
@pytest.mark.parametrize("device", ["/dev/zero", "/dev/null"])
def test_a_device_behind_a_link_is_refused_before_anything_is_sent(cli, fake_service, device,
                                                                   args):
    # Without advice to make the device private, which would break the system if followed.
    (cli.home / ".keldra").mkdir(mode=0o700)
    os.symlink(device, cli.config_path)
    r = cli.run("--api-url", fake_service.url, *args, timeout=BOUND)
    assert (r.status, r.stderr) == (1, f'Error: "Refusing to use {cli.config_path}: it leads to '
                                       f'{device}, which is not a regular file"\n')
    assert fake_service.calls == []
    assert os.readlink(cli.config_path) == device


@pytest.mark.parametrize("kind", KINDS)
def test_a_trusted_root_bundle_that_is_not_a_file(cli, tls_service, tmp_path, kind):
    bundle = tmp_path / "roots.pem"
    make_special(bundle, kind)
    r = cli.run("--api-key", "k", "--api-url", tls_service.url, "login",
                env={"SSL_CERT_FILE": str(bundle)}, timeout=BOUND)
    assert r.status == 1
    assert f"Not a regular file: {bundle}" in r.stderr
    assert tls_service.calls == []


# --- Out of memory ----------------------------------------------------------------------------

LIMIT = 256 * 1024 * 1024


def many_keys(path, count):
    with open(path, "w") as f:
        f.write('id: "big"\n')
        for i in range(count):
            f.write(f"k{i}: {i}\n")


def sparse(path, size):
    with open(path, "wb") as f:
        f.truncate(size)


# (name, how the one definition file is made): a file too big to be read into memory, and one
# that is read but whose parsed form does not fit.
TOO_BIG = [
    ("larger than the limit", lambda p: sparse(p, 4 * LIMIT)),
    ("more keys than fit", lambda p: many_keys(p, 3_000_000)),
]


@pytest.mark.skipif(not memory_limit_honoured(), reason="no address-space limit here")
@pytest.mark.parametrize("name,make", TOO_BIG, ids=[name for name, _ in TOO_BIG])
def test_out_of_memory_is_an_error(cli, fake_service, tmp_path, name, make):
    root = tmp_path / "defs"
    root.mkdir()
    make(root / "x.yaml")
    cli.login_to(fake_service.url, "k")
    proc = subprocess.run(["prlimit", f"--as={LIMIT}", binary_path(), "import", "chassis-types",
                           str(root)], env=cli.env, capture_output=True, timeout=120)
    assert (proc.returncode, proc.stdout, proc.stderr) == (1, b"", b'Error: "out of memory"\n')
    assert fake_service.calls == []
