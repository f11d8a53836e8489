#pragma once
// A logging facade: code emits records with a level and a target (the module), and an installed
// sink, if any, decides what to write. The program installs none, so records cost a check of
// one pointer and are never written.
#include <string_view>

namespace keldra::log {

enum class Level { Error, Warn, Info, Debug, Trace };

struct Record {
    Level level;
    std::string_view target;  // e.g. "keldra::apiclient::channel"
    std::string_view message;
};

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void write(const Record& record) = 0;
};

// Routes all later records to `sink` (nullptr: drop them). The sink must outlive its use.
void install(Sink* sink);

bool has_sink();

// Emits one record.
void emit(Level level, std::string_view target, std::string_view message);

// Emits one record whose text costs work to build: `make_message()` runs only for a sink.
template <class MakeMessage>
void emit_with(Level level, std::string_view target, MakeMessage&& make_message) {
    if (has_sink()) emit(level, target, make_message());
}

inline void info(std::string_view target, std::string_view message) {
    emit(Level::Info, target, message);
}
inline void trace(std::string_view target, std::string_view message) {
    emit(Level::Trace, target, message);
}

}  // namespace keldra::log
