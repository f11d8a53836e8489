"""How a call ends, from a raw HTTP/2 peer: only the server's gRPC status makes a reply a success,
and a reply that is complete ends the call at once, even while our request is still held back by
flow control. Every run has a time bound, so a call that waits forever fails the test instead of
hanging the suite."""
import h2.errors
import pytest

from h2_server import grpc_frame, status_headers

KEY = "k-123"
BOUND = 20  # seconds; generous for emulation, while a hang would never end
OK_HEAD = [(":status", "200"), ("content-type", "application/grpc")]
NO_STATUS = ('Error: Status { code: Internal, message: "The reply ended without a gRPC status", '
             'source: None }\n')


def login(cli, url):
    return cli.run("--api-key", KEY, "--api-url", url, "login", timeout=BOUND)


# --- A reply without any gRPC status ----------------------------------------------------------

def message_then_end(r):
    """What a proxy passes on when it drops the trailers: the head, the message, END_STREAM."""
    r.send_headers(OK_HEAD)
    r.send_data(grpc_frame(b""), end_stream=True)


def empty_trailers(r):
    r.send_headers(OK_HEAD)
    r.send_data(grpc_frame(b""))
    r.send_trailers([("x-note", "no status here")])


def head_alone(r):
    r.send_headers(OK_HEAD, end_stream=True)


@pytest.mark.parametrize("handler", [
    pytest.param(message_then_end, id="message, then END_STREAM"),
    pytest.param(empty_trailers, id="trailers without grpc-status"),
    pytest.param(head_alone, id="a head alone"),
])
def test_login_refuses_a_reply_without_status(cli, serve, handler):
    r = login(cli, serve(handler).url)
    assert (r.status, r.stderr) == (1, NO_STATUS)
    assert not cli.config_path.exists()


def test_a_document_without_status_is_not_printed(cli, serve, pb):
    response = pb.RedfishFindSystemsResponse()
    response.computer_systems.add(id="s1", name="one")

    def handler(r):
        r.send_headers(OK_HEAD)
        r.send_data(grpc_frame(response.SerializeToString()), end_stream=True)
    r = cli.run("--api-key", KEY, "--api-url", serve(handler).url, "redfishtool", "Systems",
                "--Id", "s1", "get", timeout=BOUND)
    assert (r.status, r.stdout, r.stderr) == (1, "", NO_STATUS)


@pytest.mark.parametrize("handler,code,message", [
    pytest.param(lambda r: r.send_headers(OK_HEAD + status_headers(0), end_stream=True),
                 "Internal", "Missing response message.", id="OK in the head alone"),
    pytest.param(lambda r: r.send_headers([(":status", "503")], end_stream=True),
                 "Unavailable", "grpc-status header missing, mapped from HTTP status code 503",
                 id="another HTTP status"),
])
def test_replies_with_a_status_of_their_own_keep_it(cli, serve, handler, code, message):
    r = login(cli, serve(handler).url)
    assert r.status == 1
    assert r.stderr.startswith(f'Error: Status {{ code: {code}, message: "{message}"'), r.stderr


# --- A reply that is complete before the request has all gone out ----------------------------

def big_import(tmp_path, megabytes=2):
    """A chassis-types folder whose one file makes an import request of `megabytes` MB, far
    more than the 64 KiB the server's window lets out."""
    folder = tmp_path / "chassis"
    folder.mkdir()
    (folder / "big.yaml").write_text(f'id: big\nmanufacturer: "{"x" * (megabytes << 20)}"\n')
    return folder


def answer_at_once(then):
    def handler(r):
        r.send_headers(OK_HEAD + status_headers(8, "request too large"), end_stream=True)
        then(r)
    return handler


@pytest.mark.parametrize("then", [
    pytest.param(lambda r: r.hold(), id="then silence, window shut"),
    pytest.param(lambda r: (r.reset(h2.errors.ErrorCodes.NO_ERROR), r.hold()),
                 id="then RST_STREAM NO_ERROR"),
])
def test_complete_reply_ends_the_call_while_the_request_waits(cli, serve, tmp_path, then):
    server = serve(answer_at_once(then), answer_early=True)
    cli.login_to(server.url, KEY)
    r = cli.run("import", "chassis-types", big_import(tmp_path), timeout=BOUND)
    assert r.status == 1
    assert r.stderr.endswith(
        'Error: Status { code: ResourceExhausted, message: "request too large", '
        'metadata: MetadataMap { headers: {"content-type": "application/grpc"} }, '
        'source: None }\n'), r.stderr


def test_complete_ok_reply_while_the_request_waits(cli, serve, tmp_path, pb):
    """A server may well answer OK before it has read everything: that is still its answer."""
    response = pb.ImportResponse()
    response.adds.chassis_type_ids.append("big")

    def handler(r):
        r.send_headers(OK_HEAD)
        r.send_data(grpc_frame(response.SerializeToString()))
        r.send_trailers(status_headers(0))
        r.hold()
    server = serve(handler, answer_early=True)
    cli.login_to(server.url, KEY)
    r = cli.run("import", "chassis-types", big_import(tmp_path), timeout=BOUND)
    assert r.status == 0, r.stderr
    assert r.stderr.endswith("Adds: 1\n  - big\nDeletes: 0\nUpdates: 0\n"), r.stderr
