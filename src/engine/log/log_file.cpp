// What the transfer log needs of the running system: the clock, and the lock around its file.
#include <rurov.h>

#include "common/basics/sync.h"
#include "engine/log/log_record.h"

namespace qov {

std::string LogRecordFormat(const LogRecord& record) {
    char date[PXR_DATE_TEXT_SIZE];
    char time[PXR_TIME_TEXT_SIZE];
    PxrDateText(date);
    PxrTimeText(time);
    return LogRecordFormat(record, date, time);
}

Mutex& LogFileLock() {
    static constinit Mutex lock;
    return lock;
}

}  // namespace qov
