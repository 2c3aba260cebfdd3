#include "engine/job/target_name.h"

#include "engine/files/name_rules.h"
#include "engine/util/path.h"
#include "engine/util/text.h"

namespace qov {
namespace {

bool MayBeShortName(std::string_view name) {
    const std::string_view base = QovPathSplitExt(name).base;
    const size_t tilde = base.find_last_not_of("0123456789");
    return !HasWildcards(name) && tilde != base.npos && tilde + 1 < base.size() && base[tilde] == '~';
}

// Only the other machine knows what a variable or a short name stands for. The end of the name is known all the same.
std::string Widened(std::string_view source) {
    if (const size_t last = source.rfind('%'); last != source.find('%'))
        return std::string("*").append(source.substr(last + 1));
    if (!MayBeShortName(source))
        return std::string(source);
    const std::string_view extension = QovPathSplitExt(source).extension;
    return extension.empty() ? "*" : std::string("*.").append(extension).append("*");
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
    return NameMatchesPattern(name, source_) || NameMatchesPattern(name, Widened(source_));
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
