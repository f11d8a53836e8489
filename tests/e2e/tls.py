"""Test certificates made at test time with the openssl command: a CA and a server certificate
signed by it, with a chosen subject-alternative name."""
import subprocess
from dataclasses import dataclass
from pathlib import Path


@dataclass
class Certs:
    ca_file: Path      # the CA certificate (PEM): what the client must trust
    cert_file: Path    # the server certificate (PEM)
    key_file: Path     # the server's private key (PEM)

    @property
    def cert_pem(self) -> bytes:
        return self.cert_file.read_bytes()

    @property
    def key_pem(self) -> bytes:
        return self.key_file.read_bytes()


def _openssl(*args, cwd: Path) -> None:
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certs(directory: Path, san: str = "IP:127.0.0.1,DNS:localhost",
               common_name: str = "keldra test server") -> Certs:
    """Writes ca.pem, server.pem and server.key into `directory`.

    `san` is the subjectAltName value, e.g. "DNS:other.example" for a host-name mismatch."""
    directory.mkdir(parents=True, exist_ok=True)
    ext = directory / "server.ext"
    ext.write_text(
        f"subjectAltName={san}\n"
        "basicConstraints=CA:FALSE\n"
        "keyUsage=digitalSignature,keyEncipherment\n"
        "extendedKeyUsage=serverAuth\n")
    _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
             "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
             "-subj", "/CN=keldra test CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=directory)
    _openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", "server.key", "-out", "server.csr", "-subj", f"/CN={common_name}",
             cwd=directory)
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext",
             cwd=directory)
    return Certs(directory / "ca.pem", directory / "server.pem", directory / "server.key")


@dataclass
class Chain:
    root_file: Path          # the self-signed root CA
    intermediate_file: Path  # the CA the root signed, which signed the server certificate
    certs: Certs             # the server's: cert_file holds the leaf, then the intermediate


def make_chain(directory: Path, san: str = "IP:127.0.0.1,DNS:localhost") -> Chain:
    """A two-level PKI: root -> intermediate -> server certificate for `san`."""
    directory.mkdir(parents=True, exist_ok=True)
    (directory / "ca.ext").write_text(
        "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n")
    (directory / "leaf.ext").write_text(
        f"subjectAltName={san}\nbasicConstraints=CA:FALSE\n"
        "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    _openssl("req", "-x509", *ec, "-keyout", "root.key", "-out", "root.pem", "-days", "2",
             "-subj", "/CN=keldra test root", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=directory)
    for name, issuer, ext, subject in (("intermediate", "root", "ca.ext", "keldra test intermediate"),
                                       ("leaf", "intermediate", "leaf.ext", "keldra test server")):
        _openssl("req", *ec, "-keyout", f"{name}.key", "-out", f"{name}.csr",
                 "-subj", f"/CN={subject}", cwd=directory)
        _openssl("x509", "-req", "-in", f"{name}.csr", "-CA", f"{issuer}.pem",
                 "-CAkey", f"{issuer}.key", "-CAcreateserial", "-out", f"{name}.pem",
                 "-days", "2", "-extfile", ext, cwd=directory)
    chain = directory / "server-chain.pem"
    chain.write_bytes((directory / "leaf.pem").read_bytes()
                      + (directory / "intermediate.pem").read_bytes())
    return Chain(directory / "root.pem", directory / "intermediate.pem",
                 Certs(directory / "root.pem", chain, directory / "leaf.key"))
