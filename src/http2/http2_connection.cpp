#include "http2/http2_connection.hpp"

#include <nghttp2/nghttp2.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "http2/error_names.hpp"

namespace keldra::grpc {
namespace {

// Large enough for a whole message at the receive limit, so the server never waits for a
// window update in the middle of one.
constexpr std::int32_t kWindowSize = 8 * 1024 * 1024;
// nghttp2's output is collected up to this size before it is written.
constexpr std::size_t kWriteChunk = 64 * 1024;
// How many of the server's first bytes are kept to show what it speaks when it is not HTTP/2.
constexpr std::size_t kFirstBytesKept = 24;

// Why we ended the connection, when nghttp2 gave no words for it. Its HPACK decoder refuses a
// header field over its own 64 KiB limit with the same COMPRESSION_ERROR as a broken header
// block and does not say which it was, so that cause names both: the limit is ours, and the
// server may have broken nothing.
std::string unnamed_cause(std::uint32_t error_code) {
    if (error_code == code_of(Http2Error::CompressionError)) {
        return "a header field of the reply is larger than the client accepts (64 KiB), or the "
               "reply's header compression is broken";
    }
    return "the server broke HTTP/2";
}

using Kind = TransportError::Kind;

TransportError http2_error(std::string reason) {
    return TransportError::because(Kind::Http2, std::move(reason));
}

// Queues our SETTINGS (no push, a window for a whole message) and opens the connection's own
// window as wide; nghttp2's error code, or 0.
int queue_settings(nghttp2_session* session) {
    const std::array<nghttp2_settings_entry, 2> settings = {{
        {NGHTTP2_SETTINGS_ENABLE_PUSH, 0},
        {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, kWindowSize},
    }};
    const int rc =
        nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, settings.data(), settings.size());
    if (rc != 0) return rc;
    return nghttp2_session_set_local_window_size(session, NGHTTP2_FLAG_NONE, 0, kWindowSize);
}

}  // namespace

// nghttp2 reports through C callbacks; these forward to the connection and its observer.
struct Http2Connection::Callbacks {
    static Http2Connection& self(void* user_data) {
        return *static_cast<Http2Connection*>(user_data);
    }
    static StreamObserver* observer(void* user_data, std::int32_t stream_id) {
        Http2Connection& c = self(user_data);
        return stream_id == c.stream_id_ ? c.observer_ : nullptr;
    }

    static int begin_headers(nghttp2_session*, const nghttp2_frame* frame, void* user_data) {
        if (auto* o = observer(user_data, frame->hd.stream_id)) o->on_headers_begin();
        return 0;
    }

    static int header(nghttp2_session*, const nghttp2_frame* frame, const std::uint8_t* name,
                      std::size_t name_length, const std::uint8_t* value, std::size_t value_length,
                      std::uint8_t, void* user_data) {
        if (auto* o = observer(user_data, frame->hd.stream_id)) {
            o->on_header(std::string_view(reinterpret_cast<const char*>(name), name_length),
                         std::string_view(reinterpret_cast<const char*>(value), value_length));
        }
        return 0;
    }

    static int frame_received(nghttp2_session*, const nghttp2_frame* frame, void* user_data) {
        Http2Connection& c = self(user_data);
        const bool end_stream = (frame->hd.flags & NGHTTP2_FLAG_END_STREAM) != 0;
        switch (frame->hd.type) {
            case NGHTTP2_SETTINGS:
                if ((frame->hd.flags & NGHTTP2_FLAG_ACK) == 0) c.settings_received_ = true;
                break;
            case NGHTTP2_GOAWAY:
                c.goaway_ = GoAway{frame->goaway.last_stream_id, frame->goaway.error_code};
                break;
            case NGHTTP2_HEADERS:
                if (auto* o = observer(user_data, frame->hd.stream_id))
                    o->on_headers_end(end_stream);
                break;
            case NGHTTP2_DATA:
                if (auto* o = observer(user_data, frame->hd.stream_id); o && end_stream) {
                    o->on_data_end_stream();
                }
                break;
            default:
                break;
        }
        return 0;
    }

    static int data_chunk(nghttp2_session*, std::uint8_t, std::int32_t stream_id,
                          const std::uint8_t* data, std::size_t length, void* user_data) {
        if (auto* o = observer(user_data, stream_id)) {
            o->on_data(std::string_view(reinterpret_cast<const char*>(data), length));
        }
        return 0;
    }

