"""The configuration file holds the key and names the server it is sent to: what others may change
is refused, a linked file is written through its link, and no copy of a key is left behind."""
import os
import re
import stat
import subprocess
import time
from pathlib import Path

import pytest

from conftest import NOBODY, make_home, run_as, shared_dir  # noqa: F401 (a fixture)

EMPTY_FILE = "api_key: ''\napi_url: null\n\n"
OTHER_USER = 54321


def os_error(code, kind, message):
    return f'Error: Os {{ code: {code}, kind: {kind}, message: "{message}" }}\n'


def writable_error(path, fix=None):
    """Only the folder and the file the program makes, named themselves, are told a fix."""
    advice = f"; fix it with: {fix} {path}" if fix else ""
    return f'Error: "Refusing to use {path}: it is writable by group or others{advice}"\n'


def owner_error(path):
    return (f'Error: "Refusing to use {path}: it is owned by user id {OTHER_USER}, '
            f'but it must belong to you or root"\n')


def link_owner_error(path, owner=OTHER_USER):
    return (f'Error: "Refusing to use {path}: it is a symbolic link owned by user id {owner}, '
            f'but it must belong to you or root"\n')


def leads_error(link, target, what, leads="to"):
    """What is wrong with what a link leads to names the link and the place, and no fix."""
    return f'Error: "Refusing to use {link}: it leads {leads} {target}, which is {what}"\n'


WRITABLE = "writable by group or others"
OTHERS = f"owned by user id {OTHER_USER}, but it must belong to you or root"


def not_a_file_error(path, target):
    return leads_error(path, target, "not a regular file")


# --- Files and directories others may change --------------------------------------------------

def private_setup(home, url, user=NOBODY):
    """`home`/.keldra/config of `user`, private, holding a URL; also a linked variant's target."""
    keldra = home / ".keldra"
    keldra.mkdir(mode=0o700)
    config = keldra / "config"
    config.write_text(f"api_key: stored\napi_url: {url}\n")
    config.chmod(0o600)
    dotfiles = home / "dotfiles"
    dotfiles.mkdir(mode=0o700)
    for p in (keldra, config, dotfiles):
        os.chown(p, user, user)
    return keldra, config, dotfiles


def link_config(config, dotfiles, user=NOBODY):
    """Moves the file into `dotfiles` and leaves a link in its place; returns the moved file."""
    target = dotfiles / "config"
    config.rename(target)
    config.symlink_to(target)
    os.lchown(config, user, user)
    return target


def link_keldra(keldra, folder, user, owner, mode):
    """Moves the folder, with its file, to `folder` owned by `owner` with `mode`, and leaves a
    link of `user` in its place."""
    keldra.rename(folder)
    os.chown(folder, owner, owner)
    folder.chmod(mode)
    keldra.symlink_to(folder)
    os.lchown(keldra, user, user)
    return folder


# The unsafe modes: which of the two is changed, to what, and the fix the error names.
MODE_CHANGES = {
    "keldra world-writable": ("keldra", 0o777, "chmod 700"),
    "keldra group-writable": ("keldra", 0o770, "chmod 700"),
    "config world-writable": ("config", 0o666, "chmod 600"),
    "config group-writable": ("config", 0o620, "chmod 600"),
    # Shared by design, as /tmp is: making it private would break what others keep there.
    "keldra sticky and world-writable": ("keldra", 0o1777, None),
}

STICKY = 0o1777  # a folder like /tmp or /dev/shm, of root


