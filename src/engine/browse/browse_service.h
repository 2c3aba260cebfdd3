// The service behind a file-manager pane.
#pragma once

#include <memory>

#include "engine/session/service.h"

namespace qov {

std::unique_ptr<FTService> MakeBrowseService(FTrans& session);

}  // namespace qov
