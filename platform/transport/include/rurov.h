// The transport library, rurov.dll: links between modules, and the locks, profile, trace and clock that go with them.
// Every function is exported by ordinal only (rurov.def) and may be called from any thread.
#pragma once

#include <assert.h>
#include <stdint.h>

#ifdef _WIN32
#define PXR_CALL __stdcall
#else
#define PXR_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Addresses ----

enum {
    PXR_ADDRESS_LOCAL = 2,     // this process; the node bytes are 0. No caller from outside ever has this type.
    PXR_ADDRESS_TCP = 11,      // the node bytes are an IPv4 address and a port, in network order
    PXR_TCP_MACHINE_SIZE = 4,  // of those, the bytes that name the machine

    PXR_ADDRESS_TEXT_SIZE = 19,   // "0pxr", 14 hex digits and a terminator
    PXR_ENDPOINT_TEXT_SIZE = 22,  // "255.255.255.255:65535" and a terminator
    PXR_NAME_SIZE = 32            // a name is padded with blanks and has no terminator
};

// The peer of a link is where its connection comes from or goes to. So each link that a caller opens has an address
// of its own, and only the machine's part of it is the same.
typedef struct PxrAddress {
    uint8_t type;  // never 0 in a valid address
    uint8_t reserved;
    uint8_t node[6];
} PxrAddress;

// Functions that return int answer a question: nonzero is yes, or success.
int PXR_CALL PxrAddressFromText(const char* text, PxrAddress* address);
void PXR_CALL PxrAddressToText(const PxrAddress* address, char text[PXR_ADDRESS_TEXT_SIZE]);

// Makes a text into the name of a call by name. A text that is too long gives a name that nobody has.
void PXR_CALL PxrPrepareName(const char* text, char name[PXR_NAME_SIZE]);

// ---- Control blocks ----

enum PxrStatus {
    PXR_OK = 0,
    PXR_BAD_BLOCK = 3,  // an unknown command, a missing field, or a second send or receive while one is pending
    PXR_TIMED_OUT = 5,
    PXR_BAD_CONNECTION = 8,
    PXR_NO_RESOURCES = 9,
    PXR_HUNG_UP = 10,  // by this side, or in good order by the peer
    PXR_CANCELLED = 11,
    PXR_NAME_NOT_UNIQUE = 13,
    PXR_REFUSED = 18,  // the peer is there, but does not take this call
    PXR_NO_ANSWER = 20,
    PXR_NAME_NOT_FOUND = 21,
    PXR_ADDRESS_IN_USE = 22,
    PXR_LINK_LOST = 24,
    PXR_NOT_PAIRED = 25,     // the peer does not have this side's key
    PXR_NO_KEY = 26,         // the key file cannot be read or created
    PXR_OTHER_VERSION = 27,  // the peer is of a version of this library that cannot speak with this one
    PXR_NOT_SECURE = 28,     // the secure handshake failed for another reason than the key
    PXR_PENDING = 255
};

enum PxrCommand {
    // For PxrSubmit:

    // Makes this process an owner of `name`. Finishes at once.
    PXR_REGISTER_NAME = 0xB0,

    // Takes the calls for `service`, from this process and, after PxrListenOn, from others. The block stays pending
    // for good. For each event its callback finds `buffer` pointing at a PxrListenRecord. It takes a call by
    // submitting a PXR_ANSWER block, and refuses it by setting `length` to 0.
    PXR_LISTEN = 0xC2,

    // Only from within the listen callback: answers that caller under the service name `name`. Always pending; ends
    // after the listen callback has returned, with `connection` set and the caller in `address`.
    PXR_ANSWER = 0x81,

    // Always pending, unless the block is bad. By `callKind`:
    // - PXR_CALL_BY_NAME looks up `name`. It ends with status 0, the number of owners in `count` and the first one in
    //   `address`. An "IP:PORT" text names itself.
    // - PXR_CALL_BY_ADDRESS calls `service` at `address`. `buffer` points at this side's PxrSessionBlock. On success
    //   that has been replaced by the peer's, `count` is 1 and `connection` is set.
    PXR_CONNECT = 0xC1,

    // Checks that the peer on `connection` answered under the service name `peerName`. Finishes at once.
    PXR_CALL_SERVICE = 0x90,

    // Cancels the PXR_CONNECT block at `buffer`, and returns when its callback is not running and never will. It may
    // wait for that callback, so hold no lock that the callback takes. A call that won the race has left its
    // `connection` in the block, to be hung up.
    PXR_CANCEL = 0x35,

