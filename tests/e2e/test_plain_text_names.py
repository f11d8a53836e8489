"""Names that others choose (file names, the home folder's path, ids in the server's reply) are
printed on report lines of their own: a control character in one is written as an escape, so it
can neither forge a line of the report nor drive the terminal. Names without one print as they
are."""
import os
import subprocess

import pytest

from import_support import make_tree, run_import

FORGED = "x\nImport complete\nAdds: 1\n  - evil\n"

# (name as made, as printed): C0 with and without a short escape, DEL, and C1 (NEL, CSI).
ESCAPED = [
    (FORGED, "x\\nImport complete\\nAdds: 1\\n  - evil\\n"),
    ("\x1b[2J\x1b]0;owned\x07", "\\u{1b}[2J\\u{1b}]0;owned\\u{7}"),
    ("tab\there\rcr", "tab\\there\\rcr"),
    ("del\x7f", "del\\u{7f}"),
    ("nel\u0085csi\u009b31m", "nel\\u{85}csi\\u{9b}31m"),
]
# Without a control character, unchanged: escapes typed out, quotes, non-ASCII, a no-break space.
UNCHANGED = ["back\\nslash", 'qu"ote', "caf\u00e9 \u00a0\u00bf"]
NAMES = ESCAPED + [(name, name) for name in UNCHANGED]
IDS = [repr(name) for name, _ in NAMES]


@pytest.mark.parametrize("name,shown", NAMES, ids=IDS)
def test_file_names_in_the_file_list(cli, fake_service, tmp_path, name, shown):
    root = make_tree(tmp_path / "defs", {f"{name}.yaml": 'id: "a"\n'})
    r = run_import(cli, "chassis-types", root, "--dry-run", service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stderr == (f"Found files: 1\n  * {shown}.yaml\nUploading import request...\n"
                        "Import complete\nAdds: 0\nDeletes: 0\nUpdates: 0\n")


def test_a_name_that_is_not_utf8_still_shows_the_replacement_character(cli, fake_service,
                                                                          tmp_path):
    root = tmp_path / "defs"
    root.mkdir()
    (root / os.fsdecode(b"a\x9b\xff\n.yaml")).write_text('id: "a"\n')
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert "Found files: 1\n  * a\ufffd\ufffd\\n.yaml\nUploading" in r.stderr


@pytest.mark.parametrize("name,shown", NAMES, ids=IDS)
def test_ids_in_the_servers_reply(cli, fake_service, pb, tmp_path, name, shown):
    root = make_tree(tmp_path / "defs", {"a.yaml": 'id: "a"\n'})
    response = pb.ImportResponse(adds=pb.Adds(chassis_type_ids=[name, "b"]),
                                 deletes=pb.Deletes(chassis_type_ids=[name]))
    fake_service.script("Import", reply=response.SerializeToString())
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stderr.endswith(f"Import complete\nAdds: 2\n  - {shown}\n  - b\n"
                             f"Deletes: 1\n  - {shown}\nUpdates: 0\n")


def test_service_and_plan_ids_in_the_servers_reply(cli, fake_service, pb, tmp_path):
    root = make_tree(tmp_path / "defs", {"s.yaml": 'id: "s"\n'})
    response = pb.ImportResponse(adds=pb.Adds(service_ids=[FORGED], plan_ids=["p\x1b[0m"]))
    fake_service.script("Import", reply=response.SerializeToString())
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stderr.endswith(f"Service adds: 1\n  - {ESCAPED[0][1]}\n"
                             "Plan adds: 1\n  - p\\u{1b}[0m\nDeletes: 0\nUpdates: 0\n")


@pytest.mark.parametrize("name,shown", NAMES, ids=IDS)
def test_a_path_in_the_cannot_read_error(cli, fake_service, tmp_path, name, shown):
    root = make_tree(tmp_path / "defs", {})
    os.mkfifo(root / f"{name}.yaml")
    r = run_import(cli, "chassis-types", root, service=fake_service)
    # The diagnostic quotes the whole message, so quote and backslash are escaped there as well.
    quoted = name.replace("\\", "\\\\").replace('"', '\\"') if name in UNCHANGED else shown
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr == f'Error: "Cannot read {root}/{quoted}.yaml: not a regular file"\n'
    assert fake_service.calls == []


@pytest.mark.parametrize("name,shown", NAMES, ids=IDS)
def test_the_configuration_path_after_login_and_logout(cli, fake_service, tmp_path, name, shown):
    home = tmp_path / name
    home.mkdir()
    env = {"HOME": str(home)}
    r = cli.run("--api-key", "k", "--api-url", fake_service.url, "login", env=env)
    assert (r.status, r.stderr) == (0, f"API Key written to {tmp_path}/{shown}/.keldra/config\n")
    r = cli.run("logout", env=env)
    assert (r.status, r.stderr) == (0, f"API Key removed from {tmp_path}/{shown}/.keldra/config\n")


# --- Bytes that are not UTF-8 in error texts ----------------------------------------------------

# Bytes that are not UTF-8, 0x9B (a terminal's 8-bit CSI) and 0xFF, around what would clear the
# screen; an error text writes each as U+FFFD, as the file list does.
RAW = b"lone\x9b[2Jx\xff"
SHOWN = "lone\ufffd[2Jx\ufffd"


def fifo_among_the_definitions(cli, tmp_path):
    root = make_tree(tmp_path / "defs", {})
    os.mkfifo(bytes(root) + b"/" + RAW + b".yaml")
    return (["import", "chassis-types", root], {},
            f'Error: "Cannot read {root}/{SHOWN}.yaml: not a regular file"\n')


def home_refused_by_the_configuration_check(cli, tmp_path):
    home = bytes(tmp_path) + b"/" + RAW
    os.makedirs(home + b"/.keldra")
    os.chmod(home + b"/.keldra", 0o777)
    return (["--api-key", "k", "login"], {"HOME": os.fsdecode(home)},
            f'Error: "Refusing to use {tmp_path}/{SHOWN}/.keldra: it is writable by group or '
            f'others')


def long_description_over_the_limit(cli, tmp_path):
    root = bytes(tmp_path) + b"/" + RAW
    os.mkdir(root)
    with open(root + b"/s.yaml", "w") as f:
        f.write('id: "s"\n')
    with open(root + b"/s-longDescription.md", "wb") as f:
        f.truncate((64 << 20) + 1)  # sparse
    return (["import", "services-and-plans", os.fsdecode(root)], {},
            f'Error: "Cannot read {tmp_path}/{SHOWN}/s-longDescription.md: it is larger than the '
            f'limit of 64 MiB (67108864 bytes)"\n')


@pytest.mark.parametrize("setup", [fifo_among_the_definitions,
                                   home_refused_by_the_configuration_check,
                                   long_description_over_the_limit],
                         ids=lambda setup: setup.__name__)
def test_bytes_that_are_not_utf8_in_an_error_text(cli, tmp_path, setup):
    args, env, expected = setup(cli, tmp_path)
    # The raw bytes of standard error: a lenient decoding would hide the very bytes looked for.
    proc = subprocess.run(cli.command(*args), env={**cli.env, **env}, capture_output=True,
                          timeout=60)
    assert (proc.returncode, proc.stdout) == (1, b"")
    assert proc.stderr.decode("utf-8").startswith(expected), proc.stderr
    assert b"\x9b" not in proc.stderr and b"\xff" not in proc.stderr
