#include "os/std_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "os/unique_fd.hpp"

namespace keldra::os {
namespace {

// Points a standard descriptor at /dev/full for the test's lifetime, so every write to it fails
// with ENOSPC once it reaches the descriptor.
class FullStream {
  public:
    explicit FullStream(int fd) : fd_(fd), saved_(::dup(fd)) {
        UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        ready_ = saved_.valid() && full.valid() && ::dup2(full.get(), fd_) == fd_;
    }
    ~FullStream() {
        if (saved_.valid()) (void)::dup2(saved_.get(), fd_);
    }
    FullStream(const FullStream&) = delete;
    FullStream& operator=(const FullStream&) = delete;

    bool ready() const { return ready_; }

  private:
    int fd_;
    UniqueFd saved_;
    bool ready_ = false;
};

TEST(StdStreams, FailedStdoutWriteIsTheOsError) {
    std::fflush(stdout);
    Outcome written = ok();
    {
        const FullStream full(STDOUT_FILENO);
        ASSERT_TRUE(full.ready());
        written = write_stdout("lost\n");
    }
    ASSERT_FALSE(written.ok());
    const auto* os_error = written.error().get<OsError>();
    ASSERT_NE(os_error, nullptr);
    EXPECT_EQ(os_error->code, ENOSPC);
    std::clearerr(stdout);
}

}  // namespace
}  // namespace keldra::os
