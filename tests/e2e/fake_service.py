"""A scripted fake of the gRPC service keldra.user.v1.User on grpcio, working on raw bytes.

Every method answers from its script (default: an empty message and OK) and every call is
recorded, so tests can check exactly what the client sent."""
import threading
from concurrent import futures
from dataclasses import dataclass, field
from typing import List, Optional, Sequence, Tuple

import grpc

SERVICE = "keldra.user.v1.User"
METHODS = (
    "Import",
    "Noop",
    "RedfishFindChasses",
    "RedfishFindSystems",
    "RedfishResetSystem",
    "RedfishSetChassisAssetTag",
    "RedfishSetSystemAssetTag",
    "RedfishSetSystemIndicatorLED",
)

_CODES = {code.value[0]: code for code in grpc.StatusCode}


def padding_message(size: int) -> bytes:
    """An encoded record of exactly `size` bytes (at least 8) made of undeclared fields, which
    every reply record skips."""
    def varint(n: int) -> bytes:
        out = b""
        while n >= 0x80:
            out += bytes([n & 0x7F | 0x80])
            n >>= 7
        return out + bytes([n])
    for width in range(1, 6):
        payload = size - 1 - width
        if len(varint(payload)) == width:
            return b"\x7a" + varint(payload) + bytes(payload)  # field 15, wire type 2
    return b"\x70\x00" + padding_message(size - 2)  # field 14 = 0 fills the gap


def path_of(method: str) -> str:
    return f"/{SERVICE}/{method}"


@dataclass
class Script:
    reply: Optional[bytes] = b""          # None: end the call without a message
    code: int = 0                          # gRPC status code sent in the trailers
    message: str = ""                      # grpc-message
    trailing_metadata: Sequence[Tuple[str, object]] = ()


@dataclass
class Call:
    path: str
    request: bytes
    metadata: List[Tuple[str, object]] = field(default_factory=list)

    def header(self, name: str):
        """The value of the first metadata entry called `name`, or None."""
        return next((v for k, v in self.metadata if k == name), None)


class FakeService:
    """Serves all eight methods on 127.0.0.1; `tls` = (key_pem, cert_pem) for TLS."""

    def __init__(self, tls: Optional[Tuple[bytes, bytes]] = None, host: str = "127.0.0.1"):
        self._lock = threading.Lock()
        self._scripts = {}
        self._calls: List[Call] = []
        self._server = grpc.server(futures.ThreadPoolExecutor(max_workers=4))
        # Reply as a response stream of zero or one message: a unary handler cannot end a call
        # with OK and no message, which the tests need.
        handlers = {
            m: grpc.unary_stream_rpc_method_handler(self._handler(m)) for m in METHODS
        }
        self._server.add_generic_rpc_handlers(
            (grpc.method_handlers_generic_handler(SERVICE, handlers),))
        if tls is None:
            self.port = self._server.add_insecure_port(f"{host}:0")
            self.url = f"http://{host}:{self.port}"
        else:
            creds = grpc.ssl_server_credentials([tls])
            self.port = self._server.add_secure_port(f"{host}:0", creds)
            self.url = f"https://{host}:{self.port}"
        self._server.start()

    def script(self, method: str, reply: Optional[bytes] = b"", code: int = 0,
               message: str = "", trailing_metadata: Sequence[Tuple[str, object]] = ()):
        if method not in METHODS:
            raise ValueError(f"no such method {method}")
        with self._lock:
            self._scripts[method] = Script(reply, code, message, tuple(trailing_metadata))

    @property
    def calls(self) -> List[Call]:
        with self._lock:
            return list(self._calls)

    def stop(self):
        self._server.stop(grace=None).wait()

    def _handler(self, method: str):
        def handle(request: bytes, context: grpc.ServicerContext):
            with self._lock:
                self._calls.append(Call(path_of(method), request,
                                        [(k, v) for k, v in context.invocation_metadata()]))
                script = self._scripts.get(method, Script())
            if script.trailing_metadata:
                context.set_trailing_metadata(script.trailing_metadata)
            if script.code != 0:
                context.set_code(_CODES[script.code])
            if script.message:
                context.set_details(script.message)
            if script.reply is not None:
                yield script.reply
        return handle
