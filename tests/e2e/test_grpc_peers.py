"""Statuses as a real gRPC library sends them (grpcio writes blanks in grpc-message as they are),
directly in plain text and TLS, and through a TLS-terminating reverse proxy (nghttpx). Every run
has a time bound: a reply that ends the call must never leave it waiting."""
import os
import shutil
import socket
import subprocess
import time

import pytest

from fake_service import FakeService, padding_message

KEY = "k-123"
BOUND = 20  # seconds; generous for emulation, while a hang would never end

BLANK_MESSAGES = [
    pytest.param("user not found: ", id="trailing blank"),
    pytest.param(" leading blank", id="leading blank"),
    pytest.param("tab\tinside and after\t", id="tabs"),
    pytest.param("   ", id="only blanks"),
]


def login(cli, url, ca_file=None):
    env = {"SSL_CERT_FILE": str(ca_file)} if ca_file else None
    return cli.run("--api-key", KEY, "--api-url", url, "login", timeout=BOUND, env=env)


def expect_status(r, code, message):
    assert r.status == 1
    quoted = message.replace("\t", "\\t")
    assert r.stderr.startswith(f'Error: Status {{ code: {code}, message: "{quoted}", '), r.stderr
    assert r.stderr.endswith("source: None }\n"), r.stderr


@pytest.fixture(params=["plain", "tls"])
def grpc_peer(request, test_certs):
    """The grpcio fake, in plain text and over TLS; `.ca_file` is None for plain text."""
    tls = (test_certs.key_pem, test_certs.cert_pem) if request.param == "tls" else None
    service = FakeService(tls=tls)
    service.ca_file = test_certs.ca_file if tls else None
    yield service
    service.stop()


@pytest.mark.parametrize("message", BLANK_MESSAGES)
def test_message_with_blanks_arrives_intact(cli, grpc_peer, message):
    grpc_peer.script("Noop", reply=None, code=5, message=message)
    r = login(cli, grpc_peer.url, grpc_peer.ca_file)
    expect_status(r, "NotFound", message)
    assert not cli.config_path.exists()


def test_metadata_value_with_blanks_on_an_ok_reply(cli, grpc_peer):
    grpc_peer.script("Noop", trailing_metadata=(("x-note", "padded "), ("x-lead", " lead")))
    r = login(cli, grpc_peer.url, grpc_peer.ca_file)
    assert r.status == 0, r.stderr


def test_status_exactly_as_the_service_sent_it(cli, fake_service):
    fake_service.script("Noop", reply=None, code=5, message="user not found: ")
    r = login(cli, fake_service.url)
    assert r.stderr == ('Error: Status { code: NotFound, message: "user not found: ", '
                        'metadata: MetadataMap { headers: {"content-type": "application/grpc"} }, '
                        'source: None }\n')


# --- Through nghttpx, terminating TLS and speaking h2c to the plain-text fake ----------------

def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port: int, proc: subprocess.Popen, log, seconds: float = 15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError(f"nghttpx exited with {proc.returncode}: {log.read_text()}")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"nghttpx did not listen on {port}: {log.read_text()}")


