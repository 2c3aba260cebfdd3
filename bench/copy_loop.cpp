// The yardstick for small files: copy_loop SOURCE TARGET copies a tree with CopyFile and nothing else.
#include <windows.h>

#include <string>

namespace {

bool CopyTree(const std::string& source, const std::string& target) {
    CreateDirectoryA(target.c_str(), nullptr);
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((source + "\\*").c_str(), &entry);
    bool ok = search != INVALID_HANDLE_VALUE;
    for (bool found = ok; found && ok; found = FindNextFileA(search, &entry)) {
        const std::string name = std::string("\\") + entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ok = CopyFileA((source + name).c_str(), (target + name).c_str(), FALSE);
        else if (name != "\\." && name != "\\..")
            ok = CopyTree(source + name, target + name);
    }
    FindClose(search);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return argc == 3 && CopyTree(argv[1], argv[2]) ? 0 : 1;
}
