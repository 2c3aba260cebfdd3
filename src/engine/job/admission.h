// Deciding whether a file or folder that the peer announces may come in at all, and where it then goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/launch/impersonation.h"
#include "engine/job/outcome.h"
#include "engine/job/target_name.h"
#include "engine/wire/file_messages.h"

namespace qov {

enum class ItemKind { File, Folder };

struct Admission {
    JobOutcome refusal;       // Ok when admitted
    FileBeginMsg header;      // with the local path, and the flags that hold
    bool confined = false;    // nothing may be written through a link
    bool behindLink = false;  // and one of its folders is one
};

Admission Refuse(FileBeginMsg header, JobOutcome refusal);

// On the served end, where the rights that were granted decide.
Admission AdmitByRights(const FTHelloBody& granted, FileBeginMsg header, ItemKind kind);

// On the script's end, which takes from the Host only what the script asked it for.
class Download {
public:
    Download(const JobStartMsg& request, UserContext context);

    // The script's answers may allow more overwriting than its request did.
    void NoteAnswer(const AnswerMsg& answer) { overwrites_ |= answer.rules & kOverwriteAll; }

    Admission Admit(FileBeginMsg header, ItemKind kind);

private:
    bool WasAskedFor(std::string_view folders, std::string_view file, ItemKind kind) const;
    JobFlags FlagsThatHold(JobFlags claimed) const;
    bool HasLink(const std::string& top, std::string_view folders);

    JobFlags flags_;
    JobFlags overwrites_;
    std::string folder_;  // as the script wrote it
    std::string file_;
    NameMapping names_;
    UserContext context_;
    std::string linkFree_;  // the sub-folder that was found free of links last
};

}  // namespace qov
