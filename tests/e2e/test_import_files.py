"""What the definition files hold: YAML typing end to end, encodings, and the bad files that
end an import before anything is sent."""
import pytest

from import_support import make_tree, received, run_import


def import_one(cli, fake_service, tmp_path, kind, content, name="x.yaml"):
    root = make_tree(tmp_path / "defs", {name: content})
    return run_import(cli, kind, root, service=fake_service)


# (name, kind, file content, check of the one record sent)
ACCEPTED = [
    ("quoted digits are a text id", "chassis-types", 'id: "123"\n',
     lambda req: req.chassis_types[0].id == "123"),
    ("empty quoted text is sent", "chassis-types", 'manufacturer: ""\n',
     lambda req: req.chassis_types[0].HasField("manufacturer")
     and req.chassis_types[0].manufacturer == ""),
    ("absent key stays unset", "chassis-types", "{}\n",
     lambda req: not req.chassis_types[0].HasField("manufacturer")),
    ("capacity modulo 2^32 and LED True", "chassis-types",
     "capabilities:\n  deviceCapacity: 4294967297\n  hasNodeIdentLED: True\n",
     lambda req: req.chassis_types[0].capabilities.device_capacity == 1
     and req.chassis_types[0].capabilities.has_node_ident_led is True),
    ("hex capacity, LED yes left unset", "chassis-types",
     "capabilities:\n  deviceCapacity: 0x10\n  hasNodeIdentLED: yes\n",
     lambda req: req.chassis_types[0].capabilities.device_capacity == 16
     and not req.chassis_types[0].capabilities.HasField("has_node_ident_led")),
    ("visible True", "services-and-plans", 'id: "s"\nvisible: True\n',
     lambda req: req.services[0].visible is True),
    ("later key wins", "device-types", 'id: "a"\nid: "b"\n',
     lambda req: req.device_types[0].id == "b"),
    ("json read as yaml", "hat-types", '{"id": "h", "url": "u"}',
     lambda req: (req.hat_types[0].id, req.hat_types[0].url) == ("h", "u")),
    ("lambda description trimmed at the end", "lambda-trigger-types",
     'id: "l"\ndescription: |\n  two\n  lines\n',
     lambda req: req.lambda_trigger_types[0].description == "two\nlines"),
    ("utf-16 with a byte-order mark", "chassis-types",
     '\ufeffid: "wide \u00e9"\n'.encode("utf-16-le"),
     lambda req: req.chassis_types[0].id == "wide \u00e9"),
    ("utf-8 with a byte-order mark", "chassis-types", '\ufeffid: "bom"\n'.encode("utf-8"),
     lambda req: req.chassis_types[0].id == "bom"),
    # A key is its text, whatever its tag, and an anchor on it changes nothing.
    ("anchored tagged key", "chassis-types", '&a !!int model: "M"\nother: {*a : x}\n',
     lambda req: req.chassis_types[0].model == "M"),
]


@pytest.mark.parametrize("name,kind,content,check", ACCEPTED, ids=[c[0] for c in ACCEPTED])
def test_accepted_file(cli, fake_service, pb, tmp_path, name, kind, content, check):
    if kind == "services-and-plans":
        make_tree(tmp_path / "defs", {"plans/p.json": "{}"})
    r = import_one(cli, fake_service, tmp_path, kind, content)
    assert r.status == 0, r.stderr
    assert check(received(fake_service, pb))


# Files of the wrong shape: the error names the file and the key.
# (name, kind, file content, text the error holds)
WRONG_SHAPE = [
    ("bare number id", "chassis-types", "id: 123\n", "id"),
    ("null manufacturer", "chassis-types", "manufacturer:\n", "manufacturer"),
    ("quoted capacity", "chassis-types", 'capabilities:\n  deviceCapacity: "8"\n',
     "deviceCapacity"),
    ("visible yes", "services-and-plans", "visible: yes\n", "visible"),
    ("top level not a mapping", "device-types", "- a\n- b\n", ""),
    ("document-start marker only", "hat-types", "---\n", ""),
]

# The YAML reader's own errors pass up with their exact text.
# (name, kind, file content, diagnostic prefix of the error)
UNREADABLE = [
    ("empty file", "chassis-types", "", 'Error("EOF while parsing a value"'),
    ("comments only", "chassis-types", "# nothing\n", 'Error("EOF while parsing a value"'),
    ("two documents", "chassis-types", 'id: "a"\n---\nid: "b"\n',
     'Error("deserializing from YAML containing more than one document is not supported"'),
    ("syntax error", "chassis-types", "id: [unclosed\n", "Error("),
    ("nesting bomb", "chassis-types", "a: " + "[" * 100000 + "]" * 100000 + "\n",
     'Error("recursion limit exceeded"'),
    ("alias bomb", "chassis-types",
     'a: &a ["lol","lol","lol","lol","lol","lol","lol","lol","lol"]\n'
     + "".join(f"{chr(98 + i)}: &{chr(98 + i)} [{','.join(['*' + chr(97 + i)] * 9)}]\n"
               for i in range(9)),
     'Error("repetition limit exceeded"'),
    ("aliases of a large scalar", "chassis-types",
     "a: &a " + "x" * (1 << 20) + "\nb:\n" + "- *a\n" * 2000,
     'Error("repetition limit exceeded"'),
    ("neither utf-8 nor utf-16", "chassis-types", b'id: "\xff\xfe\xfd"\n', "Error("),
    ("alias of a tagged key as a value", "chassis-types", '&a !!int model: "M"\nid: *a\n',
     'Error("invalid value `model` for tag !!int", line: 2, column: 5)'),
]


def assert_ended_before_sending(r, fake_service):
    assert r.status == 1
    assert r.stdout == ""
    assert r.stderr.startswith("Error: ") and r.stderr.endswith("\n")
    assert r.stderr.count("\n") == 1, "nothing but the error"
    assert fake_service.calls == []


@pytest.mark.parametrize("name,kind,content,holds", WRONG_SHAPE, ids=[c[0] for c in WRONG_SHAPE])
def test_file_of_wrong_shape_is_named(cli, fake_service, tmp_path, name, kind, content, holds):
    r = import_one(cli, fake_service, tmp_path, kind, content, name="sub/bad.yaml")
    assert_ended_before_sending(r, fake_service)
    assert "sub/bad.yaml" in r.stderr, "the error names the file"
    assert holds in r.stderr


@pytest.mark.parametrize("name,kind,content,begins", UNREADABLE, ids=[c[0] for c in UNREADABLE])
def test_yaml_error_passes_up_unchanged(cli, fake_service, tmp_path, name, kind, content, begins):
    r = import_one(cli, fake_service, tmp_path, kind, content, name="sub/bad.yaml")
    assert_ended_before_sending(r, fake_service)
    assert r.stderr.startswith("Error: " + begins), r.stderr


def test_one_bad_file_among_good_ones_stops_everything(cli, fake_service, tmp_path):
    tree = {f"ok{i}.yaml": f'id: "ok{i}"\n' for i in range(5)}
    tree["bad.json"] = "{"
    root = make_tree(tmp_path / "defs", tree)
    r = run_import(cli, "chassis-types", root, service=fake_service)
    assert r.status == 1
    assert "Found files" not in r.stderr
    assert r.stderr.startswith('Error: Error(')
    assert fake_service.calls == []
