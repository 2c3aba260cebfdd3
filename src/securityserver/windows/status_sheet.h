// The modeless sheet that shows this server's state, the other servers and, for debugging, the trace.
#pragma once

#include "securityserver/server/server.h"

namespace qov {

// Does nothing while the sheet is open. The server must outlive it.
void KvrShowStatusSheet(Server& server);

// It is destroyed by the application's next call of ZWLIsDialogMessage.
void KvrCloseStatusSheet();

}  // namespace qov
