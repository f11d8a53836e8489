"""Which definition files an import finds: the walk rules, seen through `import chassis-types`
and the request the fake service receives."""
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from import_support import Dir, Link, chassis, listed, make_tree, received, run_import

NOTHING_FOUND = "No json or yaml files found\n"

# (name, tree, files listed in any order; each file's id is its relative path)
FOUND_CASES = [
    ("suffixes", {n: chassis(n) for n in ("a.json", "b.yaml", ".json", ".hidden.yaml",
                                           "a.b.json", "a.yml", "b.JSON", "c.Yaml",
                                           "x.json.bak", "c.txt")},
     ["a.json", "b.yaml", ".json", ".hidden.yaml", "a.b.json"]),
    ("depth four, not five", {"a/b/c/x.json": chassis("a/b/c/x.json"),
                              "a/b/c/d/y.json": chassis("a/b/c/d/y.json")},
     ["a/b/c/x.json"]),
    ("hidden folders are entered", {".git/h.json": chassis(".git/h.json")}, [".git/h.json"]),
    ("link back to the root is walked once",
     {"a/x.json": chassis("a/x.json"), "a/up": Link(".."), "y.yaml": chassis("y.yaml")},
     ["a/x.json", "y.yaml"]),
    ("link to a sibling folder is walked twice",
     {"real/x.json": chassis("real/x.json"), "twin": Link("real")},
     ["real/x.json", "twin/x.json"]),
    ("broken links are skipped",
     {"gone.json": Link("missing.json"), "ok.json": chassis("ok.json")}, ["ok.json"]),
    ("link to a file is that file",
     {"data/f.txt": chassis("alias.yaml"), "alias.yaml": Link("data/f.txt")}, ["alias.yaml"]),
]


@pytest.mark.parametrize("name,tree,expected", FOUND_CASES, ids=[c[0] for c in FOUND_CASES])
def test_walk_finds(cli, fake_service, pb, tmp_path, name, tree, expected):
    root = make_tree(tmp_path / "defs", tree)
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stdout == ""
    files = listed(r.stderr)
    assert sorted(files) == sorted(expected)
    # The request holds the records in the order of the list.
    ids = [c.id for c in received(fake_service, pb).chassis_types]
    if name == "link to a sibling folder is walked twice":
        assert sorted(ids) == ["real/x.json"] * 2
    else:
        assert ids == files


NOTHING_CASES = [
    ("missing path", None, "missing"),
    ("path is a .json file", {"f.json": chassis("f")}, "f.json"),
    ("only near misses", {"a.yml": "", "b.JSON": "", "c.txt": "", "x.json.bak": ""}, "."),
    ("only too deep", {"a/b/c/d/y.json": chassis("y")}, "."),
]


@pytest.mark.parametrize("name,tree,target", NOTHING_CASES, ids=[c[0] for c in NOTHING_CASES])
def test_nothing_found_connects_nowhere(cli, tmp_path, name, tree, target):
    root = make_tree(tmp_path / "defs", tree or {})
    # No login: a connection attempt would fail, so success shows none was made.
    r = run_import(cli, "chassis-types", root / target)
    assert (r.status, r.stdout, r.stderr) == (0, "", NOTHING_FOUND)


def test_matching_directory_ends_with_io_error_before_anything_is_sent(cli, fake_service,
                                                                        tmp_path):
    root = make_tree(tmp_path / "defs", {"old.json": Dir(), "z.json": chassis("z")})
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 1
    assert r.stderr == ('Error: Os { code: 21, kind: IsADirectory, message: '
                        '"Is a directory" }\n')
    assert fake_service.calls == []


@pytest.mark.parametrize("typed,cwd", [
    ("defs", "."), ("defs/", "."), ("./defs", "."), (".", "defs"), ("./", "defs"),
])
def test_relative_paths_are_taken_off_the_path_as_typed(cli, fake_service, tmp_path, typed, cwd):
    make_tree(tmp_path / "defs", {"a/x.json": chassis("x")})
    r = run_import(cli, "chassis-types", typed, cwd=tmp_path / cwd, service=fake_service)
    assert r.status == 0, r.stderr
    assert listed(r.stderr) == ["a/x.json"]


def test_names_that_are_not_utf8_are_listed_with_replacement(cli, fake_service, pb, tmp_path):
    root = tmp_path / "defs"
    root.mkdir()
    (root / os.fsdecode(b"caf\xe9.json")).write_text(chassis("latin1"))
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert listed(r.stderr) == ["caf\ufffd.json"]
    assert [c.id for c in received(fake_service, pb).chassis_types] == ["latin1"]


@pytest.fixture
def shared_tmp():
    """A folder that the unprivileged user can read (pytest's own temporary folders are private
    to root)."""
    path = Path(tempfile.mkdtemp(prefix="keldra-import-"))
    path.chmod(0o755)
    yield path
    shutil.rmtree(path)


def test_unreadable_folder_is_skipped_without_a_message(cli, fake_service, pb, shared_tmp):
    root = make_tree(shared_tmp / "defs", {"open/a.json": chassis("open/a.json"),
                                           "locked/b.json": chassis("locked/b.json")})
    (root / "locked").chmod(0o000)
    home = shared_tmp / "home"
    home.mkdir()
    cli.home = home
    cli.login_to(fake_service.url, "test-key")
    for p in (home, home / ".keldra"):
        p.chmod(0o755)
    (home / ".keldra" / "config").chmod(0o644)
    env = dict(cli.env, HOME=str(home))
    cmd = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
           *cli.command("import", "chassis-types", root)]
    proc = subprocess.run(cmd, env=env, capture_output=True, timeout=60)
    stderr = proc.stderr.decode()
    assert proc.returncode == 0, stderr
    assert listed(stderr) == ["open/a.json"]
    assert "locked" not in stderr
    assert [c.id for c in received(fake_service, pb).chassis_types] == ["open/a.json"]
