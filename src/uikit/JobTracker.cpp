#include "uikit/JobTracker.h"

#include <algorithm>

#include "uikit/Job.h"

namespace vx {

JobTracker::JobTracker(QObject* parent) : QObject(parent) {}

QStringList JobTracker::runningNames() const {
    QStringList names;
    for (const JobBase* job : m_running) {
        if (!names.contains(job->name())) names << job->name();
    }
    return names;
}

void JobTracker::cancelAll() {
    // A cancel may end a job at once: work on a copy of the list.
    const std::vector<JobBase*> running = m_running;
    for (JobBase* job : running) job->cancel();
}

void JobTracker::started(JobBase* job) {
    // A run started by the done step of the one before is the same job.
    if (std::find(m_running.begin(), m_running.end(), job) != m_running.end()) return;
    m_running.push_back(job);
    emit runningChanged(static_cast<int>(m_running.size()));
}

void JobTracker::ended(JobBase* job) {
    const auto it = std::find(m_running.begin(), m_running.end(), job);
    if (it == m_running.end()) return;
    m_running.erase(it);
    emit runningChanged(static_cast<int>(m_running.size()));
    if (m_running.empty()) emit allFinished();
}

}  // namespace vx
