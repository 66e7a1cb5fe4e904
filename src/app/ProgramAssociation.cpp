/*
 * Turns the running program's paths and preferences into an AssociationRequest and hands it to an
 * AssociationService. A new service is built for each call from the games, the system registry and
 * the desktop places read from the environment. write and clear each get a desktop step back from
 * the service and finish it on a Job, reporting the outcome to done. desktopStale asks the service
 * synchronously, always with fast set.
 */
#include "app/ProgramAssociation.h"

#include <QObject>

#include "app/AppServices.h"
#include "association/DesktopIntegration.h"
#include "settings/SettingKeys.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"

namespace vx {

// Only fast varies between calls; every other field comes from the install layout, the program
// folders and the preferences as they stand at that moment.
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

void ProgramAssociation::finishInJob(AssociationService::DesktopStep step, bool written, Done done) {
    // The desktop's tools are other programs: the GUI thread never waits for them.
    auto* job = new Job<AssociationResult>(QStringLiteral("Registering the replay types"), m_services.jobs.get(), m_owner);
    // The step is moved into the work lambda, and the AssociationResult of its finish() becomes
    // the job's value.
    job->start([step = std::move(step)](JobControl<std::nullptr_t>&) { return step.finish(); },
               [this, job, written, done = std::move(done)](JobOutcome<AssociationResult> outcome) {
                   // deleteLater keeps the job alive until its own callback has returned.
                   job->deleteLater();
                   AssociationResult result;
                   if (outcome.ok()) {
                       result = std::move(*outcome.value);
                   } else {
                       result.ok = false;
                       result.problems.push_back(outcome.error.toStdString());
                   }
                   // Only write passes written as true, so clear never sets
                   // AssociatedWithRepFiles, and write sets it only when the whole result is ok.
                   if (written && result.ok) m_services.settings.set(keys::AssociatedWithRepFiles, true);
                   if (done) done(result);
               });
}

void ProgramAssociation::write(bool fast, Done done) {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    finishInJob(service.writeRegistry(request(fast)), true, std::move(done));
}

bool ProgramAssociation::desktopStale() const {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    // The check runs on the caller's thread, with the request built as for a fast write.
    return service.desktopStale(request(true));
}

void ProgramAssociation::clear(Done done) {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    finishInJob(service.clearRegistry(request(true)), false, std::move(done));
}

}  // namespace vx
