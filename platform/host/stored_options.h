// Keeping the module's options between runs, in DataFolder().
#pragma once

namespace qovhost {

// Without a stored record, or with a damaged one, the module keeps its defaults.
void LoadOptions();
void StoreOptions();

}  // namespace qovhost