def unsafe(name):
    """Makes one thing unsafe for `user`; returns the expected error."""
    def apply(keldra, config, dotfiles, user):
        home = keldra.parent
        if name in MODE_CHANGES:
            which, mode, fix = MODE_CHANGES[name]
            path = keldra if which == "keldra" else config
            path.chmod(mode)
            return writable_error(path, fix)
        if name == "keldra of root world-writable":
            # Root's to change, not the user's, unless the user is root.
            os.chown(keldra, 0, 0)
            keldra.chmod(0o777)
            return writable_error(keldra, "chmod 700" if user == 0 else None)
        if name == "keldra of another user":
            os.chown(keldra, OTHER_USER, OTHER_USER)
            return owner_error(keldra)
        if name == "config of another user":
            os.chown(config, OTHER_USER, OTHER_USER)
            config.chmod(0o644)
            return owner_error(config)
        if name == "config world-writable in a linked folder":
            real = link_keldra(keldra, home / "keldra.real", user, user, 0o700)
            (real / "config").chmod(0o666)
            return writable_error(config)
        if name == "keldra links to a shared folder":
            shared = link_keldra(keldra, home / "tmp", user, 0, STICKY)
            return leads_error(keldra, shared, WRITABLE)
        if name == "keldra links to a group-writable folder":
            folder = link_keldra(keldra, home / "keldra.real", user, user, 0o770)
            return leads_error(keldra, folder, WRITABLE)
        if name == "keldra links to a folder of another user":
            folder = link_keldra(keldra, home / "theirs", user, OTHER_USER, 0o755)
            return leads_error(keldra, folder, OTHERS)
        if name == "keldra links to /dev/null":
            config.unlink()
            keldra.rmdir()
            keldra.symlink_to("/dev/null")
            os.lchown(keldra, user, user)
            return leads_error(keldra, "/dev/null", "not a directory")
        if name == "config links below /dev/null":
            config.unlink()
            config.symlink_to("/dev/null/config")
            os.lchown(config, user, user)
            return leads_error(config, "/dev/null", "not a directory", "into")
        if name == "linked file's directory group-writable":
            link_config(config, dotfiles, user)
            dotfiles.chmod(0o770)
            return leads_error(config, dotfiles, WRITABLE, "into")
        if name == "config links into a shared folder":
            os.chown(dotfiles, 0, 0)
            dotfiles.chmod(STICKY)
            link_config(config, dotfiles, user)
            return leads_error(config, dotfiles, WRITABLE, "into")
        if name == "config links into a folder of another user":
            os.chown(dotfiles, OTHER_USER, OTHER_USER)
            dotfiles.chmod(0o755)
            link_config(config, dotfiles, user)
            return leads_error(config, dotfiles, OTHERS, "into")
        if name == "linked file world-writable":
            target = link_config(config, dotfiles, user)
            target.chmod(0o666)
            return leads_error(config, target, WRITABLE)
        if name == "linked file of another user":
            target = link_config(config, dotfiles, user)
            os.chown(target, OTHER_USER, OTHER_USER)
            target.chmod(0o644)
            return leads_error(config, target, OTHERS)
        if name == "keldra a link of another user":
            # The folder it leads to is private and the runner's own: only the link is not.
            keldra.rename(keldra.parent / "keldra.real")
            keldra.symlink_to("keldra.real")
            os.lchown(keldra, OTHER_USER, OTHER_USER)
            return link_owner_error(keldra)
        if name == "config a link of another user":
            link_config(config, dotfiles, user)
            os.lchown(config, OTHER_USER, OTHER_USER)
            return link_owner_error(config)
        if name in LEADS_TO:
            target = LEADS_TO[name](dotfiles / "thing", user)
            config.unlink()
            config.symlink_to(target)
            os.lchown(config, user, user)
            return not_a_file_error(config, target)
        raise AssertionError(name)
    return apply


def made(path, make, user):
    make(path)
    os.chown(path, user, user)
    return path


# What a linked configuration may lead to besides a regular file: each is refused, and none is
# read or replaced (a device anyone may write would be told to become private).
LEADS_TO = {
    "config links to /dev/null": lambda _, user: Path("/dev/null"),
    "config links to a directory": lambda p, user: made(p, lambda p: p.mkdir(mode=0o700), user),
    "config links to a FIFO": lambda p, user: made(p, lambda p: os.mkfifo(p, 0o600), user),
}

UNSAFE = [*MODE_CHANGES, "keldra of root world-writable", "keldra of another user",
          "config of another user", "config world-writable in a linked folder",
          "keldra links to a shared folder", "keldra links to a group-writable folder",
          "keldra links to a folder of another user", "keldra links to /dev/null",
          "config links below /dev/null",
          "linked file's directory group-writable", "config links into a shared folder",
          "config links into a folder of another user", "linked file world-writable",
          "linked file of another user", "keldra a link of another user",
          "config a link of another user", *LEADS_TO]

# Every command that reads the configuration, with what it writes before it gets there.
COMMANDS = {
    "login": (["--api-key", "SECRET", "login"], ""),
    "logout": (["logout"], ""),
    "import": (["import", "chassis-types", "{defs}"], "Found files: 1\n  * x.yaml\n"),
    "redfishtool": (["--api-key", "SECRET", "redfishtool", "Systems", "list"], ""),
}


