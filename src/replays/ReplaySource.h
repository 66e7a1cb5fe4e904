#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Random-access bytes of one replay file. Reads report errors instead of
// throwing so that the raw read can turn them into an empty result.
class ReplaySource {
public:
    virtual ~ReplaySource() = default;

    // Whether the file was found (it may still be unreadable).
    virtual bool exists() const = 0;
    // Whether the file is open for reading.
    virtual bool isOpen() const = 0;
    // Size in bytes, nullopt on error.
    virtual std::optional<std::uint64_t> size() = 0;
    // Reads up to n bytes at offset into buf; 0 at the end, nullopt on error.
    virtual std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) = 0;
    // Lets go of the file once every read is done (before the replay is
    // shown, so the file no longer counts as held open by this program).
    virtual void release() {}
};

// A replay file on disk, opened once for all reads of one dispatch.
class FileReplaySource final : public ReplaySource {
public:
    explicit FileReplaySource(const std::string& path);
    ~FileReplaySource() override;
    FileReplaySource(const FileReplaySource&) = delete;
    FileReplaySource& operator=(const FileReplaySource&) = delete;

    bool exists() const override { return m_exists; }
    bool isOpen() const override { return m_fd >= 0; }
    std::optional<std::uint64_t> size() override;
    std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) override;
    void release() override;

private:
    int m_fd = -1;
    bool m_exists = false;
    std::optional<std::uint64_t> m_size;  // asked once per dispatch
};

// Replay bytes held in memory (tests, benchmarks, fuzzing).
class MemoryReplaySource final : public ReplaySource {
public:
    explicit MemoryReplaySource(std::string_view bytes) : m_bytes(bytes) {}

    bool exists() const override { return true; }
    bool isOpen() const override { return true; }
    std::optional<std::uint64_t> size() override { return m_bytes.size(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) override;

private:
    std::string_view m_bytes;
};

}  // namespace vx
