#pragma once

#include <filesystem>

#include "platform/MemoryRegistry.h"

namespace vx::platform {

// A read-only view of a Wine prefix's registry: system.reg is the machine
// part, user.reg the current user's. Machine keys under SOFTWARE are looked up
// in the 32-bit view (Wow6432Node) first, as a 32-bit Windows program sees them.
class WineRegistry final : public Registry {
public:
    explicit WineRegistry(const std::filesystem::path& prefix);

    // Whether the prefix had registry files at all.
    bool found() const { return m_found; }

    bool keyExists(RegistryRoot root, std::string_view key) const override;
    std::optional<std::string> readString(RegistryRoot root, std::string_view key,
                                          std::string_view valueName) const override;
    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key) const override;
    bool writeString(RegistryRoot, std::string_view, std::string_view, std::string_view) override {
        return false;
    }
    bool deleteKey(RegistryRoot, std::string_view) override { return false; }
    bool deleteValue(RegistryRoot, std::string_view, std::string_view) override { return false; }

private:
    // The keys to try, most specific first.
    std::vector<std::string> candidates(RegistryRoot root, std::string_view key) const;
    RegistryRoot storeRoot(RegistryRoot root) const;

    MemoryRegistry m_reg;
    bool m_found = false;
};

}  // namespace vx::platform
