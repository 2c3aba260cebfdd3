// The answering side of a call: listen blocks, and the answer blocks that their callbacks submit.
#pragma once

#include "link.h"

namespace rurov {

uint8_t SubmitListen(PxrDcb& block);
uint8_t SubmitAnswer(PxrDcb& block);

// Makes this side's link for a call that the listener took. Gets the listener's session block and service name.
using LinkMaker = std::function<std::shared_ptr<Link>(const PxrSessionBlock&, const Name&)>;

// Offers a call to the listener of its service. Whether it now has a link.
bool OfferCall(uint8_t service, const PxrAddress& caller, const PxrSessionBlock& session, const LinkMaker& makeLink);

}  // namespace rurov
