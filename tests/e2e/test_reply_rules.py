"""Replies that break HTTP/2's rules, from a raw HTTP/2 peer: whoever ends the stream or the
connection, the call ends at once with a status that names the cause. Every run has a time
bound, so a call that waits forever fails the test instead of hanging the suite."""
import socket
import time

import h2.errors
import pytest

from fake_service import padding_message
from h2_server import grpc_frame, status_headers

KEY = "k-123"
DATA, HEADERS, WINDOW_UPDATE = 0x0, 0x1, 0x8
END_STREAM = 0x1
OK_HEAD = [(":status", "200"), ("content-type", "application/grpc")]
# Generous for emulation; a call that hangs would never end.
BOUND = 20


def login(cli, url):
    return cli.run("--api-key", KEY, "--api-url", url, "login", timeout=BOUND)


def reply(head, trailers=(("grpc-status", "0"),), body=grpc_frame(b"")):
    def handler(r):
        r.send_headers(head)
        r.send_data(body)
        r.send_trailers(list(trailers))
    return handler


MALFORMED_RESET = ('Error: Status { code: Internal, message: "The stream was reset with '
                   'PROTOCOL_ERROR", source: Some(Reset { stream: 1, error: PROTOCOL_ERROR, '
                   'by: client, cause: "the reply\'s headers are malformed')


@pytest.mark.parametrize("handler", [
    pytest.param(reply(OK_HEAD + [("X-Upper", "1")]), id="upper-case name in the head"),
    pytest.param(reply(OK_HEAD, trailers=[("grpc-status", "0"), ("Grpc-Message", "x")]),
                 id="upper-case name in the trailers"),
    pytest.param(reply(OK_HEAD + [("connection", "keep-alive")]), id="connection header"),
    pytest.param(reply([("content-type", "application/grpc")]), id="missing :status"),
    pytest.param(reply(OK_HEAD + [("content-length", "2")]), id="content-length too small"),
    pytest.param(reply(OK_HEAD + [("content-length", "9")]), id="content-length too large"),
    pytest.param(reply(OK_HEAD + [("content-length", "x")]), id="content-length not a number"),
])
def test_malformed_reply_is_reset_and_named(cli, serve, handler):
    r = login(cli, serve(handler).url)
    assert r.status == 1
    assert r.stderr.startswith(MALFORMED_RESET), r.stderr
    assert not cli.config_path.exists()


def ended_by_us(error):
    """The start of the report when our side ended the connection with GOAWAY `error`."""
    return (f'Error: Status {{ code: Internal, message: "The client ended the connection with '
            f'{error}", source: Some(GoAwaySent {{ error: {error}, cause: "')


@pytest.mark.parametrize("handler,error", [
    pytest.param(lambda r: r.send_frame(DATA, 0, b"abc"), "PROTOCOL_ERROR", id="DATA on stream 0"),
    pytest.param(lambda r: r.send_frame(WINDOW_UPDATE, 0, b"\0\0\0\0"), "PROTOCOL_ERROR",
                 id="WINDOW_UPDATE of zero"),
    pytest.param(lambda r: r.send_frame(DATA, r.stream_id, bytes(20000)), "FRAME_SIZE_ERROR",
                 id="DATA frame over the frame size"),
    pytest.param(lambda r: r.send_frame(HEADERS, r.stream_id, b"\xff\xff\xff\xff"),
                 "COMPRESSION_ERROR", id="header block HPACK cannot decode"),
])
def test_our_side_ends_the_connection_and_says_why(cli, serve, handler, error):
    def then_hold(r):
        handler(r)
        r.hold()
    r = login(cli, serve(then_hold).url)
    assert r.status == 1
    assert r.stderr.startswith(ended_by_us(error)), r.stderr
    assert "the server closed the connection" not in r.stderr


@pytest.mark.parametrize("message", [
    "user not found: ", " leading", "tab\tinside\t", "   ",
])
def test_message_with_blanks_from_a_raw_peer(cli, serve, message):
    server = serve(lambda r: r.send_headers(OK_HEAD + status_headers(5, message),
                                            end_stream=True))
    r = login(cli, server.url)
    assert r.status == 1
    quoted = message.replace("\t", "\\t")
    assert r.stderr.startswith(f'Error: Status {{ code: NotFound, message: "{quoted}", '), r.stderr


