#pragma once

#include <vector>

#include "platform/Registry.h"

namespace vx::platform {

// One writable registry in front of read-only ones: reads ask the writable
// store first, then each layer in order; writes and deletions go to the
// writable store only.
class LayeredRegistry final : public Registry {
public:
    LayeredRegistry(Registry& writable, std::vector<const Registry*> readOnly)
        : m_writable(writable), m_layers(std::move(readOnly)) {}

    bool keyExists(RegistryRoot root, std::string_view key) const override;
    std::optional<std::string> readString(RegistryRoot root, std::string_view key,
                                          std::string_view valueName) const override;
    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key) const override;
    bool writeString(RegistryRoot root, std::string_view key, std::string_view valueName,
                     std::string_view value) override;
    bool deleteKey(RegistryRoot root, std::string_view key) override;
    bool deleteValue(RegistryRoot root, std::string_view key, std::string_view valueName) override;
    void beginBatch() override { m_writable.beginBatch(); }
    bool endBatch() override { return m_writable.endBatch(); }

private:
    Registry& m_writable;
    std::vector<const Registry*> m_layers;
};

}  // namespace vx::platform
