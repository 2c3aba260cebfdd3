// Starting the module, and the one callback through which it talks to the application.
//
// Call QovInit once, on a thread that runs a message loop. The callback is then called on that thread and on the
// module's own threads, possibly on several at once. Texts are ANSI.
#pragma once

#include "qov/api.h"

enum QovRole { QOV_ROLE_HOST = 0, QOV_ROLE_GUEST = 1, QOV_ROLE_STUDENT = 2, QOV_ROLE_TEACHER = 3 };

enum QovAppCommand {
    QOV_CMD_CONNECT_TEXT = 1,   // connectText: resolve a phonebook file, then answer with KJ_GUEST_POST
    QOV_CMD_RIGHTS = 2,         // rights: say what this peer may do
    QOV_CMD_STATUS = 3,         // status: show one line
    QOV_CMD_SCRIPT_RECORD = 4,  // scriptRecord: the script editor's ScriptDialogInfo
    QOV_CMD_PEER_INFO = 5,      // peerInfo: the connection on which a script met a communication error
    QOV_CMD_ERROR = 6,          // error: a file could not be sent or received
    QOV_CMD_PROGRESS = 7,       // progress
    QOV_CMD_LOGOFF = 8,         // value: answer 0 when done, else an error for the peer
    QOV_CMD_RESTART = 9,        // the same
    QOV_CMD_POWEROFF = 10,      // the same
    QOV_CMD_LOCK = 11,          // the same
    QOV_CMD_PEER = 12,          // value: 1 at a peer's first session, 0 after its last
    QOV_CMD_JOB = 13,           // job: a peer ran a program
    QOV_CMD_OPTIONS = 14,       // value: the parent window; answer 0 to let the options sheet open
    QOV_CMD_PEER_COMMAND = 15,  // text: a peer's user command; answer in value, 0 when done
    QOV_CMD_USER_COMMAND = 17,  // userCommand: a script's USERCMD that concerns this machine
    QOV_CMD_TRANSPORTS = 18,    // transports: fill the rows, or leave them empty for the built-in ones
    QOV_CMD_CONNECT = 19,       // connect: connect by name, then answer with KJ_GUEST_POST
    QOV_CMD_SAVE_PATHS = 20     // savePaths: the folders that a closing file manager showed
};

// Commands that reach the callback only when their bit is in the mask. All others always do.
enum QovCallbackMask {
    QOV_MASK_CONNECT = 0x01,  // QOV_CMD_CONNECT_TEXT and QOV_CMD_CONNECT
    QOV_MASK_STATUS = 0x02,
    QOV_MASK_RIGHTS = 0x04,  // without it every peer may read, write and run programs
    QOV_MASK_SCRIPT = 0x08,  // QOV_CMD_SCRIPT_RECORD
    QOV_MASK_ERROR = 0x10,
    QOV_MASK_PROGRESS = 0x20
};

// QovRights.rights
enum { QOV_RIGHT_WRITE = 0x100, QOV_RIGHT_READ = 0x200 };

// QovRights.rights2. The last three open single files or folders to a peer that lacks the general right.
enum {
    QOV_RIGHT2_RUN = 0x800,
    QOV_RIGHT2_SEND_MESSAGE = 0x10000,
    QOV_RIGHT2_RECEIVE_MESSAGE = 0x20000,
    QOV_RIGHT2_INVENTORY = 0x40000
};

enum QovProgressKind {
    QOV_PROGRESS_BYTES = 2,        // bytes
    QOV_PROGRESS_FILE_BEGIN = 3,   // file, with the size
    QOV_PROGRESS_FILE_END = 5,     // file
    QOV_PROGRESS_END_ERROR = 6,    // failure
    QOV_PROGRESS_CANCELLED = 7,    // cancelled
    QOV_PROGRESS_BEGIN_ERROR = 8,  // failure
    QOV_PROGRESS_FOLDER = 9        // folder: a peer is looking at it
};

enum { QOV_ERROR_RECEIVING = 96, QOV_ERROR_SENDING = 97 };
enum { QOV_STATUS_TAG = 20, QOV_JOB_TAG = 21 };
enum { QOV_TRANSPORT_COUNT = 12, QOV_PAYLOAD_SIZE = 1600 };

#define QOV_STATUS_NEW_LINE 0xFFFFFFFFu

// The window message that carries the answer to a connect request, or steers the script editor.
enum { KJ_GUEST_POST = 4806 };

#pragma pack(push, 1)

typedef struct QovRights {
    uint32_t rights;
    uint32_t rights2;
    uint32_t userContext;  // whose identity the peer's file operations take on; 0 is the process's own
} QovRights;

typedef struct QovTransportName {
    char name[31];
    uint8_t id;
} QovTransportName;

typedef struct QovProgress {
    uint8_t kind;  // QovProgressKind, which names the member to read
    union {
        struct {
            uint32_t done;
            uint32_t size;
            uint32_t remaining;
            char text[1587];
        } bytes;
        struct {
            uint32_t value;
            char text[1595];
        } file;
        struct {
            uint16_t result;
            char text[1597];
        } failure;
        uint8_t cancelled;
        char folder[1599];
    };
} QovProgress;

