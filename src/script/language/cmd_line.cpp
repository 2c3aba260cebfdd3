#include "script/language/cmd_line.h"

#include <algorithm>

namespace qov {
namespace {

constexpr size_t kMaxFormattedValue = 255;
constexpr std::string_view kNeedsQuotes = " /@,;=";

template <class T>
CmdResult<T> Get(const CmdLine& line, ScriptParamId id) {
    const CmdValue* value = CmdLineFind(line, id);
    if (!value)
        return CMDERR_ABSENT;
    if (const T* typed = std::get_if<T>(value))
        return *typed;
    return CMDERR_WRONG_KIND;
}

CmdResult<std::string> ValueText(const CmdValue& value) {
    if (const auto* yes = std::get_if<bool>(&value))
        return YesNo(*yes);
    if (const auto* number = std::get_if<uint32_t>(&value))
        return std::to_string(*number);  // the parser takes the whole unsigned range
    if (const auto* keyword = std::get_if<CmdKeyword>(&value))
        return std::string(keyword->word);

    const auto* text = std::get_if<std::string>(&value);
    if (!text || text->size() > kMaxFormattedValue)
        return CMDERR_INTERNAL;
    const bool quoted = text->empty() || text->find_first_of(kNeedsQuotes) != std::string::npos;
    return quoted ? '"' + *text + '"' : *text;
}

CmdResult<std::string> EntryText(const CmdLineEntry& entry, bool first) {
    const auto value = ValueText(entry.value);
    if (!value || entry.ref->position != 0)
        return value;

    const CmdParamDef& def = *entry.ref->def;
    const std::string name = (!first || def.id == SP_Mode ? "/" : "") + std::string(def.name);
    const bool* yes = std::get_if<bool>(&entry.value);
    if (yes && !first)
        return *yes ? name : std::string();
    return name + '=' + *value;
}

}  // namespace

ScriptCommandId CmdLineGetCommandId(const CmdLine& line) {
    return line.command ? line.command->id : SCMD_NONE;
}

const CmdValue* CmdLineFind(const CmdLine& line, ScriptParamId id) {
    for (const CmdLineEntry& entry : line.entries) {
        if (entry.ref->def->id == id)
            return &entry.value;
    }
    return nullptr;
}

CmdError CmdLineAddValue(CmdLine& line, const CmdParamRef& ref, CmdValue value) {
    if (line.entries.size() >= line.capacity)
        return CMDERR_LINE_FULL;

    const auto earlier = std::find_if(line.entries.begin(), line.entries.end(),
                                      [&](const CmdLineEntry& entry) { return entry.ref->def->id == ref.def->id; });
    if (earlier != line.entries.end())
        earlier->value = std::move(value);
    else
        line.entries.push_back({&ref, std::move(value)});
    return CMDERR_NONE;
}

CmdError CmdLineAddValues(CmdLine& target, const CmdLine& source) {
    for (const CmdLineEntry& entry : source.entries) {
        if (const CmdError error = CmdLineAddValue(target, *entry.ref, entry.value))
            return error;
    }
    return CMDERR_NONE;
}

CmdResult<bool> CmdLineGetBool(const CmdLine& line, ScriptParamId id) {
    return Get<bool>(line, id);
}

CmdResult<uint32_t> CmdLineGetInt(const CmdLine& line, ScriptParamId id) {
    if (const auto keyword = Get<CmdKeyword>(line, id))
        return keyword->index;
    return Get<uint32_t>(line, id);
}

CmdResult<std::string> CmdLineGetString(const CmdLine& line, ScriptParamId id, size_t maxLength) {
    auto text = Get<std::string>(line, id);
    if (text->size() > maxLength)
        return CMDERR_BUFFER_SMALL;
    return text;
}

CmdResult<std::string> CmdLineGetComment(const CmdLine& line, size_t maxLength) {
    if (line.comment.size() > maxLength)
        return CMDERR_INTERNAL;
    return line.comment;
}

std::string NamedValueText(const CmdLineEntry& entry) {
    const auto* text = std::get_if<std::string>(&entry.value);
    return std::string(entry.ref->def->name) + '=' + (text ? '"' + *text + '"' : *ValueText(entry.value));
}

CmdResult<std::string> CmdLineFormat(const CmdLine& line, size_t maxLength) {
    std::string text(line.command ? line.command->name : "");
    for (const CmdLineEntry& entry : line.entries) {
        const bool first = &entry == &line.entries.front();
        const auto piece = EntryText(entry, first);
        if (!piece)
            return piece;
        if (line.command || !first)
            text += ' ';
        text += *piece;
    }

    if (!line.comment.empty()) {
        const size_t column = line.commentColumn;
        text.append(text.size() < column ? column - text.size() - 1 : 1, ' ');
        text += ';' + line.comment;
    }
    if (text.size() > maxLength)
        return CMDERR_FORMAT_OVERFLOW;
    return text;
}

}  // namespace qov
