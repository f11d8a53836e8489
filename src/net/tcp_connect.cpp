#include "net/tcp_connect.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

namespace keldra::net {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

Result<AddrInfoList, TransportError> resolve(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        using Kind = TransportError::Kind;
        if (rc == EAI_SYSTEM)
            return err(TransportError::wrapping(Kind::Resolve, os_transport_error(errno)));
        return err(TransportError::because(Kind::Resolve, gai_strerror(rc)));
    }
    return AddrInfoList(list);
}

TransportError connect_failed(int error_number) {
    return TransportError::wrapping(TransportError::Kind::TcpConnect,
                                    os_transport_error(error_number));
}

bool set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

class TcpStream final : public ByteStream {
  public:
    explicit TcpStream(os::UniqueFd socket) : socket_(std::move(socket)) {}

    int fd() const override { return socket_.get(); }

    Result<Io, TransportError> read(std::span<char> buffer) override {
        while (true) {
            const ssize_t n = ::recv(socket_.get(), buffer.data(), buffer.size(), 0);
            if (n > 0) return Io::done(static_cast<std::size_t>(n));
            if (n == 0) return Io::closed();
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Io::would_block();
            return err(os_transport_error(errno));
        }
    }

    Result<Io, TransportError> write(std::string_view bytes) override {
        while (true) {
            const ssize_t n = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n >= 0) return Io::done(static_cast<std::size_t>(n));
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Io::would_block();
            return err(os_transport_error(errno));
        }
    }

  private:
    os::UniqueFd socket_;
};

}  // namespace

Result<os::UniqueFd, TransportError> tcp_connect(const std::string& host, std::uint16_t port) {
    KELDRA_TRY(AddrInfoList list, resolve(host, port));
    int last_error = ECONNREFUSED;
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        os::UniqueFd socket(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (!socket.valid()) {
            last_error = errno;
            continue;
        }
        // Blocking, with the operating system's own time-out: we install no signal handler, so
        // EINTR cannot interrupt it.
        if (::connect(socket.get(), a->ai_addr, a->ai_addrlen) != 0) {
            last_error = errno;
            continue;
        }
        // Without Nagle's delay a small request goes out at once; if the option is refused the
        // connection only gets slower, so its result is not looked at.
        const int one = 1;
        (void)::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The session polls before every read and write; a blocking socket could still stall
        // it on a partial TLS record, so a failure here ends the attempt.
        if (!set_nonblocking(socket.get())) return err(connect_failed(errno));
        return socket;
    }
    return err(connect_failed(last_error));
}

std::unique_ptr<ByteStream> tcp_stream(os::UniqueFd socket) {
    return std::make_unique<TcpStream>(std::move(socket));
}

}  // namespace keldra::net