    static int frame_sent(nghttp2_session*, const nghttp2_frame* frame, void* user_data) {
        Http2Connection& c = self(user_data);
        if (frame->hd.type == NGHTTP2_GOAWAY) {
            c.sent_goaway_code_ = frame->goaway.error_code;
            // nghttp2 puts its reason for ending the connection into the GOAWAY's debug data.
            if (frame->goaway.opaque_data_len > 0) {
                c.local_cause_.assign(reinterpret_cast<const char*>(frame->goaway.opaque_data),
                                      frame->goaway.opaque_data_len);
            }
        }
        if (frame->hd.type == NGHTTP2_RST_STREAM && frame->hd.stream_id == c.stream_id_) {
            c.reset_sent_ = frame->rst_stream.error_code;
        }
        return 0;
    }

    // A frame nghttp2 refused; on the open stream, the reason it resets that stream.
    static int invalid_frame(nghttp2_session*, const nghttp2_frame* frame, int lib_error,
                             void* user_data) {
        Http2Connection& c = self(user_data);
        if (frame->hd.stream_id == c.stream_id_ && c.stream_cause_.empty()) {
            c.stream_cause_ = nghttp2_strerror(lib_error);
        }
        return 0;
    }

    // nghttp2's words for a connection error it found; the first one is the cause.
    static int error(nghttp2_session*, int, const char* message, std::size_t length,
                     void* user_data) {
        Http2Connection& c = self(user_data);
        if (c.local_cause_.empty()) c.local_cause_.assign(message, length);
        return 0;
    }

    static int stream_closed(nghttp2_session*, std::int32_t stream_id, std::uint32_t error_code,
                             void* user_data) {
        if (auto* o = observer(user_data, stream_id)) {
            Http2Connection& c = self(user_data);
            const StreamEnd end{error_code, c.reset_sent_.has_value(), std::move(c.stream_cause_)};
            c.observer_ = nullptr;
            c.stream_id_ = -1;
            c.reset_sent_.reset();
            c.stream_cause_.clear();
            c.body_ = {};  // what the server will never read
            c.body_sent_ = 0;
            // This can happen while sending (nghttp2 resets a stream whose reply it refused),
            // after which nothing more may arrive for the caller to wait for.
            c.stream_closed_ = true;
            o->on_close(end);
        }
        return 0;
    }

    // Fills one DATA frame from the head, then from the payload; each piece is freed as soon
    // as it is all out.
    static ssize_t read_body(nghttp2_session*, std::int32_t, std::uint8_t* buffer,
                             std::size_t length, std::uint32_t* flags, nghttp2_data_source*,
                             void* user_data) {
        Http2Connection& c = self(user_data);
        std::size_t n = 0;
        while (n < length) {
            std::string& piece = c.body_.head.empty() ? c.body_.payload : c.body_.head;
            if (piece.empty()) break;
            const std::size_t taken = std::min(length - n, piece.size() - c.body_sent_);
            std::memcpy(buffer + n, piece.data() + c.body_sent_, taken);
            n += taken;
            c.body_sent_ += taken;
            if (c.body_sent_ == piece.size()) {
                std::string().swap(piece);
                c.body_sent_ = 0;
            }
        }
        if (c.body_.head.empty() && c.body_.payload.empty()) *flags |= NGHTTP2_DATA_FLAG_EOF;
        return static_cast<ssize_t>(n);
    }
};

Http2Connection::Http2Connection(std::unique_ptr<net::ByteStream> stream)
    : stream_(std::move(stream)) {}

Http2Connection::~Http2Connection() {
    nghttp2_session_del(session_);
}

