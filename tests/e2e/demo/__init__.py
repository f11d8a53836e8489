"""Request handling of the demo service, one module per group of RPCs.

A module here (imports.py, redfish.py) exposes HANDLERS: a dict from method name (e.g.
"RedfishFindSystems") to a function (request: bytes, context: grpc.ServicerContext) -> bytes
returning the encoded response record. It may end a call with a status through
context.abort(code, message). Methods that no module handles answer Unimplemented."""