    // For PxrSubmitStream, all on `connection`:

    // Installs `filter` for `direction`; `parameter` is the level of a sending compression filter. Finishes at once
    // and leaves `connection` as it is. Links that leave the process are encrypted with or without a filter.
    PXR_FILTER = 0xD5,

    // Sets the compression level, `parameter`, for what is sent from now on. Up to 1 is none. Finishes at once.
    PXR_SET_COMPRESSION = 0xD7,

    // Both copy `length` bytes from `buffer` and deliver them without further ado. They finish at once while the link
    // has room; else the bytes are still taken, and the block is pending until there is room again.
    PXR_SEND = 0x94,
    PXR_SEND_MORE = 0xD6,

    // Stores exactly `length` bytes at `buffer`; at once when they have already arrived. What the peer sent before it
    // hung up can still be received.
    PXR_RECEIVE = 0x95,

    // To be submitted twice for every connection, once for each direction, also when the link has failed. Always
    // pending. Pending blocks end with PXR_HUNG_UP and what was sent is flushed, for ten seconds at most; then the two
    // blocks end, and nothing
    // follows them.
    PXR_HANG_UP = 0x92
};

enum {
    PXR_CALL_BY_ADDRESS = 2,
    PXR_CALL_BY_NAME = 3,

    PXR_FILTER_COMPRESSION = 0xB2,
    PXR_FILTER_ENCRYPTION = 0xB3,

    PXR_DIRECTION_RECEIVE = 0,
    PXR_DIRECTION_SEND = 1,

    PXR_EVENT_VERSION = 10,  // a question for the listener's version, answered in session.version
    PXR_EVENT_CALL = 11
};

typedef struct PxrDcb PxrDcb;

// Runs on a thread of the library when a pending block has ended; its status is final by then. The callbacks of one
// link never overlap. A callback may submit again, and must not wait for another callback of its link.
typedef void(PXR_CALL* PxrCallback)(PxrDcb* block);

#pragma pack(push, 1)

// Owned by the caller and zeroed before its first use. While it is pending, it and its buffer belong to the library.
struct PxrDcb {
    uint8_t command;
    uint8_t status;
    uint8_t filter;
    uint8_t direction;
    uint16_t length;
    uint16_t count;
    uint32_t connection;  // never 0
    uint32_t parameter;
    void* buffer;
    PxrCallback callback;
    void* context;  // the caller's own
    PxrAddress address;
    uint8_t service;
    uint8_t callKind;
    char name[PXR_NAME_SIZE];
    char peerName[PXR_NAME_SIZE];
    uint8_t reserved[20];
};

// What the two ends of a call tell each other. The library only carries it.
typedef struct PxrSessionBlock {
    uint16_t version;
    uint32_t flags;
    uint8_t reserved[24];
} PxrSessionBlock;

typedef struct PxrListenRecord {
    uint8_t event;
    PxrAddress caller;
    PxrSessionBlock session;  // the caller's; the callback replaces it with its own
} PxrListenRecord;

typedef struct PxrConnectionRecord {
    PxrAddress address;     // the peer's; its type is the transport type
    uint8_t isThisProcess;  // the link ends where it begins, by whichever address; of a caller, its own word
} PxrConnectionRecord;

#pragma pack(pop)

static_assert(sizeof(void*) != 4 || sizeof(PxrDcb) == 122, "PxrDcb");
static_assert(sizeof(PxrAddress) == 8 && sizeof(PxrSessionBlock) == 30, "PxrAddress, PxrSessionBlock");

// Both return PXR_PENDING when the block's callback is to follow (it may have run already). Any other result is the
// block's final status, and there is no callback.
uint8_t PXR_CALL PxrSubmit(PxrDcb* block);
uint8_t PXR_CALL PxrSubmitStream(PxrDcb* block);

void PXR_CALL PxrSetCallback(PxrDcb* block, PxrCallback callback);

// The block's status, once it is no longer pending.
uint8_t PXR_CALL PxrWait(PxrDcb* block);

int PXR_CALL PxrConnectionInfo(uint32_t connection, PxrConnectionRecord* record);

// Grows with the link's speed and is never 0: the peer should answer within 30000 / value seconds.
uint32_t PXR_CALL PxrConnectionTimeout(uint32_t connection);

// ---- Locks: binary semaphores, free when created. They have no owner and do not nest. ----

