#include "script_fixture.h"

#include <atomic>

#include "common/basics/fixed_text.h"
#include "common/basics/owned.h"
#include "common/basics/strings.h"
#include "common/basics/sync.h"
#include "engine/util/text.h"
#include "fixtures/connect_answer.h"

namespace qov::test {
namespace {

Mutex applicationLock;
Application* current = nullptr;

const UniqueHandle rightsAnswered(CreateEventA(nullptr, TRUE, TRUE, nullptr));
std::atomic<int> rightsAsked = 0;

// The hang-up notice goes straight back to the script as the answer that it waits for.
void AnswerConnect(const Application& application, uint32_t window) {
    QovBrowseParams* block = NewConnectAnswer(application.address);
    block->notifyWindow = reinterpret_cast<HWND>(window);
    block->notifyMessage = KJ_GUEST_POST;
    block->notifyWParam = MAKEWORD(0, QOV_POST_FINISHED);
    PostConnectAnswer(window, block, application.connectError);
}

std::string Describe(const LogRecord& record) {
    const std::string tag(QovStrTrim(LogTypeFind(record.type).tag));
    return std::string(QovStrTrim(Format("%s %u %s", tag.c_str(), ToCode(record.error), record.text.c_str())));
}

}  // namespace

RightsHeld::RightsHeld() {
    rightsAsked = 0;
    ResetEvent(rightsAnswered.get());
}

RightsHeld::~RightsHeld() {
    SetEvent(rightsAnswered.get());
}

int RightsHeld::Asked() const {
    return rightsAsked;
}

uint32_t QOV_CALL ScriptFixture::Callback(QovAppMsg* message) {
    if (message->command == QOV_CMD_RIGHTS) {
        ++rightsAsked;
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience);
        WaitForSingleObject(rightsAnswered.get(), static_cast<DWORD>(limit.count()));
    }
    const std::scoped_lock lock(applicationLock);
    if (!current)
        return 0;
    current->requests.push_back(*message);
    switch (message->command) {
    case QOV_CMD_RIGHTS: message->rights = current->rights; break;
    case QOV_CMD_CONNECT:
        if (current->holdsConnects)
            current->heldConnects.push_back(message->connect.window);
        else
            AnswerConnect(*current, message->connect.window);
        break;
    case QOV_CMD_CONNECT_TEXT: AnswerConnect(*current, message->connectText.window); break;
    case QOV_CMD_LOGOFF:
    case QOV_CMD_RESTART:
    case QOV_CMD_POWEROFF:
    case QOV_CMD_LOCK:
    case QOV_CMD_PEER_COMMAND: message->value = current->commandAnswer; break;
    }
    return 0;
}

ScriptFixture::ScriptFixture() {
    QovInitBlock block{.version = QOV_VERSION,
                       .callback = Callback,
                       .callbackMask = QOV_MASK_CONNECT | QOV_MASK_RIGHTS,
                       .role = QOV_ROLE_GUEST};
    EXPECT_EQ(QovInit(&block), QOV_INIT_OK);
    Begin(ScriptFlag::NoPrompts);
    const std::scoped_lock lock(applicationLock);
    current = &application;
}

ScriptFixture::~ScriptFixture() {
    End();
    const std::scoped_lock lock(applicationLock);
    current = nullptr;
}

void ScriptFixture::Begin(ScriptFlags flags) {
    End();
    logged.clear();
    script = ScriptCreate(flags);
    script->observer = this;
    script->onStatementEnd = [this] { ++statementEnds; };
    script->onDestroyed = [this](QovResult) { script = nullptr; };
}

void ScriptFixture::End() {
    ScriptSendCommand(script, "SCRIPTEND");
    EXPECT_TRUE(WaitUntil([&] { return !script; }));
}

void ScriptFixture::Start(const std::string& statement) {
    statementEnds = 0;
    EXPECT_EQ(ScriptSendCommand(script, statement), QovResult::Ok) << statement;
}

uint32_t ScriptFixture::Finish() {
    EXPECT_TRUE(WaitUntil([&] { return statementEnds > 0; })) << script->statement;
    EXPECT_EQ(statementEnds, 1);
    return ToCode(script->status);
}

uint32_t ScriptFixture::Run(const std::string& statement) {
    Start(statement);
    return Finish();
}

std::string ScriptFixture::Transfer(const char* word, const char* source, const char* target,
                                    const char* switches) const {
    return Format(R"(%s "%s" "%s" %s)", word, (temp / source).c_str(), (temp / target).c_str(), switches);
}

void ScriptFixture::AnswerHeldConnects() {
    const std::scoped_lock lock(applicationLock);
    for (const uint32_t window : std::exchange(application.heldConnects, {}))
        AnswerConnect(application, window);
}

std::vector<QovAppMsg> ScriptFixture::Requests(QovAppCommand command) const {
    const std::scoped_lock lock(applicationLock);
    std::vector<QovAppMsg> requests = application.requests;
    std::erase_if(requests, [command](const QovAppMsg& message) { return message.command != command; });
    return requests;
}

void ScriptFixture::OnLogged(const LogRecord& record, std::string_view) {
    logged.push_back(Describe(record));
}

void ScriptFixture::OnReplayed(const LogRecord& record, std::string_view) {
    replayed.push_back(Describe(record));
}

}  // namespace qov::test
