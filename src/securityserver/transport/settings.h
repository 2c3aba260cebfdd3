// Section "KVR" of the transport library's profile.
#pragma once

#include <string>

#include "securityserver/protocol/packed_block.h"

namespace qov {

bool KvrSwitch(const char* key, bool fallback = false);

// Held between `least` and 65535.
uint16_t KvrNumber(const char* key, uint16_t fallback, uint16_t least = 0);

// The transport counts retries in one byte.
uint8_t KvrRetries(const char* key, uint8_t fallback);

std::string KvrText(const char* key, const char* fallback = "");

// Of the private key: "PassPhrase".
std::string KvrPassPhrase();

// With the keying block that "KeyingBlock" gives in hex, if it does.
KvrBlockCodec KvrConfiguredCodec();

// Puts the "DATASOURCENAME" setting into a setup that names no data source.
void KvrCompleteDsn(KvrSetup& setup);

}  // namespace qov
