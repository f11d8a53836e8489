#include "grpc/unary_call.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "error/debug_text.hpp"
#include "grpc/code_mapping.hpp"
#include "grpc/message_reader.hpp"
#include "grpc/reply_status.hpp"
#include "http2/error_names.hpp"

namespace keldra::grpc {
namespace {

// The five bytes before a message: not compressed, then its length, big-endian. The caller has
// checked that the length fits.
std::string length_prefix(std::size_t size) {
    const auto n = static_cast<std::uint32_t>(size);
    std::string out(1, '\0');
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xff);
    return out;
}

Status transport_status(Code code, std::string message, std::string source) {
    Status status = Status::make(code, std::move(message));
    status.source = std::move(source);
    return status;
}

// The connection ended under the call. When our side ended it (the reply broke HTTP/2 or went
// over one of our limits), the code follows the HTTP/2 error we sent, as for a reset: a retry
// would fail the same way. Otherwise the connection was lost, which a retry may mend.
Status connection_lost(const TransportError& error) {
    if (error.kind == TransportError::Kind::GoAwaySent) {
        return transport_status(code_for_http2_error(error.http2_code),
                                "The client ended the connection with " + error.http2_error,
                                transport_error_text(error));
    }
    return transport_status(Code::Unavailable, "The connection was lost during the call",
                            transport_error_text(error));
}

// HPACK lets a one-byte reference repeat a long header, so a small reply can unfold into a
// huge header list; past this many bytes (names, values and 32 per entry, as HTTP/2 counts
// them) the reply is refused instead of kept.
constexpr std::size_t kMaxHeaderListBytes = std::size_t{16} << 20;

// Collects the reply of the call's stream as nghttp2 reports it.
class ReplyCollector final : public StreamObserver {
  public:
    void on_headers_begin() override {
        in_trailers_ = head_done_;
        if (in_trailers_ && !head_.trailers) head_.trailers.emplace();
    }

    void on_header(std::string_view name, std::string_view value) override {
        header_bytes_ += name.size() + value.size() + 32;
        if (header_bytes_ > kMaxHeaderListBytes) {
            if (!failure_) {
                failure_ = Status::make(Code::Internal,
                                        "The reply's header list is larger than the client "
                                        "accepts (" +
                                            std::to_string(kMaxHeaderListBytes >> 20) + " MiB)");
            }
            return;
        }
        if (!in_trailers_ && name == ":status") {
            head_.http_status = parse_http_status(value);
            return;
        }
        if (name.starts_with(':')) return;
        (in_trailers_ ? *head_.trailers : head_.headers).emplace_back(name, value);
    }

    void on_headers_end(bool end_stream) override {
        if (!in_trailers_) {
            // An informational 1xx head is followed by the real one.
            if (head_.http_status >= 100 && head_.http_status < 200) {
                head_.headers.clear();
            } else {
                head_done_ = true;
                check_content_type();
            }
        }
        if (end_stream) ended_ = true;
    }

    void on_data(std::string_view bytes) override {
        // Only a 200 reply's body holds gRPC messages; another one is an error page.
        if (failure_ || head_.http_status != 200) return;
        if (auto fed = reader_.feed(bytes); !fed.ok()) failure_ = std::move(fed).error();
    }

    void on_data_end_stream() override { ended_ = true; }

    void on_close(const StreamEnd& end) override {
        closed_ = true;
        end_ = end;
    }

    bool closed() const { return closed_; }
    // The server's reply is complete: END_STREAM has arrived.
    bool ended() const { return ended_; }
    // A failure found in the reply, which ends the call without waiting for the rest.
    const std::optional<Status>& failure() const { return failure_; }

    // The failure that the reply has shown so far, for a reply cut short: one found in it, or
    // the status of a head other than 200 (an error page), mapped from its HTTP status unless
    // it carries a gRPC status of its own. Only trailers could still change that outcome, and
    // they never come once the stream or the connection has ended.
    std::optional<Status> shown_failure() const {
        if (failure_) return failure_;
        if (!head_done_ || head_.http_status == 200) return std::nullopt;
        auto status = reply_status(head_);
        if (status.ok()) return std::nullopt;
        return std::move(status).error();
    }