Result<std::unique_ptr<Http2Connection>, TransportError> Http2Connection::start(
    std::unique_ptr<net::ByteStream> stream) {
    std::unique_ptr<Http2Connection> c(new Http2Connection(std::move(stream)));
    nghttp2_session_callbacks* callbacks = nullptr;
    if (nghttp2_session_callbacks_new(&callbacks) != 0) return err(http2_error("out of memory"));
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, Callbacks::begin_headers);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, Callbacks::header);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, Callbacks::frame_received);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, Callbacks::data_chunk);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, Callbacks::stream_closed);
    nghttp2_session_callbacks_set_on_frame_send_callback(callbacks, Callbacks::frame_sent);
    nghttp2_session_callbacks_set_on_invalid_frame_recv_callback(callbacks,
                                                                 Callbacks::invalid_frame);
    nghttp2_session_callbacks_set_error_callback2(callbacks, Callbacks::error);
    nghttp2_option* options = nullptr;
    if (nghttp2_option_new(&options) != 0) {
        nghttp2_session_callbacks_del(callbacks);
        return err(http2_error("out of memory"));
    }
    // gRPC servers send grpc-message and metadata values with leading or trailing blanks
    // unencoded; every other header check stays on.
    nghttp2_option_set_no_rfc9113_leading_and_trailing_ws_validation(options, 1);
    const int rc = nghttp2_session_client_new2(&c->session_, callbacks, c.get(), options);
    nghttp2_option_del(options);
    nghttp2_session_callbacks_del(callbacks);
    if (rc != 0) return err(http2_error(nghttp2_strerror(rc)));
    if (const int queued = queue_settings(c->session_); queued != 0) {
        return err(http2_error(nghttp2_strerror(queued)));
    }
    while (!c->settings_received_) {
        auto turned = c->turn();
        // A connection that ends right after its SETTINGS was still set up; the call that
        // follows finds it gone.
        if (!turned.ok() && !c->settings_received_) return err(std::move(turned).error());
    }
    return c;
}

bool Http2Connection::accepts_streams() {
    if (!gone_ && !wait_and_read(0).ok()) return false;
    return !gone_ && !goaway_;
}

Result<std::int32_t, TransportError> Http2Connection::open_stream(const HeaderList& headers,
                                                                  RequestBody body,
                                                                  StreamObserver* observer) {
    std::vector<nghttp2_nv> nva;
    nva.reserve(headers.size());
    for (const auto& [name, value] : headers) {
        nva.push_back({reinterpret_cast<std::uint8_t*>(const_cast<char*>(name.data())),
                       reinterpret_cast<std::uint8_t*>(const_cast<char*>(value.data())),
                       name.size(), value.size(), NGHTTP2_NV_FLAG_NONE});
    }
    body_ = std::move(body);
    body_sent_ = 0;
    nghttp2_data_provider provider{};
    provider.read_callback = Callbacks::read_body;
    const std::int32_t id =
        nghttp2_submit_request(session_, nullptr, nva.data(), nva.size(), &provider, nullptr);
    if (id < 0) return err(http2_error(nghttp2_strerror(id)));
    stream_id_ = id;
    observer_ = observer;
    reset_sent_.reset();
    stream_cause_.clear();
    return id;
}

void Http2Connection::reset_stream(std::int32_t stream_id, Http2Error error_code) {
    if (stream_id != stream_id_) return;  // closed already
    observer_ = nullptr;
    stream_id_ = -1;
    // Best effort, both: the call has its answer already. The reset fails only when memory ran
    // out, and the flush only sends what the socket takes now; neither changes that answer.
    (void)nghttp2_submit_rst_stream(session_, NGHTTP2_FLAG_NONE, stream_id, code_of(error_code));
    (void)flush();
}

Result<Unit, TransportError> Http2Connection::turn() {
    return wait_and_read(-1);
}

Result<Unit, TransportError> Http2Connection::fail(TransportError cause) {
    if (!gone_) gone_ = std::move(cause);
    return err(*gone_);
}

Result<Unit, TransportError> Http2Connection::flush() {
    while (true) {
        if (out_sent_ == out_.size()) {
            out_.clear();
            out_sent_ = 0;
            while (out_.size() < kWriteChunk) {
                const std::uint8_t* data = nullptr;
                const ssize_t n = nghttp2_session_mem_send(session_, &data);
                if (n < 0) return fail(http2_error(nghttp2_strerror(static_cast<int>(n))));
                if (n == 0) break;
                out_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
            }
            if (out_.empty()) return ok();
        }
        KELDRA_TRY(net::Io io, stream_->write(std::string_view(out_).substr(out_sent_)));
        if (io.state != net::Io::State::Done) return ok();  // poll for POLLOUT
        out_sent_ += io.bytes;
    }
}