def test_header_value_with_trailing_blank_on_an_ok_reply(cli, serve):
    server = serve(reply(OK_HEAD + [("x-note", "padded ")],
                         trailers=[("grpc-status", "0"), ("x-end", " both ")]))
    r = login(cli, server.url)
    assert r.status == 0, r.stderr


@pytest.mark.parametrize("content_type", ["text/html", "text/html; charset=utf-8",
                                          "application/json", "application/grp"])
def test_reply_that_is_not_grpc(cli, serve, content_type):
    page = b"<html><body>Please log in to the network</body></html>\n"
    server = serve(_page(content_type, page))
    r = login(cli, server.url)
    assert r.status == 1
    assert r.stderr.startswith(
        f'Error: Status {{ code: Unknown, message: "unexpected content-type \\"{content_type}\\""'
    ), r.stderr


# A page cut short by the end of the connection: what its head said is the outcome, whether the
# close arrives with the page or once the client has answered it.
PAGES_CUT_SHORT = [
    ("200", 'Unknown, message: "unexpected content-type \\"text/html\\""'),
    ("502", 'Unavailable, message: "grpc-status header missing, mapped from HTTP status code 502"'),
    ("503", 'Unavailable, message: "grpc-status header missing, mapped from HTTP status code 503"'),
]


@pytest.mark.parametrize("status,expected", PAGES_CUT_SHORT, ids=[p[0] for p in PAGES_CUT_SHORT])
@pytest.mark.parametrize("together", [True, False], ids=["close in the reply's write",
                                                         "close in a later write"])
def test_page_cut_short_keeps_what_its_head_said(cli, serve, status, expected, together):
    def handler(r):
        h2c = r._conn.h2
        h2c.send_headers(r.stream_id, [(":status", status), ("content-type", "text/html")])
        h2c.send_data(r.stream_id, b"<html><body>Down for maintenance")
        if together:
            # Corked, the page and the FIN leave in one segment, so one read finds both.
            r._conn.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 1)
            r._conn.sock.sendall(h2c.data_to_send())
        else:
            r._conn.flush()
            if status == "200":
                r._conn.pump()  # the client's RST_STREAM: it needs no more of this reply
            else:
                time.sleep(0.2)  # an error page's head waits for its end: close in a later read
        r.close()
    r = login(cli, serve(handler).url)
    assert r.status == 1
    assert r.stderr.startswith("Error: Status { code: " + expected), r.stderr


def _page(content_type, page):
    def handler(r):
        r.send_headers([(":status", "200"), ("content-type", content_type)])
        r.send_data(page, end_stream=True)
    return handler


@pytest.mark.parametrize("content_type", [None, "application/grpc+proto",
                                          "application/grpc; charset=x"])
def test_grpc_content_types_and_none_are_read(cli, serve, content_type):
    head = [(":status", "200")] + ([("content-type", content_type)] if content_type else [])
    r = login(cli, serve(reply(head)).url)
    assert r.status == 0, r.stderr


def test_reply_at_the_size_limit_still_flows(cli, serve):
    # Many reads and window updates: returning early after a send must not lose any of them.
    big = grpc_frame(padding_message(4 * 1024 * 1024))
    r = login(cli, serve(reply(OK_HEAD, body=big)).url)
    assert r.status == 0, r.stderr


def test_peer_reset_keeps_its_plain_source(cli, serve):
    r = login(cli, serve(lambda r: r.reset(h2.errors.ErrorCodes.PROTOCOL_ERROR)).url)
    assert r.status == 1
    assert r.stderr.endswith(
        "source: Some(Reset { stream: 1, error: PROTOCOL_ERROR }) }\n"), r.stderr


def test_message_that_decodes_to_invalid_utf8(cli, serve):
    server = serve(lambda r: r.send_headers(OK_HEAD + status_headers(5, "bad %FF%FE, cut %E2%9C"),
                                            end_stream=True))
    r = cli.run("--api-key", KEY, "--api-url", server.url, "login", timeout=BOUND)
    assert r.status == 1
    assert r.stderr.startswith(
        'Error: Status { code: NotFound, message: "bad \ufffd\ufffd, cut \ufffd", '), r.stderr
