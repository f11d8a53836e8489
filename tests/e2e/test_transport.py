"""The gRPC exchange against a raw HTTP/2 peer: the request as it goes on the wire, and every
kind of reply a gRPC server library would not send."""
import h2.errors
import pytest

from fake_service import padding_message, path_of
from h2_server import (RawServer, grpc_frame, grpc_reply, http_error, status_headers,
                       trailers_only)

KEY = "k-123"
TRANSPORT = "Error: Error { kind: Transport, source: Some("


def login(cli, url, key=KEY, **kw):
    return cli.run("--api-key", key, "--api-url", url, "login", timeout=20, **kw)


def test_request_headers_and_body_on_the_wire(cli, serve):
    server = serve(lambda r: grpc_reply(r, b""))
    cli.login_to(server.url, "")
    r = cli.run("login")
    assert r.status == 0, r.stderr
    [request] = server.requests
    assert request.headers == [
        (b":method", b"POST"),
        (b":scheme", b"http"),
        (b":path", path_of("Noop").encode()),
        (b":authority", f"127.0.0.1:{server.port}".encode()),
        (b"content-type", b"application/grpc"),
        (b"user-agent", b"keldra-cli/1.5.0"),
        (b"te", b"trailers"),
        (b"authorization", b"Bearer "),  # the empty key: seven bytes ending in a blank
    ]
    assert request.body == b"\x00\x00\x00\x00\x00"


def test_url_path_is_ignored(cli, serve):
    server = serve(lambda r: grpc_reply(r, b""))
    assert login(cli, server.url + "/api/v2?x=1").status == 0
    assert server.requests[0].header(":path") == path_of("Noop").encode()


@pytest.mark.parametrize("http_status,code", [
    (400, "Internal"), (401, "Unauthenticated"), (403, "PermissionDenied"),
    (404, "Unimplemented"), (429, "Unavailable"), (502, "Unavailable"), (503, "Unavailable"),
    (504, "Unavailable"), (500, "Unknown"),
])
def test_http_status_without_grpc_status_is_mapped(cli, serve, http_status, code):
    server = serve(lambda r: http_error(r, http_status))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr == (f'Error: Status {{ code: {code}, message: "grpc-status header missing, '
                        f'mapped from HTTP status code {http_status}", source: None }}\n')


def test_trailers_only_reply_with_percent_encoded_message_and_details(cli, serve):
    server = serve(lambda r: trailers_only(r, 5, "no%20such%zzthing%E2%9C%93", extra=[
        ("grpc-status-details-bin", "aGk"), ("x-trace", "t1")]))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr == (
        'Error: Status { code: NotFound, message: "no such%zzthing\u2713", details: b"hi", '
        'metadata: MetadataMap { headers: {"content-type": "application/grpc", '
        '"x-trace": "t1"} }, source: None }\n')


def test_padded_details_in_trailers(cli, serve):
    server = serve(lambda r: grpc_reply(r, None, status=10, grpc_message="abort",
                                        trailers=[("grpc-status-details-bin", "aGk=")]))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr.startswith('Error: Status { code: Aborted, message: "abort", details: b"hi", ')


def test_trailers_only_ok_is_missing_message(cli, serve):
    server = serve(lambda r: trailers_only(r, 0))
    r = login(cli, server.url)
    assert r.status == 1
    assert 'message: "Missing response message."' in r.stderr


def test_length_prefix_split_across_data_frames(cli, serve):
    server = serve(lambda r: grpc_reply(r, b"\x08\x01", frame_size=2))
    r = login(cli, server.url)
    assert r.status == 0, r.stderr


def test_body_beyond_the_flow_control_window(cli, serve):
    # Three messages of 3 MiB: more than the client's window, so it must send WINDOW_UPDATE.
    big = grpc_frame(padding_message(3 * 1024 * 1024)) * 3

    def handler(r):
        r.send_headers([(":status", "200"), ("content-type", "application/grpc")])
        r.send_data(big)
        r.send_trailers(status_headers(0))
    server = serve(handler)
    r = login(cli, server.url)
    assert r.status == 0, r.stderr


def test_oversized_message_refused_on_its_prefix(cli, serve):
    def handler(r):
        r.send_headers([(":status", "200"), ("content-type", "application/grpc")])
        r.send_data(grpc_frame(b"", length=4 * 1024 * 1024 + 1))
        r.hold()  # the body never comes: only the prefix can have been checked
    server = serve(handler)
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr == ('Error: Status { code: OutOfRange, message: "Error, message length too '
                        'large: found 4194305 bytes, the limit is: 4194304 bytes", '
                        'source: None }\n')


def test_body_ending_inside_a_message(cli, serve):
    def handler(r):
        r.send_headers([(":status", "200"), ("content-type", "application/grpc")])
        r.send_data(grpc_frame(b"abc", length=10), end_stream=True)
    r = login(cli, serve(handler).url)
    assert r.status == 1
    assert r.stderr.startswith("Error: Status { code: Internal, message: ")


