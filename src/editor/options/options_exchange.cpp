// QovOptionsSetGet: how the application stores and restores the options.
#include "engine/app/options.h"
#include "qov/editor.h"

namespace {

constexpr uint32_t kWrongVersion = 1;

}  // namespace

uint32_t QOV_CALL QovOptionsSetGet(QovOptionsExchange* buffer, BOOL set) {
    if (!buffer)
        return sizeof(QovOptions);

    QovOptions& options = qov::Options();
    if (set) {
        if (buffer->version != QOV_VERSION)
            return kWrongVersion;
        options = buffer->options;
        options.logFile[sizeof options.logFile - 1] = '\0';
    }
    if (buffer->size < sizeof(QovOptions))
        return sizeof(QovOptions);
    *buffer = {QOV_VERSION, sizeof(QovOptions), options};
    return 0;
}
