// qovhost login: asks a security server for a user's rights.
#include <windows.h>

#include <qov/security.h>

#include <atomic>
#include <cstdio>
#include <memory>

#include "commands.h"

namespace qovhost {
namespace {

constexpr int kNotAccepted = 1;

// The terminal's mode from before the prompt, while its echo is off.
std::atomic<DWORD> modeToRestore;

void RestoreEcho() {
    if (const DWORD mode = modeToRestore.exchange(0)) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), mode);
        std::fputs("\n", stderr);
    }
}

// Left to itself, Wine ends an interrupted program with exit code 0, which here would mean "accepted".
BOOL WINAPI GiveUp(DWORD) {
    RestoreEcho();
    ExitProcess(kNotAccepted);
}

std::string ReadPublicKey(const std::string& path) {
    const std::unique_ptr<FILE, decltype(&fclose)> file(fopen(FullPath(path).c_str(), "r"), fclose);
    if (!file)
        throw Failure("cannot read " + path);
    char text[sizeof KvrLoginInitBlock::publicKey] = {};
    fread(text, 1, sizeof text - 1, file.get());
    if (!RSACryptoIsPublicKeyValid(text))
        throw Failure(path + " holds no RSA public key");
    return text;
}

// The first line of standard input; at a terminal, after a prompt and without an echo.
std::string ReadPassword() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (DWORD mode = 0; GetConsoleMode(input, &mode)) {
        modeToRestore = mode;
        SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
    }
    std::string password;
    for (int c; (c = std::getchar()) != EOF && c != '\n';)
        password += static_cast<char>(c);
    RestoreEcho();
    return password;
}

}  // namespace

int Login(Arguments& arguments) {
    SetConsoleCtrlHandler(GiveUp, TRUE);
    const std::string keyFile = arguments.RequiredOperand("PUBLIC-KEY");
    const std::string user = arguments.RequiredOperand("USER");
    arguments.Finish();

    KvrLoginRequest begin = {.version = QOV_VERSION, .command = KVR_LOGIN_INIT};
    Store(begin.x.init.publicKey, ReadPublicKey(keyFile));
    KvrLoginRequest ask = {.version = QOV_VERSION, .command = KVR_LOGIN_RIGHTS, .x = {.rights = {}}};
    Store(ask.x.rights.param.gstName, user);
    const std::string password = ReadPassword();
    // Store() would quote the text in its complaint.
    if (password.size() >= sizeof ask.x.rights.param.gstText1)
        throw Failure("the password is too long");
    Store(ask.x.rights.param.gstText1, password);

    uint32_t code = KvrLogin(&begin, KVR_MODE_TRANSPORT);
    if (code == 0)
        code = KvrLogin(&ask, KVR_MODE_TRANSPORT);
    DeleteKVRSession(begin.session);

    if (code == KVR_ERR_NO_ANSWER || code == KVR_ERR_SERVER_NOT_AVAILABLE)
        throw Failure("no security server of this group answered; is it among the Peers in the profile?");
    PrintLine(code == 0 ? "accepted: rights " + CodeText(ask.x.rights.result.rights[0]) : "refused: " + CodeText(code));
    return code == 0 ? 0 : kNotAccepted;
}

}  // namespace qovhost
