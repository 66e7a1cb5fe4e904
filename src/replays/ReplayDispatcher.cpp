#include "replays/ReplayDispatcher.h"

#include "core/Text.h"
#include "replays/GameType.h"
#include "replays/ReadOptions.h"
#include "replays/RelicReader.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayInput.h"
#include "replays/ReplayRead.h"
#include "replays/RolReader.h"
#include "replays/SageReader.h"
#include "replays/ForgedAllianceReader.h"
#include "replays/SupComReader.h"

namespace vx {

std::string ReplayFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

// The extension of a path with its dot, as written; empty when it has none.
std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot);
}

}  // namespace

std::string ReplayExtension(std::string_view path) {
    return text::toLower(extensionOf(path));
}

namespace {


// ".rec" belongs to Rise of Legends, Company of Heroes and Dawn of War; the
// reader that last succeeded is tried first. Each reader starts from the
// same fresh summary.
ReadResult readRec(ReplayContext& ctx, ReplayInput& input, unsigned options, ReplayRead& out) {
    const ReplayRead fresh = out;
    const bool rolFirst = ctx.RecPreference == 0;
    ReadResult result = rolFirst ? ReadRolReplay(ctx, input, options, out)
                                 : ReadRelicReplay(ctx, input, options, out);
    if (result) return result;
    out = fresh;
    result = rolFirst ? ReadRelicReplay(ctx, input, options, out)
                      : ReadRolReplay(ctx, input, options, out);
    if (!result) {
        return ReadResult::NotAReplay(
            "neither a Rise of Legends nor a Company of Heroes or Dawn of War recording");
    }
    ctx.RecPreference = rolFirst ? 1 : 0;
    return result;
}

}  // namespace

ReplayRead ReadReplaySource(ReplayContext& ctx, ReplaySource& source, const std::string& name, unsigned options,
                            bool wide) {
    ReplayRead out;
    const std::size_t slash = name.rfind('/');
    out.summary.FileName.assign(name, slash == std::string::npos ? 0 : slash + 1);
    const std::string_view ext = extensionOf(name);
    ReplayInput input{source, wide};

    if (!source.isOpen()) {
        out.result = source.openResult();
    } else if (text::iequals(ext, ".supremecommanderreplay")) {
        out.result = ReadSupComReplay(ctx, input, options, out);
    } else if (text::iequals(ext, ".scfareplay")) {
        out.result = ReadForgedAllianceReplay(ctx, input, options, out);
    } else if (text::iequals(ext, ".rec")) {
        out.result = readRec(ctx, input, options, out);
    } else {
        out.result = ReadSageReplay(ctx, input, options, out);
    }
    // A failing medium is no verdict on the bytes.
    if (!out.result && source.readFailed()) out.result = ReadResult::Unreadable("read error");

    source.release();
    if (!out.result) return out;
    if ((options & kBuildGameType) != 0) {
        assignLimited(out.summary.GameType, BuildGameType(out.summary), limits::kGameType);
    }
    return out;
}

ReplayRead ReadReplay(ReplayContext& ctx, const std::string& path, unsigned options, std::u16string_view widePath) {
    const std::string name = widePath.empty() ? path : text::fromUtf16(widePath);
    FileReplaySource source(name);
    if (source.openResult().status == ReadStatus::Missing) {
        // Nothing to read.
        ReplayRead missing;
        missing.result = source.openResult();
        return missing;
    }
    try {
        return ReadReplaySource(ctx, source, name, options, !widePath.empty());
    } catch (const std::exception& e) {
        // Readers report bad input themselves; this only keeps an unforeseen
        // failure (memory, say) from taking the program down with a file.
        ReplayRead failed;
        failed.result = ReadResult::Unreadable(e.what());
        return failed;
    }
}

}  // namespace vx
