#include "net/trusted_roots.hpp"

#include <fcntl.h>
#include <openssl/err.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "net/byte_stream.hpp"
#include "net/pem.hpp"
#include "os/unique_fd.hpp"

namespace keldra::net {
namespace {

// Where the common Linux distributions keep their root bundle.
constexpr std::array<const char*, 7> kBundlePaths = {
    "/etc/ssl/certs/ca-certificates.crt",                 // Debian, Ubuntu, Alpine, Arch
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // RHEL 7 and later
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/tls/cacert.pem",                            // OpenELEC
    "/etc/ssl/cert.pem",                                  // Alpine, the BSDs
    "/usr/local/share/certs/ca-root-nss.crt",             // FreeBSD
};

Result<std::string, TransportError> read_file(const std::string& path) {
    os::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return err(os_transport_error(errno));
    std::string content;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) return content;
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(os_transport_error(errno));
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

bool exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

}  // namespace

Result<TrustedRoots, TransportError> load_pem_bundle(const std::string& path) {
    KELDRA_TRY(std::string text, read_file(path));
    auto blobs = pem_certificates(text);
    if (!blobs) return err(TransportError::pem_load(path));
    TrustedRoots roots;
    for (const std::string& der : *blobs) {
        auto data = reinterpret_cast<const unsigned char*>(der.data());
        X509Ptr certificate(d2i_X509(nullptr, &data, static_cast<long>(der.size())));
        if (certificate) roots.push_back(std::move(certificate));
    }
    ERR_clear_error();  // what the skipped ones left must not show in a later TLS failure
    return roots;
}

Result<TrustedRoots, TransportError> load_trusted_roots() {
    if (const char* named = std::getenv("SSL_CERT_FILE")) return load_pem_bundle(named);
    for (const char* path : kBundlePaths) {
        if (exists(path)) return load_pem_bundle(path);
    }
    return TrustedRoots{};
}

}  // namespace keldra::net
