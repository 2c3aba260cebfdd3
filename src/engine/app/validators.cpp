#include "engine/app/validators.h"

#include <algorithm>

#include "common/basics/strings.h"

namespace qov {
namespace {

// The system drops a name's trailing blanks and dots, so ".. " and "..." may be a step up as well.
bool HasStepUp(std::string_view path) {
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find('\\'));
        if (name.starts_with("..") && name.find_first_not_of(". ") == name.npos)
            return true;
        path.remove_prefix(std::min(name.size() + 1, path.size()));
    }
    return false;
}

}  // namespace

bool InventoryValidateDelete(Rights2 rights, std::string_view path) {
    return InventoryValidateCopyToHost(rights, path);
}

bool InventoryValidateCopyToHost(Rights2 rights, std::string_view path) {
    return rights.has(Right2::Inventory) && EqualsIgnoringCase(path, "%TEMP%\\InvCuItm.xml");
}

bool InventoryValidateCopyFromHost(Rights2 rights, std::string_view path) {
    return rights.has(Right2::Inventory) && EqualsIgnoringCase(path, "%TEMP%\\SI_OUT.XML");
}

bool SendMessageValidateCopyToHost(Rights2 rights, std::string_view path) {
    constexpr std::string_view kFolder = "%RootConfig%Messages\\";
    if (!rights.hasAny({Right2::SendMessages, Right2::ReceiveMessages}) || !StartsWithIgnoringCase(path, kFolder))
        return false;
    const std::string_view below = path.substr(kFolder.size());
    return below.find_first_of(":/%") == below.npos && !HasStepUp(below);
}

}  // namespace qov
