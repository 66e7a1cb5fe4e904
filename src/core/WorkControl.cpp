#include "core/WorkControl.h"

namespace vx {

namespace {

class Silent final : public WorkControl {
public:
    void progress(std::size_t, std::size_t, std::string_view) override {}
    bool cancelled() const override { return false; }
    std::stop_token stopToken() const override { return {}; }
};

}  // namespace

WorkControl& NoWork() {
    // Holds no state: one object serves every caller and thread.
    static Silent silent;
    return silent;
}

}  // namespace vx
