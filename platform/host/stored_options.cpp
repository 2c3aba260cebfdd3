#include "stored_options.h"

#include <qov/editor.h>
#include <qov/options.h>

#include <cstdio>
#include <memory>

#include "command_line.h"
#include "module.h"

namespace qovhost {
namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

std::string OptionsPath() {
    return DataFolder() + "options.bin";
}

bool Write(const std::string& path, const QovOptionsExchange& record) {
    const File file(std::fopen(path.c_str(), "wb"));
    return file && std::fwrite(&record, sizeof record, 1, file.get()) == 1 && std::fflush(file.get()) == 0;
}

}  // namespace

void LoadOptions() {
    const File file(std::fopen(OptionsPath().c_str(), "rb"));
    QovOptionsExchange record;
    if (file && std::fread(&record, sizeof record, 1, file.get()) == 1)
        QovOptionsSetGet(&record, TRUE);
}

void StoreOptions() {
    QovOptionsExchange record{.version = QOV_VERSION, .size = sizeof record.options};
    const std::string path = OptionsPath();
    const std::string temporary = path + ".new";
    if (QovOptionsSetGet(&record, FALSE) != 0 || !Write(temporary, record) ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw Failure("cannot store the options in " + path);
}

}  // namespace qovhost