// A server that speaks HTTP/2 starts with the header of a SETTINGS frame on stream 0. One that
// does so but whose SETTINGS break a rule (a frame size under the minimum, say) is an HTTP/2
// peer at fault, and sending its user to look for an HTTP/1 port would mislead; only first
// bytes that cannot begin such a header (an HTTP/1.1 reply, a TLS record) show another
// protocol. Fewer bytes than that show nothing.
bool Http2Connection::first_bytes_not_http2() const {
    if (settings_received_) return false;
    constexpr std::size_t kType = 3;
    constexpr std::size_t kStream = 5;  // four bytes, the top bit reserved
    constexpr char kSettings = 0x04;
    if (first_bytes_.size() > kType && first_bytes_[kType] != kSettings) return true;
    for (std::size_t i = kStream; i < std::min<std::size_t>(first_bytes_.size(), kStream + 4);
         ++i) {
        const unsigned char mask = i == kStream ? 0x7f : 0xff;
        if ((static_cast<unsigned char>(first_bytes_[i]) & mask) != 0) return true;
    }
    return false;
}

TransportError Http2Connection::end_cause() const {
    if (first_bytes_not_http2()) return TransportError::not_http2(first_bytes_);
    if (sent_goaway_code_ && *sent_goaway_code_ != 0) {
        const std::uint32_t code = *sent_goaway_code_;
        return goaway_sent(code, local_cause_.empty() ? unnamed_cause(code) : local_cause_);
    }
    if (goaway_) return TransportError::of(Kind::GoAwayReceived);
    return TransportError::of(Kind::ConnectionClosed);
}

Result<Unit, TransportError> Http2Connection::wait_and_read(int timeout_ms) {
    if (gone_) return err(*gone_);
    stream_closed_ = false;
    if (auto sent = flush(); !sent.ok()) return fail(std::move(sent).error());
    // The caller waits for the stream's close, so once it has happened there is nothing to
    // wait for; and a session that wants neither to read nor to write gets nothing more.
    if (stream_closed_) return ok();
    if (!nghttp2_session_want_read(session_) && !nghttp2_session_want_write(session_)) {
        return fail(end_cause());
    }
    if (!stream_->has_buffered_input()) {
        short events = POLLIN;
        if (out_sent_ < out_.size()) events |= POLLOUT;
        pollfd p{stream_->fd(), events, 0};
        const int ready = ::poll(&p, 1, timeout_ms);
        if (ready < 0)
            return errno == EINTR ? Result<Unit, TransportError>(ok())
                                  : fail(net::os_transport_error(errno));
        if (ready == 0) return ok();
        if (p.revents & POLLOUT) {
            if (auto sent = flush(); !sent.ok()) return fail(std::move(sent).error());
            if (stream_closed_) return ok();
        }
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return ok();
    }
    return read_available();
}

Result<Unit, TransportError> Http2Connection::read_available() {
    std::array<char, 16384> buffer;
    while (true) {
        auto io = stream_->read(buffer);
        if (!io.ok()) return fail(std::move(io).error());
        if (io->state == net::Io::State::WouldBlock) return ok();
        if (io->state == net::Io::State::Closed) {
            (void)flush();  // a GOAWAY of ours, if nghttp2 queued one, names the cause
            return fail(end_cause());
        }
        if (!settings_received_ && first_bytes_.size() < kFirstBytesKept) {
            first_bytes_.append(buffer.data(),
                                std::min(io->bytes, kFirstBytesKept - first_bytes_.size()));
            // Such a server may wait for more of what it speaks, and never end the connection.
            if (first_bytes_not_http2()) return fail(TransportError::not_http2(first_bytes_));
        }
        const ssize_t rc = nghttp2_session_mem_recv(
            session_, reinterpret_cast<const std::uint8_t*>(buffer.data()), io->bytes);
        if (rc < 0) {
            (void)flush();  // lets nghttp2's GOAWAY out, if it can
            if (first_bytes_not_http2()) return fail(TransportError::not_http2(first_bytes_));
            if (!settings_received_ && sent_goaway_code_) return fail(end_cause());
            return fail(http2_error(local_cause_.empty() ? nghttp2_strerror(static_cast<int>(rc))
                                                         : local_cause_));
        }
    }
}

}  // namespace keldra::grpc
