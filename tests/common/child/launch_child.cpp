// The program that the launch tests start. It writes its command line and current folder to report.txt beside itself,
// and a word to each of its output streams.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    wchar_t path[MAX_PATH];
    std::wstring report(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    report.replace(report.rfind(L'\\') + 1, report.npos, L"report.txt");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);

    FILE* const file = _wfopen(report.c_str(), L"wb");
    if (!file)
        return 1;
    std::fprintf(file, "%s|%s", GetCommandLineA(), folder);
    std::fclose(file);

    std::fputs("out", stdout);
    std::fflush(stdout);
    std::fputs("err", stderr);
    return 0;
}
