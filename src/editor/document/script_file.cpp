#include "editor/document/script_file.h"

#include <utility>

#include "common/basics/strings.h"
#include "editor/document/global_settings.h"
#include "editor/statements/statement_text.h"
#include "script/language/cmd_parser.h"
#include "script/language/password_scrambler.h"

namespace qov {
namespace {

// The editor's own codes, shown in the same way as the parser's.
constexpr uint32_t kOutsideScript = 0x300;
constexpr uint32_t kScriptNotClosed = 0x301;
constexpr uint32_t kOutsideConnect = 0x302;
constexpr uint32_t kConnectNotClosed = 0x303;

class ScriptLoader {
public:
    explicit ScriptLoader(std::string fileName) : document_(NewScriptDocument(std::move(fileName))) {
        AssumeRunStartValues(document_);
    }

    void AddLine(std::string text) {
        text_ = std::move(text);
        ++lineNumber_;
        const auto line = ScriptParseStatement(text_);
        if (!line) {
            // Saving must not lose it: it stays in the tree, for the user to mend or delete.
            Report(line.Error());
            KeepAsWritten();
        } else if (const uint32_t error = Place(*line)) {
            // Nor a line that stands in the wrong place: a typing error in a CONNECT would otherwise lose its block.
            Report(error);
            KeepOutOfPlace();
        } else if (line->command) {
            keptStatement_ = true;
        }
    }

    LoadedScript Finish() && {
        const bool isScript = keptStatement_ || errors_.empty();
        ++lineNumber_;
        if (script_ != Frame::Closed)
            Report(kScriptNotClosed);
        if (inConnect_)
            Report(kConnectNotClosed);
        return {std::move(document_), std::move(errors_), isScript};
    }

private:
    enum class Frame { Missing, Open, Closed };

    // 0, or why the line cannot stand here.
    uint32_t Place(const CmdLine& line) {
        switch (CmdLineGetCommandId(line)) {
        case SCMD_SCRIPT: script_ = Frame::Open; return 0;
        case SCMD_SCRIPTEND: script_ = Frame::Closed; return 0;
        case SCMD_CONNECT:
            Append(line, document_.root);
            inConnect_ = true;
            return 0;
        case SCMD_CONNECTEND:
            if (!inConnect_)
                return OutsideConnect();
            inConnect_ = false;
            return 0;
        case SCMD_SET:
        case SCMD_RUN:
        case SCMD_WAIT: return PlaceInScript(line);
        case SCMD_XCONNECT: inXConnect_ = true; return KeepAsWritten();
        case SCMD_XCONNECTEND: inXConnect_ = false; return KeepAsWritten();
        case SCMD_NONE:
            if (lineNumber_ == 1)
                document_.description = line.comment;
            return 0;
        case SCMD_BROWSE:  // it lists what a Host has
            if (!inConnect_)
                return OutsideConnect();
            [[fallthrough]];
        case SCMD_GLOBAL:
        case SCMD_INVENTORY: return KeepAsWritten();
        default:
            if (!inConnect_)
                return OutsideConnect();
            Append(line, document_.root.children.back());
            return 0;
        }
    }

    // An xCONNECT links the script to a command manager of its own, so the statements after it may run without a
    // CONNECT. The editor does not model that link: they stay as they were written, in their place.
    uint32_t OutsideConnect() {
        if (!inXConnect_)
            return kOutsideConnect;
        KeepOutOfPlace();
        return 0;
    }

    uint32_t PlaceInScript(const CmdLine& line) {
        if (script_ != Frame::Open)
            return kOutsideScript;
        if (CmdLineGetCommandId(line) != SCMD_SET) {
            Append(line, Current());
            return 0;
        }
        const std::string statement = NormalisedStatement(line, text_);
        ScriptEditSetLine(document_, statement);
        return ScriptEditAddGlobal(document_, statement);
    }

    // No dialog edits these, so nothing would ever normalise them: they stay as the user wrote them. So do lines that
    // do not parse.
    uint32_t KeepAsWritten() {
        EditorStep& parent = Current();
        ScriptEditInsertLine(document_, text_, parent, parent.children.size());
        return 0;
    }

    // As written, and of a kind that no dialog opens and a run does not pass over.
    void KeepOutOfPlace() {
        EditorStep& parent = Current();
        const StepId id = ScriptEditInsertLine(document_, text_, parent, parent.children.size());
        for (EditorStep& step : parent.children) {
            if (step.id == id)
                step.kind = ScriptStepKind::UserCommand;
        }
    }

    // The CONNECT block that the lines go into, or the script itself.
    EditorStep& Current() { return inConnect_ ? document_.root.children.back() : document_.root; }

    void Append(const CmdLine& line, EditorStep& parent) {
        ScriptEditInsertLine(document_, NormalisedStatement(line, text_), parent, parent.children.size());
    }

    void Report(uint32_t code) {
        errors_.push_back(
            Format("Syntax error: line %d Error#: %Xh - %s", lineNumber_, code, ScriptMaskPassword(text_).c_str()));
    }

    ScriptDocument document_;
    std::vector<std::string> errors_;
    std::string text_;
    int lineNumber_ = 0;
    Frame script_ = Frame::Missing;
    bool inConnect_ = false;
    bool inXConnect_ = false;
    bool keptStatement_ = false;
};

}  // namespace

LoadedScript ParseScriptFile(std::string fileName, TextLineReader& reader) {
    ScriptLoader loader(std::move(fileName));
    while (auto line = ReadTextLine(reader))
        loader.AddLine(std::move(*line));
    return std::move(loader).Finish();
}

std::string FormatScriptFile(const ScriptDocument& document) {
    std::string file;
    const auto writeLine = [&](std::string_view line) { file.append(line).append("\r\n"); };
    const auto writeChildren = [&](const EditorStep& step) {
        for (const EditorStep& child : step.children)
            writeLine(child.text);
    };

    writeLine(';' + document.description);
    writeLine(";*************************");
    writeLine("Script");
    writeChildren(document.Settings());
    writeLine("");
    for (const EditorStep& step : std::span(document.root.children).subspan(1)) {
        if (step.kind != ScriptStepKind::Connect) {
            writeLine(step.text);
            continue;
        }
        writeLine("");
        writeLine(step.text);
        writeChildren(step);
        writeLine("ConnectEnd");
    }
    writeLine("ScriptEnd");
    return file;
}

}  // namespace qov
