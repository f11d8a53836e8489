"""`logout` and the configuration file it reads and writes, including the home-directory lookup
and file-permission failures (run as an unprivileged user, since root ignores permissions)."""
import os
import pwd
import stat
import subprocess
from pathlib import Path

import pytest

from conftest import NOBODY, make_home, run_as, shared_dir  # noqa: F401 (a fixture)

LOGGED_OUT = "You are already logged out\n"
EMPTY_FILE = "api_key: ''\napi_url: null\n\n"


def store(cli, text):
    cli.config_path.parent.mkdir(parents=True, exist_ok=True)
    cli.config_path.write_text(text)


def os_error(code, kind, message):
    return f'Error: Os {{ code: {code}, kind: {kind}, message: "{message}" }}\n'


def test_logout_twice(cli):
    store(cli, "api_key: secret\napi_url: http://127.0.0.1:1\n")
    first = cli.run("logout")
    assert (first.status, first.stdout, first.stderr) == (0, "", f"API Key removed from {cli.config_path}\n")
    assert cli.config_path.read_text() == EMPTY_FILE
    second = cli.run("logout")
    assert (second.status, second.stdout, second.stderr) == (0, "", LOGGED_OUT)


def test_logout_ignores_the_options_before_it(cli):
    store(cli, "api_key: secret\n")
    r = cli.run("--api-key", "other", "--api-url", "http://x", "logout")
    assert r.status == 0
    assert cli.config_path.read_text() == EMPTY_FILE


def test_logout_without_a_file_creates_nothing(cli):
    r = cli.run("logout")
    assert (r.status, r.stderr) == (0, LOGGED_OUT)
    assert not (cli.home / ".keldra").exists()


@pytest.mark.parametrize("text", [
    "api_key: ''\napi_url: http://keep.example\n",  # empty key: the URL stays
    "api_key:\n",
    "api_key: [\n",                                  # not YAML: counts as empty, silently
    "api_url: http://only.example\n",                # no api_key
    "api_key: a\napi_key: b\n",                      # a duplicate key
])
def test_logout_leaves_a_file_without_a_key_alone(cli, text):
    store(cli, text)
    before = cli.config_path.stat().st_mtime_ns
    r = cli.run("logout")
    assert (r.status, r.stderr) == (0, LOGGED_OUT)
    assert cli.config_path.read_text() == text
    assert cli.config_path.stat().st_mtime_ns == before


def test_logout_keeps_other_files_and_leaves_no_temporary_ones(cli):
    store(cli, "api_key: k\n")
    (cli.home / ".keldra" / "notes").write_text("mine")
    assert cli.run("logout").status == 0
    assert sorted(p.name for p in (cli.home / ".keldra").iterdir()) == ["config", "notes"]


def test_saved_file_is_private(cli):
    store(cli, "api_key: k\n")
    cli.config_path.chmod(0o644)
    assert cli.run("logout").status == 0
    assert stat.S_IMODE(cli.config_path.stat().st_mode) == 0o600


def test_home_with_a_trailing_slash(cli):
    store(cli, "api_key: k\n")
    r = cli.run("logout", env={"HOME": str(cli.home) + "/"})
    assert r.stderr == f"API Key removed from {cli.home}/.keldra/config\n"


def test_home_that_does_not_exist(cli):
    missing = cli.home / "not" / "there"
    r = cli.run("logout", env={"HOME": str(missing)})
    assert (r.status, r.stderr) == (0, LOGGED_OUT)
    assert not (cli.home / "not").exists()


def test_keldra_being_a_file(cli):
    (cli.home / ".keldra").write_text("x")
    r = cli.run("logout")
    assert (r.status, r.stdout, r.stderr) == (1, "", os_error(20, "NotADirectory", "Not a directory"))


def test_config_being_a_directory(cli):
    cli.config_path.mkdir(parents=True)
    r = cli.run("logout")
    assert (r.status, r.stderr) == (0, LOGGED_OUT)


# --- As an unprivileged user -----------------------------------------------------------------

def unused_uid():
    for uid in range(54321, 60000):
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
    pytest.fail("no unused user id")


