#include "replays/ReplayDispatcher.h"

#include "core/Text.h"
#include "replays/GameType.h"
#include "replays/ReadOptions.h"
#include "replays/RelicReader.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayInput.h"
#include "replays/ReplayViewHook.h"
#include "replays/RolReader.h"
#include "replays/SageReader.h"
#include "replays/SupComReader.h"

namespace vx {

std::string ReplayFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ReplayExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return text::toLower(path.substr(dot));
}

namespace {

// ".rec" belongs to Rise of Legends, Company of Heroes and Dawn of War; the
// reader that last succeeded is tried first.
bool readRec(ReplayContext& ctx, ReplayInput& input, unsigned options) {
    if (ctx.RecPreference == 0) {
        if (!ReadRolReplay(ctx, input, options)) return false;
        if (ReadRelicReplay(ctx, input, options)) return true;
        ctx.RecPreference = 1;
        return false;
    }
    if (!ReadRelicReplay(ctx, input, options)) return false;
    if (ReadRolReplay(ctx, input, options)) return true;
    ctx.RecPreference = 0;
    return false;
}

}  // namespace

bool ReadReplaySource(ReplayContext& ctx, ReplaySource& source, const std::string& name,
                      bool show, unsigned options, bool wide) {
    ctx.summary.FileName = ReplayFileName(name);
    const std::string ext = ReplayExtension(name);
    ReplayInput input{source, wide};

    bool invalid = true;
    if (ext == ".supremecommanderreplay") {
        invalid = ReadSupComReplay(ctx, input, options);
    } else if (ext == ".rec") {
        invalid = readRec(ctx, input, options);
    } else {
        invalid = ReadSageReplay(ctx, input, options);
    }

    source.release();
    if (invalid) {
        if (show && ctx.view != nullptr) {
            ctx.view->clearReplayView();
            ctx.view->showStatusMessage("Invaild Replay file!");
        }
        return true;
    }
    if ((options & kBuildGameType) != 0) {
        assignLimited(ctx.summary.GameType, BuildGameType(ctx.summary), limits::kGameType);
    }
    if (show && ctx.view != nullptr) ctx.view->showReplay(name);
    return false;
}

bool ReadReplay(ReplayContext& ctx, const std::string& path, bool show, unsigned options,
                std::u16string_view widePath) {
    if (ctx.idleTimer != nullptr) ctx.idleTimer->restartIdleTimerIfRunning();

    const std::string name = widePath.empty() ? path : text::fromUtf16(widePath);
    FileReplaySource source(name);
    if (!source.exists()) return false;
    try {
        return ReadReplaySource(ctx, source, name, show, options, !widePath.empty());
    } catch (const std::exception&) {
        // Readers report bad input themselves; this only keeps an unforeseen
        // failure (memory, say) from taking the program down with a file.
        return true;
    }
}

}  // namespace vx
