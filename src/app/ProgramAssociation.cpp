#include "app/ProgramAssociation.h"

#include "app/AppServices.h"
#include "association/DesktopIntegration.h"
#include "settings/SettingKeys.h"

namespace vx {

AssociationRequest ProgramAssociation::request(bool fast) const {
    const AppServices& s = m_services;
    AssociationRequest request;
    request.programPath = s.layout.program("vantrix").string();
    request.tipProgram = s.layout.program("hoverly-tip").string();
    request.programFolder = s.programFolder;
    request.defaultProgramFolder = s.defaultProgramFolder;
    request.defOp = s.prefs->defOp;
    request.fast = fast;
    request.startMinimizedInAutorename = s.prefs->startMinimizedInAutorename;
    return request;
}

AssociationResult ProgramAssociation::write(bool fast) {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    const AssociationResult result = service.write(request(fast));
    if (result.ok) s.settings.set(keys::AssociatedWithRepFiles, true);
    return result;
}

AssociationResult ProgramAssociation::clear() {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    return service.clear(request(true));
}

}  // namespace vx