typedef struct QovAppMsg {
    uint16_t version;
    uint32_t context;
    uint16_t command;        // QovAppCommand, which names the member to read
    uint8_t peerAddress[8];  // all zero when no peer is concerned
    union {
        uint8_t payload[QOV_PAYLOAD_SIZE];
        uint32_t value;
        char text[QOV_PAYLOAD_SIZE];
        QovRights rights;
        QovProgress progress;
        QovTransportName transports[QOV_TRANSPORT_COUNT];
        uint8_t scriptRecord[291];
        const void* peerInfo;  // the transport library's connection record, valid during the call
        struct {
            char text[261];
            uint32_t window;
            uint32_t message;
        } connectText;
        struct {
            uint8_t tag;    // QOV_STATUS_TAG
            uint32_t line;  // the line to replace, or QOV_STATUS_NEW_LINE; answer with a handle for this line
            char text[1595];
        } status;
        struct {
            uint32_t direction;  // QOV_ERROR_RECEIVING or QOV_ERROR_SENDING
            char text[1596];
        } error;
        struct {
            uint8_t tag;  // QOV_JOB_TAG
            uint32_t result;
            uint32_t systemError;
            uint32_t reserved;
            char text[1587];
        } job;
        struct {
            char phonebookFile[261];  // when the host was not reached through a profile
            char file[261];
            char host[33];
            char gateway[33];
            char profile[1012];
        } userCommand;
        struct {
            char profile[31];
            char host[33];
            char gateway[33];
            uint32_t window;
            uint32_t message;
            char loginName[32];
            char password[17];
            char domain[129];
            uint8_t credentials;
        } connect;
        struct {
            char local[256];
            char remote[1344];
        } savePaths;
    };
} QovAppMsg;

// Returns 0, or an error for a session that the application has forgotten. After an error the module drops its
// notifications until it next asks for rights, a connection or the transports, or hands over a record or paths.
typedef uint32_t(QOV_CALL* QovCallback)(QovAppMsg* message);

// QovInitBlock.optionFlags
enum { QOV_OPTIONS_READ_ONLY = 0x01, QOV_OPTIONS_ASK = 0x02 };

typedef struct QovInitBlock {
    uint16_t version;  // QOV_VERSION
    QovCallback callback;
    uint32_t context;  // comes back in every QovAppMsg
    uint32_t callbackMask;
    char scriptFolder[261];
    char phonebookFolder[261];
    char helpFile[261];
    uint8_t restrictedMode;  // nonzero: logging is not offered
    uint8_t role;            // QovRole
    uint8_t optionFlags;
    uint8_t reserved[3];
} QovInitBlock;

#pragma pack(pop)

QOV_ASSERT_SIZE(QovTransportName, 32);
QOV_ASSERT_SIZE(QovAppMsg, 1616);
QOV_ASSERT_OFFSET(QovAppMsg, payload, 16);
QOV_ASSERT_OFFSET(QovAppMsg, connectText.message, 281);
QOV_ASSERT_OFFSET(QovAppMsg, status.text, 21);
QOV_ASSERT_OFFSET(QovAppMsg, error.text, 20);
QOV_ASSERT_OFFSET(QovAppMsg, progress.bytes.text, 29);
QOV_ASSERT_OFFSET(QovAppMsg, progress.file.text, 21);
QOV_ASSERT_OFFSET(QovAppMsg, progress.failure.text, 19);
QOV_ASSERT_OFFSET(QovAppMsg, job.text, 29);
QOV_ASSERT_OFFSET(QovAppMsg, userCommand.file, 277);
QOV_ASSERT_OFFSET(QovAppMsg, userCommand.host, 538);
QOV_ASSERT_OFFSET(QovAppMsg, userCommand.profile, 604);
QOV_ASSERT_OFFSET(QovAppMsg, connect.window, 113);
QOV_ASSERT_OFFSET(QovAppMsg, connect.credentials, 299);
QOV_ASSERT_OFFSET(QovAppMsg, savePaths.remote, 272);
QOV_ASSERT_SIZE(QovInitBlock, 803);
QOV_ASSERT_OFFSET(QovInitBlock, scriptFolder, 14);
QOV_ASSERT_OFFSET(QovInitBlock, role, 798);

enum QovInitResult { QOV_INIT_OK = 0, QOV_INIT_WRONG_VERSION = 1, QOV_INIT_NO_MEMORY = 2 };

// Starts the module and lets it answer calls. The block is copied, and its version is set to QOV_VERSION. A later call
// only replaces the copy.
QOV_API uint16_t QOV_CALL QovInit(QovInitBlock* block);

// Returns the previous mask.
QOV_API uint32_t QOV_CALL QovSetCallBackMask(uint32_t mask);

// The text of a result code. It is never null and is not freed.
QOV_API const char* QOV_CALL QovErrorString(uint32_t code);

// One tick of the clock that keeps links alive: a link that sent nothing for 540 ticks sends an empty message.
QOV_API void QOV_CALL QovKeepAlive(void);

#define QOV_NO_SENDS 0xFFFFFFFFu

// A count that grows while sessions send to the peer with this node address (bytes 2 to 7 of its address: over TCP
// the IPv4 address and the port, both of which must match), or QOV_NO_SENDS.
QOV_API uint32_t QOV_CALL QovSendCount(const uint8_t node[6]);
