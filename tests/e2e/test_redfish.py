"""redfishtool Chassis and Systems end to end against the scripted fake service: the exact
output streams, the exit status and the request records the service received."""
import pytest

KINDS = {
    "Chassis": dict(method="RedfishFindChasses", request="RedfishFindChassesRequest",
                    response="RedfishFindChassesResponse", records="chasses",
                    header="# Chassis Resource:\n", prefix="/redfish/v1/Chassis/"),
    "Systems": dict(method="RedfishFindSystems", request="RedfishFindSystemsRequest",
                    response="RedfishFindSystemsResponse", records="computer_systems",
                    header="# Systems Resource:\n", prefix="/redfish/v1/Systems/"),
}


def runner(cli, url):
    def run(*args):
        return cli.run("--api-key", "k", "--api-url", url, "redfishtool", *args)
    return run


@pytest.fixture
def tool(cli, fake_service):
    """Runs `keldra-cli redfishtool ARGS` against the fake service."""
    return runner(cli, fake_service.url)


@pytest.fixture
def offline_tool(cli):
    """Runs `keldra-cli redfishtool ARGS` against a port where nothing listens: any attempt to
    connect would end in a transport error instead of the operation's own message."""
    return runner(cli, "http://127.0.0.1:1")


def reply_with(pb, fake_service, kind, *records):
    """Scripts the find call of `kind` to answer with records given as field dicts."""
    k = KINDS[kind]
    response = getattr(pb, k["response"])()
    for fields in records:
        record = getattr(response, k["records"]).add()
        for name, value in fields.items():
            if isinstance(value, dict):
                getattr(record, name).SetInParent()
                for sub, v in value.items():
                    setattr(getattr(record, name), sub, v)
            else:
                setattr(record, name, value)
    fake_service.script(k["method"], reply=response.SerializeToString())


def only_call(pb, fake_service, request_type):
    calls = fake_service.calls
    assert len(calls) == 1
    return calls[0].path, getattr(pb, request_type).FromString(calls[0].request)


def assert_failed_quietly(r, stderr):
    assert (r.status, r.stdout, r.stderr) == (1, "", stderr)


@pytest.mark.parametrize("args", [
    ["Systems", "list"],
    ["Chassis", "-I", "c1", "setAssetTag", "t"],
])
def test_operations_use_the_configured_service_and_key(cli, fake_service, args):
    cli.login_to(fake_service.url, "stored-key")
    r = cli.run("redfishtool", *args)
    assert r.status == 0
    assert fake_service.calls[0].header("authorization") == "Bearer stored-key"


# --- get ---------------------------------------------------------------------------------

SYSTEM_S1 = (
    "#\n"
    "# Systems Resource:\n"
    "{\n"
    '  "@odata.id": "/redfish/v1/Systems/s1",\n'
    '  "@odata.type": "#ComputerSystem.v1_14_0.ComputerSystem",\n'
    '  "Id": "s1",\n'
    '  "Links": {\n'
    '    "Chassis": [\n'
    "      {\n"
    '        "@odata.id": "c7"\n'
    "      }\n"
    "    ]\n"
    "  },\n"
    '  "MemorySummary": {\n'
    '    "TotalSystemMemoryGiB": 64\n'
    "  },\n"
    '  "Product": "Keldra Agent"\n'
    "}\n"
)


def test_get_system_by_id(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems",
               dict(id="s1", chassis_id="c7", memory_summary=dict(total_system_memory_gib=64)))
    r = tool("Systems", "--Id", "s1", "get")
    assert (r.status, r.stdout, r.stderr) == (0, SYSTEM_S1, "")
    path, request = only_call(pb, fake_service, "RedfishFindSystemsRequest")
    assert path == "/keldra.user.v1.User/RedfishFindSystems"
    assert request.WhichOneof("filter") == "id" and request.id == "s1"
    assert len(request.projection) == 0


def test_get_chassis_by_id_with_every_member(tool, pb, fake_service):
    reply_with(pb, fake_service, "Chassis",
               dict(id='r"1\\x', name="Rack", asset_tag="", depth_mm=float("nan"), width_mm=19.0,
                    weight_kg=0.1, hot_pluggable=False, tainted=True, facility_id="f",
                    oem_json='{"b": [1, 2.50, -0], "a": {"y": null, "x": "\\u00e9\\n"}}'))
    r = tool("Chassis", "-I", "r1", "get")
    assert (r.status, r.stderr) == (0, "")
    assert r.stdout == (
        "#\n"
        "# Chassis Resource:\n"
        "{\n"
        '  "@odata.id": "/redfish/v1/Chassis/r\\"1\\\\x",\n'
        '  "@odata.type": "#Chassis.v1_21_0.Chassis",\n'
        '  "AssetTag": "",\n'
        '  "DepthMM": null,\n'
        '  "HotPluggable": false,\n'
        '  "Id": "r\\"1\\\\x",\n'
        '  "Name": "Rack",\n'
        '  "Oem": {\n'
        '    "a": {\n'
        '      "x": "\u00e9\\n",\n'
        '      "y": null\n'
        "    },\n"
        '    "b": [\n'
        "      1,\n"
        "      2.5,\n"
        "      -0.0\n"
        "    ]\n"
        "  },\n"
        '  "Product": "Keldra Agent",\n'
        '  "WeightKG": 0.10000000149011612,\n'
        '  "WidthMM": 19.0\n'
        "}\n"
    )


