// The links that have an owner, by the connection number that their blocks carry.
#pragma once

#include "link.h"

namespace rurov {

// Hands a started link to the owner of the call or answer block, and ends that block.
void OpenConnection(const std::shared_ptr<Link>& link, PxrDcb& block);

std::shared_ptr<Link> FindConnection(uint32_t connection);

}  // namespace rurov
