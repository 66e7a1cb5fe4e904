/*
 * Keeps the registry in memory and writes all of it to one file after each change, or once at the
 * end of a batch. Loading reads every key of the file under one root, with the root's name as the
 * first part of its path, and moves it to its own root without that part; saving puts the name
 * back. Saving writes a temporary file next to the target and renames it over the target.
 */
#include "platform/linux/FileRegistry.h"

#include <fstream>
#include <map>

#include "core/Text.h"
#include "platform/linux/RegFileFormat.h"

namespace vx::platform {

namespace {

struct RootName {
    RegistryRoot root;
    const char* name;
};
// Root names as they appear at the start of each key in the file; save writes the roots in this
// order.
constexpr RootName kRoots[] = {{RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
                               {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
                               {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"}};

}  // namespace

FileRegistry::FileRegistry(std::filesystem::path file) : m_file(std::move(file)) {
    MemoryRegistry all;
    regfile::load(m_file, RegistryRoot::ClassesRoot, all);
    // Keys are created first, so keys that hold no values survive loading too.
    for (const std::string& path : all.keyPaths(RegistryRoot::ClassesRoot)) {
        for (const RootName& r : kRoots) {
            const std::string prefix = std::string(r.name) + "\\";
            // A key under none of the three names is not copied.
            if (text::istartsWith(path, prefix)) m_reg.createKey(r.root, path.substr(prefix.size()));
        }
    }
    all.visit(RegistryRoot::ClassesRoot,
              [&](const std::string& key, const std::string& name, const std::string& value) {
                  for (const RootName& r : kRoots) {
                      const std::string prefix = std::string(r.name) + "\\";
                      if (text::istartsWith(key, prefix)) {
                          m_reg.writeString(r.root, key.substr(prefix.size()), name, value);
                      }
                  }
              });
}

bool FileRegistry::save() const {
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    const std::filesystem::path temp = m_file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "WINE REGISTRY Version 2\n;; Keys written by Vantrix\n";
        for (const RootName& r : kRoots) {
            std::map<std::string, std::vector<std::pair<std::string, std::string>>> byKey;
            // Indexing each key path makes a key with no values appear as a bare section; std::map
            // sorts the sections by key.
            for (const std::string& path : m_reg.keyPaths(r.root)) byKey[path];
            m_reg.visit(r.root, [&](const std::string& key, const std::string& name,
                                    const std::string& value) {
                byKey[key].emplace_back(name, value);
            });
            for (const auto& [key, values] : byKey) {
                out << "\n[" << regfile::escape(std::string(r.name) + "\\" + key) << "]\n";
                for (const auto& [name, value] : values) {
                    // An empty value name is the key's default value, written as @.
                    if (name.empty()) {
                        out << "@=";
                    } else {
                        out << '"' << regfile::escape(name) << "\"=";
                    }
                    out << '"' << regfile::escape(value) << "\"\n";
                }
            }
        }
        out.flush();
        if (!out) return false;
    }
    // Renaming the finished temporary file over the target replaces it in one step, so a reader
    // sees the old file or the new one, never half of one.
    std::filesystem::rename(temp, m_file, ec);
    return !ec;
}

bool FileRegistry::keyExists(RegistryRoot root, std::string_view key) const {
    return m_reg.keyExists(root, key);
}

std::optional<std::string> FileRegistry::readString(RegistryRoot root, std::string_view key,
                                                    std::string_view valueName) const {
    return m_reg.readString(root, key, valueName);
}

std::vector<std::string> FileRegistry::subKeys(RegistryRoot root, std::string_view key) const {
    return m_reg.subKeys(root, key);
}

bool FileRegistry::writeString(RegistryRoot root, std::string_view key, std::string_view valueName,
                               std::string_view value) {
    m_reg.writeString(root, key, valueName, value);
    // The result tells only whether the file could be saved, or that saving is deferred to the
    // batch end.
    return changed();
}

bool FileRegistry::deleteKey(RegistryRoot root, std::string_view key) {
    if (!m_reg.deleteKey(root, key)) return false;
    return changed();
}

bool FileRegistry::deleteValue(RegistryRoot root, std::string_view key,
                               std::string_view valueName) {
    if (!m_reg.deleteValue(root, key, valueName)) return false;
    return changed();
}

bool FileRegistry::changed() {
    // Inside a batch nothing is written; m_dirty records that the last endBatch must save.
    if (m_batch > 0) {
        m_dirty = true;
        return true;
    }
    return save();
}

bool FileRegistry::endBatch() {
    // Batches nest: after two beginBatch calls, only the second endBatch saves.
    if (m_batch > 0) --m_batch;
    if (m_batch > 0 || !m_dirty) return true;
    m_dirty = false;
    return save();
}

}  // namespace vx::platform
