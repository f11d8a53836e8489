"""TLS: trusted roots from SSL_CERT_FILE, chain and host-name checks, SNI and ALPN."""
import pytest

from fake_service import FakeService
from h2_server import H2Server, grpc_reply
from tls import make_certs

KEY = "k-123"
TRANSPORT = "Error: Error { kind: Transport, source: Some("


def login(cli, url, ca_file, **env):
    return cli.run("--api-key", KEY, "--api-url", url, "login", timeout=20,
                   env={"SSL_CERT_FILE": str(ca_file), **env})


@pytest.fixture
def h2_tls(test_certs):
    """A raw HTTP/2 server over TLS with the test certificate; options as for H2Server."""
    servers = []

    def start(**options):
        server = H2Server(lambda r: grpc_reply(r, b""), certs=options.pop("certs", test_certs),
                          **options)
        servers.append(server)
        return server
    yield start
    for server in servers:
        server.stop()


def test_login_over_tls(cli, tls_service):
    r = login(cli, tls_service.url, tls_service.ca_file)
    assert r.status == 0, r.stderr
    assert tls_service.calls[0].header("authorization") == f"Bearer {KEY}"


def test_scheme_in_capitals_is_secured_too(cli, tls_service):
    url = tls_service.url.replace("https://", "HTTPS://")
    r = login(cli, url, tls_service.ca_file)
    assert r.status == 0, r.stderr


def test_sni_for_names_not_for_addresses(cli, h2_tls, test_certs):
    server = h2_tls()
    assert login(cli, f"https://localhost:{server.port}", test_certs.ca_file).status == 0
    cli.config_path.unlink()  # else the stored URL wins
    assert login(cli, server.url, test_certs.ca_file).status == 0
    assert server.server_names == ["localhost", None]
    assert server.requests[0].header(":scheme") == b"https"


def test_untrusted_server(cli, tls_service, tmp_path):
    stranger = make_certs(tmp_path / "stranger")
    r = login(cli, tls_service.url, stranger.ca_file)
    assert r.status == 1
    assert r.stderr == TRANSPORT + 'InvalidCertificate("unable to get local issuer certificate")) }\n'
    assert tls_service.calls == []


@pytest.mark.parametrize("host,why", [
    ("localhost", "hostname mismatch"),
    ("127.0.0.1", "IP address mismatch"),
])
def test_certificate_for_another_host(cli, h2_tls, tmp_path, host, why):
    other = make_certs(tmp_path / "other", san="DNS:other.example")
    server = h2_tls(certs=other)
    r = login(cli, f"https://{host}:{server.port}", other.ca_file)
    assert r.status == 1
    assert r.stderr == TRANSPORT + f'InvalidCertificate("{why}")) }}\n'
    assert server.requests == []


def test_server_not_selecting_h2(cli, h2_tls, test_certs):
    server = h2_tls(alpn=("http/1.1",))
    r = login(cli, server.url, test_certs.ca_file)
    assert r.status == 1
    assert r.stderr == TRANSPORT + '"HTTP/2 was not negotiated.") }\n'


def test_missing_bundle_fails_before_connecting(cli, h2_tls, tmp_path):
    server = h2_tls()
    cli.login_to(server.url, "old")
    before = cli.config_path.read_bytes()
    r = login(cli, server.url, tmp_path / "missing.pem")
    assert r.status == 1
    assert r.stderr == TRANSPORT + ('Os { code: 2, kind: NotFound, '
                                    'message: "No such file or directory" }) }\n')
    assert server.connections == 0
    assert cli.config_path.read_bytes() == before


def test_bundle_that_is_not_pem(cli, h2_tls, tmp_path):
    server = h2_tls()
    bundle = tmp_path / "broken.pem"
    bundle.write_text("-----BEGIN CERTIFICATE-----\nMIIB\n")
    r = login(cli, server.url, bundle)
    assert r.status == 1
    assert r.stderr == TRANSPORT + f'"Could not load PEM file \\"{bundle}\\"") }}\n'
    assert server.connections == 0


def test_unparsable_certificates_are_skipped(cli, tls_service, tmp_path):
    bundle = tmp_path / "bundle.pem"
    junk = "-----BEGIN CERTIFICATE-----\naGVsbG8gd29ybGQ=\n-----END CERTIFICATE-----\n"
    bundle.write_text(junk + tls_service.ca_file.read_text())
    r = login(cli, tls_service.url, bundle)
    assert r.status == 0, r.stderr


def test_https_prefix_loads_roots_even_for_another_scheme(cli, fake_service, tmp_path):
    r = login(cli, f"httpsx://127.0.0.1:{fake_service.port}", tmp_path / "missing.pem")
    assert r.status == 1
    assert "kind: NotFound" in r.stderr
    assert fake_service.calls == []


def test_capitals_without_roots_cannot_be_secured(cli, tls_service, tmp_path):
    url = tls_service.url.replace("https://", "HTTPS://")
    r = login(cli, url, tmp_path / "missing.pem")
    assert r.status == 1
    assert r.stderr.startswith(
        TRANSPORT + 'ConnectError("Connecting to HTTPS without TLS enabled", Os { code: 2, ')


def test_plain_client_against_tls_server(cli, tls_service):
    r = login(cli, tls_service.url.replace("https://", "http://"), tls_service.ca_file)
    assert r.status == 1
    assert r.stderr.startswith(TRANSPORT)


@pytest.fixture(scope="module")
def chain(tmp_path_factory):
    from tls import make_chain
    return make_chain(tmp_path_factory.mktemp("chain"))


@pytest.mark.parametrize("trusted", ["root", "intermediate", "both"])
def test_any_certificate_of_the_bundle_is_an_anchor(cli, h2_tls, chain, tmp_path, trusted):
    bundle = tmp_path / "bundle.pem"
    files = {"root": [chain.root_file], "intermediate": [chain.intermediate_file],
             "both": [chain.intermediate_file, chain.root_file]}[trusted]
    bundle.write_bytes(b"".join(f.read_bytes() for f in files))
    server = h2_tls(certs=chain.certs)
    r = login(cli, f"https://localhost:{server.port}", bundle)
    assert r.status == 0, r.stderr


@pytest.mark.parametrize("host,why", [
    ("localhost", "hostname mismatch"),
    ("127.0.0.1", "IP address mismatch"),
])
def test_intermediate_anchor_still_checks_the_host(cli, h2_tls, tmp_path, host, why):
    from tls import make_chain
    other = make_chain(tmp_path / "other", san="DNS:other.example")
    server = h2_tls(certs=other.certs)
    r = login(cli, f"https://{host}:{server.port}", other.intermediate_file)
    assert r.status == 1
    assert r.stderr == TRANSPORT + f'InvalidCertificate("{why}")) }}\n'
    assert server.requests == []


def test_intermediate_of_another_pki_is_no_anchor(cli, h2_tls, chain, tmp_path):
    from tls import make_chain
    stranger = make_chain(tmp_path / "stranger")
    server = h2_tls(certs=chain.certs)
    r = login(cli, server.url, stranger.intermediate_file)
    assert r.status == 1
    assert r.stderr.startswith(TRANSPORT + "InvalidCertificate("), r.stderr
