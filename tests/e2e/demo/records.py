"""The protocol records for the demo's handlers: user_pb2, compiled from the project's own
user.proto when first imported."""
import importlib.util
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def _compile():
    proto_dir = ROOT / "proto"
    with tempfile.TemporaryDirectory(prefix="keldra-demo-pb-") as out:
        subprocess.run(["protoc", f"-I{proto_dir}", f"--python_out={out}",
                        str(proto_dir / "keldra" / "user" / "v1" / "user.proto")], check=True)
        spec = importlib.util.spec_from_file_location(
            "user_pb2", Path(out) / "keldra" / "user" / "v1" / "user_pb2.py")
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
    return module


pb = _compile()
