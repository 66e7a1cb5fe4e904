#include "platform/FileBusy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace vx::platform {
namespace {

// A game writing its replay: another process holds the file open for writing.
class Writer {
public:
    explicit Writer(const std::filesystem::path& file) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
            const char ok = fd >= 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        char ok = '0';
        (void)!::read(ready[0], &ok, 1);
        m_open = ok == '1';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Writer() { stop(); }
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    bool open() const { return m_open; }

private:
    pid_t m_pid = -1;
    bool m_open = false;
};

TEST(FileBusy, OnlyAFileHeldOpenElsewhereIsBusy) {
    test::TempDir dir;
    const auto file = dir.path() / "00000000.rep";
    std::ofstream(file) << "GENREP";
    EXPECT_FALSE(IsFileBusy(file));
    EXPECT_FALSE(IsFileBusy(dir.path() / "missing.rep"));
    {
        Writer game(file);
        ASSERT_TRUE(game.open());
        EXPECT_TRUE(IsFileBusy(file));
        game.stop();
        EXPECT_FALSE(IsFileBusy(file));
    }
    // The test leaves the file as it was.
    std::ifstream in(file);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "GENREP");
}

}  // namespace
}  // namespace vx::platform
