/*
 * Builds the Redfish Chassis resource document from a Chassis record: an @odata.id derived from
 * the record's id, the fixed type and product, and each optional field only when the record has
 * it. Float fields go through float_member and the OEM JSON goes through set_oem, which is the
 * only step that can fail. The finished object is returned inside a ReleasedJson.
 */
#include "cmd/redfish_tool/redfish_resources.hpp"
#include "cmd/redfish_tool/resource_members.hpp"
#include "json/json_release.hpp"

namespace keldra::json {

Result<ReleasedJson> chassis_resource(user::v1::Chassis c) {
    ReleasedJson held(nlohmann::json::object());
    nlohmann::json& doc = *held;
    // For the id "1U-7" this gives "/redfish/v1/Chassis/1U-7"; the id is appended exactly as it
    // stands.
    doc["@odata.id"] = "/redfish/v1/Chassis/" + c.id();
    doc["@odata.type"] = "#Chassis.v1_21_0.Chassis";
    doc["Id"] = c.id();
    doc["Product"] = product_name;
    set_if(doc, "Name", c.has_name(), c.name());
    set_if(doc, "Description", c.has_description(), c.description());
    set_if(doc, "AssetTag", c.has_asset_tag(), c.asset_tag());
    set_if(doc, "DepthMM", c.has_depth_mm(), float_member(c.depth_mm()));
    set_if(doc, "HeightMM", c.has_height_mm(), float_member(c.height_mm()));
    set_if(doc, "HotPluggable", c.has_hot_pluggable(), c.hot_pluggable());
    set_if(doc, "Manufacturer", c.has_manufacturer(), c.manufacturer());
    set_if(doc, "MinPowerWatts", c.has_min_power_watts(), float_member(c.min_power_watts()));
    set_if(doc, "Model", c.has_model(), c.model());
    // A failure here returns before the object is handed back, so the caller never receives a
    // partial document.
    KELDRA_TRY_VOID(set_oem(doc, c.has_oem_json(), c.oem_json()));
    set_if(doc, "PartNumber", c.has_part_number(), c.part_number());
    set_if(doc, "Replaceable", c.has_replaceable(), c.replaceable());
    set_if(doc, "SerialNumber", c.has_serial_number(), c.serial_number());
    set_if(doc, "SKU", c.has_sku(), c.sku());
    set_if(doc, "ThermalManagedByParent", c.has_thermal_managed_by_parent(),
           c.thermal_managed_by_parent());
    set_if(doc, "UUID", c.has_uuid(), c.uuid());
    set_if(doc, "Version", c.has_version(), c.version());
    set_if(doc, "WeightKG", c.has_weight_kg(), float_member(c.weight_kg()));
    set_if(doc, "WidthMM", c.has_width_mm(), float_member(c.width_mm()));
    return held;
}

}  // namespace keldra::json
