"""A raw HTTP/2 server on h2 for replies that a gRPC server library won't send.

A test gives a handler; it is called on the connection's thread once a request stream has
ended, with a `Responder` that sends frames by hand (headers, data, trailers, RST_STREAM,
GOAWAY, an abrupt close). Helpers below build the common replies."""
import socket
import ssl
import struct
import threading
from dataclasses import dataclass, field
from typing import Callable, List, Optional, Sequence, Tuple

import h2.config
import h2.connection
import h2.errors
import h2.events
import h2.exceptions

from tls import Certs

Headers = Sequence[Tuple[str, str]]


@dataclass
class Request:
    stream_id: int
    headers: List[Tuple[bytes, bytes]] = field(default_factory=list)
    body: bytes = b""

    def header(self, name: str) -> Optional[bytes]:
        key = name.encode()
        return next((v for k, v in self.headers if k == key), None)

    def names(self) -> List[str]:
        return [k.decode() for k, _ in self.headers]


class ConnectionGone(Exception):
    """The peer closed the connection while the handler was still sending."""


class Responder:
    """Sends the reply of one stream; every call flushes at once."""

    def __init__(self, conn: "_Connection", request: Request):
        self._conn = conn
        self.request = request
        self.stream_id = request.stream_id

    def send_headers(self, headers: Headers, end_stream: bool = False):
        self._conn.h2.send_headers(self.stream_id, list(headers), end_stream=end_stream)
        self._conn.flush()

    def send_data(self, data: bytes, end_stream: bool = False, frame_size: Optional[int] = None):
        """Sends `data` in DATA frames of at most `frame_size` bytes, waiting for window
        updates as flow control requires."""
        h2c = self._conn.h2
        view = memoryview(data)
        while True:
            limit = min(h2c.local_flow_control_window(self.stream_id), h2c.max_outbound_frame_size)
            if frame_size:
                limit = min(limit, frame_size)
            if len(view) and limit <= 0:
                self._conn.pump()
                continue
            chunk, view = view[:limit], view[limit:]
            h2c.send_data(self.stream_id, bytes(chunk), end_stream=end_stream and not len(view))
            self._conn.flush()
            if not len(view):
                return

    def send_trailers(self, trailers: Headers):
        self.send_headers(trailers, end_stream=True)

    def reset(self, error_code: int = h2.errors.ErrorCodes.CANCEL):
        self._conn.h2.reset_stream(self.stream_id, error_code)
        self._conn.flush()

    def goaway(self, error_code: int = 0, last_stream_id: Optional[int] = None):
        self._conn.h2.close_connection(error_code, last_stream_id=last_stream_id)
        self._conn.flush()

    def send_frame(self, frame_type: int, stream_id: int, payload: bytes = b"", flags: int = 0):
        """Sends one frame as raw bytes, past every check of the h2 library."""
        self._conn.flush()
        try:
            self._conn.sock.sendall(raw_frame(frame_type, stream_id, payload, flags))
        except OSError as e:
            raise ConnectionGone() from e

    def close(self):
        """Drops the TCP connection without another frame."""
        self._conn.close()

    def hold(self):
        """Keeps the stream open until the client goes away."""
        try:
            while True:
                self._conn.pump()
        except ConnectionGone:
            pass


def raw_frame(frame_type: int, stream_id: int, payload: bytes = b"", flags: int = 0) -> bytes:
    """One HTTP/2 frame: its nine-byte header, then the payload."""
    return (struct.pack(">I", len(payload))[1:] + bytes([frame_type, flags])
            + struct.pack(">I", stream_id) + payload)


def grpc_frame(message: bytes, length: Optional[int] = None) -> bytes:
    """One length-prefixed gRPC message; `length` overrides the prefix."""
    return struct.pack(">BI", 0, len(message) if length is None else length) + message


def grpc_reply(r: Responder, message: Optional[bytes] = b"", status: int = 0,
               grpc_message: Optional[str] = None, headers: Headers = (),
               trailers: Headers = (), frame_size: Optional[int] = None):
    """A complete gRPC reply: headers, the message (None: no message), status trailers."""
    r.send_headers([(":status", "200"), ("content-type", "application/grpc"), *headers])
    if message is not None:
        r.send_data(grpc_frame(message), frame_size=frame_size)
    r.send_trailers(status_headers(status, grpc_message) + list(trailers))


def status_headers(status: int, grpc_message: Optional[str] = None) -> List[Tuple[str, str]]:
    out = [("grpc-status", str(status))]
    if grpc_message is not None:
        out.append(("grpc-message", grpc_message))
    return out


def trailers_only(r: Responder, status: int, grpc_message: Optional[str] = None,
                  extra: Headers = ()):
    """A reply whose only HEADERS frame carries the status and END_STREAM."""
    r.send_headers([(":status", "200"), ("content-type", "application/grpc"),
                    *status_headers(status, grpc_message), *extra], end_stream=True)


def http_error(r: Responder, http_status: int, body: bytes = b"not grpc\n"):
    """A plain HTTP reply without any gRPC status."""
    r.send_headers([(":status", str(http_status)), ("content-type", "text/plain")])
    r.send_data(body, end_stream=True)


