// The service of a job session, on both ends of its link.
#pragma once

#include <memory>

#include "engine/session/service.h"

namespace qov {

// The served end obeys its peer, within the rights that the application granted. A slot obeys only its script: from
// the Host it takes results, and the files that the script asked for.
std::unique_ptr<FTService> MakeJobService(FTrans& session);

}  // namespace qov
