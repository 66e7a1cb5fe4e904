#pragma once

#include <filesystem>

#include "platform/MemoryRegistry.h"

namespace vx::platform {

// The registry keys the program writes itself, kept in one file in the
// registry-file format with the root as the first part of each key
// ([HKEY_CURRENT_USER\\Software\\Vantrix]). Every change is written through,
// replacing the file in one step.
class FileRegistry final : public Registry {
public:
    explicit FileRegistry(std::filesystem::path file);

    bool keyExists(RegistryRoot root, std::string_view key) const override;
    std::optional<std::string> readString(RegistryRoot root, std::string_view key,
                                          std::string_view valueName) const override;
    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key) const override;
    bool writeString(RegistryRoot root, std::string_view key, std::string_view valueName,
                     std::string_view value) override;
    bool deleteKey(RegistryRoot root, std::string_view key) override;
    bool deleteValue(RegistryRoot root, std::string_view key, std::string_view valueName) override;
    void beginBatch() override { ++m_batch; }
    bool endBatch() override;

    const std::filesystem::path& file() const { return m_file; }

private:
    bool save() const;
    // Saves now, or once the batch ends.
    bool changed();

    int m_batch = 0;
    bool m_dirty = false;

    std::filesystem::path m_file;
    MemoryRegistry m_reg;
};

}  // namespace vx::platform
