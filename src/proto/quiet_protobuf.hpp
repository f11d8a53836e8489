#pragma once

namespace keldra::proto {

// Makes libprotobuf drop its log messages instead of writing them to standard error: this
// program reports its own errors. Safe to call from any thread, any number of times.
void quiet_protobuf();

}  // namespace keldra::proto
