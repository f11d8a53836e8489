"""`import services-and-plans`: which files are services and plans, long descriptions, the
request and the report."""
import os

import pytest

from import_support import Dir, listed, make_tree, received, run_import

NOTHING_FOUND = "No json or yaml files found\n"
LONG_DESCRIPTION_LIMIT = 64 << 20


def svc(ident, **extra):
    lines = [f'id: "{ident}"'] + [f"{k}: {v}" for k, v in extra.items()]
    return "\n".join(lines) + "\n"


def plan(ident, **extra):
    return svc(ident, **extra)


def sent(fake_service, pb):
    req = received(fake_service, pb)
    return ([s.id for s in req.services], [(p.id, p.service) for p in req.plans])


# (name, tree, path below tmp_path, cwd below tmp_path, listed, services, plans)
LAYOUTS = [
    ("service with two plans",
     {"svc/a.yaml": svc("a"), "svc/plans/p1.json": plan("p1"),
      "svc/plans/p2.yaml": plan("p2", service='"someone-else"')},
     "defs", None, ["svc/a.yaml"], ["a"], {("p1", "a"), ("p2", "a")}),
    ("two services share one plans folder",
     {"svc/a.yaml": svc("a"), "svc/b.yaml": svc("b"), "svc/plans/p.json": plan("p")},
     "defs", None, None, ["a", "b"], {("p", "a"), ("p", "b")}),
    ("plans one folder deeper",
     {"svc/a.json": svc("a"), "svc/plans/old/p.json": plan("p")},
     "defs", None, ["svc/a.json"], ["a"], {("p", "a")}),
    ("folders like plans are not plans folders",
     {"Plans/x.json": svc("x"), "myplans/y.json": svc("y"), "plans2/z.json": svc("z"),
      "plans/p.json": plan("p")},
     "defs", None, None, ["x", "y", "z"], set()),
    ("path typed as plans",
     {"x.json": svc("x"), "plans/y.json": plan("y")},
     "plans", "defs", ["x.json"], ["x"], {("y", "x")}),
    ("path typed as .", {"svc/a.yaml": svc("a"), "svc/plans/p.json": plan("p")},
     ".", "defs", ["svc/a.yaml"], ["a"], {("p", "a")}),
    ("path typed as ./", {"a.yaml": svc("a"), "plans/p.json": plan("p")},
     "./", "defs", ["a.yaml"], ["a"], {("p", "a")}),
]


@pytest.mark.parametrize("name,tree,path,cwd,files,services,plans", LAYOUTS,
                         ids=[c[0] for c in LAYOUTS])
def test_layout(cli, fake_service, pb, tmp_path, name, tree, path, cwd, files, services, plans):
    make_tree(tmp_path / (cwd or "defs") / (path if cwd else ""), tree)
    r = run_import(cli, "services-and-plans", path if cwd else tmp_path / path,
                   cwd=tmp_path / cwd if cwd else None, service=fake_service)
    assert r.status == 0, r.stderr
    if files is not None:
        assert listed(r.stderr) == files
    got_services, got_plans = sent(fake_service, pb)
    assert sorted(got_services) == sorted(services)
    assert sorted(got_plans) == sorted(plans)


def test_plans_are_grouped_by_service_in_service_order(cli, fake_service, pb, tmp_path):
    tree = {}
    for s in ("s1", "s2", "s3"):
        tree[f"{s}/svc.yaml"] = svc(s)
        for p in ("pa", "pb", "pc"):
            tree[f"{s}/plans/{p}.json"] = plan(f"{s}-{p}")
    root = make_tree(tmp_path / "defs", tree)
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    services, plans = sent(fake_service, pb)
    assert [f"{s}/svc.yaml" for s in services] == listed(r.stderr)
    assert [owner for _, owner in plans] == [s for s in services for _ in range(3)]
    assert all(ident.startswith(owner) for ident, owner in plans)


@pytest.mark.parametrize("tree,path", [
    ({"svc/plans/p.json": plan("p")}, "defs"),
    ({"srv/plans/catalog/a.json": svc("a")}, "defs/srv/plans/catalog"),
])
def test_no_service_file_connects_nowhere(cli, tmp_path, tree, path):
    make_tree(tmp_path / "defs", tree)
    r = run_import(cli, "services-and-plans", tmp_path / path)
    assert (r.status, r.stdout, r.stderr) == (0, "", NOTHING_FOUND)


def test_services_without_plans_say_so_before_the_list(cli, fake_service, pb, tmp_path):
    root = make_tree(tmp_path / "defs", {"a/a.yaml": svc("a"), "b/b.yaml": svc("b"),
                                         "b/plans/notes.txt": "", "c/c.yaml": svc("c"),
                                         "c/plans/p.json": plan("p")})
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    head = r.stderr.split("Found files: 3\n")[0]
    assert head == NOTHING_FOUND * 2
    assert sent(fake_service, pb)[1] == [("p", "c")]


