/*
 * Exposes replay tips through a C interface. A caller opens a context that holds the game
 * catalogue, asks it for a file's tip text or community post address, and frees each returned
 * string with hoverly_free. Every entry point that reads a file catches all exceptions and reports
 * HOVERLY_ERROR, so no exception crosses the C boundary. The context remembers the last file that
 * produced a tip, and hoverly_post_page falls back on it when given no path.
 */
#include "infotip/hoverly.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "infotip/InfoTip.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"

struct hoverly_context {
    // Built once per context, from a registry held in memory, and shared by every read made
    // through that context.
    vx::GameCatalogue games = vx::BuildGameCatalogue(vx::platform::MemoryRegistry());
    std::string lastTipFile;
};

namespace {

char* copyOut(const std::string& s) {
    // Uses malloc so that hoverly_free, which calls free, can release the result. A null result
    // from a failed allocation is reported by the callers as an error.
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// Each call reads its file fresh: no hooks, no view, no state of an earlier tip.
vx::ReplayRead readTip(const hoverly_context& ctx, const char* path, unsigned options) {
    vx::ReplayContext replay(ctx.games);
    return vx::ReadReplay(replay, path, options);
}

int resultOf(const vx::ReplayRead& read) {
    if (read.valid()) return HOVERLY_TIP;
    // A valid replay gives a tip, a file that is not a replay gives no tip, and any other failure
    // is an error.
    return read.result.status == vx::ReadStatus::NotAReplay ? HOVERLY_NO_TIP : HOVERLY_ERROR;
}

}  // namespace

extern "C" {

int hoverly_api_version(void) {
    return HOVERLY_API_VERSION;
}

hoverly_context* hoverly_open(void) {
    try {
        return new hoverly_context;
    } catch (...) {
        return nullptr;
    }
}

void hoverly_close(hoverly_context* context) {
    delete context;
}

int hoverly_tip(hoverly_context* context, const char* path, char** text) {
    // The out parameter is cleared first, so every return without a tip leaves null, and
    // hoverly_free(null) does nothing.
    if (text != nullptr) *text = nullptr;
    if (context == nullptr || path == nullptr || text == nullptr) return HOVERLY_ERROR;
    try {
        const vx::ReplayRead read = readTip(*context, path, vx::kBuildGameType);
        const int result = resultOf(read);
        if (result != HOVERLY_TIP) return result;
        *text = copyOut(vx::InfoTipText(read, context->games));
        if (*text == nullptr) return HOVERLY_ERROR;
        // Recorded only once the text exists, so a failed read keeps the earlier file.
        context->lastTipFile = path;
        return HOVERLY_TIP;
    } catch (...) {
        return HOVERLY_ERROR;
    }
}

int hoverly_post_page(hoverly_context* context, const char* path, const char* site, char** url) {
    if (url != nullptr) *url = nullptr;
    // A null or empty site is an error, not a no-tip result.
    if (context == nullptr || url == nullptr || site == nullptr || *site == '\0') return HOVERLY_ERROR;
    try {
        // A null path falls back on the last tipped file. When there is none, the result is no tip
        // rather than an error.
        const std::string file = path != nullptr ? std::string(path) : context->lastTipFile;
        if (file.empty()) return HOVERLY_NO_TIP;
        const vx::ReplayRead read = readTip(*context, file.c_str(), 0);
        const int result = resultOf(read);
        if (result != HOVERLY_TIP) return result;
        // Trailing slashes are dropped so the page path joins with exactly one.
        std::string base(site);
        while (!base.empty() && base.back() == '/') base.pop_back();
        *url = copyOut(base + vx::PostPagePath(read.summary.Game));
        return *url != nullptr ? HOVERLY_TIP : HOVERLY_ERROR;
    } catch (...) {
        return HOVERLY_ERROR;
    }
}

const char* hoverly_last_tip_file(const hoverly_context* context) {
    // Returns an empty string without a context. The pointer stays valid until the context's next
    // successful tip or its close.
    return context != nullptr ? context->lastTipFile.c_str() : "";
}

void hoverly_free(char* text) {
    std::free(text);
}

}  // extern "C"
