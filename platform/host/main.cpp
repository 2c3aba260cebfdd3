// qovhost: a small hosting application for qov.dll, with one sub-command for each thing that the module does.
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "message_loop.h"

namespace qovhost {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitMistake = 2;

struct Command {
    std::string_view name;
    const char* arguments;
    const char* help;
    int (*run)(Arguments&);
};

// One row makes a command known to both the search in Run() and the help, which lists them in this
// order. A line break inside a help text carries four blanks of its own, to match the indent that
// PrintHelp() gives the first line.
constexpr Command kCommands[] = {
    {"serve", "[--listen IP:PORT] [--rights read,write,run]",
     "Lets paired machines at this one's files. Listens on 127.0.0.1:7700 and only lets them read, unless told\n"
     "    otherwise; port 0 picks a free port. Requests to log off, restart, power off or lock are refused.",
     Serve},
    {"browse", "IP:PORT [--local DIR] [--remote DIR]",
     "Opens the file manager between this machine and a serving one. The options and the last folders are kept\n"
     "    for the next time.",
     Browse},
    {"script", "FILE",
     "Runs a script without asking anything. Stops at the first statement that fails, and exits with its code.\n"
     "    Ctrl+C cancels the statement that is running. docs/scripts.md describes the language.",
     Script},
    {"edit", "[FILE]", "Opens the script editor. A file that does not exist yet can be started as a new script.", Edit},
    {"options", "", "Opens the file manager's options, and keeps them for the next run.", Options},
    {"log", "[FILE]", "Shows a transfer log. Without a file it asks for one.", Log},
    {"security-server", "NAME [--database FILE] [--listen IP:PORT]",
     "Runs a security server, on 127.0.0.1:7701 unless told otherwise, until its status sheet is closed. Without\n"
     "    a database it asks for one. docs/security-server.md shows how to set up a group.",
     SecurityServer},
    {"login", "PUBLIC-KEY USER",
     "Asks the security servers of that key's group, among the profile's peers, for the user's rights. The password\n"
     "    is read from the terminal or standard input. Exits with 0 only when the user is accepted.",
     Login},
};

void PrintHelp(const Command& command) {
    // A command without arguments, such as "options", gets no trailing blank.
    const char* gap = *command.arguments ? " " : "";
    // A string_view need not end in a null character, so its length goes along.
    std::printf("qovhost %.*s%s%s\n    %s\n", static_cast<int>(command.name.size()), command.name.data(), gap,
                command.arguments, command.help);
}

// Takes the words after the program's name. A missing or unknown command leaves as a Mistake, for
// main() to print.
int Run(std::span<char*> words) {
    if (words.empty())
        throw Mistake("a command is missing");
    const std::string_view name = words.front();
    if (name == "--help") {
        std::ranges::for_each(kCommands, PrintHelp);
        return 0;
    }

    const auto command = std::ranges::find(kCommands, name, &Command::name);
    if (command == std::end(kCommands))
        throw Mistake("unknown command " + std::string(name));
    Arguments arguments(words.subspan(1));
    // Looked at before the command takes its operands, so that "login --help" prints the help and
    // does not complain of a missing PUBLIC-KEY.
    if (arguments.Flag("--help")) {
        PrintHelp(*command);
        return 0;
    }
    // Quit() and RunOnMainThread() post to the window made here, so it has to exist before the
    // command runs.
    ClaimMainThread();
    return command->run(arguments);
}

}  // namespace
}  // namespace qovhost

// Turns whatever a command throws into a message and an exit code. The handler for Mistake must
// stay first: a Mistake is a std::exception too, and the general handler would make it exit with
// 1.
int main(int argc, char** argv) {
    try {
        // Drops the program's name, so argc must be at least 1: "qovhost log a.txt" leaves "log"
        // and "a.txt".
        return qovhost::Run(std::span(argv, argc).subspan(1));
    } catch (const qovhost::Mistake& mistake) {
        std::fprintf(stderr, "qovhost: %s (see qovhost --help)\n", mistake.what());
        return qovhost::kExitMistake;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "qovhost: %s\n", failure.what());
        return qovhost::kExitFailure;
    }
}