class _Connection:
    def __init__(self, sock: socket.socket, server: "H2Server"):
        self.sock = sock
        self.server = server
        self.h2 = h2.connection.H2Connection(
            # Headers go out exactly as a test writes them, malformed ones too.
            config=h2.config.H2Configuration(client_side=False, header_encoding=None,
                                             validate_inbound_headers=False,
                                             validate_outbound_headers=False,
                                             normalize_outbound_headers=False))
        self.open = {}
        self.ready: List[Request] = []

    def flush(self):
        data = self.h2.data_to_send()
        if data:
            try:
                self.sock.sendall(data)
            except OSError as e:
                raise ConnectionGone() from e

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()

    def pump(self):
        """Reads once and handles what arrived; raises ConnectionGone at the end."""
        try:
            data = self.sock.recv(65536)
        except OSError as e:
            raise ConnectionGone() from e
        if not data:
            raise ConnectionGone()
        try:
            events = self.h2.receive_data(data)
        except h2.exceptions.ProtocolError as e:
            raise ConnectionGone() from e
        early = self.server.answer_early
        for ev in events:
            if isinstance(ev, h2.events.RequestReceived):
                self.open[ev.stream_id] = Request(ev.stream_id, list(ev.headers))
                if early:
                    self.ready.append(self.open[ev.stream_id])
            elif isinstance(ev, h2.events.DataReceived):
                self.open[ev.stream_id].body += ev.data
                if not early:
                    self.h2.acknowledge_received_data(ev.flow_controlled_length, ev.stream_id)
            elif isinstance(ev, h2.events.StreamEnded) and ev.stream_id in self.open:
                request = self.open.pop(ev.stream_id)
                self.server.record(request)
                self.ready.append(request)
        self.flush()

    def serve(self):
        try:
            self.h2.initiate_connection()
            if self.server.greet is not None:
                self.server.greet(self.h2)
            self.flush()
            while True:
                self.pump()
                while self.ready:
                    self.server.handler(Responder(self, self.ready.pop(0)))
        except (ConnectionGone, OSError, h2.exceptions.ProtocolError,
                h2.exceptions.StreamClosedError):
            pass
        finally:
            self.close()


class _TcpServer:
    """Accepts TCP connections on 127.0.0.1 and serves each on a thread of its own."""

    def __init__(self, scheme: str):
        self._lock = threading.Lock()
        self._socks: List[socket.socket] = []
        self.connections = 0
        self._listener = socket.socket()
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(16)
        self.port = self._listener.getsockname()[1]
        self.url = f"{scheme}://127.0.0.1:{self.port}"
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()

    def _serve(self, sock: socket.socket):
        raise NotImplementedError

    def _accept(self):
        while True:
            try:
                sock, _ = self._listener.accept()
            except OSError:
                return
            with self._lock:
                self.connections += 1
                self._socks.append(sock)
            threading.Thread(target=self._serve, args=(sock,), daemon=True).start()

    def stop(self):
        # shutdown() wakes the thread blocked in accept(); close() alone would not.
        with self._lock:
            socks = [self._listener, *self._socks]
        for s in socks:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        self._listener.close()
        self._thread.join(timeout=5)


class H2Server(_TcpServer):
    """Serves HTTP/2 on 127.0.0.1; with `certs`, over TLS selecting from the ALPN names `alpn`
    (none in common: no protocol selected)."""

    def __init__(self, handler: Callable[[Responder], None], certs: Optional[Certs] = None,
                 alpn: Sequence[str] = ("h2",),
                 greet: Optional[Callable[[h2.connection.H2Connection], None]] = None,
                 answer_early: bool = False):
        """`greet` runs on every new connection before the server's SETTINGS go out; frames it
        queues leave together with them. With `answer_early` the handler runs as soon as a
        request's headers arrive, and the request's body is never acknowledged, so a body
        larger than the initial window stays stuck in flow control."""
        self.handler = handler
        self.greet = greet
        self.answer_early = answer_early
        self.server_names: List[Optional[str]] = []  # SNI of each TLS handshake
        self._requests: List[Request] = []
        self._tls = None
        if certs is not None:
            self._tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            self._tls.load_cert_chain(certs.cert_file, certs.key_file)
            if alpn:
                self._tls.set_alpn_protocols(list(alpn))
            self._tls.sni_callback = lambda sock, name, ctx: self.server_names.append(name)
        super().__init__("https" if certs is not None else "http")

    def record(self, request: Request):
        with self._lock:
            self._requests.append(request)

    @property
    def requests(self) -> List[Request]:
        with self._lock:
            return list(self._requests)

    def _serve(self, sock: socket.socket):
        if self._tls is not None:
            try:
                sock = self._tls.wrap_socket(sock, server_side=True)
            except (ssl.SSLError, OSError):
                sock.close()
                return
        _Connection(sock, self).serve()


class RawServer(_TcpServer):
    """Answers every TCP connection with fixed bytes and closes it (e.g. an HTTP/1.1 server);
    with `hold`, keeps it open until the client closes it, reading what it sends."""

    def __init__(self, reply: bytes = b"HTTP/1.1 400 Bad Request\r\nconnection: close\r\n\r\n",
                 hold: bool = False):
        self._reply = reply
        self._hold = hold
        super().__init__("http")

    def _serve(self, sock: socket.socket):
        with sock:
            try:
                sock.settimeout(2)
                sock.recv(4096)
                sock.sendall(self._reply)
                while self._hold and sock.recv(4096):
                    pass
            except OSError:
                pass
