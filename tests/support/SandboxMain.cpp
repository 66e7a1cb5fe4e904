// The main() of every GoogleTest program: the tests run with their own home,
// XDG folders and runtime folder inside the build tree, whoever starts them
// and however (ctest or by hand), so nothing reaches the real desktop.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

void enterSandbox() {
    // VX_TEST_SANDBOX moves the sandbox (a run as another user, who cannot
    // write into the build tree).
    const char* moved = std::getenv("VX_TEST_SANDBOX");
    const std::filesystem::path root(moved != nullptr && *moved != '\0' ? moved : VX_TEST_HOME);
    const struct {
        const char* name;
        std::filesystem::path value;
    } vars[] = {
        {"HOME", root / "home"},
        {"XDG_CONFIG_HOME", root / "home" / ".config"},
        {"XDG_DATA_HOME", root / "home" / ".local" / "share"},
        {"XDG_CACHE_HOME", root / "home" / ".cache"},
        {"XDG_RUNTIME_DIR", root / "runtime"},
        {"TMPDIR", root / "tmp"},
        {"WINEPREFIX", root / "no-wine"},
    };
    std::error_code ec;
    for (const auto& v : vars) {
        if (std::string(v.name) != "WINEPREFIX") std::filesystem::create_directories(v.value, ec);
        ::setenv(v.name, v.value.c_str(), 1);
    }
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all, ec);
}

}  // namespace

int main(int argc, char** argv) {
    enterSandbox();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
