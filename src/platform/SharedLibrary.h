#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vx::platform {

// A shared library loaded into the program, released when the object goes.
// Symbols are bound when it is opened and stay private to it.
class SharedLibrary final {
public:
    // The library at an absolute path, or nullptr with the loader's reason.
    static std::unique_ptr<SharedLibrary> open(const std::filesystem::path& file, std::string& error);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported symbol; nullptr when it is not exported.
    void* symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

}  // namespace vx::platform
