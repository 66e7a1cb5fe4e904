#pragma once

#include "association/AssociationService.h"

namespace vx {

struct AppServices;

// The replay types written for this program as it runs now: its programs
// from the install layout, its program folder, the open action chosen.
class ProgramAssociation final {
public:
    explicit ProgramAssociation(AppServices& services) : m_services(services) {}

    // Writes the registry store and the desktop's files (fast: the Options
    // window's fast start-up box); AssociatedWithRepFiles follows a complete
    // write only.
    AssociationResult write(bool fast);
    AssociationResult clear();

private:
    AssociationRequest request(bool fast) const;

    AppServices& m_services;
};

}  // namespace vx
