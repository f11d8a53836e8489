#pragma once
// One HTTP/2 client connection on nghttp2, driven synchronously: the caller turns the crank
// (`turn`) until the stream it opened has closed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/any_error.hpp"
#include "http2/error_names.hpp"
#include "net/byte_stream.hpp"

struct nghttp2_session;

namespace keldra::grpc {

// How the call's stream closed.
struct StreamEnd {
    std::uint32_t error_code = 0;  // the HTTP/2 error code, 0 after a normal end
    bool reset_by_us = false;      // our side reset it: nghttp2 found the reply malformed
    std::string cause;             // nghttp2's reason for our reset, when it gave one
};

// The events of the one stream a call has open, in the order they arrive.
class StreamObserver {
  public:
    virtual ~StreamObserver() = default;
    virtual void on_headers_begin() = 0;
    virtual void on_header(std::string_view name, std::string_view value) = 0;
    virtual void on_headers_end(bool end_stream) = 0;
    virtual void on_data(std::string_view bytes) = 0;
    virtual void on_data_end_stream() = 0;
    // The stream is closed.
    virtual void on_close(const StreamEnd& end) = 0;
};

struct GoAway {
    std::int32_t last_stream_id = 0;
    std::uint32_t error_code = 0;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request body sent as two pieces, one after the other, each freed once it is out: a small
// header goes out before a large payload without a copy of the payload beside it.
struct RequestBody {
    std::string head;
    std::string payload;
};

class Http2Connection {
  public:
    // Starts HTTP/2 on `stream` (the client preface, with prior knowledge on plain TCP) and
    // waits for the server's SETTINGS, so that a peer that does not speak HTTP/2 fails here.
    static Result<std::unique_ptr<Http2Connection>, TransportError> start(
        std::unique_ptr<net::ByteStream> stream);
    ~Http2Connection();
    Http2Connection(const Http2Connection&) = delete;
    Http2Connection& operator=(const Http2Connection&) = delete;

    // Takes in what has already arrived, without waiting; false when the connection is gone
    // or the server has said GOAWAY, so a new stream would never be served.
    bool accepts_streams();

    // Opens a stream with `headers` and `body` as its whole request; the stream's events go to
    // `observer` until on_close.
    Result<std::int32_t, TransportError> open_stream(const HeaderList& headers, RequestBody body,
                                                     StreamObserver* observer);
    // Resets the stream, while it is still open, with the HTTP/2 `error_code` and forgets its
    // observer: the call has its answer and wants nothing more from it.
    void reset_stream(std::int32_t stream_id, Http2Error error_code);

    // Sends what is due, then waits for input and handles it. Returns without waiting when
    // sending closed the open stream, so a caller waiting for that close sees it. An error
    // means the connection is gone; its text is the cause.
    Result<Unit, TransportError> turn();

    const std::optional<GoAway>& goaway() const { return goaway_; }

  private:
    explicit Http2Connection(std::unique_ptr<net::ByteStream> stream);
    struct Callbacks;

    Result<Unit, TransportError> wait_and_read(int timeout_ms);
    Result<Unit, TransportError> read_available();
    Result<Unit, TransportError> flush();
    Result<Unit, TransportError> fail(TransportError cause);
    TransportError end_cause() const;
    bool first_bytes_not_http2() const;

    std::unique_ptr<net::ByteStream> stream_;
    nghttp2_session* session_ = nullptr;
    std::string out_;  // bytes nghttp2 produced that the socket has not taken yet
    std::size_t out_sent_ = 0;
    RequestBody body_;           // what is still to be sent of the open stream's request body
    std::size_t body_sent_ = 0;  // of the piece being sent: body_.head until it is out
    StreamObserver* observer_ = nullptr;
    std::int32_t stream_id_ = -1;
    bool settings_received_ = false;
    std::optional<GoAway> goaway_;
    // Set by a callback that closed the open stream; a wait must not start after it.
    bool stream_closed_ = false;
    std::optional<std::uint32_t> reset_sent_;  // the error of our RST_STREAM on the open stream
    std::string stream_cause_;                 // nghttp2's reason for that reset
    std::optional<std::uint32_t> sent_goaway_code_;  // the error of the GOAWAY our side sent
    std::string local_cause_;                        // nghttp2's reason for ending the connection
    std::string first_bytes_;                        // the server's first bytes, until its SETTINGS
    std::optional<TransportError> gone_;             // why the connection ended
};

}  // namespace keldra::grpc