def test_connection_dropped_mid_reply(cli, serve):
    def handler(r):
        r.send_headers([(":status", "200"), ("content-type", "application/grpc")])
        r.send_data(grpc_frame(b"abc", length=10))
        r.close()
    r = login(cli, serve(handler).url)
    assert r.status == 1
    assert r.stderr.startswith("Error: Status { code: Unavailable, message: ")
    assert "source: Some(ConnectionClosed(" in r.stderr


@pytest.mark.parametrize("error,code", [
    (h2.errors.ErrorCodes.REFUSED_STREAM, "Unavailable"),
    (h2.errors.ErrorCodes.CANCEL, "Cancelled"),
    (h2.errors.ErrorCodes.INTERNAL_ERROR, "Internal"),
])
def test_stream_reset(cli, serve, error, code):
    server = serve(lambda r: r.reset(error))
    cli.login_to(server.url, "old")
    before = cli.config_path.read_bytes()
    r = cli.run("login", timeout=20)
    assert r.status == 1
    assert r.stderr.startswith(f"Error: Status {{ code: {code}, message: ")
    assert f"source: Some(Reset {{ stream: 1, error: {error.name} }}) }}\n" in r.stderr
    assert cli.config_path.read_bytes() == before


def test_goaway_below_our_stream(cli, serve):
    server = serve(lambda r: r.goaway(0, last_stream_id=0))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr.startswith("Error: Status { code: Unavailable, message: ")
    assert "source: Some(GoAway { error: NO_ERROR, last_stream_id: 0 }) }" in r.stderr


def test_goaway_before_the_call_is_not_ready(cli, serve):
    server = serve(lambda r: grpc_reply(r, b""),
                   greet=lambda conn: conn.close_connection(0, last_stream_id=0))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr == ('Error: Status { code: Unknown, message: "Service was not ready: '
                        'transport error", source: None }\n')
    assert server.requests == []


def test_server_that_does_not_speak_http2(cli):
    server = RawServer()
    try:
        r = login(cli, server.url)
    finally:
        server.stop()
    assert r.status == 1
    assert r.stderr == TRANSPORT + 'NotHttp2 { received: b"HTTP/1.1 400 Bad Request" }) }\n'


SETTINGS_HEADER = bytes.fromhex("000006 04 00 00000000")  # six bytes of SETTINGS on stream 0


@pytest.mark.parametrize("first_bytes, source", [
    # haproxy with a small tune.bufsize: a frame size under HTTP/2's minimum of 16,384.
    pytest.param(SETTINGS_HEADER + bytes.fromhex("0005 00002000"),
                 'GoAwaySent { error: PROTOCOL_ERROR, '
                 'cause: "SETTINGS: invalid SETTINGS_MAX_FRAME_SIZE" }', id="frame size"),
    pytest.param(SETTINGS_HEADER + bytes.fromhex("0004 80000000"),
                 'GoAwaySent { error: FLOW_CONTROL_ERROR, '
                 'cause: "SETTINGS: too large SETTINGS_INITIAL_WINDOW_SIZE" }', id="window"),
    pytest.param(bytes.fromhex("000007 04 00 00000000 0005 00004000 00"),
                 'GoAwaySent { error: FRAME_SIZE_ERROR, cause: "the server broke HTTP/2" }',
                 id="settings length"),
    # Not the start of HTTP/2: a TLS alert record, and SETTINGS on a stream.
    pytest.param(bytes.fromhex("15 0303 0002 0228"),
                 'NotHttp2 { received: b"\\x15\\x03\\x03\\0\\x02\\x02(" }', id="tls record"),
    pytest.param(bytes.fromhex("000000 04 00 00000001"),
                 'NotHttp2 { received: b"\\0\\0\\0\\x04\\0\\0\\0\\0\\x01" }',
                 id="settings on a stream"),
])
@pytest.mark.parametrize("hold", [False, True], ids=["then closes", "stays open"])
def test_first_bytes_name_the_cause(cli, first_bytes, source, hold):
    # Only first bytes that cannot begin HTTP/2 send the user looking for another protocol; an
    # HTTP/2 peer whose SETTINGS break a rule is named by the GOAWAY we sent, with its reason.
    server = RawServer(first_bytes, hold=hold)
    try:
        r = login(cli, server.url)
    finally:
        server.stop()
    assert r.status == 1
    assert r.stderr == TRANSPORT + source + ") }\n"


def test_url_without_scheme_fails_to_connect(cli, fake_service):
    r = login(cli, f"127.0.0.1:{fake_service.port}")
    assert r.status == 1
    assert r.stderr == (TRANSPORT + 'ConnectError("invalid URL, scheme is missing")) }\n')
    assert fake_service.calls == []


def test_https_prefix_of_another_scheme_connects_plainly(cli, fake_service):
    r = login(cli, f"httpsx://127.0.0.1:{fake_service.port}")
    assert r.status == 0, r.stderr


@pytest.mark.parametrize("url,kind", [
    ("", "Empty"),
    ("not a url", "InvalidUriChar"),
    ("http://host:70000", "InvalidPort"),
    ("http://a:1:2", "InvalidAuthority"),
])
def test_invalid_url(cli, url, kind):
    r = login(cli, url)
    assert r.status == 1
    assert r.stderr == f"Error: InvalidUri({kind})\n"
    assert not cli.config_path.exists()
