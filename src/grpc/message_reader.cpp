/*
 * Parses gRPC's length-prefixed framing incrementally: feed alternates between filling the 5-byte
 * prefix and consuming that many body bytes, with start_message checking each completed prefix.
 * Only the first message's bytes are kept; later ones are counted through and discarded. finish
 * reports whether the body stopped on a message boundary.
 */
#include "grpc/message_reader.hpp"

#include <algorithm>

namespace keldra::grpc {
namespace {

constexpr std::size_t kPrefixSize = 5;

}  // namespace

Result<Unit, Status> MessageReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!remaining_) {
            const std::size_t take = std::min(kPrefixSize - prefix_.size(), bytes.size());
            prefix_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            // A prefix split across pieces waits in prefix_ until its fifth byte arrives.
            if (prefix_.size() < kPrefixSize) break;
            KELDRA_TRY_VOID(start_message());
        }
        const std::size_t take = std::min<std::size_t>(*remaining_, bytes.size());
        if (!first_complete_) current_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        *remaining_ -= static_cast<std::uint32_t>(take);
        // A zero-length message completes here at once, even with no bytes left in this piece,
        // giving an empty first message.
        if (*remaining_ == 0) {
            if (!first_complete_) first_ = std::move(current_);
            first_complete_ = true;
            remaining_.reset();
        }
    }
    return ok();
}

Result<Unit, Status> MessageReader::start_message() {
    const auto flag = static_cast<unsigned char>(prefix_[0]);
    std::uint32_t length = 0;
    for (std::size_t i = 1; i < kPrefixSize; ++i) {
        // The four bytes after the flag form a big-endian length: 00 00 01 00 reads as 256.
        length = (length << 8) | static_cast<unsigned char>(prefix_[i]);
    }
    prefix_.clear();
    if (flag != 0) {
        // We announce no compression, so a compressed message cannot be read.
        return err(Status::make(Code::Internal,
                                "Received a response message with compression flag " +
                                    std::to_string(flag) + ", but no compression was negotiated"));
    }
    // A length equal to the limit is still accepted.
    if (length > limit_) {
        return err(Status::make(Code::OutOfRange,
                                "Error, message length too large: found " + std::to_string(length) +
                                    " bytes, the limit is: " + std::to_string(limit_) + " bytes"));
    }
    remaining_ = length;
    return ok();
}

Result<Unit, Status> MessageReader::finish() const {
    if (!prefix_.empty() || remaining_) {
        return err(Status::make(Code::Internal, "The response body ended inside a message"));
    }
    return ok();
}

}  // namespace keldra::grpc
