// Working out which program or document a command line means. Char is char or wchar_t.
#pragma once

#include <string>

namespace qov {

template <class Char>
struct LaunchTarget {
    using Text = std::basic_string<Char>;

    Text application;
    Text commandLine;
    Text directory;
    bool throughShell = false;

    // Makes the directory a full path. False when the system cannot.
    [[nodiscard]] bool CompleteDirectory();

    // Takes the command line as a whole for a file's name, adding an executable extension if that finds one.
    // A program becomes the application; a document goes through the shell.
    void ResolveBareName();

    // An unquoted path with blanks would be split at the first: if it names a program, make that the application.
    void AdoptUnquotedPath();

    // The command line with the quoted application, if there is one, in front.
    Text QuotedCommandLine() const;
};

}  // namespace qov
