#include "proto/quiet_protobuf.hpp"

#include <google/protobuf/stubs/logging.h>

namespace keldra::proto {

void quiet_protobuf() {
    // Set once, before the first record is encoded or decoded; a null handler discards.
    [[maybe_unused]] static const bool installed = [] {
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
}

}  // namespace keldra::proto