def snapshot(root: Path):
    return sorted((str(p), p.lstat().st_mtime_ns, stat.S_IMODE(p.lstat().st_mode),
                   p.is_symlink() or not p.is_file() or p.read_bytes())
                  for p in root.rglob("*"))


# Root is held to the same rules: a chmod it is told to run reaches further.
@pytest.mark.parametrize("user", [NOBODY, 0], ids=["as nobody", "as root"])
@pytest.mark.parametrize("command", COMMANDS)
@pytest.mark.parametrize("name", UNSAFE)
def test_a_configuration_others_may_change_is_refused(cli, shared_dir, fake_service, name,
                                                      command, user):
    # fake_service stands for a server another user pointed the stored URL at.
    home = make_home(shared_dir, user, 0o700)
    keldra, config, dotfiles = private_setup(home, fake_service.url, user)
    expected = unsafe(name)(keldra, config, dotfiles, user)
    defs = shared_dir / "defs"
    defs.mkdir()
    (defs / "x.yaml").write_text('id: "x"\n')
    defs.chmod(0o755)
    before = snapshot(home)
    args, printed = COMMANDS[command]
    status, out, err = run_as(cli, shared_dir, user,
                              *[a.format(defs=defs) for a in args], home=home)
    assert (status, out, err) == (1, "", printed + expected)
    assert fake_service.calls == []
    assert snapshot(home) == before


def test_files_of_root_and_private_links_are_accepted(cli, shared_dir, fake_service):
    home = make_home(shared_dir, NOBODY, 0o700)
    keldra, config, dotfiles = private_setup(home, fake_service.url)
    target = link_config(config, dotfiles)
    for p in (target, dotfiles):  # readable by all, written by root only
        os.chown(p, 0, 0)
        p.chmod(0o755 if p.is_dir() else 0o644)
    status, _, err = run_as(cli, shared_dir, NOBODY, "--api-key", "k", "login", home=home)
    # The check let it through: the call was made, and only writing into root's file failed.
    assert [c.header("authorization") for c in fake_service.calls] == ["Bearer k"]
    assert (status, err) == (1, os_error(13, "PermissionDenied", "Permission denied"))


@pytest.mark.parametrize("link_owner", [NOBODY, 0], ids=["own link", "root's link"])
def test_a_private_folder_reached_through_a_link_of_the_user_or_root(cli, shared_dir,
                                                                     fake_service, link_owner):
    home = make_home(shared_dir, NOBODY, 0o700)
    keldra, config, _ = private_setup(home, fake_service.url)
    keldra.rename(home / "keldra.real")
    keldra.symlink_to("keldra.real")
    os.lchown(keldra, link_owner, link_owner)
    status, _, err = run_as(cli, shared_dir, NOBODY, "--api-key", "k", "login", home=home)
    assert (status, err) == (0, f"API Key written to {config}\n")
    written = (home / "keldra.real" / "config").read_text()
    assert written == f"api_key: k\napi_url: {fake_service.url}\n\n"
    assert keldra.is_symlink()


def test_a_link_of_another_user_does_not_lead_root_into_roots_folder(cli, tmp_path,
                                                                       fake_service):
    # Another user's link in a home that root runs with, into a folder of root's own: root would
    # write its key there and clear what looks like old temporary files.
    folder = tmp_path / "roots-folder"
    folder.mkdir(mode=0o700)
    stale = folder / ".config.Ab3xYz"
    stale.write_text("api_key: an-earlier-key\n")
    os.utime(stale, (time.time() - 3600, time.time() - 3600))
    link = cli.home / ".keldra"
    link.symlink_to(folder)
    os.lchown(link, NOBODY, NOBODY)
    for args in (["--api-key", "k", "--api-url", fake_service.url, "login"], ["logout"]):
        r = cli.run(*args)
        assert (r.status, r.stderr) == (1, link_owner_error(link, NOBODY))
    assert fake_service.calls == []
    assert sorted(p.name for p in folder.iterdir()) == [".config.Ab3xYz"]


def test_a_new_directory_is_private(cli, fake_service):
    assert cli.run("--api-key", "k", "--api-url", fake_service.url, "login").status == 0
    assert (cli.home / ".keldra").stat().st_mode & 0o777 == 0o700


