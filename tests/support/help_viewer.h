// A stand-in for HTML Help that writes down what it would have been asked to show.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "zwl/help.h"

namespace qov::test {

using Shown = std::tuple<std::string, HelpCommand, uint32_t>;

class RecordingViewer final : public HelpViewer {
public:
    RecordingViewer() { ZWLSetHelpViewer(this); }
    ~RecordingViewer() { ZWLSetHelpViewer(nullptr); }

    HWND Show(const char* file, HelpCommand command, uint32_t topic) override {
        shown.emplace_back(file, command, topic);
        return nullptr;
    }

    std::vector<Shown> shown;
};

}  // namespace qov::test