# (service file, Markdown file, whether it is that service's long description)
STEMS = [
    ("x.json", "x-longDescription.md", True),
    ("a.b.yaml", "a.b-longDescription.md", True),
    (".json", ".json-longDescription.md", True),
    ("a.json", "a.json-longDescription.md", False),
    ("a.json", "A-longDescription.md", False),
]


@pytest.mark.parametrize("service_file,markdown,taken", STEMS)
def test_long_description_file_by_stem(cli, fake_service, pb, tmp_path, service_file, markdown,
                                       taken):
    root = make_tree(tmp_path / "defs", {
        service_file: svc("s", longDescription='"from the file"'),
        markdown: "# Hello\n\nIt's *here*.\n",
        "plans/p.json": plan("p"),
    })
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    service = received(fake_service, pb).services[0]
    if taken:
        assert "<h1" in service.long_description and "Hello" in service.long_description
        assert "&#8217;" in service.long_description
        assert "from the file" not in service.long_description
    else:
        assert service.long_description == "from the file"


def test_empty_markdown_still_sets_the_description(cli, fake_service, pb, tmp_path):
    root = make_tree(tmp_path / "defs", {"s.yaml": svc("s"), "s-longDescription.md": "",
                                         "plans/p.json": plan("p")})
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    service = received(fake_service, pb).services[0]
    assert service.HasField("long_description")
    assert service.long_description == ""


@pytest.mark.parametrize("markdown,diagnostic", [
    (Dir(), 'Os { code: 21, kind: IsADirectory, message: "Is a directory" }'),
    (b"caf\xe9\n", "Os { code: 84, "),
])
def test_unreadable_long_description_ends_the_run(cli, fake_service, tmp_path, markdown,
                                                  diagnostic):
    root = make_tree(tmp_path / "defs", {"s.yaml": svc("s"), "s-longDescription.md": markdown})
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 1
    assert r.stderr.startswith("Error: " + diagnostic)
    assert "Found files" not in r.stderr
    assert fake_service.calls == []


def test_a_long_description_over_the_limit_is_refused_before_anything_is_sent(cli, fake_service,
                                                                              tmp_path):
    # cmark aborts the process on a paragraph near 1 GiB; the limit keeps far below that.
    root = make_tree(tmp_path / "defs", {"s.yaml": svc("s")})
    markdown = root / "s-longDescription.md"
    with open(markdown, "wb") as f:
        f.truncate(LONG_DESCRIPTION_LIMIT + 1)  # sparse: no disk, and the program reads none of it
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr == (f'Error: "Cannot read {markdown}: it is larger than the limit of 64 MiB '
                        '(67108864 bytes)"\n')
    assert fake_service.calls == []


def test_bad_plan_file_names_the_file(cli, fake_service, tmp_path):
    root = make_tree(tmp_path / "defs", {"svc/s.yaml": svc("s"),
                                         "svc/plans/bad.json": "free: maybe\n"})
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 1
    assert "svc/plans/bad.json" in r.stderr and "free" in r.stderr
    assert fake_service.calls == []


def test_plans_below_a_folder_that_is_not_utf8(cli, fake_service, pb, tmp_path):
    root = tmp_path / "defs"
    base = root / os.fsdecode(b"caf\xe9")
    (base / "plans").mkdir(parents=True)
    (base / "s.yaml").write_text(svc("s"))
    (base / "plans" / "p.json").write_text(plan("p"))
    r = run_import(cli, "services-and-plans", root, service=fake_service)
    assert r.status == 0, r.stderr
    assert listed(r.stderr) == ["caf\ufffd/s.yaml"]
    assert sent(fake_service, pb) == (["s"], [("p", "s")])


def test_report_shows_service_and_plan_ids(cli, fake_service, pb, tmp_path):
    root = make_tree(tmp_path / "defs", {"s.yaml": svc("s"), "plans/p.json": plan("p")})
    response = pb.ImportResponse(
        dry_run=True,
        adds=pb.Adds(service_ids=["s"], plan_ids=["p2", "p1"], chassis_type_ids=["c"]),
        deletes=pb.Deletes(),
    )
    fake_service.script("Import", reply=response.SerializeToString())
    r = run_import(cli, "services-and-plans", root, "--dry-run", service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stderr == ("Found files: 1\n  * s.yaml\nUploading import request...\n"
                        "Import complete\nDry run: true\n"
                        "Service adds: 1\n  - s\nPlan adds: 2\n  - p2\n  - p1\n"
                        "Service deletes: 0\nPlan deletes: 0\n"
                        "Updates: 0\n")
    req = received(fake_service, pb)
    assert req.dry_run
    assert len(req.chassis_types) == len(req.device_types) == len(req.hat_types) == 0
