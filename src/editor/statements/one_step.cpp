#include "editor/statements/one_step.h"

#include "editor/statements/statement_text.h"

namespace qov {
namespace {

constexpr std::string_view kOneStepInventory = "GET_INVENTORY=SI_ONE_STEP";
constexpr std::string_view kOneStepMessage = "SHOWMSGONE=";
constexpr size_t kMaxExtensionLength = 39;

std::string_view MessageExtension(std::string_view path) {
    const size_t folderEnd = path.rfind('\\');
    const size_t point = path.rfind('.');
    if (folderEnd == path.npos || point == path.npos || point < folderEnd)
        return "txt";
    const std::string_view extension = path.substr(point + 1);
    return extension.size() <= kMaxExtensionLength ? extension : "txt";
}

std::vector<std::string> MessageSteps(std::string_view path, const std::tm& now) {
    char stamp[32] = "";
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d,%H-%M-%S", &now);
    std::string target = R"(%RootConfig%Messages\)";
    target.append(stamp).append(";Script-Generated.").append(MessageExtension(path));
    return {"COPY " + Quoted(path) + ' ' + Quoted(target) + " /Copy=G_H", "USERCMD " + Quoted("SHOWMSG=" + target)};
}

}  // namespace

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local ? *local : std::tm{};
}

std::vector<std::string> ExpandOneStep(const std::string& statement, const std::tm& now) {
    const CmdLine line = ParsedOrEmpty(statement);
    if (CmdLineGetCommandId(line) != SCMD_USERCMD)
        return {statement};

    const std::string command = TextOf(line, SP_Source);
    if (command == kOneStepInventory) {
        return {R"(USERCMD "GET_INVENTORY=SI_GENERATE")", R"(USERCMD "GET_INVENTORY=SI_RETRIEVE")",
                R"(COPY "%TEMP%\si_out.xml" "%TEMP%\si_out.xml" /Copy=H_G /H)",
                R"(USERCMD "GET_INVENTORY=SI_COMPLETE %TEMP%\si_out.xml")"};
    }
    if (command.starts_with(kOneStepMessage))
        return MessageSteps(std::string_view(command).substr(kOneStepMessage.size()), now);
    return {statement};
}

}  // namespace qov
