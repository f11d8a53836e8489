#include "log/log.hpp"

#include <atomic>

namespace keldra::log {
namespace {

// The one process-wide setting a facade needs; written only by install().
std::atomic<Sink*> installed{nullptr};

}  // namespace

void install(Sink* sink) {
    installed.store(sink, std::memory_order_release);
}

bool has_sink() {
    return installed.load(std::memory_order_acquire) != nullptr;
}

void emit(Level level, std::string_view target, std::string_view message) {
    if (Sink* sink = installed.load(std::memory_order_acquire)) {
        sink->write(Record{level, target, message});
    }
}

}  // namespace keldra::log
