// The links that QovKeepAlive ticks and QovSendCount counts.
#pragma once

namespace qov {

class CommObj;

// A link for which the table has no room runs without keep-alive.
void CommObjTimeoutAdd(CommObj& link);
void CommObjTimeoutRemove(CommObj& link);

}  // namespace qov
