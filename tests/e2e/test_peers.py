"""The test peers themselves, checked with grpcio's own client, so a failing e2e test points at
keldra-cli and not at its peers."""
import os
import subprocess
import sys
import time
from pathlib import Path

import grpc
import pytest

from fake_service import path_of
from h2_server import H2Server, grpc_reply

HERE = Path(__file__).resolve().parent


def unary(channel, method, request=b"", key="k"):
    call = channel.unary_unary(path_of(method))
    return call.with_call(request, metadata=(("authorization", f"Bearer {key}"),))


def test_fake_service_scripts_and_records(fake_service):
    fake_service.script("RedfishFindSystems", reply=b"\x0a\x00", code=0)
    fake_service.script("Noop", reply=None, code=16, message="no key",
                        trailing_metadata=(("x-why", "because"),))
    with grpc.insecure_channel(fake_service.url[len("http://"):]) as ch:
        reply, _ = unary(ch, "RedfishFindSystems", b"\x10\x01")
        assert reply == b"\x0a\x00"
        with pytest.raises(grpc.RpcError) as info:
            unary(ch, "Noop")
        assert info.value.code() == grpc.StatusCode.UNAUTHENTICATED
        assert info.value.details() == "no key"
        assert ("x-why", "because") in info.value.trailing_metadata()
    calls = fake_service.calls
    assert [c.path for c in calls] == [path_of("RedfishFindSystems"), path_of("Noop")]
    assert calls[0].request == b"\x10\x01"
    assert calls[0].header("authorization") == "Bearer k"


def test_tls_service_serves_with_test_ca(tls_service):
    creds = grpc.ssl_channel_credentials(tls_service.ca_file.read_bytes())
    with grpc.secure_channel(tls_service.url[len("https://"):], creds) as ch:
        assert unary(ch, "Noop")[0] == b""


def test_h2_server_speaks_grpc():
    server = H2Server(lambda r: grpc_reply(r, b"abc", frame_size=2))
    try:
        with grpc.insecure_channel(server.url[len("http://"):]) as ch:
            assert unary(ch, "Noop")[0] == b"abc"
        assert server.requests[0].header(":path") == path_of("Noop").encode()
    finally:
        server.stop()


def test_pb_records(pb):
    assert pb.NoopRequest().SerializeToString() == b""


@pytest.fixture
def demo_port(tmp_path):
    port_file = tmp_path / "port"
    proc = subprocess.Popen([sys.executable, str(HERE / "demo_service.py"), "--port", "0",
                             "--port-file", str(port_file)])
    try:
        for _ in range(200):
            if port_file.exists():
                break
            time.sleep(0.05)
        yield int(port_file.read_text())
    finally:
        proc.terminate()
        assert proc.wait(timeout=10) == 0


def test_demo_service_requires_a_key(demo_port):
    with grpc.insecure_channel(f"127.0.0.1:{demo_port}") as ch:
        assert unary(ch, "Noop", key="demo-key")[0] == b""
        with pytest.raises(grpc.RpcError) as info:
            unary(ch, "Noop", key="")
        assert info.value.code() == grpc.StatusCode.UNAUTHENTICATED


@pytest.mark.skipif(bool(os.environ.get("KELDRA_RUNNER")),
                    reason="the demo script runs the binary directly, without the runner")
def test_demo_login_script(demo_port, cli):
    from conftest import binary_path
    script = HERE.parents[1] / "scripts" / "demo.d" / "20-login.sh"
    env = {**cli.env, "DEMO_URL": f"http://127.0.0.1:{demo_port}", "KELDRA_CLI": binary_path()}
    proc = subprocess.run([str(script)], env=env, capture_output=True, timeout=60, text=True)
    assert proc.returncode == 0, proc.stderr
    assert f"$ keldra-cli --api-url {env['DEMO_URL']} --api-key demo-key login" in proc.stdout
    assert "api_key: demo-key\n" in proc.stdout
    assert "API Key written to " in proc.stderr and "API Key removed from " in proc.stderr
