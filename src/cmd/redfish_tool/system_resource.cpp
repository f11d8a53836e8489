/*
 * Builds the Redfish ComputerSystem document for one stored system record. system_resource fills
 * an object held in a ReleasedJson member by member, adding each optional member only when the
 * record has it. Helpers fill the nested summaries and links in place. The one step that can
 * return an error is reading oem_json.
 */
#include "cmd/redfish_tool/redfish_resources.hpp"
#include "cmd/redfish_tool/resource_members.hpp"
#include "json/json_release.hpp"

namespace keldra::json {
namespace {

// Each part is built in its place in the document, never as a temporary container that running
// out of memory would drop the allocating way.

void memory_summary(nlohmann::json& out, const user::v1::MemorySummary& m) {
    // Assigning an object first makes the member an empty object even when neither field is
    // present.
    out = nlohmann::json::object();
    set_if(out, "TotalSystemMemoryGiB", m.has_total_system_memory_gib(),
           m.total_system_memory_gib());
    set_if(out, "TotalSystemPersistentMemoryGiB", m.has_total_system_persistent_memory_gib(),
           m.total_system_persistent_memory_gib());
}

void processor_summary(nlohmann::json& out, const user::v1::ProcessorSummary& p) {
    out = nlohmann::json::object();
    set_if(out, "CoreCount", p.has_core_count(), p.core_count());
    set_if(out, "Count", p.has_count(), p.count());
    set_if(out, "LogicalProcessorCount", p.has_logical_processor_count(),
           p.logical_processor_count());
}

// The chassis link carries the stored id as it is, not a /redfish/v1/Chassis/ path.
void links(nlohmann::json& out, const user::v1::ComputerSystem& s) {
    out = nlohmann::json::object();
    // Without a chassis id, Links stays an empty object instead of being left out.
    if (!s.has_chassis_id()) return;
    nlohmann::json& chassis = out["Chassis"];
    chassis = nlohmann::json::array();
    // emplace_back returns the new element, so the link is filled in place inside the array.
    nlohmann::json& link = chassis.emplace_back(nlohmann::json::object());
    link["@odata.id"] = s.chassis_id();
}

}  // namespace

Result<ReleasedJson> system_resource(user::v1::ComputerSystem s) {
    // The document is built inside the holder from its first member, so it never exists as a bare
    // temporary.
    ReleasedJson held(nlohmann::json::object());
    nlohmann::json& doc = *held;
    // Id and @odata.id are always written: id "sys-1" gives "/redfish/v1/Systems/sys-1", and an
    // empty id gives the bare "/redfish/v1/Systems/".
    doc["@odata.id"] = "/redfish/v1/Systems/" + s.id();
    doc["@odata.type"] = "#ComputerSystem.v1_14_0.ComputerSystem";
    set_if(doc, "AssetTag", s.has_asset_tag(), s.asset_tag());
    set_if(doc, "BiosVersion", s.has_bios_version(), s.bios_version());
    set_if(doc, "Description", s.has_description(), s.description());
    set_if(doc, "HostName", s.has_host_name(), s.host_name());
    doc["Id"] = s.id();
    links(doc["Links"], s);
    set_if(doc, "Manufacturer", s.has_manufacturer(), s.manufacturer());
    if (s.has_memory_summary()) memory_summary(doc["MemorySummary"], s.memory_summary());
    set_if(doc, "Model", s.has_model(), s.model());
    set_if(doc, "Name", s.has_name(), s.name());
    // A present but unreadable oem_json returns its error here, and the partly built document is
    // dropped with the holder.
    KELDRA_TRY_VOID(set_oem(doc, s.has_oem_json(), s.oem_json()));
    set_if(doc, "PartNumber", s.has_part_number(), s.part_number());
    if (s.has_processor_summary())
        processor_summary(doc["ProcessorSummary"], s.processor_summary());
    doc["Product"] = product_name;
    set_if(doc, "SKU", s.has_sku(), s.sku());
    set_if(doc, "SerialNumber", s.has_serial_number(), s.serial_number());
    set_if(doc, "SubModel", s.has_sub_model(), s.sub_model());
    set_if(doc, "UUID", s.has_uuid(), s.uuid());
    return held;
}

}  // namespace keldra::json
