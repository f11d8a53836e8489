/*
 * Streams a Redfish collection document. The constructor opens the object and its Members array,
 * add writes one member and flushes the buffer to the sink once it holds 64 KiB, and finish closes
 * the array, writes the count, name and path, and flushes what remains. finish has to be the last
 * call, made once.
 */
#include "cmd/redfish_tool/collection_document.hpp"

#include <cstdint>

namespace keldra::redfish {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

CollectionWriter::CollectionWriter(const CollectionNames& names, Sink sink)
    : names_(names), sink_(std::move(sink)), writer_(out_) {
    // Leaves room past the flush size, so that appending one member's text seldom has to grow the
    // buffer.
    out_.reserve(kPieceSize + 4096);
    writer_.begin_object();
    writer_.key("Members");
    writer_.begin_array();
}

Outcome CollectionWriter::add(const MemberSummary& member) {
    ++count_;
    writer_.begin_object();
    path_.assign(names_.member_prefix);
    path_ += member.id;
    writer_.key("@odata.id");
    writer_.string(path_);
    if (member.asset_tag) {
        writer_.key("AssetTag");
        writer_.string(*member.asset_tag);
    }
    writer_.key("Id");
    writer_.string(member.id);
    writer_.end_object();
    if (out_.size() < kPieceSize) return ok();
    Outcome written = sink_(out_);
    out_.clear();
    return written;
}

Outcome CollectionWriter::finish() {
    writer_.end_array();
    writer_.key("Members@odata.count");
    writer_.number(static_cast<std::uint64_t>(count_));
    writer_.key("Name");
    writer_.string(names_.name);
    writer_.key("_Path");
    writer_.string(names_.path);
    writer_.end_object();
    out_ += '\n';
    return sink_(out_);
}

}  // namespace keldra::redfish
