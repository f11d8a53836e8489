// The client's log records, caught by a sink installed for the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apiclient/user_service_client.hpp"
#include "config/config.hpp"
#include "log/log.hpp"
#include "os/unique_fd.hpp"

namespace keldra::apiclient {
namespace {

struct Captured {
    log::Level level;
    std::string target;
    std::string message;
    bool operator==(const Captured&) const = default;
};

class RecordingSink : public log::Sink {
  public:
    void write(const log::Record& r) override {
        records.push_back({r.level, std::string(r.target), std::string(r.message)});
    }
    std::vector<Captured> records;
};

// A fresh HOME with no configuration file, and a sink for the test's duration.
class ClientLog : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() /
                ("keldra-log-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        log::install(&sink_);
    }
    void TearDown() override {
        log::install(nullptr);
        std::filesystem::remove_all(home_);
    }

    RecordingSink sink_;
    std::filesystem::path home_;
};

const Captured kClientRecord{log::Level::Trace, "keldra::apiclient::user_service_client",
                             "new_user_service_client()"};
const Captured kChannelRecord{log::Level::Trace, "keldra::apiclient::channel", "new_channel()"};

TEST_F(ClientLog, FailedConnectionLogsNoConnectedRecord) {
    auto client = new_user_service_client(Settings{{std::nullopt, ""}, config::load});
    ASSERT_FALSE(client.ok());
    EXPECT_EQ(client.error().diagnostic(), "InvalidUri(Empty)");
    EXPECT_EQ(sink_.records, (std::vector<Captured>{kClientRecord, kChannelRecord}));
}

TEST_F(ClientLog, ConnectedRecordNamesTheUrlNeverTheKey) {
    // The smallest HTTP/2 server that lets a client connect: it sends an empty SETTINGS frame.
    const os::UniqueFd listener(::socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_TRUE(listener.valid());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener.get(), 1), 0);
    socklen_t length = sizeof addr;
    ASSERT_EQ(::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&addr), &length), 0);
    // A failed assertion below leaves the test early: the thread is then asked to stop, and
    // shutting its sockets down wakes a blocked accept or read, so the join cannot hang.
    std::jthread server([listener = listener.get()](std::stop_token stop) {
        std::stop_callback wake_accept(stop, [listener] { ::shutdown(listener, SHUT_RDWR); });
        const os::UniqueFd peer(::accept(listener, nullptr, nullptr));
        if (!peer.valid()) return;
        std::stop_callback wake_read(stop, [&peer] { ::shutdown(peer.get(), SHUT_RDWR); });
        const unsigned char settings[9] = {0, 0, 0, 4, 0, 0, 0, 0, 0};
        EXPECT_EQ(::write(peer.get(), settings, sizeof settings), ssize_t{sizeof settings});
        char sink[256];
        while (::read(peer.get(), sink, sizeof sink) > 0) {
        }
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    {
        auto client = new_user_service_client(Settings{{"secret-key", url}, config::load});
        ASSERT_TRUE(client.ok()) << client.error().diagnostic();
    }  // dropping the client closes the connection, which ends the server thread
    server.join();
    EXPECT_EQ(sink_.records, (std::vector<Captured>{kClientRecord,
                                                    kChannelRecord,
                                                    {log::Level::Info, "keldra::apiclient::channel",
                                                     "Connected to " + url}}));
}

}  // namespace
}  // namespace keldra::apiclient
