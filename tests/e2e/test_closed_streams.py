"""A standard stream that the caller closed is never taken by a file or a socket: the command runs
as it would with the stream sent to /dev/null."""
import os
import subprocess

import pytest

from import_support import make_tree, received

BOUND = 30  # seconds


def run_closed(cli, fds, *args):
    """Runs keldra-cli with the descriptors `fds` closed; the others are pipes as usual."""
    script = 'exec "$@"' + "".join(f" {fd}>&-" if fd else " <&-" for fd in fds)
    proc = subprocess.run(["sh", "-c", script, "sh", *cli.command(*args)], env=cli.env,
                          capture_output=True, timeout=BOUND)
    return proc.returncode, proc.stdout.decode(), proc.stderr.decode()


REPORT = ("Found files: 1\n  * a.yaml\nUploading import request...\nImport complete\n"
          "Adds: 0\nDeletes: 0\nUpdates: 0\n")


# One at a time, and several at once: each is given its own number back, whatever the order.
CLOSED = [(0,), (1,), (2,), (0, 2), (0, 1, 2)]


@pytest.mark.parametrize("fds", CLOSED, ids=str)
def test_import_with_closed_streams(cli, fake_service, pb, tmp_path, fds):
    root = make_tree(tmp_path / "defs", {"a.yaml": 'id: "a"\n'})
    cli.login_to(fake_service.url, "k")
    status, out, err = run_closed(cli, fds, "import", "chassis-types", root)
    assert (status, out, err) == (0, "", "" if 2 in fds else REPORT)
    assert [c.id for c in received(fake_service, pb).chassis_types] == ["a"]


@pytest.mark.parametrize("fds", CLOSED, ids=str)
def test_login_with_closed_streams(cli, fake_service, fds):
    status, out, err = run_closed(cli, fds, "--api-key", "k", "--api-url", fake_service.url,
                                  "login")
    written = f"API Key written to {cli.config_path}\n"
    assert (status, out, err) == (0, "", "" if 2 in fds else written)
    assert [c.header("authorization") for c in fake_service.calls] == ["Bearer k"]
    assert cli.config_path.read_text() == f"api_key: k\napi_url: {fake_service.url}\n\n"


@pytest.mark.skipif(bool(os.environ.get("KELDRA_RUNNER")),
                    reason="an emulator opens files of its own on the free numbers first")
def test_a_document_for_a_closed_standard_output_goes_nowhere(cli, fake_service, pb):
    fake_service.script("RedfishFindChasses", reply=pb.RedfishFindChassesResponse(
        chasses=[pb.Chassis(id="c1")]).SerializeToString())
    cli.login_to(fake_service.url, "k")
    status, out, err = run_closed(cli, (1,), "redfishtool", "Chassis", "list")
    assert (status, out, err) == (0, "", "")
    assert [c.path for c in fake_service.calls] == ["/keldra.user.v1.User/RedfishFindChasses"]