uint16_t PXR_CALL PxrLockCreate(void);  // 0 when there is none left
void PXR_CALL PxrLockDelete(uint16_t lock);
int PXR_CALL PxrLockTry(uint16_t lock);
int PXR_CALL PxrLockTake(uint16_t lock);  // fails only for a lock that does not exist
int PXR_CALL PxrLockWait(uint16_t lock, uint32_t milliseconds);
void PXR_CALL PxrLockRelease(uint16_t lock);

// ---- The profile: rurov.ini beside the library, or the file named by RUROV_INI. Read anew by every call. ----

int32_t PXR_CALL PxrProfileInt(const char* section, const char* key, int32_t fallback);
uint8_t PXR_CALL PxrProfileSwitch(const char* section, const char* key, uint8_t fallback);
// Returns the length of the text stored, which is cut to the buffer.
uint32_t PXR_CALL PxrProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                   uint32_t size);

// ---- Tracing, to the file that the profile names as Trace in [Transport]. Off without one. ----

int PXR_CALL PxrTraceEnabled(void);  // fixed for the life of the process
void PXR_CALL PxrTrace(const char* text);
void PXR_CALL PxrTrace16(const char* format, uint16_t value);
void PXR_CALL PxrTrace32(const char* format, uint32_t value);
void PXR_CALL PxrTraceHex(const char* text, const void* bytes, uint32_t length);

// ---- The clock, in local time ----

enum { PXR_DATE_TEXT_SIZE = 9, PXR_TIME_TEXT_SIZE = 6 };

typedef struct PxrDate {
    uint8_t day;
    uint8_t month;
    uint16_t year;
} PxrDate;

typedef struct PxrTime {
    uint8_t minute;
    uint8_t hour;
    uint8_t hundredths;
    uint8_t second;
} PxrTime;

void PXR_CALL PxrDateText(char text[PXR_DATE_TEXT_SIZE]);  // "YYYYMMDD"
void PXR_CALL PxrTimeText(char text[PXR_TIME_TEXT_SIZE]);  // "HH:MM"
void PXR_CALL PxrGetTime(PxrTime* time);
void PXR_CALL PxrGetDate(PxrDate* date);

// Day numbers are consecutive and never 0; the number modulo 7 is the weekday, Sunday being 0.
uint32_t PXR_CALL PxrDateToDay(const PxrDate* date);
void PXR_CALL PxrDayToDate(uint32_t day, PxrDate* date);

uint32_t PXR_CALL PxrTickCount(void);  // milliseconds
void PXR_CALL PxrSleep(uint32_t milliseconds);

// ---- Odds and ends ----

// Adler-32, continued from `start`.
uint32_t PXR_CALL PxrChecksum(uint32_t start, const void* bytes, uint32_t length);

// Puts the library's folder, with its final backslash, before a relative or empty path. When the result does not
// fit, the path stays as it was.
int PXR_CALL PxrCompletePath(char* path, uint32_t size);

// Removes leading and trailing white space.
void PXR_CALL PxrTrim(char* text);

// A bare name is looked for beside the application and the library, and in the system's folders, nowhere else.
void* PXR_CALL PxrLoadModule(const char* name);
void* PXR_CALL PxrFindProcedure(void* module, const char* name);
void PXR_CALL PxrFreeModule(void* module);

// ---- For the hosting application ----

// Takes calls and requests from other processes at `address` from now on, and stores the address really used: port 0
// picks a free one. Returns a status. A process listens at one address.
uint8_t PXR_CALL PxrListenOn(PxrAddress* address);

// Whether a paired peer answers at `address`, as a status. Waits for the outcome.
uint8_t PXR_CALL PxrProbe(const PxrAddress* address);

int PXR_CALL PxrAddressFromEndpoint(const char* text, PxrAddress* address);  // "IP:PORT"
void PXR_CALL PxrAddressToEndpoint(const PxrAddress* address, char text[PXR_ENDPOINT_TEXT_SIZE]);
const char* PXR_CALL PxrStatusText(uint8_t status);

// Runs on a thread of the library for each caller that is turned away because it speaks another version of the
// library's protocol, with where its connection comes from and the version that it named. Null stops the calls.
typedef void(PXR_CALL* PxrVersionNotice)(const PxrAddress* caller, uint32_t version);
void PXR_CALL PxrSetVersionNotice(PxrVersionNotice notice);

#ifdef __cplusplus
}
#endif