# --- The fix as a command to paste ----------------------------------------------------------

# (id, the name of the folder HOME is in, whether the error can show a command that does exactly
# what it says). The error escapes quotes, backslashes and control characters, and the shell's
# escape for a single quote is a backslash: for those the fix is said in words.
FOLDER_NAMES = [
    ("plain", "plain", True),
    ("space", "sp ace", True),
    ("semicolon", "a;touch PWNED", True),
    ("command substitution", "$(touch PWNED)", True),
    ("backquote", "`touch PWNED`", True),
    ("ampersand", "a&touch PWNED&", True),
    ("single quote", "it's", False),
    ("double quote", 'a"b', False),
    ("newline", "a\ntouch PWNED", False),
]

# What is made unsafe, its mode, and the mode the fix gives it.
OPENED = {"keldra": (0o777, 0o700), "config": (0o666, 0o600)}


def tree(root: Path):
    """Every path below `root` with its mode and, for a file, its contents."""
    return {str(p.relative_to(root)): (stat.S_IMODE(p.lstat().st_mode),
                                       p.read_bytes() if p.is_file() else None)
            for p in root.rglob("*")}


def opened_home(root: Path, folder: str, which: str):
    """HOME in `root`/`folder` with its configuration, `which` of the two opened to others;
    returns HOME and the opened path."""
    home = root / folder
    keldra = home / ".keldra"
    keldra.mkdir(parents=True, mode=0o700)
    config = keldra / "config"
    config.write_text("api_key: stored\n")
    config.chmod(0o600)
    opened = keldra if which == "keldra" else config
    opened.chmod(OPENED[which][0])
    return home, opened


@pytest.mark.parametrize("which", OPENED)
@pytest.mark.parametrize("folder,pasteable", [c[1:] for c in FOLDER_NAMES],
                         ids=[c[0] for c in FOLDER_NAMES])
def test_the_fix_pasted_from_another_folder_does_exactly_what_it_says(cli, tmp_path, folder,
                                                                       pasteable, which):
    home, opened = opened_home(tmp_path / "homes", folder, which)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    r = cli.run("logout", env={"HOME": str(home)}, cwd=elsewhere)
    mode, fixed = OPENED[which]
    shown = str(opened).replace("\n", "\\n").replace('"', '\\"')
    refusal = f'Error: "Refusing to use {shown}: it is writable by group or others; '
    assert (r.status, r.stdout) == (1, "")
    if not pasteable:
        assert r.stderr == refusal + f'make it private to you (mode {fixed:o})"\n'
        return
    found = re.fullmatch(re.escape(refusal) + r'fix it with: (chmod [0-7]{3} .*)"\n', r.stderr)
    assert found, r.stderr
    before = tree(tmp_path)
    pasted = subprocess.run(["sh", "-c", found[1]], cwd=elsewhere, capture_output=True,
                            timeout=10)
    assert (pasted.returncode, pasted.stdout, pasted.stderr) == (0, b"", b"")
    # The mode of that one path changed, to the private one, and nothing else: no file made.
    rel = str(opened.relative_to(tmp_path))
    assert tree(tmp_path) == {**before, rel: (fixed, before[rel][1])}
    assert cli.run("logout", env={"HOME": str(home)}, cwd=elsewhere).status == 0


def test_a_relative_home_is_told_the_fix_in_words(cli, tmp_path):
    # A path that names something else from another folder is no command to paste.
    _, opened = opened_home(tmp_path, "rel", "keldra")
    r = cli.run("logout", env={"HOME": "rel"}, cwd=tmp_path)
    assert (r.status, r.stdout, r.stderr) == (
        1, "", 'Error: "Refusing to use rel/.keldra: it is writable by group or others; make it '
        'private to you (mode 700)"\n')
    assert stat.S_IMODE(opened.stat().st_mode) == 0o777


# --- A configuration file that is a symbolic link --------------------------------------------

# (name, links to make below HOME as {link: target}, the file the configuration ends in)
LINKED = [
    ("in the same directory", {".keldra/config": "config.real"}, ".keldra/config.real"),
    ("to another directory", {".keldra/config": "../dotfiles/keldra/config"},
     "dotfiles/keldra/config"),
    ("absolute", {".keldra/config": "{home}/dotfiles/keldra/config"}, "dotfiles/keldra/config"),
    ("through two links", {".keldra/config": "next", ".keldra/next": "../dotfiles/keldra/keys"},
     "dotfiles/keldra/keys"),
]