@pytest.mark.parametrize("kind", KINDS)
def test_get_only_id_documents(tool, pb, fake_service, kind):
    reply_with(pb, fake_service, kind, dict(id="x"))
    r = tool(kind, "-I", "x", "get")
    links = '  "Links": {},\n' if kind == "Systems" else ""
    rtype = "#ComputerSystem.v1_14_0.ComputerSystem" if kind == "Systems" else "#Chassis.v1_21_0.Chassis"
    assert r.stdout == (
        "#\n" + KINDS[kind]["header"] + "{\n"
        f'  "@odata.id": "{KINDS[kind]["prefix"]}x",\n'
        f'  "@odata.type": "{rtype}",\n'
        '  "Id": "x",\n' + links +
        '  "Product": "Keldra Agent"\n'
        "}\n")


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("match_kv, prop, value, wire", [
    ("AssetTag:R1-07", "AssetTag", "R1-07", None),
    ("a:b:c", "a", "b", "32 08 12 06 0a 01 61 12 01 62"),
    # An empty property or value is left out of the map entry.
    ("a:", "a", "", "32 05 12 03 0a 01 61"),
    (":b", "", "b", "32 05 12 03 12 01 62"),
    (":", "", "", "32 02 12 00"),
])
def test_get_by_match_sends_one_string_eq_entry(tool, pb, fake_service, kind, match_kv, prop,
                                                value, wire):
    reply_with(pb, fake_service, kind, dict(id="m1"))
    r = tool(kind, "get", "--Match", match_kv)
    assert (r.status, r.stderr) == (0, "")
    assert r.stdout.startswith("#\n" + KINDS[kind]["header"] + "{\n")
    if wire is not None:
        assert fake_service.calls[0].request == bytes.fromhex(wire)
    _, request = only_call(pb, fake_service, KINDS[kind]["request"])
    assert request.WhichOneof("filter") == "query"
    assert dict(request.query.string_eq) == {prop: value}
    assert not request.query.bool_eq and not request.query.float_eq and not request.query.int_eq


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("args, message", [
    (["get"], "Error: no filter supplied\n"),
    (["get", "-M", "abc"], "Error: no colon-separated key-value pair provided\n"),
    (["get", "--Match="], "Error: no colon-separated key-value pair provided\n"),
])
def test_get_filter_errors_come_before_any_connection(offline_tool, kind, args, message):
    assert_failed_quietly(offline_tool(kind, *args), message)