@pytest.fixture
def proxied(test_certs, tmp_path):
    """The plain-text grpcio fake behind nghttpx; `.url` is the proxy's https URL."""
    nghttpx = shutil.which("nghttpx") or shutil.which("nghttpx", path="/usr/sbin:/usr/bin")
    if nghttpx is None:
        pytest.skip("nghttpx (Debian package nghttp2-proxy) is not installed")
    backend = FakeService()
    port = free_port()
    log = tmp_path / "nghttpx.log"
    proc = subprocess.Popen(
        [nghttpx, "--conf=/dev/null", f"--frontend=127.0.0.1,{port}",
         f"--backend=127.0.0.1,{backend.port};;proto=h2", "--workers=1", "--no-ocsp",
         f"--errorlog-file={log}", "--log-level=WARN", "--backend-connect-timeout=5s",
         str(test_certs.key_file), str(test_certs.cert_file)],
        stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        wait_listening(port, proc, log)
        backend.url = f"https://127.0.0.1:{port}"
        backend.ca_file = test_certs.ca_file
        yield backend
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        backend.stop()


def test_login_through_the_proxy(cli, proxied):
    r = login(cli, proxied.url, proxied.ca_file)
    assert r.status == 0, r.stderr
    assert proxied.calls[0].header("authorization") == f"Bearer {KEY}"


# nghttpx checks the backend's header values itself (RFC 9113 white space) and resets the
# stream towards us with INTERNAL_ERROR instead of passing a blank-edged value on: the call then
# ends at once with that reset.
PROXY_RESET = ('Error: Status { code: Internal, message: "The stream was reset with '
               'INTERNAL_ERROR", source: Some(Reset { stream: 1, error: INTERNAL_ERROR }) }\n')


@pytest.mark.parametrize("message,passed_on", [
    pytest.param("user not found: ", False, id="trailing blank"),
    pytest.param(" leading blank", False, id="leading blank"),
    pytest.param("   ", False, id="only blanks"),
    pytest.param("tab\tinside and after\t", True, id="tabs, percent-encoded by grpcio"),
    pytest.param("user not found: x", True, id="blanks inside"),
])
def test_message_with_blanks_through_the_proxy(cli, proxied, message, passed_on):
    proxied.script("Noop", reply=None, code=5, message=message)
    r = login(cli, proxied.url, proxied.ca_file)
    if passed_on:
        expect_status(r, "NotFound", message)
    else:
        assert r.stderr == PROXY_RESET
        assert r.status == 1


def test_reply_at_the_size_limit_through_the_proxy(cli, proxied):
    proxied.script("Noop", reply=padding_message(4 * 1024 * 1024))
    r = login(cli, proxied.url, proxied.ca_file)
    assert r.status == 0, r.stderr


def test_backend_stopped_behind_the_proxy(cli, proxied):
    proxied.stop()
    r = login(cli, proxied.url, proxied.ca_file)
    assert r.stderr == ('Error: Status { code: Unavailable, message: "grpc-status header missing, '
                        'mapped from HTTP status code 502", source: None }\n')
    assert r.status == 1


# --- Limits of our own: named as ours, with the code of the HTTP/2 error we sent ------------

FIELD_OVER_LIMIT = ('Error: Status { code: Internal, message: "The client ended the connection '
                    'with COMPRESSION_ERROR", source: Some(GoAwaySent { error: COMPRESSION_ERROR, '
                    'cause: "a header field of the reply is larger than the client accepts '
                    '(64 KiB), or the reply\'s header compression is broken" }) }\n')


@pytest.mark.parametrize("size,arrives", [
    pytest.param(65_536, True, id="64 KiB"),
    pytest.param(66_000, False, id="over 64 KiB"),
])
def test_long_status_message_against_the_header_field_limit(cli, grpc_peer, size, arrives):
    grpc_peer.script("Noop", reply=None, code=13, message="m" * size)
    r = login(cli, grpc_peer.url, grpc_peer.ca_file)
    assert r.status == 1
    if arrives:
        expect_status(r, "Internal", "m" * size)
    else:
        assert r.stderr == FIELD_OVER_LIMIT
    assert not cli.config_path.exists()


def expect_refusal_with_large_metadata(cli, service):
    """The refusal of the key keeps its status, with the large metadata beside it."""
    service.script("Noop", reply=None, code=5, message="no such key",
                   trailing_metadata=(("x-debug", "d" * 20_000),))
    r = login(cli, service.url, service.ca_file)
    assert r.status == 1
    assert r.stderr.startswith('Error: Status { code: NotFound, message: "no such key", '), r.stderr
    assert "d" * 20_000 in r.stderr
    assert not cli.config_path.exists()


def test_large_trailing_metadata_on_a_refusal(cli, grpc_peer):
    expect_refusal_with_large_metadata(cli, grpc_peer)


def test_large_trailing_metadata_on_a_refusal_through_the_proxy(cli, proxied):
    expect_refusal_with_large_metadata(cli, proxied)  # nghttpx passes 20 KB trailers on