@pytest.mark.parametrize("home", [None, ""])
def test_no_home_directory_at_all(cli, shared_dir, home):
    # An account without a user-database entry and without HOME has no home directory.
    status, out, err = run_as(cli, shared_dir, unused_uid(), "logout", home=home)
    assert (status, out, err) == (1, "", 'Error: "Could not locate home dir"\n')


def test_empty_home_asks_the_user_database(cli, shared_dir):
    status, _, err = run_as(cli, shared_dir, NOBODY, "logout", home="")
    # Nobody's entry names a home without a configuration; without the lookup there would be
    # no home at all.
    assert (status, err) == (0, LOGGED_OUT)


def test_unreadable_config(cli, shared_dir):
    home = make_home(shared_dir, NOBODY)
    keldra = home / ".keldra"
    keldra.mkdir()
    (keldra / "config").write_text("api_key: k\n")
    for p in (keldra, keldra / "config"):
        os.chown(p, NOBODY, NOBODY)
    (keldra / "config").chmod(0)
    status, _, err = run_as(cli, shared_dir, NOBODY, "logout", home=home)
    assert (status, err) == (1, os_error(13, "PermissionDenied", "Permission denied"))


def test_unwritable_configuration_directory_keeps_the_file(cli, shared_dir):
    home = make_home(shared_dir, 0)
    keldra = home / ".keldra"
    keldra.mkdir(mode=0o755)
    (keldra / "config").write_text("api_key: k\napi_url: http://u\n")
    (keldra / "config").chmod(0o644)
    status, _, err = run_as(cli, shared_dir, NOBODY, "logout", home=home)
    assert (status, err) == (1, os_error(13, "PermissionDenied", "Permission denied"))
    assert (keldra / "config").read_text() == "api_key: k\napi_url: http://u\n"
    assert [p.name for p in keldra.iterdir()] == ["config"]


def test_unprivileged_logout_writes_its_own_private_file(cli, shared_dir):
    home = make_home(shared_dir, NOBODY, 0o700)
    keldra = home / ".keldra"
    keldra.mkdir()
    (keldra / "config").write_text("api_key: k\n")
    for p in (keldra, keldra / "config"):
        os.chown(p, NOBODY, NOBODY)
    status, _, err = run_as(cli, shared_dir, NOBODY, "logout", home=home)
    assert (status, err) == (0, f"API Key removed from {keldra / 'config'}\n")
    info = (keldra / "config").stat()
    assert (info.st_uid, stat.S_IMODE(info.st_mode)) == (NOBODY, 0o600)
    assert (keldra / "config").read_text() == EMPTY_FILE


# --- With login, which writes the file that logout clears ------------------------------------

def test_login_then_logout(cli, fake_service):
    r = cli.run("--api-key", "abc", "--api-url", fake_service.url, "login")
    assert (r.status, r.stderr) == (0, f"API Key written to {cli.config_path}\n")
    assert cli.config_path.read_text() == f"api_key: abc\napi_url: {fake_service.url}\n\n"
    assert stat.S_IMODE((cli.home / ".keldra").stat().st_mode) == 0o700
    assert stat.S_IMODE(cli.config_path.stat().st_mode) == 0o600
    r = cli.run("logout")
    assert (r.status, r.stderr) == (0, f"API Key removed from {cli.config_path}\n")
    assert cli.config_path.read_text() == EMPTY_FILE


@pytest.mark.parametrize("key", ["", "123", "true", "~", "with space", "a: b", "'quoted'", "#x"])
def test_stored_keys_read_back(cli, fake_service, key):
    assert cli.run("--api-key", key, "--api-url", fake_service.url, "login").status == 0
    # The next login proves the stored key again: the service sees exactly what was given.
    assert cli.run("login").status == 0
    assert [c.header("authorization") for c in fake_service.calls] == [f"Bearer {key}"] * 2


def test_login_with_an_unwritable_home(cli, shared_dir, fake_service):
    home = make_home(shared_dir, 0)
    status, _, err = run_as(cli, shared_dir, NOBODY, "--api-key", "k", "--api-url",
                            fake_service.url, "login", home=home)
    assert (status, err) == (1, os_error(13, "PermissionDenied", "Permission denied"))
    assert list(home.iterdir()) == []
