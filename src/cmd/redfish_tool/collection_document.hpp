#pragma once
// The Redfish collection document that list prints: every member with its "@odata.id",
// "AssetTag" (when the record has one) and "Id", then the member count, name and path.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cmd/redfish_tool/member_summaries.hpp"
#include "error/any_error.hpp"
#include "json/pretty_writer.hpp"

namespace keldra::redfish {

struct CollectionNames {
    std::string_view member_prefix;  // a member's "@odata.id" is this followed by its id
    std::string_view name;
    std::string_view path;
};

// Writes the document member by member, handing it to `sink` a piece at a time, so that a
// large collection is never held whole, neither as records nor as text. Keys come in their
// sorted byte order, as in every object we print; members in the order they are added.
class CollectionWriter {
  public:
    using Sink = std::function<Outcome(std::string_view)>;

    CollectionWriter(const CollectionNames& names, Sink sink);

    Outcome add(const MemberSummary& member);
    // Ends the document with the count, name and path, and a newline; hands over the rest.
    Outcome finish();

  private:
    CollectionNames names_;
    Sink sink_;
    std::string out_;
    json::PrettyWriter writer_;
    std::string path_;  // reused for each member's "@odata.id"
    std::size_t count_ = 0;
};

}  // namespace keldra::redfish
