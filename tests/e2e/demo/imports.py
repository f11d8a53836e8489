"""The demo service's Import: remembers every record it was sent, so an id it has not seen is
reported as added and one it has seen as updated. A dry run is answered the same way but
changes nothing."""
import threading

from demo.records import pb

# request list -> id list of the response sections
LISTS = {
    "chassis_types": "chassis_type_ids",
    "device_types": "device_type_ids",
    "hat_types": "hat_type_ids",
    "services": "service_ids",
    "plans": "plan_ids",
    "lambda_trigger_types": "lambda_trigger_type_ids",
}


class Catalogue:
    """What the demo service has imported, by request list and id."""

    def __init__(self, pb):
        self._pb = pb
        self._lock = threading.Lock()
        self._records = {name: {} for name in LISTS}

    def import_request(self, request_bytes: bytes) -> bytes:
        request = self._pb.ImportRequest.FromString(request_bytes)
        adds = {ids: [] for ids in LISTS.values()}
        updates = {ids: [] for ids in LISTS.values()}
        with self._lock:
            for name, ids in LISTS.items():
                known = self._records[name]
                for record in getattr(request, name):
                    (updates if record.id in known else adds)[ids].append(record.id)
                    if not request.dry_run:
                        known[record.id] = record.SerializeToString()
        return self._pb.ImportResponse(
            dry_run=request.dry_run,
            adds=self._pb.Adds(**adds),
            updates=self._pb.Updates(**updates),
        ).SerializeToString()


_catalogue = Catalogue(pb)


def import_handler(request: bytes, context) -> bytes:
    return _catalogue.import_request(request)


HANDLERS = {"Import": import_handler}
