#include "engine/job/target_name.h"

#include "engine/files/name_rules.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {
namespace {

std::string JoinName(std::string_view base, std::string_view extension) {
    std::string name(base);
    return extension.empty() ? name : name.append(".").append(extension);
}

}  // namespace

NameMapping::NameMapping(std::string_view sourcePattern, std::string_view targetName)
    : source_(sourcePattern), target_(targetName) {}

std::string NameMapping::Apply(std::string_view sourceName) const {
    if (KeepsNames() || QovStrCmpI(target_, sourceName) == 0)
        return std::string(sourceName);
    const NameParts wanted = QovPathSplitExt(target_);
    const NameParts source = QovPathSplitExt(sourceName);
    return JoinName(wanted.base == "*" ? source.base : wanted.base,
                    wanted.extension == "*" ? source.extension : wanted.extension);
}

bool NameMapping::IsFixed() const {
    return !KeepsNames() && !HasWildcards(target_);
}

bool NameMapping::CouldGive(std::string_view name) const {
    if (!KeepsNames())
        return NameMatchesPattern(name, target_);
    // Only the other machine knows what a variable or a short name stands for.
    const bool opaque =
        source_.find('%') != source_.rfind('%') || (!HasWildcards(source_) && source_.find('~') != source_.npos);
    return opaque || NameMatchesPattern(name, source_);
}

std::optional<std::string> NameMapping::Origin(std::string_view name) const {
    std::string origin(name);
    if (!KeepsNames()) {
        const NameParts wanted = QovPathSplitExt(target_);
        NameParts source = QovPathSplitExt(source_);
        if (source.extension.empty() && source.base.ends_with('*'))
            source.extension = "*";
        const NameParts given = QovPathSplitExt(name);
        origin = JoinName(wanted.base == "*" ? given.base : source.base,
                          wanted.extension == "*" ? given.extension : source.extension);
        if (HasWildcards(origin))
            return std::nullopt;
    }
    return NameMatchesPattern(origin, source_) ? std::optional(origin) : std::nullopt;
}

bool NameMapping::KeepsNames() const {
    return target_.empty() || target_ == "." || target_ == "*" || target_ == "*.*" ||
           (HasWildcards(target_) && QovStrCmpI(target_, source_) == 0);
}

}  // namespace qov
