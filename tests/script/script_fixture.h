// A Guest in the test's own process, with an application whose answers a test can change.
#pragma once

#include <gtest/gtest.h>

#include "script/runtime/script_context.h"
#include "support/files.h"
#include "support/wait.h"

namespace qov::test {

struct Application {
    QovRights rights{.rights = QOV_RIGHT_READ | QOV_RIGHT_WRITE, .rights2 = QOV_RIGHT2_RUN};
    std::string address = "QOV-LOCAL";  // what every connect request is answered with
    uint8_t connectError = 0;
    uint32_t commandAnswer = 0;  // to a log-off, a user command and the like
    bool holdsConnects = false;  // the windows to answer wait in `heldConnects`
    std::vector<uint32_t> heldConnects;
    std::vector<QovAppMsg> requests;
};

// While one lives, the application takes its time over every question about a peer's rights, as one that asks a
// person would: a Host then answers no hello.
class RightsHeld {
public:
    RightsHeld();
    ~RightsHeld();
    RightsHeld(const RightsHeld&) = delete;
    RightsHeld& operator=(const RightsHeld&) = delete;

    // Questions that have come since it was made.
    int Asked() const;
};

class ScriptFixture : public testing::Test, protected ScriptObserver {
protected:
    ScriptFixture();
    ~ScriptFixture() override;

    // In place of the script that every test starts with, which has no prompts.
    void Begin(ScriptFlags flags);
    void End();

    void Start(const std::string& statement);
    uint32_t Finish();
    uint32_t Run(const std::string& statement);

    // As in COPY "temp\source" "temp\target" switches.
    std::string Transfer(const char* word, const char* source, const char* target, const char* switches = "") const;

    // The connect requests that the application has held, answered now.
    void AnswerHeldConnects();

    // Those of one command that the application has seen.
    std::vector<QovAppMsg> Requests(QovAppCommand command) const;

    // What the observer was told; records as "TAG error text".
    std::vector<std::string> logged;
    std::vector<std::string> replayed;
    std::vector<std::string> notices;
    int statementEnds = 0;

    TempDir temp;
    Application application;
    ScriptContext* script = nullptr;

private:
    static uint32_t QOV_CALL Callback(QovAppMsg* message);
    void OnLogged(const LogRecord& record, std::string_view) override;
    void OnReplayed(const LogRecord& record, std::string_view) override;
    void OnNotice(std::string_view text) override { notices.emplace_back(text); }
};

}  // namespace qov::test
