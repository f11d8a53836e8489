"""What aliases build is charged to one allowance for the whole import (a fixed part once, and a
share for every byte read), across all its files; nodes that no alias repeats cost nothing."""
import pytest

from import_support import make_tree, received, run_import

REFUSED = 'Error: Error("repetition limit exceeded")\n'
PROMPTLY = 20  # seconds


def filling(ident):
    """A file of 8 KB whose aliases fill an allowance by themselves: 1,040 copies of a 4,000-byte
    text (4,097 bytes each, against 4 MiB plus 16 bytes per byte of the file)."""
    return (f'id: "{ident}"\ns: &s "' + "x" * 4000 + '"\ncompatibleImages: ['
            + ", ".join(["*s"] * 1040) + "]\n")


# (name, kind, tree, admitted)
RUNS = [
    ("one file alone", "chassis-types", {"a.yaml": filling("a")}, True),
    ("two files", "chassis-types", {"a.yaml": filling("a"), "b.yaml": filling("b")}, False),
    ("100 service files", "services-and-plans",
     {f"s{i:03}/s.yaml": filling(f"s{i}") for i in range(100)}, False),
    ("a service and its plan", "services-and-plans",
     {"s/s.yaml": filling("s"), "s/plans/p.yaml": filling("p")}, False),
]


@pytest.mark.parametrize("name,kind,tree,admitted", RUNS, ids=[r[0] for r in RUNS])
def test_one_allowance_for_the_whole_import(cli, fake_service, tmp_path, name, kind, tree,
                                            admitted):
    root = make_tree(tmp_path / "defs", tree)
    r = run_import(cli, kind, root, "--dry-run", service=fake_service)
    if admitted:
        assert r.status == 0, r.stderr
        assert len(fake_service.calls) == 1
    else:
        # (A service without plans says so before the next file is read.)
        assert (r.status, r.stdout) == (1, "")
        assert r.stderr.endswith(REFUSED) and "Found files" not in r.stderr
        assert fake_service.calls == []


def slots(entries):
    """A chassis file with one template merged into every entry, as a catalogue writes it."""
    return ('id: "c"\nslot: &slot\n  kind: blade-server\n  power: 250W\n'
            "  cooling: front-to-back\n  height: 1U\n  rails: sliding\n  vendor: example\n"
            "slots:\n" + "".join(f"  - <<: *slot\n    name: slot-{i:05}\n"
                                 for i in range(entries)))


# (name, file)
NEVER_REFUSED = [
    ("one anchor and no alias", 'id: "c"\ndata: &d [' + ", ".join(["a"] * 150_000) + "]\n"),
    ("anchors in anchors and no alias",
     'id: "c"\nd: ' + "".join(f"[&n{i} " for i in range(100)) + "x" * (1 << 20)
     + "]" * 100 + "\n"),
    ("a template merged into 5,000 entries", slots(5000)),
    # An alias repeats its node as it stands when its anchor closes: each copy is {k: 1}.
    ("aliases of what replaced a large text",
     'id: "c"\na: &a {k: "' + "x" * 100_000 + '", k: 1}\nb: [' + ", ".join(["*a"] * 1000)
     + "]\n"),
    ("an alias of what replaced a deep value",
     'id: "c"\na: &a {k: ' + "[" * 120 + "]" * 120 + ", k: 1}\nb: " + "[" * 10 + "*a" + "]" * 10
     + "\n"),
]


@pytest.mark.parametrize("name,content", NEVER_REFUSED, ids=[c[0] for c in NEVER_REFUSED])
def test_templates_are_read(cli, fake_service, pb, tmp_path, name, content):
    root = make_tree(tmp_path / "defs", {"c.yaml": content})
    r = run_import(cli, "chassis-types", root, "--dry-run", service=fake_service)
    assert r.status == 0, r.stderr
    assert [c.id for c in received(fake_service, pb).chassis_types] == ["c"]


def laughs_behind_repeated_keys():
    """Nine levels of ten aliases each, every level's sequence replacing an earlier value."""
    levels = ['a0: &a0 ["lol","lol","lol","lol","lol","lol","lol","lol","lol","lol"]\n']
    levels += [f"a{n}: &a{n} {{k: 0, k: [{', '.join([f'*a{n - 1}'] * 10)}]}}\n"
               for n in range(1, 10)]
    return 'id: "c"\n' + "".join(levels)


# What a repeated key replaced costs nothing, but what replaced it is charged in full.
# (name, file, the error's start)
STILL_REFUSED = [
    ("aliases of a large text that replaced a value",
     'id: "c"\na: &a {k: 1, k: "' + "x" * 100_000 + '"}\nb: [' + ", ".join(["*a"] * 1000)
     + "]\n", REFUSED),
    ("billion laughs behind repeated keys", laughs_behind_repeated_keys(), REFUSED),
    ("an alias of a deep value that replaced another",
     'id: "c"\na: &a {k: 1, k: ' + "[" * 120 + "]" * 120 + "}\nb: " + "[" * 10 + "*a" + "]" * 10
     + "\n", 'Error: Error("recursion limit exceeded", line: 3, column: 14)\n'),
]


@pytest.mark.parametrize("name,content,error", STILL_REFUSED, ids=[c[0] for c in STILL_REFUSED])
def test_what_replaced_a_value_is_charged(cli, fake_service, tmp_path, name, content, error):
    root = make_tree(tmp_path / "defs", {"c.yaml": content})
    cli.login_to(fake_service.url, "test-key")
    # Refused at once: building what the aliases would make takes far longer.
    r = cli.run("import", "chassis-types", "--dry-run", root, timeout=PROMPTLY)
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr.endswith(error), r.stderr
    assert fake_service.calls == []
