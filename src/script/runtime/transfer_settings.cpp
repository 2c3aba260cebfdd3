#include "script/runtime/transfer_settings.h"

namespace qov {
namespace {

struct Switch {
    ScriptParamId parameter;
    JobFlag flag;
};

constexpr Switch kLastingSwitches[] = {
    {SP_Delta, JobFlag::Delta},
    {SP_CrashRecovery, JobFlag::CrashRecovery},
    {SP_SkipExisting, JobFlag::SkipExisting},
    {SP_SkipReadOnly, JobFlag::SkipReadOnly},
    {SP_SkipHidden, JobFlag::SkipHidden},
    {SP_SkipSystem, JobFlag::SkipSystem},
    {SP_SkipWriteError, JobFlag::SkipWriteError},
    {SP_SkipReadError, JobFlag::SkipReadError},
    {SP_OverwriteExisting, JobFlag::OverwriteExisting},
    {SP_OverwriteReadOnly, JobFlag::OverwriteReadOnly},
    {SP_OverwriteHidden, JobFlag::OverwriteHidden},
    {SP_OverwriteSystem, JobFlag::OverwriteSystem},
};

constexpr Switch kStatementSwitches[] = {
    {SP_S, JobFlag::Subfolders},
    {SP_H, JobFlag::IncludeHidden},
    {SP_U, JobFlag::UpdateOnly},
    {SP_OneWay, JobFlag::OneWay},
};

// By CompressionKeyword.
constexpr Compression kLevels[] = {Compression::None, Compression::Low, Compression::Medium, Compression::High};

}  // namespace

void ApplyLinkSettings(const CmdLine& line, TransferSettings& settings) {
    if (const auto keyword = CmdLineGetInt(line, SP_Compression))
        settings.compression = kLevels[*keyword];
    settings.encryption1 = CmdLineGetInt(line, SP_Encryption1).ValueOr(settings.encryption1);
    settings.encryption2 = CmdLineGetInt(line, SP_Encryption2).ValueOr(settings.encryption2);
}

void ApplySettings(const CmdLine& line, TransferSettings& settings) {
    ApplyLinkSettings(line, settings);
    settings.onError = CmdLineGetKeyword<ErrorPolicy>(line, SP_OnError).ValueOr(settings.onError);
    settings.onComError = CmdLineGetKeyword<ErrorPolicy>(line, SP_OnComError).ValueOr(settings.onComError);

    JobFlags& flags = settings.transferFlags;
    if (const auto direction = CmdLineGetKeyword<CopyDirection>(line, SP_Copy))
        flags.set(JobFlag::FromHost, *direction == CopyDirection::HostToGuest);
    for (const Switch& lasting : kLastingSwitches)
        flags.set(lasting.flag, CmdLineGetBool(line, lasting.parameter).ValueOr(flags.has(lasting.flag)));
    for (const Switch& once : kStatementSwitches)
        flags.set(once.flag, CmdLineGetBool(line, once.parameter).ValueOr(false));
}

void ApplySet(const CmdLine& line, ScriptSettings& settings) {
    for (TransferSettings* copy : {&settings.script, &settings.block, &settings.host, &settings.current})
        ApplySettings(line, *copy);

    LogSettings& log = settings.log;
    log.name = CmdLineGetString(line, SP_Log).ValueOr(log.name);
    log.description = CmdLineGetString(line, SP_LogDescription).ValueOr(log.description);
    log.append = CmdLineGetBool(line, SP_LogAppend).ValueOr(log.append);
}

}  // namespace qov
