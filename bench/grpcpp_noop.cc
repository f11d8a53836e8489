// The reference point of the benchmark: the smallest grpc++ client making the same Noop call
// as `keldra-cli login`.  Usage: grpcpp_noop URL KEY   (SSL_CERT_FILE names the CA for https)
#include <grpcpp/grpcpp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "keldra/user/v1/user.grpc.pb.h"

// Exits 2 on a wrong argument count, 1 when the call fails (printing the gRPC code and message),
// and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL KEY\n", argv[0]);
        return 2;
    }
    std::string url = argv[1];
    std::shared_ptr<grpc::ChannelCredentials> credentials;
    if (url.rfind("https://", 0) == 0) {
        grpc::SslCredentialsOptions options;
        // When SSL_CERT_FILE is set, the whole file becomes pem_root_certs; otherwise the field
        // stays empty.
        if (const char* ca = std::getenv("SSL_CERT_FILE")) {
            std::ifstream in(ca);
            std::stringstream pem;
            pem << in.rdbuf();
            options.pem_root_certs = pem.str();
        }
        credentials = grpc::SslCredentials(options);
        url = url.substr(8);
    } else {
        credentials = grpc::InsecureChannelCredentials();
        url = url.substr(url.find("://") + 3);
    }
    auto stub = keldra::user::v1::User::NewStub(grpc::CreateChannel(url, credentials));
    grpc::ClientContext context;
    // The same bearer value the CLI's auth interceptor sends.
    context.AddMetadata("authorization", std::string("Bearer ") + argv[2]);
    keldra::user::v1::NoopRequest request;
    keldra::user::v1::NoopResponse response;
    const grpc::Status status = stub->Noop(&context, request, &response);
    if (!status.ok()) {
        std::fprintf(stderr, "Error: %d %s\n", status.error_code(), status.error_message().c_str());
        return 1;
    }
    return 0;
}
