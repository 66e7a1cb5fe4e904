#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace vx::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::filesystem::path& file, std::string& error) {
    // A relative name would send the loader searching the library path.
    const std::filesystem::path absolute = file.is_absolute() ? file : std::filesystem::absolute(file);
    ::dlerror();
    void* handle = ::dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : "the library cannot be loaded";
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    ::dlclose(m_handle);
}

void* SharedLibrary::symbol(const char* name) const {
    return ::dlsym(m_handle, name);
}

}  // namespace vx::platform