def make_links(home, links):
    (home / ".keldra").mkdir(mode=0o700)
    (home / "dotfiles" / "keldra").mkdir(parents=True, mode=0o700)
    for link, target in links.items():
        (home / link).symlink_to(target.format(home=home))


@pytest.mark.parametrize("existing", [True, False], ids=["existing", "dangling"])
@pytest.mark.parametrize("name,links,ends_in", LINKED, ids=[c[0] for c in LINKED])
def test_writes_go_through_the_link(cli, fake_service, name, links, ends_in, existing):
    make_links(cli.home, links)
    target = cli.home / ends_in
    if existing:
        target.write_text("api_key: old\n")
    neighbours = sorted(p.name for p in target.parent.iterdir())

    r = cli.run("--api-key", "k", "--api-url", fake_service.url, "login")
    assert (r.status, r.stderr) == (0, f"API Key written to {cli.config_path}\n")
    assert target.read_text() == f"api_key: k\napi_url: {fake_service.url}\n\n"
    assert target.stat().st_mode & 0o777 == 0o600
    r = cli.run("logout")
    assert (r.status, r.stderr) == (0, f"API Key removed from {cli.config_path}\n")
    assert target.read_text() == EMPTY_FILE

    for link, to in links.items():
        assert os.readlink(cli.home / link) == to.format(home=cli.home)
    # The file itself is all that was added: no temporary file is left beside it.
    assert sorted(p.name for p in target.parent.iterdir()) == sorted(
        set(neighbours) | {target.name})


def test_a_link_into_a_missing_directory_is_the_os_error(cli, fake_service):
    make_links(cli.home, {".keldra/config": "../nowhere/config"})
    r = cli.run("--api-key", "k", "--api-url", fake_service.url, "login")
    assert (r.status, r.stderr) == (1, os_error(2, "NotFound", "No such file or directory"))
    assert os.readlink(cli.config_path) == "../nowhere/config"
    assert not (cli.home / "nowhere").exists()


@pytest.mark.parametrize("args", [["logout"], ["--api-key", "k", "login"]])
def test_a_link_loop_is_the_os_error_and_changes_nothing(cli, fake_service, args):
    make_links(cli.home, {".keldra/config": "other", ".keldra/other": "config"})
    r = cli.run("--api-url", fake_service.url, *args)
    assert (r.status, r.stderr) == (1, os_error(40, "FilesystemLoop",
                                                "Too many levels of symbolic links"))
    assert fake_service.calls == []
    assert sorted(p.name for p in (cli.home / ".keldra").iterdir()) == ["config", "other"]
    assert os.readlink(cli.config_path) == "other"


# --- Temporary files of earlier saves ---------------------------------------------------------

# (name left in the directory of the file, age in seconds, whether the next save removes it)
LEFT_OVER = [
    (".config.Ab3xYz", 3600, True),     # a crashed save's, with an earlier key
    (".config.Ab3xYz", 0, False),        # may belong to a save running right now
    (".config.Ab3xY", 3600, False),      # not our pattern: one character short
    (".config.Ab3xYz0", 3600, False),    # one too many
    (".config.Ab-xYz", 3600, False),     # a character mkstemp never uses
    (".other.Ab3xYz", 3600, False),      # another file's
]


@pytest.mark.parametrize("linked", [False, True], ids=["plain", "linked"])
@pytest.mark.parametrize("entry,age,removed", LEFT_OVER)
def test_stale_temporary_files_are_removed_by_the_next_save(cli, entry, age, removed, linked):
    if linked:
        # The temporary files are made beside the file the link leads to, and named after it.
        make_links(cli.home, {".keldra/config": "../dotfiles/keldra/config"})
        folder = cli.home / "dotfiles" / "keldra"
    else:
        (cli.home / ".keldra").mkdir(mode=0o700)
        folder = cli.home / ".keldra"
    (folder / "config").write_text("api_key: new\n")
    left = folder / entry
    left.write_text("api_key: an-earlier-key\n")
    past = time.time() - age
    os.utime(left, (past, past))
    r = cli.run("logout")
    assert r.status == 0
    assert left.exists() != removed
