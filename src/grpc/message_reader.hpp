#pragma once
// Splits a gRPC response body into its length-prefixed messages as the DATA frames arrive.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error/result.hpp"
#include "error/status.hpp"

namespace keldra::grpc {

// The largest response message accepted, in bytes (the length prefix not counted).
inline constexpr std::size_t kReceiveLimit = 4 * 1024 * 1024;

class MessageReader {
  public:
    explicit MessageReader(std::size_t limit = kReceiveLimit) : limit_(limit) {}

    // Takes the next bytes of the body, in whatever pieces they arrive. A message over the
    // limit is refused as soon as its prefix is complete, before its body is buffered.
    Result<Unit, Status> feed(std::string_view bytes);
    // The body has ended: refuses a message cut short.
    Result<Unit, Status> finish() const;

    // The first complete message; a unary reply needs no later one, so those are dropped.
    std::optional<std::string> take_message() { return std::move(first_); }

  private:
    Result<Unit, Status> start_message();

    std::size_t limit_;
    std::string prefix_;                      // the 5-byte prefix while it is incomplete
    std::optional<std::uint32_t> remaining_;  // bytes still due of the message being read
    std::string current_;                     // the first message while it is incomplete
    std::optional<std::string> first_;
    bool first_complete_ = false;
};

}  // namespace keldra::grpc
