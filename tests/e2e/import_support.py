"""Helpers of the import tests: definition trees built from small tables, runs of
`keldra-cli import` against the fake service, and the request the service received."""
import os
from dataclasses import dataclass
from pathlib import Path
from typing import Dict, Union

KINDS = ("chassis-types", "device-types", "hat-types", "lambda-trigger-types",
         "services-and-plans")


@dataclass(frozen=True)
class Link:
    """A symbolic link to `target` (relative to the link's own folder, as ln -s takes it)."""
    target: str


@dataclass(frozen=True)
class Dir:
    """An empty directory."""


Entry = Union[str, bytes, Link, Dir]


def make_tree(root: Path, entries: Dict[str, Entry]) -> Path:
    """Creates `root` and each entry below it; texts are written as UTF-8, bytes as they are."""
    root.mkdir(parents=True, exist_ok=True)
    for rel, what in entries.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(what, Link):
            os.symlink(what.target, path)
        elif isinstance(what, Dir):
            path.mkdir(parents=True, exist_ok=True)
        elif isinstance(what, bytes):
            path.write_bytes(what)
        else:
            path.write_text(what, encoding="utf-8")
    return root


def chassis(ident: str) -> str:
    """A chassis type file whose id tells which file it came from."""
    return f'id: "{ident}"\n'


def listed(stderr: str):
    """The relative paths of the "  * " lines, in order."""
    return [line[4:] for line in stderr.splitlines() if line.startswith("  * ")]


def run_import(cli, kind, path, *flags, cwd=None, service=None):
    """Runs `import KIND [flags] PATH`, logged in to `service` when one is given."""
    if service is not None:
        cli.login_to(service.url, "test-key")
    return cli.run("import", kind, *flags, path, cwd=cwd)


def received(service, pb):
    """The ImportRequest of the one call the service received."""
    calls = service.calls
    assert [c.path for c in calls] == ["/keldra.user.v1.User/Import"]
    return pb.ImportRequest.FromString(calls[0].request)
