#include "filemanager/openwith/programs.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "filemanager/openwith/classes.h"
#include "filemanager/openwith/command_line.h"
#include "filemanager/openwith/verbs.h"

namespace qov {
namespace {

constexpr size_t kEnoughApplications = 5;

using Commands = std::vector<std::string>;

// Empty when the class has none.
std::string OpenOrEditCommand(const std::string& key) {
    const std::string open = ClassValue(key + "\\shell\\open\\command").value_or("");
    return open.empty() ? ClassValue(key + "\\shell\\edit\\command").value_or("") : open;
}

Commands CommandsOfApplications() {
    Commands commands;
    for (const std::string& name : ClassSubkeys("Applications")) {
        const std::string key = "Applications\\" + name;
        std::string command = OpenOrEditCommand(key);
        if (!command.empty() && !ClassValue(key, "NoOpenWith") && commands.size() < kMaxVerbs)
            commands.push_back(std::move(command));
    }
    return commands;
}

// In upper case: the file name of a command's program, or else the whole command.
std::string ProgramMark(std::string_view command) {
    constexpr std::string_view kExtension = ".EXE";
    const std::string upper = QovStrUpr(command);
    const size_t extension = upper.find(kExtension);
    if (extension == upper.npos)
        return upper;
    const std::string_view path = std::string_view(upper).substr(0, extension + kExtension.size());
    const size_t backslash = QovStrRChr(path, '\\');
    return std::string(path.substr(backslash == path.npos ? 0 : backslash));
}

Commands CommandsOfClasses() {
    Commands commands;
    std::vector<std::string> excluded{"RUNDLL32.EXE"};
    for (const std::string& key : ClassSubkeys("")) {
        std::string command = key.starts_with('.') ? "" : OpenOrEditCommand(key);
        const std::string upper = QovStrUpr(command);
        const auto isNamed = [&](const std::string& mark) { return upper.find(mark) != upper.npos; };
        if (command.empty() || std::ranges::any_of(excluded, isNamed))
            continue;
        excluded.push_back(ProgramMark(command));
        commands.push_back(std::move(command));
        if (commands.size() == kMaxVerbs)
            break;
    }
    return commands;
}

// Empty when the program's version resource has none.
std::string FileDescription(const std::string& program) {
    struct Translation {
        uint16_t language, codePage;
    };
    std::vector<uint8_t> block(GetFileVersionInfoSizeA(program.c_str(), nullptr));
    void* value = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoA(program.c_str(), 0, block.size(), block.data()) ||
        !VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &size) || size < sizeof(Translation))
        return "";

    const auto [language, codePage] = *static_cast<const Translation*>(value);
    const std::string name = Format("\\StringFileInfo\\%04x%04x\\FileDescription", language, codePage);
    if (!VerQueryValueA(block.data(), name.c_str(), &value, &size))
        return "";
    const std::string_view text(static_cast<const char*>(value), size);
    return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

std::vector<RegisteredProgram> FindPrograms() {
    Commands commands = CommandsOfApplications();
    if (commands.size() < kEnoughApplications)
        commands = CommandsOfClasses();

    std::vector<RegisteredProgram> programs;
    for (std::string& command : commands) {
        const std::string path = ProgramOfCommand(ExpandCommand(command));
        // The command of a class whose files run by themselves names no program.
        if (path.empty() || path.starts_with('%'))
            continue;
        // A failed call may leave a handle in the record that is not ours to draw or destroy.
        SHFILEINFOA shell{};
        if (!SHGetFileInfoA(path.c_str(), 0, &shell, sizeof shell, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME))
            shell = {};
        RegisteredProgram program{std::move(command), FileDescription(path), UniqueIcon(shell.hIcon)};
        if (program.description.empty())
            program.description = shell.szDisplayName[0] ? FieldText(shell.szDisplayName) : QovPathSplitFile(path).file;
        programs.push_back(std::move(program));
    }
    return programs;
}

}  // namespace qov
