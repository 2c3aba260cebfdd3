#include "filemanager/model/row.h"

#include <algorithm>
#include <initializer_list>

#include "common/basics/strings.h"
#include "engine/files/file_time.h"
#include "engine/files/name_rules.h"
#include "engine/util/locale.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "engine/wire/fields.h"

namespace qov {
namespace {

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> candidates) {
    return std::ranges::any_of(candidates, [&](auto candidate) { return EqualsIgnoringCase(extension, candidate); });
}

QovListRow MakeLocalRow(RowName name, uint64_t size, FileAttributes attributes, const QovDateTime& localTime) {
    const RowImage image = DefaultImage(name);
    return {std::move(name), size, QovDateToText(localTime), QovAttrToText(attributes), image};
}

}  // namespace

RowName RowName::OfFile(std::string_view name) {
    const NameParts parts = QovPathSplitExt(name);
    return {std::string(parts.base), std::string(parts.extension)};
}

bool BrowseHasOwnIcon(std::string_view extension) {
    return IsOneOf(extension, {"exe", "com", "scr", "ico", "cur", "ani", "lnk"});
}

RowImage DefaultImage(const RowName& name) {
    if (name.IsFolder())
        return name.IsParent() ? kImageParent : kImageFolder;
    if (BrowseHasOwnIcon(name.extension))
        return kImageProgram;
    return IsOneOf(name.extension, {"doc", "txt"}) ? kImageDocument : kImageFile;
}

bool IsRowName(std::string_view name) {
    return name.size() < kNameFieldSize && IsPlainName(name) && QovStrChr(name, '|') == name.npos;
}

QovListRow MakeRow(RowName name, uint64_t size, FileAttributes attributes, QovDateTime utc) {
    return MakeLocalRow(std::move(name), size, attributes, KJDateUtcToLocal(utc));
}

QovListRow MakeRowDatedNow(RowName name, FileAttributes attributes) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return MakeLocalRow(std::move(name), 0, attributes, ToDateTime(now));
}

ZWLRowString ToFields(const QovListRow& row) {
    return {row.name.base, row.name.extension, row.size, row.date, row.attributes};
}

QovListRow FromItem(const ZWLListItem& item) {
    const ZWLRowString& fields = item.fields;
    return {{fields[kNameColumn].text, fields[kExtensionColumn].text},
            fields[kSizeColumn].Bytes(),
            fields[kDateColumn].text,
            fields[kAttributesColumn].text,
            item.image};
}

}  // namespace qov
