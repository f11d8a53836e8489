#pragma once
// Why a connection could not be made or was lost, kept as a value: the step that failed, the
// operating system's error or the TLS or HTTP/2 library's reason, and the failure underneath
// it. transport_error_text is the one place that turns it into words.
#include <cstdint>
#include <memory>
#include <string>

namespace keldra {

struct TransportError {
    enum class Kind {
        Os,                // a system call failed with `os_error`
        Resolve,           // the host did not resolve: the `cause`, or the resolver's `reason`
        TcpConnect,        // no address of the host took the connection: the `cause`
        TlsUnavailable,    // HTTPS asked for, but the trusted roots did not load: the `cause`
        MissingScheme,     // the URL names no scheme
        PemLoad,           // the root bundle at `path` is not a PEM file
        NotRegularFile,    // the root bundle at `path` is a FIFO, socket or device
        Tls,               // the TLS library failed, for its `reason`
        HandshakeClosed,   // the server closed the connection during the TLS handshake
        ServerName,        // `host` cannot be checked against a certificate
        Certificate,       // the server's certificate was refused, for the verifier's `reason`
        NoHttp2Alpn,       // the TLS handshake did not agree on HTTP/2
        Http2,             // the HTTP/2 session failed, for nghttp2's `reason`
        GoAwayReceived,    // the server ended the connection with GOAWAY
        ConnectionClosed,  // the server closed the connection
        GoAwaySent,        // our side ended it with GOAWAY `http2_code`, for its `reason`
        NotHttp2,          // the server answered `received` instead of HTTP/2
    };

    Kind kind = Kind::ConnectionClosed;
    int os_error = 0;
    std::string reason;
    std::string path;
    std::string host;
    std::string received;  // the server's first bytes
    // An HTTP/2 error code, e.g. 1, and its name, e.g. "PROTOCOL_ERROR": both set from the code
    // by grpc::goaway_sent (http2/error_names.hpp), which knows the names.
    std::uint32_t http2_code = 0;
    std::string http2_error;
    std::shared_ptr<const TransportError> cause;

    static TransportError of(Kind kind);
    static TransportError os(int error_number);
    static TransportError because(Kind kind, std::string reason);
    static TransportError wrapping(Kind kind, TransportError cause);
    static TransportError pem_load(std::string path);
    static TransportError not_regular_file(std::string path);
    static TransportError invalid_server_name(std::string host);
    static TransportError not_http2(std::string received);
};

// The diagnostic text, in the structure-dump style of the final report, e.g.
// ConnectError("tcp connect error", Os { code: 111, ... }).
std::string transport_error_text(const TransportError& error);

}  // namespace keldra
