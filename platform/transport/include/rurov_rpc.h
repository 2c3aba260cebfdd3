// The transport library's request service and name service: one packet out, answers back, without a link.
//
// Requests reach a process at the address on which its application has asked the transport to listen, beside its
// links; nothing here opens a port. Every function may be called from any thread, several at once.
#pragma once

#include <rurov.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PXR_RPC_MAX_PACKET = 0xFFFF,  // header included
    PXR_RPC_NAME_SIZE = 32,
    PXR_DIGEST_SIZE = 16,
    PXR_RPC_TICKS_PER_SECOND = 18,
    PXR_RPC_NOT_FOUND = 602,
    PXR_NAME_SERVICE_ENABLED = 0x2
};

enum PxrRpcCommand {
    // Makes this process an owner of `name`. A name may have several owners; adding it twice changes nothing.
    PXR_RPC_ADD_NAME = 0xB0,
    PXR_RPC_DELETE_NAME = 0xB1,

    // Sends the `length` bytes at `packet` to the header's destination or, when that has type 0, to all peers in the
    // profile at once. Answer i is stored at packet + (i + 1) * length, the rest of its slot zeroed, for at most
    // `expected` answers; one that is longer than a slot, or shorter than the header, is dropped. The call ends when
    // `expected` answers are in, when no peer can answer any more (it declined, is unreachable or broke off), or at
    // the time-out: each is status 0, with `count` answers. A peer is never handed the same request twice.
    PXR_RPC_CALL = 0xC1,

    // Hands every request that bears `service` to `handler`, for the life of the process, from the next PxrRpcEnd on.
    // A request for a service that nobody has registered is declined.
    PXR_RPC_REGISTER = 0xC2,

    // Asks all peers in the profile whether they own `name` and stores the addresses of at most `expected` owners at
    // `owners`. Ends like a call.
    PXR_RPC_FIND_NAME = 0xC3
};

#pragma pack(push, 1)

// The start of every packet. The byte that follows it names the service.
typedef struct PxrRpcHeader {
    uint8_t reserved1[3];
    uint16_t length;  // of what follows the header; the transport sets it in each answer that it stores
    uint8_t reserved2[5];
    PxrAddress destination;
    PxrAddress responder;  // in a stored answer: the address that was dialled, never one that the peer claims
} PxrRpcHeader;

#pragma pack(pop)

typedef struct PxrRpcBlock PxrRpcBlock;

// Runs on a thread of the library, possibly on several at once, and may block or make calls of its own. `packet` and
// `length` are the request, which is longer than the header. The handler writes its answer over the request and
// leaves the answer's length, at most the request's, in `length`; 0 declines.
typedef void(PXR_CALL* PxrRpcHandler)(PxrRpcBlock* request);

// Zeroed before use; each command reads the fields that it names. The library keeps no pointer to the block.
struct PxrRpcBlock {
    uint8_t command;
    uint8_t service;
    uint8_t retries;   // further attempts to connect that the library may make within the time-out
    uint16_t timeout;  // ticks, for the whole command
    uint16_t expected;
    uint16_t count;
    uint16_t length;  // header included
    uint8_t* packet;
    PxrAddress* owners;
    PxrRpcHandler handler;
    uint8_t name[PXR_RPC_NAME_SIZE];  // binary, compared whole
};

// Ordinal 196. 0 when the address is one that a call can be directed to, else PXR_RPC_NOT_FOUND. Sends nothing.
uint16_t PXR_CALL PxrRpcResolve(const PxrAddress* address);

// Ordinal 302. Runs the command to its end. 0, or an error from 1 to 254 for a bad block or a fault on this machine.
uint8_t PXR_CALL PxrRpcSubmit(PxrRpcBlock* block);

// Ordinal 303. Ends a registration: the services registered so far begin to receive requests.
void PXR_CALL PxrRpcEnd(void);

// Ordinal 27. PXR_NAME_SERVICE_ENABLED is set unless the profile turns the name service off.
uint16_t PXR_CALL PxrNameServiceFlags(void);

// Ordinal 174. The first PXR_DIGEST_SIZE bytes of the text's SHA-256.
void PXR_CALL PxrDigest(const char* text, uint16_t length, uint8_t* digest);

#ifdef __cplusplus
}
#endif
