#!/usr/bin/python3
"""The demo service behind scripts/demo: keldra.user.v1.User on 127.0.0.1, accepting any
non-empty bearer key.

    demo_service.py --port N --port-file F

Port 0 picks a free port; the chosen port is written to F once the service listens. Runs until
SIGTERM or SIGINT."""
import argparse
import importlib
import os
import signal
import sys
import threading
from concurrent import futures

import grpc

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fake_service import METHODS, SERVICE  # noqa: E402

GROUPS = ("demo.imports", "demo.redfish")


def noop(request: bytes, context) -> bytes:
    return b""


def load_handlers() -> dict:
    handlers = {"Noop": noop}
    for name in GROUPS:
        try:
            module = importlib.import_module(name)
        except ModuleNotFoundError as e:
            if e.name != name:
                raise
            continue
        handlers.update(module.HANDLERS)
    return handlers


def bearer_key(context) -> str:
    value = dict(context.invocation_metadata()).get("authorization", "")
    return value[len("Bearer "):] if value.startswith("Bearer ") else ""


def make_method(handler):
    def call(request: bytes, context):
        if not bearer_key(context):
            context.abort(grpc.StatusCode.UNAUTHENTICATED, "An API key is required")
        if handler is None:
            context.abort(grpc.StatusCode.UNIMPLEMENTED, "Not part of the demo")
        return handler(request, context)
    return grpc.unary_unary_rpc_method_handler(call)


def serve(port: int, port_file: str) -> None:
    handlers = load_handlers()
    server = grpc.server(futures.ThreadPoolExecutor(max_workers=4))
    server.add_generic_rpc_handlers((grpc.method_handlers_generic_handler(
        SERVICE, {m: make_method(handlers.get(m)) for m in METHODS}),))
    chosen = server.add_insecure_port(f"127.0.0.1:{port}")
    server.start()
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(f"{chosen}\n")
    os.replace(tmp, port_file)

    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    stop.wait()
    server.stop(grace=1).wait()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    serve(args.port, args.port_file)


if __name__ == "__main__":
    main()
