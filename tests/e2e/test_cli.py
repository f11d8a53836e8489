"""The command line as a user meets it: help, version and usage errors, with their stream and
exit status. None of these reads the configuration or connects anywhere."""
import os
import shutil
import subprocess

import pytest

from conftest import binary_path

TOP_HELP = """keldra-cli 1.5.0

USAGE:
    keldra-cli [OPTIONS] <SUBCOMMAND>

FLAGS:
    -h, --help       Prints help information
    -V, --version    Prints version information

OPTIONS:
        --api-key <api-key>    API Key used to authorize requests
        --api-url <api-url>    Customize the API URL

SUBCOMMANDS:
    help           Prints this message or the help of the given subcommand(s)
    import
    login
    logout
    redfishtool
"""

LOGIN_HELP = """keldra-cli-login 1.5.0

USAGE:
    keldra-cli login

FLAGS:
    -h, --help       Prints help information
    -V, --version    Prints version information
"""

IMPORT_HELP = """keldra-cli-import 1.5.0

USAGE:
    keldra-cli import <SUBCOMMAND>

FLAGS:
    -h, --help       Prints help information
    -V, --version    Prints version information

SUBCOMMANDS:
    chassis-types
    device-types
    hat-types
    help                    Prints this message or the help of the given subcommand(s)
    lambda-trigger-types
    services-and-plans
"""

CHASSIS_HELP = """keldra-cli-redfishtool-Chassis 1.5.0

USAGE:
    keldra-cli redfishtool Chassis [OPTIONS] <SUBCOMMAND>

FLAGS:
    -h, --help       Prints help information
    -V, --version    Prints version information

OPTIONS:
    -I, --Id <id>    Use <Id> to specify the collection member

SUBCOMMANDS:
    get            Get the Chassis object
    help           Prints this message or the help of the given subcommand(s)
    list           List information about the Chassis collection members (Id, URI, and AssetTag)
    setAssetTag    Set the chassis asset tag
"""

TOP_USAGE = "\n\nUSAGE:\n    keldra-cli [OPTIONS] <SUBCOMMAND>\n\nFor more information try --help\n"


def usage_error(message, usage="keldra-cli [OPTIONS] <SUBCOMMAND>"):
    return f"error: {message}\n\nUSAGE:\n    {usage}\n\nFor more information try --help\n"


FOUND = "Found argument '{}' which wasn't expected, or isn't valid in this context"

# (arguments, stream, exact text, exit status)
CASES = [
    ([], "stderr", TOP_HELP, 1),
    (["--api-key", "k"], "stderr", TOP_HELP, 1),
    (["--api-key", "login"], "stderr", TOP_HELP, 1),
    (["--help"], "stdout", TOP_HELP, 0),
    (["-h"], "stdout", TOP_HELP, 0),
    (["help"], "stdout", TOP_HELP, 0),
    (["--version"], "stdout", "keldra-cli 1.5.0\n", 0),
    (["-V"], "stdout", "keldra-cli 1.5.0\n", 0),
    (["help", "login"], "stdout", LOGIN_HELP, 0),
    (["login", "--help"], "stdout", LOGIN_HELP, 0),
    (["logout", "-V"], "stdout", "keldra-cli-logout 1.5.0\n", 0),
    (["import"], "stderr", IMPORT_HELP, 1),
    (["import", "--help"], "stdout", IMPORT_HELP, 0),
    (["import", "--version"], "stdout", "keldra-cli-import 1.5.0\n", 0),
    (["import", "hat-types", "-V"], "stdout", "keldra-cli-import-hat-types 1.5.0\n", 0),
    (["redfishtool", "Chassis"], "stderr", CHASSIS_HELP, 1),
    (["redfishtool", "Chassis", "--help"], "stdout", CHASSIS_HELP, 0),
    (["redfishtool", "help", "Chassis"], "stdout", CHASSIS_HELP, 0),
    (["redfishtool", "Systems", "get", "--version"], "stdout",
     "keldra-cli-redfishtool-Systems-get 1.5.0\n", 0),
    (["help", "nosuch"], "stderr",
     "error: The subcommand 'nosuch' wasn't recognized\n\nUSAGE:\n"
     "\tkeldra-cli help <subcommands>...\n\nFor more information try --help\n", 1),
    (["--api-key"], "stderr",
     usage_error("The argument '--api-key <api-key>' requires a value but none was supplied"), 1),
    (["--api-url", "u", "--api-key"], "stderr",
     usage_error("The argument '--api-key <api-key>' requires a value but none was supplied"), 1),
    (["redfishtool", "Systems", "--Id"], "stderr",
     usage_error("The argument '--Id <id>' requires a value but none was supplied",
                 "keldra-cli redfishtool Systems [OPTIONS] <SUBCOMMAND>"), 1),
    (["redfishtool", "Chassis", "get", "-M"], "stderr",
     usage_error("The argument '--Match <match-kv>' requires a value but none was supplied",
                 "keldra-cli redfishtool Chassis get [OPTIONS]"), 1),
    (["--api-key", "a", "--api-key", "b", "logout"], "stderr",
     usage_error("The argument '--api-key <api-key>' was provided more than once, "
                 "but cannot be used multiple times"), 1),
    (["--foo"], "stderr", usage_error(FOUND.format("--foo")), 1),
    (["--api-ky", "k", "login"], "stderr",
     usage_error(FOUND.format("--api-ky") + "\n\tDid you mean --api-key?"), 1),
    (["login", "--api-key", "k"], "stderr", usage_error(FOUND.format("--api-key"), "keldra-cli login"), 1),
    (["logn"], "stderr",
     usage_error("The subcommand 'logn' wasn't recognized\n\tDid you mean 'login'?\n\n"
                 "If you believe you received this message in error, try re-running with "
                 "'keldra-cli -- logn'"), 1),
    (["Login"], "stderr",
     usage_error("The subcommand 'Login' wasn't recognized\n\tDid you mean 'login'?\n\n"
                 "If you believe you received this message in error, try re-running with "
                 "'keldra-cli -- Login'"), 1),
    (["frobnicate"], "stderr", usage_error(FOUND.format("frobnicate")), 1),
    (["import", "hat-types"], "stderr",
     usage_error("The following required arguments were not provided:\n    <path>",
                 "keldra-cli import hat-types [FLAGS] <path>"), 1),
    (["import", "hat-types", "--dry-run", "--dry-run", "d"], "stderr",
     usage_error("The argument '--dry-run' was provided more than once, but cannot be used multiple times",
                 "keldra-cli import hat-types [FLAGS] <path>"), 1),
    (["redfishtool", "--Id", "x", "Chassis", "get"], "stderr",
     usage_error(FOUND.format("--Id") + "\n\tDid you mean to put '--Id' after the subcommand 'Chassis'?",
                 "keldra-cli redfishtool <SUBCOMMAND>"), 1),
    (["redfishtool", "Chassis", "get", "--Id", "c1"], "stderr",
     usage_error(FOUND.format("--Id"), "keldra-cli redfishtool Chassis get [OPTIONS]"), 1),
    (["redfishtool", "Chassis", "list", "--Match", "a:b"], "stderr",
     usage_error(FOUND.format("--Match"), "keldra-cli redfishtool Chassis list"), 1),
    (["redfishtool", "Systems", "setIndicatorLed"], "stderr",
     usage_error("The following required arguments were not provided:\n    <state>",
                 "keldra-cli redfishtool Systems setIndicatorLed <state>"), 1),
]


