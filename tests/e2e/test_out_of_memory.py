"""Running out of memory ends a command the same way on every path: status 1, nothing on standard
output, the one line Error: "out of memory" on standard error, nothing sent that the command had
not sent already; never a signal (cmark aborting, a destructor allocating while the error
unwinds) and never another wording. Each path runs under a table of address-space limits spread
over the range where its input runs out of memory: above what the program needs to start (about
17 MiB, 10 for the static build) and below what the input needs to get through. Every run has a
time bound."""
import subprocess

import pytest

from conftest import binary_path, memory_limit_honoured
from import_support import make_tree

pytestmark = pytest.mark.skipif(not memory_limit_honoured(), reason="no address-space limit here")

OUT_OF_MEMORY = (1, b"", b'Error: "out of memory"\n')
BOUND = 60  # seconds for one run
MIB = 1 << 20


def outcomes(cli, limits, *args):
    """{limit: (status, stdout, stderr)} of `keldra-cli ARGS` under each limit, in MiB."""
    got = {}
    for limit in limits:
        proc = subprocess.run(["prlimit", f"--as={limit * MIB}", binary_path(), *map(str, args)],
                              env=cli.env, capture_output=True, timeout=BOUND)
        got[limit] = (proc.returncode, proc.stdout, proc.stderr)
    return got


def assert_out_of_memory_at_each(got):
    assert got == {limit: OUT_OF_MEMORY for limit in got}


def test_a_long_description_that_does_not_fit(cli, fake_service, tmp_path):
    # Link destinations opened and never closed: cmark's own allocations run out.
    root = make_tree(tmp_path / "svc", {"a.yaml": "id: s\n",
                                        "a-longDescription.md": "[a](" * 500_000})
    cli.login_to(fake_service.url, "k")
    got = outcomes(cli, [24, 32, 48, 64, 96, 128, 192, 256],
                   "import", "services-and-plans", "--dry-run", root)
    assert_out_of_memory_at_each(got)
    assert fake_service.calls == []


@pytest.mark.parametrize("kind,method,response,records", [
    ("Chassis", "RedfishFindChasses", "RedfishFindChassesResponse", "chasses"),
    ("Systems", "RedfishFindSystems", "RedfishFindSystemsResponse", "computer_systems"),
])
def test_a_document_whose_oem_does_not_fit(cli, fake_service, pb, kind, method, response,
                                           records):
    # Many small arrays: freeing them the way the JSON library does would itself need memory.
    reply = getattr(pb, response)()
    record = getattr(reply, records).add()
    record.id = "x1"
    record.oem_json = '{"a":[' + ",".join(["[1]"] * 300_000) + "]}"
    fake_service.script(method, reply=reply.SerializeToString())
    cli.login_to(fake_service.url, "k")
    got = outcomes(cli, [20, 22, 24, 26, 28, 32, 36, 40, 44, 48],
                   "redfishtool", kind, "--Id", "x1", "get")
    assert_out_of_memory_at_each(got)
    paths = [call.path for call in fake_service.calls]
    assert paths == [f"/keldra.user.v1.User/{method}"] * len(got)


def test_many_definition_files_that_do_not_fit(cli, fake_service, tmp_path):
    # Where libyaml's own allocation is the one that fails, the error is worded as every other.
    root = tmp_path / "defs"
    root.mkdir()
    for i in range(100_000):
        (root / f"f{i}.yaml").write_text(f"id: x{i}\n")
    cli.login_to(fake_service.url, "k")
    got = outcomes(cli, [20, 22, 24, 26, 27, 28, 30, 31, 32, 33],
                   "import", "chassis-types", "--dry-run", root)
    assert_out_of_memory_at_each(got)
    assert fake_service.calls == []


@pytest.mark.parametrize("args", [["logout"], ["--api-key", "new", "login"],
                                  ["redfishtool", "Chassis", "list"]],
                         ids=["logout", "login", "redfishtool"])
def test_a_configuration_that_does_not_fit(cli, fake_service, args):
    # Where libyaml runs out while reading the stored key, nothing is stored as far as the command
    # knows: it must end, not log out of nothing or connect to the default URL.
    cli.login_to(fake_service.url, "secret")
    with cli.config_path.open("a") as f:
        f.write("junk: " + "x" * 20_000_000 + "\n")
    before = cli.config_path.read_bytes()
    got = outcomes(cli, [40, 48, 60], *args)
    assert_out_of_memory_at_each(got)
    assert fake_service.calls == []
    assert cli.config_path.read_bytes() == before
