"""A request is kept as its records and one encoding: the encoding is sized once, its frame's
prefix goes out without a copy of the message, and what reading freed does not stay mapped
beside them. So a large import goes out under an address-space limit of twice its size plus
what the program needs to start (about 17 MiB), where a third copy would not fit."""
import subprocess

import pytest

from conftest import binary_path, memory_limit_honoured
from import_support import make_tree

pytestmark = pytest.mark.skipif(not memory_limit_honoured(), reason="no address-space limit here")

MIB = 1 << 20
COMMENT = "# " + "c" * 97 + "\n"


def plain_descriptions():
    return {f"s{n:02d}.yaml": f'id: "s{n:02d}"\ndescription: "{"d" * 2_000_000}"\n'
            for n in range(20)}


def aliased_description():
    # 30 aliases of a 1 MB text: the document's tree, freed once the records are made, is as
    # large as the request.
    body = ('id: "s"\ndescription: &d "' + "x" * 1_000_000 + '"\ncompatibleImages: ['
            + ", ".join(["*d"] * 30) + "]\n")
    return {"s.yaml": COMMENT * ((2_500_000 - len(body)) // len(COMMENT)) + body}


@pytest.mark.parametrize("files, encoded", [
    pytest.param(plain_descriptions(), 40_000_262, id="20 descriptions of 2 MB"),
    pytest.param(aliased_description(), 31_000_134, id="30 aliases of a 1 MB description"),
])
def test_a_large_request_fits_in_twice_its_size(cli, fake_service, tmp_path, files, encoded):
    root = make_tree(tmp_path / "svc", files)
    cli.login_to(fake_service.url, "k")
    limit = 17 * MIB + 2 * encoded + 16 * MIB  # the records, one encoding, and some room
    proc = subprocess.run(["prlimit", f"--as={limit}", binary_path(), "import",
                           "services-and-plans", "--dry-run", str(root)],
                          env=cli.env, capture_output=True, timeout=60)
    # The fake service takes messages of 4 MiB at most, and its refusal names the length our
    # prefix stated: the whole encoding was made, and its frame went out.
    assert proc.stderr.decode().endswith(
        f'message: "Received message larger than max ({encoded} vs. 4194304)", '
        'metadata: MetadataMap { headers: {"content-type": "application/grpc"} }, '
        'source: None }\n'), proc.stderr
