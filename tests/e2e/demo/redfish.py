"""The demo service's Redfish calls: a few chassis and computer systems held in memory. The
find calls answer by id, by one property and value, or with the whole collection (reduced to
the projected members); setAssetTag, reset and setIndicatorLed change the records in place, so
a later get shows the change."""
import datetime
import json
import threading

import grpc

from demo.records import pb

CHASSES = [
    dict(id="rack-01", name="Rack 01", description="Lab rack, row B", asset_tag="R01",
         chassis_type=3, manufacturer="Keldra", model="KR-42U", part_number="KR-42U-600",
         serial_number="KR42-2024-0117", sku="KR42-STD", height_mm=2000.0, width_mm=600.0,
         depth_mm=1070.0, weight_kg=118.4, min_power_watts=40.0, hot_pluggable=False,
         replaceable=False, uuid="0f6c3c52-8d2b-4c8e-9a57-1b0f1d2f5a01", version="2",
         oem_json=json.dumps({"Keldra": {"Location": {"Site": "Oslo-1", "Row": "B"},
                                         "Slots": 42}})),
    dict(id="enc-02", name="Blade enclosure 2", asset_tag="R01-E2", chassis_type=5,
         manufacturer="Keldra", model="KB-8", parent_chassis_id="rack-01", height_mm=177.8,
         width_mm=482.6, depth_mm=812.8, hot_pluggable=True, thermal_managed_by_parent=True,
         device_ids=["cm4-11", "cm4-12"]),
    dict(id="desk-07", name="Desk node 7", description="Developer desk unit", chassis_type=9,
         manufacturer="Keldra", model="KD-1", weight_kg=1.2,
         oem_json='{"Keldra": {"Owner": "build team", "Fanless": true}}'),
]

SYSTEMS = [
    dict(id="node-a1", name="Node A1", host_name="node-a1.lab", asset_tag="A1",
         manufacturer="Raspberry Pi Ltd", model="Compute Module 4", sku="CM4104032",
         serial_number="10000000a1b2c3d4", bios_version="2024-04-17", chassis_id="enc-02",
         uuid="6f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a00",
         memory_summary=dict(total_system_memory_gib=4),
         processor_summary=dict(count=1, core_count=4, logical_processor_count=4)),
    dict(id="node-a2", name="Node A2", host_name="node-a2.lab",
         manufacturer="Raspberry Pi Ltd", model="Compute Module 4", chassis_id="enc-02",
         memory_summary=dict(total_system_memory_gib=8, total_system_persistent_memory_gib=0),
         processor_summary=dict(count=1, core_count=4)),
    dict(id="edge-3", name="Edge box 3", description="Gateway at the loading dock",
         manufacturer="Keldra", model="KE-2", sub_model="PoE", part_number="KE2-POE",
         chassis_id="desk-07", memory_summary=dict()),
]

# Redfish member names that a --Match may use, and the record fields they stand for.
PROPERTIES = {
    "Id": "id", "Name": "name", "Description": "description", "AssetTag": "asset_tag",
    "Manufacturer": "manufacturer", "Model": "model", "SerialNumber": "serial_number",
    "SKU": "sku", "PartNumber": "part_number", "HostName": "host_name", "UUID": "uuid",
}
# Projection keys and the fields they keep.
PROJECTION = {"_id": "id", "AssetTag": "asset_tag"}


def _record(kind, fields):
    record = kind()
    for name, value in fields.items():
        if isinstance(value, dict):
            getattr(record, name).SetInParent()
            for sub, v in value.items():
                setattr(getattr(record, name), sub, v)
        elif isinstance(value, list):
            getattr(record, name).extend(value)
        else:
            setattr(record, name, value)
    return record


class Collection:
    """One collection of records by id, with what the write calls changed."""

    def __init__(self, kind, records, what):
        self._lock = threading.Lock()
        self._kind = kind
        self._what = what
        self._records = {f["id"]: _record(kind, f) for f in records}

    def find(self, request):
        with self._lock:
            records = [self._kind.FromString(r.SerializeToString())
                       for r in self._records.values()]
        which = request.WhichOneof("filter")
        if which == "id":
            records = [r for r in records if r.id == request.id]
        elif which == "query":
            for prop, value in request.query.string_eq.items():
                records = [r for r in records if _has_value(r, PROPERTIES.get(prop, prop), value)]
        if request.projection:
            kept = {PROJECTION.get(k, k) for k, on in request.projection.items() if on}
            for r in records:
                for field in r.DESCRIPTOR.fields:
                    if field.name not in kept:
                        r.ClearField(field.name)
        return records

    def change(self, member_id, context, update):
        with self._lock:
            record = self._records.get(member_id)
            if record is None:
                context.abort(grpc.StatusCode.NOT_FOUND, f"No {self._what} with id {member_id}")
            update(record)


def _has_value(record, field, value):
    descriptor = record.DESCRIPTOR.fields_by_name.get(field)
    if descriptor is None or descriptor.type != descriptor.TYPE_STRING:
        return False
    present = not descriptor.has_presence or record.HasField(field)
    return present and getattr(record, field) == value


def _set_oem(record, key, value):
    oem = json.loads(record.oem_json) if record.HasField("oem_json") else {}
    oem.setdefault("Keldra", {})[key] = value
    record.oem_json = json.dumps(oem)


chasses = Collection(pb.Chassis, CHASSES, "chassis")
systems = Collection(pb.ComputerSystem, SYSTEMS, "system")


def find_chasses(request, context):
    found = chasses.find(pb.RedfishFindChassesRequest.FromString(request))
    return pb.RedfishFindChassesResponse(chasses=found).SerializeToString()


def find_systems(request, context):
    found = systems.find(pb.RedfishFindSystemsRequest.FromString(request))
    return pb.RedfishFindSystemsResponse(computer_systems=found).SerializeToString()


def set_chassis_asset_tag(request, context):
    r = pb.RedfishSetChassisAssetTagRequest.FromString(request)
    chasses.change(r.id, context, lambda c: setattr(c, "asset_tag", r.asset_tag))
    return b""


def set_system_asset_tag(request, context):
    r = pb.RedfishSetSystemAssetTagRequest.FromString(request)
    systems.change(r.id, context, lambda s: setattr(s, "asset_tag", r.asset_tag))
    return b""


def reset_system(request, context):
    r = pb.RedfishResetSystemRequest.FromString(request)
    now = datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")

    def reset(s):
        s.last_reset_time = now
        _set_oem(s, "LastResetType", pb.ResetType.Name(r.reset_type)[len("RT_"):])
    systems.change(r.id, context, reset)
    return b""


def set_indicator_led(request, context):
    r = pb.RedfishSetSystemIndicatorLEDRequest.FromString(request)
    name = pb.IndicatorLed.Name(r.indicator_led)[len("ILED_"):]
    systems.change(r.id, context, lambda s: _set_oem(s, "IndicatorLED", name))
    return b""


HANDLERS = {
    "RedfishFindChasses": find_chasses,
    "RedfishFindSystems": find_systems,
    "RedfishSetChassisAssetTag": set_chassis_asset_tag,
    "RedfishSetSystemAssetTag": set_system_asset_tag,
    "RedfishResetSystem": reset_system,
    "RedfishSetSystemIndicatorLED": set_indicator_led,
}
