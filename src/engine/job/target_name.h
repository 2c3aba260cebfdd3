// The name that a file gets on the receiving side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qov {

// The file parts of a job's source and target.
class NameMapping {
public:
    NameMapping(std::string_view sourcePattern, std::string_view targetName);

    // With source and target exchanged, as between the two jobs of a clone.
    NameMapping Reversed() const { return {target_, source_}; }

    // In the target, a base or an extension that is just "*" stands for that of the source.
    std::string Apply(std::string_view sourceName) const;

    // Whether every file gets the same name.
    bool IsFixed() const;

    // Whether some file that the source's pattern finds would get this name.
    bool CouldGive(std::string_view name) const;

    // The one file that the source's pattern finds and that would get this name. Nothing when there is none, or when
    // the name does not tell, as after "*.*" has become "*.bak".
    std::optional<std::string> Origin(std::string_view name) const;

private:
    bool KeepsNames() const;

    std::string source_;
    std::string target_;
};

}  // namespace qov