    Result<std::string, Status> outcome(const std::optional<GoAway>& goaway,
                                        std::int32_t stream_id) {
        if (failure_) return err(*failure_);
        if (!ended_) {
            if (auto shown = shown_failure()) return err(std::move(*shown));
            return err(reset_status(goaway, stream_id));
        }
        KELDRA_TRY_VOID(reply_status(head_));
        if (head_.http_status == 200) KELDRA_TRY_VOID(reader_.finish());
        if (auto message = reader_.take_message()) return std::move(*message);
        return err(Status::make(Code::Internal, "Missing response message."));
    }

  private:
    // A 200 reply of another content type (a captive portal's page, say) holds no gRPC
    // messages; reading it as such would only produce a confusing framing error.
    void check_content_type() {
        if (head_.http_status != 200 || failure_) return;
        for (const auto& [name, value] : head_.headers) {
            if (name == "content-type" && !value.starts_with("application/grpc")) {
                failure_ = Status::make(Code::Unknown, "unexpected content-type \"" + value + "\"");
                return;
            }
        }
    }

    static int parse_http_status(std::string_view text) {
        int value = 0;
        for (char c : text) value = value * 10 + (c - '0');  // nghttp2 has checked the digits
        return value;
    }

    Status reset_status(const std::optional<GoAway>& goaway, std::int32_t stream_id) const {
        const std::string name = http2_error_name(end_.error_code);
        if (goaway && goaway->last_stream_id < stream_id) {
            return transport_status(
                Code::Unavailable, "The server sent GOAWAY before it took the call",
                "GoAway { error: " + http2_error_name(goaway->error_code) +
                    ", last_stream_id: " + std::to_string(goaway->last_stream_id) + " }");
        }
        std::string source = "Reset { stream: " + std::to_string(stream_id) + ", error: " + name;
        // nghttp2 resets a stream itself only when the reply breaks HTTP's rules for headers
        // (or its body contradicts them, as with a wrong content-length).
        if (end_.reset_by_us) {
            source += ", by: client, cause: " +
                      debug_quote("the reply's headers are malformed" +
                                  (end_.cause.empty() ? "" : ": " + end_.cause));
        }
        return transport_status(code_for_http2_error(end_.error_code),
                                "The stream was reset with " + name, source + " }");
    }

    ReplyHead head_;
    MessageReader reader_;
    bool in_trailers_ = false;
    bool head_done_ = false;
    bool ended_ = false;
    bool closed_ = false;
    StreamEnd end_;
    std::size_t header_bytes_ = 0;
    std::optional<Status> failure_;
};

}  // namespace

HeaderList request_headers(const CallHead& head) {
    HeaderList headers = {
        {":method", "POST"},
        {":scheme", head.scheme},
        {":path", head.path},
        {":authority", head.authority},
        {"content-type", "application/grpc"},
        {"user-agent", head.user_agent},
        {"te", "trailers"},
    };
    headers.insert(headers.end(), head.metadata.begin(), head.metadata.end());
    return headers;
}

Result<std::string, Status> unary_call(Http2Connection& connection, const CallHead& head,
                                       std::string message, std::size_t send_limit) {
    if (message.size() > send_limit) {
        return err(Status::make(Code::ResourceExhausted,
                                "The request is " + std::to_string(message.size()) +
                                    " bytes, more than a gRPC message can hold (" +
                                    std::to_string(send_limit) + " bytes)"));
    }
    ReplyCollector reply;
    RequestBody body{length_prefix(message.size()), std::move(message)};
    KELDRA_TRY(const std::int32_t stream_id,
               connection.open_stream(request_headers(head), std::move(body), &reply),
               [](const TransportError& e) {
                   return transport_status(Code::Unavailable, "Could not start the call",
                                           transport_error_text(e));
               });
    // The reply decides, even while flow control still holds part of our request back: a server
    // may answer before it has read it all, and need never open its window again.
    while (!reply.closed() && !reply.ended() && !reply.failure()) {
        auto turned = connection.turn();
        if (turned.ok() || reply.closed() || reply.ended()) continue;
        // The reply may have failed, or shown an error page's status, before the connection's
        // end (a proxy's page, then its close, even in the same read): that names the cause,
        // the end only follows from it.
        if (auto shown = reply.shown_failure()) return err(std::move(*shown));
        return err(connection_lost(turned.error()));
    }
    if (!reply.closed()) {
        connection.reset_stream(stream_id,
                                reply.failure() ? Http2Error::Cancel : Http2Error::NoError);
    }
    return reply.outcome(connection.goaway(), stream_id);
}

}  // namespace keldra::grpc
