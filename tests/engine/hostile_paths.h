// Paths with which a peer might reach something other than a file: a device, a stream, or an item by way of the
// system's namespaces, past whatever a check of the plain path would make of it.
#pragma once

#include <string>
#include <vector>

namespace qov::test {

// `folder` is absolute and without its backslash; `rest` follows it: a name, a pattern, a folder or nothing.
inline std::vector<std::string> HostilePaths(const std::string& folder, const std::string& rest) {
    const std::string path = folder + "\\" + rest;
    std::vector<std::string> paths = {"\\\\?\\" + path,
                                      "\\\\.\\" + path,
                                      "//?/" + path,
                                      "//./" + folder + "/" + rest,
                                      "\\??\\" + path,
                                      "\\\\?\\GLOBALROOT\\??\\" + path,
                                      "\\\\.\\GLOBALROOT\\DosDevices\\" + path,
                                      folder + "\\\\.\\" + rest,
                                      "C:NUL\\" + rest,
                                      "\\\\.\\pipe\\qov\\" + rest,
                                      "\\\\localhost\\PIPE\\qov\\" + rest,
                                      "\\\\.\\PhysicalDrive0\\" + rest,
                                      folder + "::$INDEX_ALLOCATION\\" + rest,
                                      folder + "\\a.txt:hidden\\" + rest,
                                      path + "::$DATA"};
    for (const char* device : {"CON", "nul.txt", "AUX", "com1 .log", "CONOUT$:x", "lpt9"})
        paths.push_back(folder + "\\" + device + "\\" + rest);
    return paths;
}

}  // namespace qov::test
