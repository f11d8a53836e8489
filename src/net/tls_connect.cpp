#include "net/tls_connect.hpp"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <cerrno>
#include <string_view>

namespace keldra::net {
namespace {

struct SslCtxFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslCtxPtr = std::unique_ptr<SSL_CTX, SslCtxFree>;
using SslPtr = std::unique_ptr<SSL, SslFree>;

constexpr unsigned char kAlpnH2[] = {2, 'h', '2'};

using Kind = TransportError::Kind;

TransportError tls_error(std::string reason) {
    return TransportError::because(Kind::Tls, std::move(reason));
}

// OpenSSL's error queue as one line; empty when the queue is.
std::string openssl_errors() {
    std::string out;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        if (!out.empty()) out += "; ";
        out += text;
    }
    return out;
}

// Why an SSL operation failed, for the error the user sees.
TransportError failure(SSL* ssl, int rc) {
    const long verify = SSL_get_verify_result(ssl);
    if (verify != X509_V_OK) {
        ERR_clear_error();
        return TransportError::because(Kind::Certificate, X509_verify_cert_error_string(verify));
    }
    const int saved_errno = errno;
    const int kind = SSL_get_error(ssl, rc);
    std::string queue = openssl_errors();
    if (!queue.empty()) return tls_error(queue);
    if (kind == SSL_ERROR_SYSCALL && saved_errno != 0) return os_transport_error(saved_errno);
    return TransportError::of(Kind::HandshakeClosed);
}

bool is_ip_address(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

class TlsStream final : public ByteStream {
  public:
    TlsStream(os::UniqueFd socket, SslCtxPtr ctx, SslPtr ssl)
        : socket_(std::move(socket)), ctx_(std::move(ctx)), ssl_(std::move(ssl)) {}

    int fd() const override { return socket_.get(); }
    bool has_buffered_input() const override { return SSL_pending(ssl_.get()) > 0; }

    Result<Io, TransportError> read(std::span<char> buffer) override {
        std::size_t n = 0;
        ERR_clear_error();
        errno = 0;
        const int rc = SSL_read_ex(ssl_.get(), buffer.data(), buffer.size(), &n);
        if (rc == 1) return Io::done(n);
        return settle(rc);
    }

    Result<Io, TransportError> write(std::string_view bytes) override {
        std::size_t n = 0;
        ERR_clear_error();
        errno = 0;
        const int rc = SSL_write_ex(ssl_.get(), bytes.data(), bytes.size(), &n);
        if (rc == 1) return Io::done(n);
        return settle(rc);
    }

  private:
    Result<Io, TransportError> settle(int rc) {
        const int saved_errno = errno;
        switch (SSL_get_error(ssl_.get(), rc)) {
            case SSL_ERROR_WANT_READ:
            case SSL_ERROR_WANT_WRITE:
                return Io::would_block();
            case SSL_ERROR_ZERO_RETURN:
                return Io::closed();
            case SSL_ERROR_SYSCALL:
                if (ERR_peek_error() == 0) {
                    if (saved_errno == 0) return Io::closed();
                    return err(os_transport_error(saved_errno));
                }
                [[fallthrough]];
            default:
                return err(tls_error(openssl_errors()));
        }
    }

    os::UniqueFd socket_;  // declared first: closed after the SSL objects that use it are freed
    SslCtxPtr ctx_;
    SslPtr ssl_;
};

Result<SslCtxPtr, TransportError> make_context(const TrustedRoots& roots) {
    SslCtxPtr ctx(SSL_CTX_new(TLS_client_method()));
    if (!ctx) return err(tls_error(openssl_errors()));
    // HTTP/2 needs TLS 1.2 at least.
    if (SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION) != 1) {
        return err(tls_error(openssl_errors()));
    }
    // A peer that drops the connection without close_notify reads as an end of stream, which
    // the HTTP/2 layer then reports as a lost connection. (This returns the options now set;
    // it cannot fail.)
    SSL_CTX_set_options(ctx.get(), SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    X509_STORE* store = SSL_CTX_get_cert_store(ctx.get());
    // A root that is not added (a duplicate, or no memory for it) is simply not trusted: a
    // server whose chain needs it fails verification with the verifier's own reason.
    for (const X509Ptr& root : roots) (void)X509_STORE_add_cert(store, root.get());
    ERR_clear_error();  // duplicates in the bundle leave harmless errors behind
    return ctx;
}

Result<SslPtr, TransportError> make_session(SSL_CTX* ctx, int fd, const std::string& host) {
    SslPtr ssl(SSL_new(ctx));
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1) return err(tls_error(openssl_errors()));
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl.get());
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // Every certificate of the bundle is a trust anchor, an intermediate CA as much as a
    // self-signed root: a chain may end at any of them.
    if (X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN) != 1) {
        return err(tls_error(openssl_errors()));
    }
    const bool named = !is_ip_address(host);
    const int verified = named ? X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size())
                               : X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    if (verified != 1) return err(TransportError::invalid_server_name(host));
    if (named && SSL_set_tlsext_host_name(ssl.get(), host.c_str()) != 1) {
        return err(tls_error(openssl_errors()));
    }
    // SSL_set_alpn_protos returns 0 on success.
    if (SSL_set_alpn_protos(ssl.get(), kAlpnH2, sizeof kAlpnH2) != 0) {
        return err(tls_error(openssl_errors()));
    }
    return ssl;
}

Result<Unit, TransportError> handshake(SSL* ssl, int fd) {
    while (true) {
        ERR_clear_error();
        errno = 0;
        const int rc = SSL_connect(ssl);
        if (rc == 1) return ok();
        const int kind = SSL_get_error(ssl, rc);
        if (kind != SSL_ERROR_WANT_READ && kind != SSL_ERROR_WANT_WRITE) {
            return err(failure(ssl, rc));
        }
        pollfd p{fd, static_cast<short>(kind == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return err(os_transport_error(errno));
    }
}

}  // namespace

Result<std::unique_ptr<ByteStream>, TransportError> tls_connect(os::UniqueFd socket,
                                                                const std::string& host,
                                                                const TrustedRoots& roots) {
    KELDRA_TRY(SslCtxPtr ctx, make_context(roots));
    KELDRA_TRY(SslPtr ssl, make_session(ctx.get(), socket.get(), host));
    KELDRA_TRY_VOID(handshake(ssl.get(), socket.get()));
    const unsigned char* alpn = nullptr;
    unsigned int alpn_length = 0;
    SSL_get0_alpn_selected(ssl.get(), &alpn, &alpn_length);
    if (std::string_view(reinterpret_cast<const char*>(alpn), alpn_length) != "h2") {
        return err(TransportError::of(Kind::NoHttp2Alpn));
    }
    return std::unique_ptr<ByteStream>(
        std::make_unique<TlsStream>(std::move(socket), std::move(ctx), std::move(ssl)));
}

}  // namespace keldra::net
