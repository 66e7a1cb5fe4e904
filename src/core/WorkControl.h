#pragma once

#include <cstddef>
#include <stop_token>
#include <string_view>

namespace vx {

// What a long loop of the core is told and tells back: it reports how far it
// has come and stops early when asked. A job facility passes one that
// crosses to the window showing the progress; plain callers pass NoWork().
class WorkControl {
public:
    virtual ~WorkControl() = default;
    // done of total (total 0: unknown), and what is being worked on. May be
    // called from any thread, as often as the loop likes.
    virtual void progress(std::size_t done, std::size_t total, std::string_view text) = 0;
    // Whether the work should stop now, leaving what it finished consistent.
    virtual bool cancelled() const = 0;
    // The same as a token, for code that takes one (the folder walk, the
    // pooled reads).
    virtual std::stop_token stopToken() const = 0;
};

// A control that listens to nothing and never cancels.
WorkControl& NoWork();

}  // namespace vx