def test_get_id_wins_over_a_match_without_colon(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems", dict(id="s1"))
    r = tool("Systems", "-I", "s1", "get", "-M", "no colon")
    assert r.status == 0
    _, request = only_call(pb, fake_service, "RedfishFindSystemsRequest")
    assert request.WhichOneof("filter") == "id" and request.id == "s1"


def test_get_empty_id_is_sent(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems", dict(id=""))
    r = tool("Systems", "--Id", "", "get")
    assert r.status == 0
    assert fake_service.calls[0].request == b"\x1a\x00"


def test_get_prints_only_the_first_of_three_records(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems",
               dict(id="s1", chassis_id="c7", memory_summary=dict(total_system_memory_gib=64)),
               dict(id="s2"), dict(id="s3", oem_json="not json"))
    r = tool("Systems", "get", "-M", "x:y")
    assert (r.status, r.stdout, r.stderr) == (0, SYSTEM_S1, "")


@pytest.mark.parametrize("kind", KINDS)
def test_get_without_match_in_reply(tool, pb, fake_service, kind):
    reply_with(pb, fake_service, kind)
    assert_failed_quietly(tool(kind, "-I", "nope", "get"), "Error: no match found in collection\n")


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("oem, diagnostic", [
    ("", 'Error("EOF while parsing a value", line: 1, column: 0)'),
    ("null", 'Error("invalid type: null, expected a map", line: 1, column: 4)'),
    ("[1]", 'Error("invalid type: sequence, expected a map", line: 1, column: 0)'),
    ('"s"', 'Error("invalid type: string \\"s\\", expected a map", line: 1, column: 3)'),
    ("1.5", 'Error("invalid type: floating point `1.5`, expected a map", line: 1, column: 3)'),
    ("{}\n x", 'Error("trailing characters", line: 2, column: 2)'),
])
def test_get_with_bad_oem_json_prints_nothing(tool, pb, fake_service, kind, oem, diagnostic):
    reply_with(pb, fake_service, kind, dict(id="x", oem_json=oem))
    assert_failed_quietly(tool(kind, "-I", "x", "get"), f"Error: {diagnostic}\n")


@pytest.mark.parametrize("kind", KINDS)
def test_get_failed_call_prints_only_the_error(tool, fake_service, kind):
    fake_service.script(KINDS[kind]["method"], reply=None, code=5, message="gone")
    r = tool(kind, "-I", "x", "get")
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr.startswith("Error: Status { code: NotFound, message: \"gone\"")
    assert r.stderr.count("\n") == 1


# --- list --------------------------------------------------------------------------------

CHASSIS_LIST = (
    "{\n"
    '  "Members": [\n'
    "    {\n"
    '      "@odata.id": "/redfish/v1/Chassis/c1",\n'
    '      "AssetTag": "R1",\n'
    '      "Id": "c1"\n'
    "    },\n"
    "    {\n"
    '      "@odata.id": "/redfish/v1/Chassis/c2",\n'
    '      "Id": "c2"\n'
    "    }\n"
    "  ],\n"
    '  "Members@odata.count": 2,\n'
    '  "Name": "Chassis Collection",\n'
    '  "_Path": "/redfish/v1/Chassis"\n'
    "}\n"
)


@pytest.mark.parametrize("id_args", [[], ["--Id", "ignored"]])
def test_list_chassis(tool, pb, fake_service, id_args):
    reply_with(pb, fake_service, "Chassis", dict(id="c1", asset_tag="R1", name="n"), dict(id="c2"))
    r = tool("Chassis", *id_args, "list")
    assert (r.status, r.stdout, r.stderr) == (0, CHASSIS_LIST, "")
    path, request = only_call(pb, fake_service, "RedfishFindChassesRequest")
    assert path == "/keldra.user.v1.User/RedfishFindChasses"
    assert request.WhichOneof("filter") == "all" and request.all
    assert dict(request.projection) == {"_id": True, "AssetTag": True}


def test_list_empty_systems(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems")
    r = tool("Systems", "list")
    assert (r.status, r.stderr) == (0, "")
    assert r.stdout == (
        "{\n"
        '  "Members": [],\n'
        '  "Members@odata.count": 0,\n'
        '  "Name": "Computer System Collection",\n'
        '  "_Path": "/redfish/v1/Systems"\n'
        "}\n")
    _, request = only_call(pb, fake_service, "RedfishFindSystemsRequest")
    assert request.all and dict(request.projection) == {"_id": True, "AssetTag": True}


def test_list_escapes_ids_and_keeps_reply_order(tool, pb, fake_service):
    reply_with(pb, fake_service, "Systems", dict(id='z"\\'), dict(id="a", asset_tag=""),
               dict(id="a", asset_tag=""))
    r = tool("Systems", "list")
    assert r.status == 0
    member = '    {\n      "@odata.id": "/redfish/v1/Systems/a",\n      "AssetTag": "",\n' \
             '      "Id": "a"\n    }'
    assert r.stdout.startswith(
        '{\n  "Members": [\n    {\n'
        '      "@odata.id": "/redfish/v1/Systems/z\\"\\\\",\n'
        '      "Id": "z\\"\\\\"\n    },\n' + member + ",\n" + member + "\n  ],\n"
        '  "Members@odata.count": 3,\n')


@pytest.mark.parametrize("kind", KINDS)
def test_list_failed_call_prints_only_the_error(tool, fake_service, kind):
    fake_service.script(KINDS[kind]["method"], reply=None, code=14, message="down")
    r = tool(kind, "list")
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr.startswith("Error: Status { code: Unavailable")


# --- write operations --------------------------------------------------------------------

SET_ASSET_TAG = {
    "Chassis": ("RedfishSetChassisAssetTag", "RedfishSetChassisAssetTagRequest"),
    "Systems": ("RedfishSetSystemAssetTag", "RedfishSetSystemAssetTagRequest"),
}


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("tag", ["R1-07", "with space", ""])
def test_set_asset_tag(tool, pb, fake_service, kind, tag):
    method, request_type = SET_ASSET_TAG[kind]
    r = tool(kind, "-I", "m1", "setAssetTag", tag)
    assert (r.status, r.stdout, r.stderr) == (0, "", "Asset tag has been set\n")
    path, request = only_call(pb, fake_service, request_type)
    assert path == f"/keldra.user.v1.User/{method}"
    assert (request.id, request.asset_tag) == ("m1", tag)


RESET_TYPES = ["ForceOff", "ForceOn", "ForceRestart", "GracefulRestart", "GracefulShutdown",
               "Nmi", "On", "Pause", "PowerCycle", "PushPowerButton", "Resume", "Suspend"]


@pytest.mark.parametrize("value, name", enumerate(RESET_TYPES))
def test_reset_sends_the_named_type_and_prints_nothing(tool, pb, fake_service, value, name):
    r = tool("Systems", "-I", "s1", "reset", name)
    assert (r.status, r.stdout, r.stderr) == (0, "", "")
    path, request = only_call(pb, fake_service, "RedfishResetSystemRequest")
    assert path == "/keldra.user.v1.User/RedfishResetSystem"
    assert (request.id, request.reset_type) == ("s1", value)
    assert pb.ResetType.Name(value) == "RT_" + name
    if value == 0:  # the default value is not written
        assert fake_service.calls[0].request == b"\x0a\x02s1"


@pytest.mark.parametrize("value, name", enumerate(["Blinking", "Lit", "Off"]))
def test_set_indicator_led(tool, pb, fake_service, value, name):
    r = tool("Systems", "--Id", "", "setIndicatorLed", name)
    assert (r.status, r.stdout, r.stderr) == (0, "", f"Indicator LED has been set to {name}\n")
    path, request = only_call(pb, fake_service, "RedfishSetSystemIndicatorLEDRequest")
    assert path == "/keldra.user.v1.User/RedfishSetSystemIndicatorLED"
    assert (request.id, request.indicator_led) == ("", value)


@pytest.mark.parametrize("args, message", [
    (["reset", "on"], "Invalid reset type\n"),
    (["reset", "ON"], "Invalid reset type\n"),
    (["reset", " On"], "Invalid reset type\n"),
    (["reset", "On "], "Invalid reset type\n"),
    (["reset", "RT_On"], "Invalid reset type\n"),
    (["reset", ""], "Invalid reset type\n"),
    (["setIndicatorLed", "lit"], "Invalid indicator LED state\n"),
    (["setIndicatorLed", "ILED_Lit"], "Invalid indicator LED state\n"),
    (["setIndicatorLed", "Lit "], "Invalid indicator LED state\n"),
])
def test_invalid_names_end_before_any_connection(offline_tool, args, message):
    assert_failed_quietly(offline_tool("Systems", "-I", "s1", *args), message)


@pytest.mark.parametrize("args", [
    ["Systems", "reset", "NoSuchType"],
    ["Systems", "setIndicatorLed", "NoSuchState"],
    ["Systems", "setAssetTag", "t"],
    ["Chassis", "setAssetTag", "t"],
])
def test_missing_id_is_reported_first(offline_tool, args):
    assert_failed_quietly(offline_tool(*args), "An id arg is required\n")


@pytest.mark.parametrize("args, method", [
    (["Chassis", "-I", "c1", "setAssetTag", "t"], "RedfishSetChassisAssetTag"),
    (["Systems", "-I", "s1", "setAssetTag", "t"], "RedfishSetSystemAssetTag"),
    (["Systems", "-I", "s1", "setIndicatorLed", "Lit"], "RedfishSetSystemIndicatorLED"),
    (["Systems", "-I", "s1", "reset", "On"], "RedfishResetSystem"),
])
def test_failed_write_prints_no_confirmation(tool, fake_service, args, method):
    fake_service.script(method, reply=None, code=7, message="denied")
    r = tool(*args)
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr.startswith("Error: Status { code: PermissionDenied, message: \"denied\"")
    assert r.stderr.count("\n") == 1


# --- replies that do not read --------------------------------------------------------------

@pytest.mark.parametrize("kind, record, path", [
    ("Chassis", b"\x68\x01", "Chassis.depth_mm: RedfishFindChassesResponse.chasses"),
    ("Systems", b"\x0a\x01\xff", "ComputerSystem.id: RedfishFindSystemsResponse.computer_systems"),
])
@pytest.mark.parametrize("operation", [["-I", "x", "get"], ["list"]])
def test_reply_that_does_not_read_prints_nothing(tool, fake_service, kind, record, path,
                                                 operation):
    fake_service.script(KINDS[kind]["method"], reply=b"\x0a" + bytes([len(record)]) + record)
    r = tool(kind, *operation)
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr.startswith(
        f'Error: Status {{ code: Internal, message: "failed to decode Protobuf message: {path}: ')
