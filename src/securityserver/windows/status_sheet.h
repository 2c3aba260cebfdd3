// The modeless sheet that shows this server's state, the other servers and, for debugging, the trace.
#pragma once

#include "securityserver/server/server.h"

namespace qov {

// Does nothing while the sheet is open. The server must outlive it.
void KvrShowStatusSheet(Server& server);

// The application's message loop then destroys it, through ZWLIsDialogMessage.
void KvrCloseStatusSheet();

}  // namespace qov
