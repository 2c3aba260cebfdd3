#include "editor/files/script_storage.h"

#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "editor/files/text_file.h"
#include "engine/app/module_state.h"
#include "engine/util/path.h"

namespace qov {

std::string FullScriptName(std::string_view typed) {
    constexpr std::string_view kExtension = ".kjs";
    std::string name = QovExpandEnv(typed).value_or(std::string(typed));
    if (!name.starts_with('\\') && name.find(':') != 1)
        name.insert(0, FieldText(InitBlock().scriptFolder));
    if (name.size() < kExtension.size() ||
        !EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension))
        name += kExtension;
    return name;
}

std::optional<LoadedScript> ScriptEditLoadFile(const std::string& path) {
    TextFile file(path);
    LoadedScript loaded = ParseScriptFile(path, file.Lines());
    if (file.Error())
        return std::nullopt;
    return loaded;
}

uint32_t ScriptEditSaveFile(const ScriptDocument& document, const std::string& path) {
    return ReplaceTextFile(path, FormatScriptFile(document));
}

}  // namespace qov
