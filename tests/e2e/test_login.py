"""login end to end against the grpcio fake service: what is sent, what is stored, and that a
failed login leaves the configuration file as it was."""
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest
import yaml

from conftest import Cli
from fake_service import FakeService, padding_message, path_of
from h2_server import H2Server, grpc_reply

KEY = "k-123"


def stored(cli):
    return yaml.safe_load(cli.config_path.read_text())


def test_login_stores_key_and_url(cli, fake_service):
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 0, r.stderr
    assert r.stderr == f"API Key written to {cli.config_path}\n"
    assert r.stdout == ""
    assert stored(cli) == {"api_key": KEY, "api_url": fake_service.url}
    [call] = fake_service.calls
    assert call.path == path_of("Noop")
    assert call.request == b""
    assert call.header("authorization") == f"Bearer {KEY}"


def test_login_proves_the_stored_key_again(cli, fake_service):
    cli.login_to(fake_service.url, "stored-key")
    r = cli.run("login")
    assert r.status == 0, r.stderr
    assert fake_service.calls[0].header("authorization") == "Bearer stored-key"
    assert stored(cli) == {"api_key": "stored-key", "api_url": fake_service.url}


def test_stored_url_wins_over_api_url_which_is_then_stored(cli, fake_service):
    other = FakeService()
    try:
        cli.login_to(fake_service.url, "old")
        r = cli.run("--api-key", "new", "--api-url", other.url, "login")
        assert r.status == 0, r.stderr
        assert len(fake_service.calls) == 1 and other.calls == []
        assert fake_service.calls[0].header("authorization") == "Bearer new"
        assert stored(cli) == {"api_key": "new", "api_url": other.url}
    finally:
        other.stop()


def test_non_ascii_key_is_sent_as_utf8(cli, fake_service):
    r = cli.run("--api-key", "schlüssel", "--api-url", fake_service.url, "login")
    assert r.status == 0, r.stderr
    assert fake_service.calls[0].header("authorization") == "Bearer schlüssel"


def test_refused_key_fails_with_status_and_keeps_file(cli, fake_service):
    cli.login_to(fake_service.url, "old")
    before = cli.config_path.read_bytes()
    fake_service.script("Noop", reply=None, code=16, message="API key not valid",
                        trailing_metadata=(("x-request-id", "r-1"),))
    r = cli.run("--api-key", "bad", "login")
    assert r.status == 1
    assert r.stderr.startswith(
        'Error: Status { code: Unauthenticated, message: "API key not valid", metadata: ')
    assert '"x-request-id": "r-1"' in r.stderr
    assert r.stderr.endswith(", source: None }\n")
    assert "bad" not in r.stderr  # the key is never shown
    assert cli.config_path.read_bytes() == before


@pytest.mark.parametrize("key", ["line\nfeed", "nul\x01byte", "del\x7f"])
def test_key_with_control_byte_is_refused_before_sending(cli, fake_service, key):
    r = cli.run("--api-key", key, "--api-url", fake_service.url, "login")
    assert r.status == 1
    assert r.stderr == ('Error: Status { code: InvalidArgument, '
                        'message: "failed to parse metadata value", source: None }\n')
    assert fake_service.calls == []
    assert not cli.config_path.exists()


def test_key_with_tab_is_accepted(cli, fake_service):
    r = cli.run("--api-key", "a\tb", "--api-url", fake_service.url, "login")
    assert r.status == 0, r.stderr
    assert fake_service.calls[0].header("authorization") == "Bearer a\tb"


@pytest.mark.parametrize("reply", [b"", b"\x08\x01\x12\x03abc"], ids=["empty", "with-fields"])
def test_noop_reply_content_is_not_looked_at(cli, fake_service, reply):
    fake_service.script("Noop", reply=reply)
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 0, r.stderr


def test_ok_without_message_is_missing_response_message(cli, fake_service):
    fake_service.script("Noop", reply=None)
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 1
    assert r.stderr == ('Error: Status { code: Internal, message: "Missing response message.", '
                        'source: None }\n')
    assert not cli.config_path.exists()


def test_reply_that_does_not_decode_is_internal(cli, fake_service):
    fake_service.script("Noop", reply=b"\x08")  # a varint field cut short
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 1
    assert r.stderr.startswith('Error: Status { code: Internal, message: "')
    assert not cli.config_path.exists()


def test_message_then_error_status_fails(cli, fake_service):
    fake_service.script("Noop", reply=b"", code=9, message="not now")
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 1
    assert r.stderr.startswith('Error: Status { code: FailedPrecondition, message: "not now"')


LIMIT = 4 * 1024 * 1024


def test_reply_at_the_receive_limit_is_accepted(cli, fake_service):
    fake_service.script("Noop", reply=padding_message(LIMIT))
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 0, r.stderr[:300]


def test_reply_over_the_receive_limit_is_out_of_range(cli, fake_service):
    fake_service.script("Noop", reply=padding_message(LIMIT + 1))
    r = cli.run("--api-key", KEY, "--api-url", fake_service.url, "login")
    assert r.status == 1
    assert r.stderr == ('Error: Status { code: OutOfRange, message: "Error, message length too '
                        'large: found 4194305 bytes, the limit is: 4194304 bytes", '
                        'source: None }\n')


def test_unreachable_endpoint_is_a_transport_error(cli, fake_service):
    url = fake_service.url
    fake_service.stop()
    cli.login_to(url, "old")
    before = cli.config_path.read_bytes()
    r = cli.run("--api-key", KEY, "login")
    assert r.status == 1
    assert r.stderr.startswith("Error: Error { kind: Transport, source: Some(")
    assert "ConnectionRefused" in r.stderr
    assert cli.config_path.read_bytes() == before


def test_login_then_logout(cli, fake_service):
    assert cli.run("--api-key", KEY, "--api-url", fake_service.url, "login").status == 0
    r = cli.run("logout")
    assert r.status == 0, r.stderr
    assert r.stderr == f"API Key removed from {cli.config_path}\n"
    assert stored(cli) == {"api_key": "", "api_url": None}


NOBODY = 65534


def test_key_that_cannot_be_resolved_at_call_time():
    """The interceptor reads the file again for every call: when it has become unreadable
    since the client was made, the call ends with status 13 and nothing is sent."""
    home = Path(tempfile.mkdtemp(prefix="keldra-home-"))  # not below root's private tmp_path
    try:
        os.chmod(home, 0o755)
        os.chown(home, NOBODY, NOBODY)
        cli = Cli(home)
        # The server makes the file unreadable once the client is connecting, after the two
        # reads that made the client and before the interceptor's.
        server = H2Server(lambda r: grpc_reply(r, b""),
                          greet=lambda conn: os.chmod(cli.config_path, 0))
        try:
            cli.login_to(server.url, KEY)
            for path in (cli.config_path.parent, cli.config_path):
                os.chown(path, NOBODY, NOBODY)
            proc = subprocess.run(
                ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                 *cli.command("login")], env=cli.env, capture_output=True, timeout=20)
            assert proc.returncode == 1
            assert proc.stderr.decode() == (
                'Error: Status { code: Internal, message: "Permission denied (os error 13)", '
                'source: None }\n')
            assert server.requests == []
        finally:
            server.stop()
    finally:
        shutil.rmtree(home)
