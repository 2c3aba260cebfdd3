// Noticing a job that would feed on itself when both of its ends see the same disks.
#pragma once

#include "engine/wire/job_messages.h"

namespace qov {

// Whether the job sends each file onto itself, or walks a tree that holds its own target folder. The first would wait
// for its own lock, the second copies its copies, and as a clone's purge it deletes the clone's source. The request's
// source is expanded already. Paths are compared as full texts, so a link or a second name for a drive goes unnoticed.
bool TargetLiesInSource(const JobStartMsg& request);

}  // namespace qov
