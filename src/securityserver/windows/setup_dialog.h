// The dialog in which an administrator names the data source, and starts and stops the server.
#pragma once

#include "securityserver/server/server.h"

namespace qov {

// Modal. What was entered, and whether the server was left running, are in the setup afterwards.
void KvrRunSetupDialog(Server& server, KvrSetup& setup);

}  // namespace qov
