// The two user commands that stand for several steps: the one-step inventory and the one-step message.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace qov {

std::tm LocalTimeNow();

// The statements to put in the script: for any other statement, that one alone. `now` names the message's copy.
std::vector<std::string> ExpandOneStep(const std::string& statement, const std::tm& now);

}  // namespace qov
