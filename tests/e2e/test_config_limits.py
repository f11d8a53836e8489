"""A configuration file past the bounds of definition files (nesting depth, alias budget) does
not read as a Config: it counts as empty, and at once, although `login` reads it six times."""
import pytest
import yaml

LOGGED_OUT = "You are already logged out\n"
# A valid key and URL first: read as a Config, the file would be used.
STORED = "api_key: stored\napi_url: http://127.0.0.1:1\n"

# (name, what follows the key and URL)
PAST_THE_BOUNDS = [
    ("nested 100,000 deep", "x: " + "[" * 100_000 + "]" * 100_000 + "\n"),
    ("200,000 aliases of a 1 MiB text",
     "a: &k " + "x" * (1 << 20) + "\nb: [" + ", ".join(["*k"] * 200_000) + "]\n"),
    ("100,000 aliases of 15 empty mappings",
     "a: &k [" + ",".join(["{}"] * 15) + "]\nb: [" + ", ".join(["*k"] * 100_000) + "]\n"),
    ("1,000 aliases of a large text that replaced a value",
     "a: &k {k: 1, k: '" + "x" * 100_000 + "'}\nb: [" + ", ".join(["*k"] * 1000) + "]\n"),
    ("an alias of a deep value that replaced another",
     "a: &k {k: 1, k: " + "[" * 120 + "]" * 120 + "}\nb: " + "[" * 10 + "*k" + "]" * 10 + "\n"),
]
# Each run must end well before this; reading such a file once took a minute.
PROMPTLY = 20


@pytest.fixture(params=PAST_THE_BOUNDS, ids=[c[0] for c in PAST_THE_BOUNDS])
def hostile_config(request, cli):
    cli.config_path.parent.mkdir(parents=True, exist_ok=True)
    cli.config_path.write_text(STORED + request.param[1])
    return cli.config_path.read_bytes()


def test_logout_finds_nothing_stored(cli, hostile_config):
    r = cli.run("logout", timeout=PROMPTLY)
    assert (r.status, r.stdout, r.stderr) == (0, "", LOGGED_OUT)
    assert cli.config_path.read_bytes() == hostile_config


def test_login_stores_as_over_an_empty_file(cli, fake_service, hostile_config):
    r = cli.run("--api-key", "new", "--api-url", fake_service.url, "login", timeout=PROMPTLY)
    assert (r.status, r.stderr) == (0, f"API Key written to {cli.config_path}\n")
    [call] = fake_service.calls
    assert call.header("authorization") == "Bearer new"
    assert yaml.safe_load(cli.config_path.read_text()) == {"api_key": "new",
                                                           "api_url": fake_service.url}


# (name, what follows the key and URL)
WITHIN_THE_BOUNDS = [
    ("nested to the limit, a few aliases",
     "x: " + "[" * 127 + "]" * 127 + "\n"
     + "a: &k [" + ",".join(["{}"] * 15) + "]\nb: [*k, *k, *k]\n"),
    # An alias repeats its node as it was read: what was left out or replaced is no part of it.
    ("1,000 aliases of a mapping whose large key was left out",
     "a: &k {? ['" + "x" * 100_000 + "'] : v, k: 1}\nb: [" + ", ".join(["*k"] * 1000) + "]\n"),
    ("1,000 aliases of what replaced a large text",
     "a: &k {k: '" + "x" * 100_000 + "', k: 1}\nb: [" + ", ".join(["*k"] * 1000) + "]\n"),
    ("an alias of a mapping whose deep key was left out",
     "a: &k {? " + "[" * 120 + "]" * 120 + " : v, k: 1}\nb: " + "[" * 100 + "*k" + "]" * 100
     + "\n"),
]


@pytest.mark.parametrize("rest", [c[1] for c in WITHIN_THE_BOUNDS],
                         ids=[c[0] for c in WITHIN_THE_BOUNDS])
def test_within_the_bounds_the_file_is_used(cli, rest):
    cli.config_path.parent.mkdir(parents=True, exist_ok=True)
    cli.config_path.write_text(STORED + rest)
    r = cli.run("logout", timeout=PROMPTLY)
    assert (r.status, r.stderr) == (0, f"API Key removed from {cli.config_path}\n")
