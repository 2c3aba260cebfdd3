// The two ways in which a link's ends are joined.
#pragma once

#include "link.h"
#include "secure_stream.h"

namespace rurov {

// Both ends of a link inside this process.
std::pair<std::shared_ptr<Link>, std::shared_ptr<Link>> MakeLocalLinks(const Name& serviceName);

// This end of a link over a connection whose opening exchange is done, in which the peer said how often it speaks.
std::shared_ptr<Link> MakeTcpLink(std::shared_ptr<SecureStream> stream, const PxrConnectionRecord& peer,
                                  const Name& serviceName, uint16_t peerKeepAliveSeconds);

}  // namespace rurov
