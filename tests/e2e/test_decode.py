"""A malformed reply from the service ends the command with status Internal and the decoder's
message naming where the reply broke; nothing of the reply is printed."""
import pytest

PREFIX = "failed to decode Protobuf message: "


def groups(field, depth):
    """`depth` undeclared groups with number `field`, nested inside one another."""
    return bytes([field << 3 | 3]) * depth + bytes([field << 3 | 4]) * depth


# (command words after the global options, method answered with `reply`, reply, description)
MALFORMED = [
    pytest.param(["redfishtool", "Chassis", "list"], "RedfishFindChasses",
                 bytes.fromhex("0a 02 68 00"),
                 "Chassis.depth_mm: RedfishFindChassesResponse.chasses: "
                 "invalid wire type: Varint (expected ThirtyTwoBit)", id="find-chasses"),
    pytest.param(["redfishtool", "Systems", "-I", "s1", "get"], "RedfishFindSystems",
                 bytes.fromhex("0a 07 d2 01 04 12 02 c3 28"),
                 "Action.allowable_values: ComputerSystem.actions: "
                 "RedfishFindSystemsResponse.computer_systems: "
                 "invalid string value: data is not UTF-8 encoded", id="find-systems"),
    pytest.param(["redfishtool", "Systems", "-I", "s1", "reset", "On"], "RedfishResetSystem",
                 b"\x00", "invalid tag value: 0", id="reset"),
    pytest.param(["redfishtool", "Chassis", "-I", "c1", "setAssetTag", "t"],
                 "RedfishSetChassisAssetTag", b"\x2c", "unexpected end group tag",
                 id="set-chassis-asset-tag"),
    pytest.param(["redfishtool", "Systems", "-I", "s1", "setAssetTag", "t"],
                 "RedfishSetSystemAssetTag", groups(5, 101), "recursion limit reached",
                 id="set-system-asset-tag"),
    pytest.param(["redfishtool", "Systems", "-I", "s1", "setIndicatorLed", "Lit"],
                 "RedfishSetSystemIndicatorLED", b"\x2b\x08\x01", "invalid varint",
                 id="set-indicator-led"),
    pytest.param(["login"], "Noop", b"\x0e", "invalid wire type value: 6", id="noop"),
]


@pytest.mark.parametrize("words, method, reply, description", MALFORMED)
def test_malformed_reply_ends_with_internal_status(cli, fake_service, words, method, reply,
                                                   description):
    fake_service.script(method, reply=reply)
    r = cli.run("--api-key", "k", "--api-url", fake_service.url, *words)
    message = (PREFIX + description).replace("\\", "\\\\").replace('"', '\\"')
    assert (r.status, r.stdout) == (1, "")
    assert r.stderr == f'Error: Status {{ code: Internal, message: "{message}", source: None }}\n'
    assert [c.path for c in fake_service.calls] == [f"/keldra.user.v1.User/{method}"]
    assert not cli.config_path.exists()


@pytest.mark.parametrize("words, method", [
    (["redfishtool", "Systems", "-I", "s1", "reset", "On"], "RedfishResetSystem"),
    (["redfishtool", "Chassis", "-I", "c1", "setAssetTag", "t"], "RedfishSetChassisAssetTag"),
])
def test_empty_response_with_undeclared_fields_succeeds(cli, fake_service, words, method):
    # Every wire type, a group holding fields among them: an empty record skips all of it.
    fake_service.script(method, reply=bytes.fromhex(
        "08 01 11 01 02 03 04 05 06 07 08 1a 01 ff 25 00 00 00 00 2b 08 01 12 00 2c"))
    r = cli.run("--api-key", "k", "--api-url", fake_service.url, *words)
    assert (r.status, r.stdout) == (0, "")
    assert "Error" not in r.stderr
