#include "status/statements/transfer_lines.h"

#include "common/basics/fixed_text.h"
#include "engine/files/name_rules.h"
#include "engine/util/compression.h"
#include "engine/util/path.h"
#include "script/language/cmd_line.h"

namespace qov {
namespace {

using Lines = std::vector<std::string>;

bool CanBeQuoted(std::string_view text) {
    return std::ranges::none_of(text, [](unsigned char c) { return c < ' ' || c == '"'; });
}

std::string CompressionWord(uint8_t level) {
    switch (Compression{level}) {
    case Compression::None: return "None";
    case Compression::Low: return "Low";
    case Compression::High: return "High";
    default: return "Medium";
    }
}

Lines ConnectLines(const TransferRequest& request) {
    return {
        "xCONNECT " + request.localPeer,
        "SET OnComError=Exit",
        "SET OnError=Exit",
        "SET Compression=" + CompressionWord(request.compression),
        "SET Encryption1=" + std::to_string(request.encryption1),
        "SET Encryption2=" + std::to_string(request.encryption2),
        LogDescriptionLine("File Manager session with Host", request.remoteName),
        "CONNECT " + request.remotePeer,
    };
}

std::string LogName(const QovOptions& options, bool mayLog) {
    const std::string name(FieldText(options.logFile));
    if (!options.logEnabled || !mayLog)
        return "NONE";
    return name.starts_with('"') ? name : '"' + name + '"';
}

Lines SettingLines(const TransferRequest& request, const QovOptions& options, bool restricted) {
    return {
        "SET Delta=" + YesNo(options.useDelta),
        "SET CrashRecovery=" + YesNo(options.crashRecovery),
        "SET OverwriteExisting=" + YesNo(!options.confirmOverwrite),
        "SET OverwriteReadOnly=" + YesNo(!options.confirmReadOnly),
        "SET OverwriteHidden=" + YesNo(!options.confirmHidden),
        "SET OverwriteSystem=" + YesNo(!options.confirmSystem),
        "SET SkipExisting=No",
        "SET SkipReadOnly=No",
        "SET SkipHidden=No",
        "SET SkipSystem=No",
        "SET SkipReadError=No",
        "SET SkipWriteError=No",
        request.fromHost ? "SET Copy=H_G" : "SET Copy=G_H",
        "SET Log=" + LogName(options, !request.localMode && !restricted),
        "SET LogAppend=" + YesNo(options.logAppend),
    };
}

const char* CommandWord(TransferCommand command) {
    switch (command) {
    case TransferCommand::Copy: return "COPY";
    case TransferCommand::Move: return "MOVE";
    case TransferCommand::Sync: return "SYNC";
    default: return "CLONE";
    }
}

struct Paths {
    std::string source;
    std::string target;
    bool isFolder = false;
};

void SessPostCopyLine(Lines& queue, const TransferRequest& request, const QovOptions& options, const Paths& paths) {
    std::string line = CommandWord(request.command) + ("   \"" + paths.source + "\" \"" + paths.target + '"');
    const bool isSync = request.command == TransferCommand::Sync;
    if (request.includeSubfolders && paths.isFolder)
        line += " /S";
    if (request.command != TransferCommand::Clone)
        line += " /H";
    if (isSync && options.transferIfExists)
        line += " /U";
    if (isSync && options.transferOneWay)
        line += " /OneWay";
    queue.push_back(std::move(line));
}

bool HasMask(std::string_view path) {
    return QovPathSplitFile(path).file.find('*') != path.npos;
}

// Several files must not all land on one name, so a target without a mask is a folder, with or without a backslash.
std::string TargetForMany(const std::string& target) {
    return QovPathSplitFile(target).file.empty() || HasMask(target) ? target : target + '\\';
}

std::string SessTargetName(const std::string& targetPath, const TransferEntry& entry) {
    const std::string target = TargetForMany(targetPath);
    const auto [folder, mask] = QovPathSplitFile(target);
    if (!entry.isFolder)
        return mask.empty() ? target + entry.name : target;
    return std::string(folder) + entry.name + '\\' + std::string(mask.empty() ? kAllFiles : mask);
}

void SessPostEntryLine(Lines& queue, const TransferRequest& request, const QovOptions& options,
                       const TransferEntry& entry) {
    const std::string source = request.sourcePath + entry.name + (entry.isFolder ? '\\' + std::string(kAllFiles) : "");
    SessPostCopyLine(queue, request, options, {source, SessTargetName(request.targetPath, entry), entry.isFolder});
}

Paths CompletePaths(const TransferRequest& request) {
    Paths paths{request.sourcePath, request.targetPath, request.isFolder};
    if (HasMask(paths.source) && !HasMask(paths.target) && !paths.target.empty())
        paths.target = TargetForMany(paths.target) + std::string(kAllFiles);
    return paths;
}

}  // namespace

std::optional<std::string> FindUnsafeName(const TransferRequest& request) {
    for (const std::string& path : {request.sourcePath, request.targetPath}) {
        if (!CanBeQuoted(path))
            return path;
    }
    for (const TransferEntry& entry : request.entries) {
        if (!IsPlainName(entry.name))
            return entry.name;
    }
    return std::nullopt;
}

TransferLines::TransferLines(const TransferRequest& request, const QovOptions& options, Setting setting) {
    if (!setting.connected)
        lines_ = ConnectLines(request);
    std::ranges::move(SettingLines(request, options, setting.restricted), std::back_inserter(lines_));

    if (request.entries.empty())
        SessPostCopyLine(lines_, request, options, CompletePaths(request));
    for (const TransferEntry& entry : request.entries)
        SessPostEntryLine(lines_, request, options, entry);
}

RunStep TransferLines::SessNextLine(RunResult last, bool cancelled) {
    if (cancelled && !last.Failed())
        last = {QovResult::Cancelled};
    return last.Failed() || AllPosted() ? RunStep::End(last) : RunStep::Post(lines_[position_++]);
}

}  // namespace qov
