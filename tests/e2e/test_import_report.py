"""The upload and the change report: exact standard error for each kind, the request sent, the
dry-run line and failures of the connection and the call."""
import pytest

from import_support import chassis, make_tree, received, run_import

# kind -> (the record list of the request, the id list of a response section)
KIND_LISTS = {
    "chassis-types": ("chassis_types", "chassis_type_ids"),
    "device-types": ("device_types", "device_type_ids"),
    "hat-types": ("hat_types", "hat_type_ids"),
    "lambda-trigger-types": ("lambda_trigger_types", "lambda_trigger_type_ids"),
}
OTHER_ID_LISTS = ("chassis_type_ids", "device_type_ids", "hat_type_ids", "service_ids",
                  "plan_ids", "lambda_trigger_type_ids")


def section(pb, cls, own_list, own_ids):
    """A section holding `own_ids` in `own_list` and an id in every other list."""
    fields = {name: [f"other-{name}"] for name in OTHER_ID_LISTS if name != own_list}
    fields[own_list] = own_ids
    return getattr(pb, cls)(**fields)


@pytest.mark.parametrize("kind", sorted(KIND_LISTS))
@pytest.mark.parametrize("dry_run", [False, True])
def test_each_kind_reports_exactly(cli, fake_service, pb, tmp_path, kind, dry_run):
    request_list, id_list = KIND_LISTS[kind]
    root = make_tree(tmp_path / "defs", {"one.yaml": 'id: "one"\n'})
    response = pb.ImportResponse(
        dry_run=dry_run,
        adds=section(pb, "Adds", id_list, ["z-new", "a-new"]),  # order kept, not sorted
        updates=section(pb, "Updates", id_list, []),             # present, empty
    )                                                            # deletes absent
    fake_service.script("Import", reply=response.SerializeToString())
    flags = ["--dry-run"] if dry_run else []
    r = run_import(cli, kind, root, *flags, service=fake_service)
    assert r.status == 0, r.stderr
    assert r.stdout == ""
    assert r.stderr == (
        "Found files: 1\n"
        "  * one.yaml\n"
        "Uploading import request...\n"
        "Import complete\n"
        + ("Dry run: true\n" if dry_run else "")
        + "Adds: 2\n  - z-new\n  - a-new\n"
        "Deletes: 0\n"
        "Updates: 0\n")
    request = received(fake_service, pb)
    assert request.dry_run is dry_run
    assert [r.id for r in getattr(request, request_list)] == ["one"]
    for other in ("chassis_types", "device_types", "hat_types", "services", "plans",
                  "lambda_trigger_types"):
        if other != request_list:
            assert len(getattr(request, other)) == 0
    assert fake_service.calls[0].header("authorization") == "Bearer test-key"


@pytest.mark.parametrize("flag,answer,line", [
    (True, False, False),   # the line follows the service's answer ...
    (False, True, True),    # ... not the command's flag
])
def test_dry_run_line_follows_the_response(cli, fake_service, pb, tmp_path, flag, answer, line):
    root = make_tree(tmp_path / "defs", {"a.json": chassis("a")})
    fake_service.script("Import", reply=pb.ImportResponse(dry_run=answer).SerializeToString())
    r = run_import(cli, "chassis-types", root, *(["--dry-run"] if flag else []),
                   service=fake_service)
    assert r.status == 0, r.stderr
    assert ("Import complete\nDry run: true\nAdds: 0\n" in r.stderr) is line
    assert received(fake_service, pb).dry_run is flag
    assert "false" not in r.stderr


def test_records_go_in_list_order(cli, fake_service, pb, tmp_path):
    root = make_tree(tmp_path / "defs", {f"d{i}/f{i}.json": chassis(f"d{i}/f{i}.json")
                                         for i in range(6)})
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 0, r.stderr
    files = [line[4:] for line in r.stderr.splitlines() if line.startswith("  * ")]
    assert [c.id for c in received(fake_service, pb).chassis_types] == files


def test_status_from_the_service_ends_the_run(cli, fake_service, tmp_path):
    root = make_tree(tmp_path / "defs", {"a.json": chassis("a")})
    fake_service.script("Import", reply=None, code=7, message="not yours")
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 1
    assert r.stderr.startswith("Found files: 1\n  * a.json\nUploading import request...\n"
                               "Error: Status { code: PermissionDenied, message: \"not yours\"")
    assert "Import complete" not in r.stderr


def test_no_service_fails_after_the_list(cli, tmp_path, unused_url):
    root = make_tree(tmp_path / "defs", {"a.json": chassis("a")})
    cli.login_to(unused_url, "test-key")
    r = run_import(cli, "chassis-types", root)
    assert r.status == 1
    assert r.stderr.startswith("Found files: 1\n  * a.json\nError: ")
    assert "Uploading" not in r.stderr


@pytest.fixture
def unused_url():
    """A URL on 127.0.0.1 where nothing listens."""
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    return f"http://127.0.0.1:{port}"