@pytest.mark.parametrize("args,stream,text,status", CASES, ids=lambda v: repr(v)[:40])
def test_parser_outcomes(cli, args, stream, text, status):
    r = cli.run(*args)
    assert (r.status, getattr(r, stream)) == (status, text)
    other = "stdout" if stream == "stderr" else "stderr"
    assert getattr(r, other) == ""


def test_parser_runs_before_the_configuration_is_read(cli):
    # A configuration that cannot even be opened does not disturb help, version or usage errors.
    (cli.home / ".keldra").write_text("not a directory")
    assert cli.run("--help").status == 0
    assert cli.run("logout", "--version").stdout == "keldra-cli-logout 1.5.0\n"
    assert cli.run("logout", "extra").stderr.startswith("error: Found argument 'extra'")


def run_program(cli, program, *args):
    """Runs `program` (a path, or bytes arguments) with the fixture's environment."""
    prefix = os.environ.get("KELDRA_RUNNER", "").split()
    return subprocess.run([*prefix, str(program), *args], env=cli.env, capture_output=True)


def test_names_follow_the_program_file(cli, tmp_path):
    renamed = tmp_path / "kc"
    shutil.copy(binary_path(), renamed)
    assert run_program(cli, renamed, "--version").stdout == b"keldra-cli 1.5.0\n"
    assert run_program(cli, renamed, "import", "--version").stdout == b"kc-import 1.5.0\n"
    assert b"USAGE:\n    kc [OPTIONS] <SUBCOMMAND>\n" in run_program(cli, renamed, "--bogus").stderr


def test_option_values_that_are_not_utf8_are_usage_errors(cli):
    r = run_program(cli, binary_path(), b"--api-key", b"\xff", b"logout")
    assert r.returncode == 1
    assert r.stderr.decode() == usage_error("Invalid UTF-8 was detected in one or more arguments")


# An option's value is the next word whatever it looks like: keys, ids and filters may begin
# with "-". (words after --api-url URL; the key sent; the find request's filter)
DASH_VALUES = [
    (["--api-key", "-k1", "redfishtool", "Systems", "--Id", "-5", "get"], "-k1", ("id", "-5")),
    (["--api-key", "--api-url", "redfishtool", "Systems", "-I", "--Id", "get"], "--api-url",
     ("id", "--Id")),
    (["--api-key", "k", "redfishtool", "Systems", "get", "--Match", "-a:b"], "k",
     ("query", {"-a": "b"})),
    (["--api-key", "k", "redfishtool", "Systems", "get", "-M", "--Match:-"], "k",
     ("query", {"--Match": "-"})),
]


@pytest.mark.parametrize("words,key,wanted", DASH_VALUES, ids=lambda v: repr(v)[:40])
def test_values_that_begin_with_a_dash_are_values(cli, fake_service, pb, words, key, wanted):
    response = pb.RedfishFindSystemsResponse()
    response.computer_systems.add().id = "x"
    fake_service.script("RedfishFindSystems", reply=response.SerializeToString())
    r = cli.run("--api-url", fake_service.url, *words)
    assert (r.status, r.stderr) == (0, "")
    [call] = fake_service.calls
    assert call.header("authorization") == f"Bearer {key}"
    request = pb.RedfishFindSystemsRequest.FromString(call.request)
    kind, value = wanted
    assert request.WhichOneof("filter") == kind
    assert (request.id if kind == "id" else dict(request.query.string_eq)) == value


def test_an_api_url_that_begins_with_a_dash_is_the_url(cli):
    r = cli.run("--api-key", "k", "--api-url", "-x", "login")
    assert r.status == 1
    assert 'ConnectError("invalid URL, scheme is missing")' in r.stderr
