#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/RegularFile.h"
#include "replays/ReadResult.h"

namespace vx {

// Random-access bytes of one replay file. Reads report errors instead of
// throwing so that the raw read can turn them into an empty result.
class ReplaySource {
public:
    virtual ~ReplaySource() = default;

    // Whether the source is open for reading; otherwise openResult() says why not.
    virtual bool isOpen() const = 0;
    // Valid when open; else missing, unreadable or not a replay (not a regular file).
    virtual ReadResult openResult() const = 0;
    // Size in bytes, nullopt on error.
    virtual std::optional<std::uint64_t> size() = 0;
    // Reads up to n bytes at offset into buf; 0 at the end, nullopt on error.
    virtual std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) = 0;
    // Whether some read failed (a fault of the medium, not of the replay).
    virtual bool readFailed() const { return false; }
    // Lets go of the file once every read is done (before the replay is
    // shown, so the file no longer counts as held open by this program).
    virtual void release() {}
};

// A replay file on disk, opened once for all reads of one dispatch. Only a
// regular file is opened, and never in a way that can block: a named pipe,
// a device, a socket or a folder is reported as not a replay without being
// read.
class FileReplaySource final : public ReplaySource {
public:
    explicit FileReplaySource(const std::string& path);
    ~FileReplaySource() override;
    FileReplaySource(const FileReplaySource&) = delete;
    FileReplaySource& operator=(const FileReplaySource&) = delete;

    bool isOpen() const override { return m_fd >= 0; }
    ReadResult openResult() const override { return m_open; }
    std::optional<std::uint64_t> size() override;
    std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) override;
    bool readFailed() const override { return m_readFailed; }
    void release() override;

private:
    int m_fd = -1;
    ReadResult m_open;
    std::optional<std::uint64_t> m_size;  // from the fstat made when opening
    bool m_readFailed = false;
};

// Replay bytes held in memory (tests, benchmarks, fuzzing).
class MemoryReplaySource final : public ReplaySource {
public:
    explicit MemoryReplaySource(std::string_view bytes) : m_bytes(bytes) {}

    bool isOpen() const override { return true; }
    ReadResult openResult() const override { return ReadResult::Valid(); }
    std::optional<std::uint64_t> size() override { return m_bytes.size(); }
    std::optional<std::size_t> readAt(std::uint64_t offset, char* buf, std::size_t n) override;

private:
    std::string_view m_bytes;
};

}  // namespace vx
