#pragma once

#include <functional>

#include "association/AssociationService.h"

class QObject;

namespace vx {

struct AppServices;

// The replay types written for this program as it runs now: its programs
// from the install layout, its program folder, the open action chosen.
// The registry store is written at once; the desktop's files and its
// database tools run as a job, and done hears how it all went.
class ProgramAssociation final {
public:
    ProgramAssociation(AppServices& services, QObject* owner) : m_services(services), m_owner(owner) {}

    using Done = std::function<void(const AssociationResult&)>;
    // Writes the registry store and the desktop's files (fast: the Options
    // window's fast start-up box); AssociatedWithRepFiles follows a complete
    // write only.
    void write(bool fast, Done done = {});
    void clear(Done done = {});
    // Whether a desktop entry of ours runs a program that is gone (a removed
    // package, a moved build): the start-up writes them again for this one.
    bool desktopStale() const;

private:
    AssociationRequest request(bool fast) const;
    void finishInJob(AssociationService::DesktopStep step, bool written, Done done);

    AppServices& m_services;
    QObject* m_owner;
};

}  // namespace vx
