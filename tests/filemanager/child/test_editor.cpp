// test_editor NOTE FILE: stands for a program that has FILE open. It writes its process id and that argument into the
// file NOTE, and runs until the test ends it.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    FILE* note = argc == 3 ? std::fopen(argv[1], "wb") : nullptr;
    if (!note)
        return 1;
    std::fprintf(note, "%lu %s\n", GetCurrentProcessId(), argv[2]);
    std::fclose(note);
    Sleep(INFINITE);
}
