// The security server and its client, as the hosting application and the account library see them.
#pragma once

#include <qov/api.h>

enum {
    KVR_NAME_SIZE = 32,
    KVR_TEXT_SIZE = 512,
    KVR_TICKET_SIZE = 16,
    KVR_PIECE_SIZE = 200,
    KVR_MAX_LIST_ROWS = 99,
    KVR_WHOLE_LIST = 0xFFFF,
    KVR_SERVER_LIST_SIZE = 385,
    KVR_CM_TEXT_SIZE = 32
};

enum KvrError {
    KVR_ERR_INVALID_VERSION = 0x5001,
    KVR_ERR_INVALID_COMMAND = 0x5002,
    KVR_ERR_INVALID_STATE = 0x5003,
    KVR_ERR_MEMORY = 0x5004,
    KVR_ERR_SEMAPHORE = 0x5005,
    KVR_ERR_THREAD = 0x5006,
    KVR_ERR_COMMUNICATION = 0x5007,
    KVR_ERR_NOT_LISTED = 0x5008,
    KVR_ERR_PEER_NOT_LISTED = 0x5009,
    KVR_ERR_KILLED = 0x500A,
    KVR_ERR_CONNECTION_LOST = 0x500B,
    KVR_ERR_WRONG_GROUPID = 0x500C,
    KVR_ERR_WRONG_PREFIX = 0x500D,
    KVR_ERR_NO_ANSWER = 0x500E,
    KVR_ERR_SERVER_NOT_AVAILABLE = 0x500F,
    KVR_ERR_DB_LOAD = 0x5020,
    KVR_ERR_DB_ENTRY = 0x5021,
    KVR_ERR_NO_SESSION = 0x5022,
    KVR_ERR_NOT_VALIDATED = 0x5023,
    KVR_ERR_SECURID_UNAVAILABLE = 0x5030,  // no agent, or an unknown handle or step
    KVR_ERR_SECURID_DENIED = 0x5031,
    KVR_ERR_SECURID_BAD_CODE = 0x5032,
    KVR_ERR_SECURID_NEXT_CODE = 0x5033,
    KVR_ERR_SECURID_NEW_PIN = 0x5034,
    KVR_ERR_SECURID_PIN_REFUSED = 0x5035,
    KVR_ERR_SECURID_CANCELLED = 0x5036,
    KVR_ERR_SECURID_FULL = 0x5037,
    KVR_ERR_DB_LOGON = 0x5050,
    KVR_ERR_DB_TABLE = 0x5051,
    KVR_ERR_DB_NO_SERVERS = 0x5052,
    KVR_ERR_DB_SERVER_UNDEFINED = 0x5054,
    KVR_ERR_DB_MEMORY = 0x5055,
    KVR_ERR_DB_NO_PUBLIC_KEY = 0x5056,
    KVR_ERR_SMARTCARD_UPN = 0x5070,
    KVR_ERR_RSA_CRYPTO = 0x5071,
    KVR_ERR_WINNT_CHECK = 0x5073,
    KVR_ERR_WINNT_NO_SERVERS = 0x5074,
    KVR_ERR_WINNT_NO_ANSWER = 0x5075,
    KVR_ERR_NOT_HANDLED = 0x5085
};
#define KVR_ERR_ANSWER_TEXT 0xFFEEFFEEu

enum KvrState {
    KVR_STATE_UNKNOWN = 0,
    KVR_STATE_NOT_INITIALIZED = 1,
    KVR_STATE_OPENING_DATABASE = 2,
    KVR_STATE_BROWSING = 3,
    KVR_STATE_RUNNING = 4,
    KVR_STATE_NOT_RUNNING = 5,
    KVR_STATE_ERROR = 6
};

// What a server offers: KvrSetup::flags, KvrAddress::flags, KvrLoginInitBlock::flags.
enum KvrServerFlag { KVR_FLAG_LOGGING = 0x2, KVR_FLAG_FORCE_HALVO_LOGIN = 0x4, KVR_FLAG_LOGGED_ON = 0x8 };

enum KvrServerOption { KVR_OPTION_REFUSE_RIGHTS = 0x1 };

enum KvrServerCommand {
    KVR_SERVER_INIT = 1,  // hands over the callback
    KVR_SERVER_START = 2,
    KVR_SERVER_STOP = 4,
    KVR_SERVER_SHOW_STATUS = 5,
    KVR_SERVER_CLOSE_STATUS = 6,
    KVR_SERVER_DB_SETUP = 7  // runs the data-source dialog and returns dialogResult
};

// The first seven go to the server's host, the others to a login session's connection manager.
enum KvrCallbackCommand {
    KVR_CB_STATUS_CLOSED = 1,
    KVR_CB_SERVER_ERROR = 2,
    KVR_CB_LIST_ROWS = 3,
    KVR_CB_RIGHTS_QUERY = 4,
    KVR_CB_WINNT_CHECK_POST = 5,
    KVR_CB_STORE_DATA = 6,
    KVR_CB_FETCH_DATA = 7,
    KVR_CB_GET_LIST = 8,
    KVR_CB_TUNNEL_OPEN = 9,
    KVR_CB_TUNNEL_CLOSE = 10,
    KVR_CB_TUNNEL_TRANSACT = 11
};

enum KvrLoginCommand {
    KVR_LOGIN_INIT = 16,
    KVR_LOGIN_RIGHTS = 17,
    KVR_LOGIN_LOG = 18,
    KVR_LOGIN_RIGHTS_SC = 19,
    KVR_LOGIN_WINNT_CHECK = 20,
    KVR_LOGIN_GET_MORE_DATA = 21,
    KVR_LOGIN_LOCAL_CHECK = 32,
    KVR_LOGIN_LOCAL_GET_ID = 33,
    KVR_LOGIN_LOCAL_RIGHTS = 34,
    KVR_LOGIN_LOCAL_LOG_CHECK = 35,
    KVR_LOGIN_LOCAL_LOG = 36
};

// How a session reaches its servers.
enum KvrLoginMode { KVR_MODE_TRANSPORT = 0, KVR_MODE_TUNNEL = 1 };

// KvrLoginParam::flags. The top byte is the kind of login, which the server works out.
enum KvrLoginFlag {
    KVR_LF_NO_DOMAIN = 0x1,
    KVR_LF_TEXT2 = 0x2,
    KVR_LF_TEXT1 = 0x4,
    KVR_LF_SMARTCARD = 0x40,  // set by the server, for the account library: the certificate has been verified
    KVR_LF_CERTIFICATE_UPN = 0x100,
    KVR_LF_KIND_2 = 0x200,
    KVR_LF_KIND_3 = 0x400,
    KVR_LF_CERTIFICATE_NAME = 0x800,
    KVR_LF_SECURID_START = 0x10000,
    KVR_LF_SECURID_NEXT_CODE = 0x20000,
    KVR_LF_SECURID_PASSCODE = 0x40000,
    KVR_LF_SECURID_NEW_PIN = 0x80000,
    KVR_LF_SECURID_CANCEL_PIN = 0x100000
};

enum KvrSecurIdStep {
    KVR_STEP_START = 1,
    KVR_STEP_PASSCODE = 2,
    KVR_STEP_NEXT_CODE = 3,
    KVR_STEP_NEW_PIN = 4,
    KVR_STEP_CANCEL_PIN = 5,
    KVR_STEP_REPEAT = 0x80  // added to a step: only asks whether it has finished
};

// The agent's statuses, then the module's own.
enum KvrSecurIdStatus {
    KVR_SECURID_AUTHENTICATED = 0,
    KVR_SECURID_DENIED = 1,
    KVR_SECURID_NEXT_CODE = 2,
    KVR_SECURID_NEXT_CODE_BAD = 4,
    KVR_SECURID_NEW_PIN = 5,
    KVR_SECURID_NEW_PASSCODE = 6,
    KVR_SECURID_PIN_REFUSED = 7,
    KVR_SECURID_PENDING = 50,
    KVR_SECURID_UNAVAILABLE = 51,
    KVR_SECURID_CANCELLED = 52
};

#pragma pack(push, 1)

typedef struct KvrGroupId {
    uint8_t tag;
    uint8_t prefix;
    uint8_t bytes[30];
} KvrGroupId;

// What is known of one server; state packets carry it too. Times are UTC FILETIME values.
typedef struct KvrAddress {
    uint16_t state;
    uint32_t error;
    uint32_t flags;
    char name[KVR_NAME_SIZE];
    uint64_t started;
    uint64_t lastHeard;
    KvrGroupId group;
    char record[32];
    uint8_t protocolLevel;
    uint8_t reserved[27];
} KvrAddress;

typedef struct KvrLoginResult {
    uint32_t rights[5];  // the account library's
    uint32_t listVersion;
    uint16_t serverCount;
    uint8_t minPinLength;
    uint8_t maxPinLength;
    uint8_t alphanumeric;
    uint8_t userSelectable;
    char systemPin[9];
    uint32_t securIdHandle;
    uint8_t securIdStatus;
    uint8_t reserved;
    uint32_t extendedError;
    uint8_t libraryByte;
} KvrLoginResult;

// "gst" is the connecting user, "hst" the machine that asks.
typedef struct KvrLoginParam {
    uint32_t flags;
    char gstDomain[KVR_TEXT_SIZE];
    char gstName[KVR_TEXT_SIZE];
    char gstText1[33];
    char gstText2[33];
    char hstLogDomain[KVR_TEXT_SIZE];
    char hstLogName[KVR_TEXT_SIZE];
    char hstCompDomain[KVR_TEXT_SIZE];
    char hstCompName[KVR_TEXT_SIZE];
    char hstHostId[32];
    char passcode[16];  // or the new PIN; needs no terminator
    uint32_t securIdHandle;
    uint8_t securIdStep;
    uint8_t reserved;
} KvrLoginParam;

// A piece of the answer text, which is two unterminated texts, each behind its 32-bit length.
typedef struct KvrMoreData {
    uint16_t more;  // 1: the server's host holds further pieces under the ticket
    uint8_t ticket[KVR_TICKET_SIZE];
    uint8_t piece[KVR_PIECE_SIZE];
    uint32_t pieceLength;
    uint32_t totalLength;
    uint32_t position;
    uint8_t reserved[10];
} KvrMoreData;

typedef struct KvrMoreDataArea {
    uint16_t more;  // 1 fetches a piece
    uint8_t ticket[KVR_TICKET_SIZE];
    uint32_t position;
    uint8_t reserved[10];
    KvrMoreData answer;
} KvrMoreDataArea;

typedef struct KvrLoginArea {
    KvrLoginResult result;
    uint16_t reserved;
    KvrLoginParam param;
    KvrMoreData extension;
} KvrLoginArea;

typedef struct KvrLoginParamSC {
    KvrLoginResult result;
    uint16_t reserved;
    KvrLoginParam param;
    uint16_t certificateLength;
    uint32_t checkError;
    const uint8_t* certificate;
    KvrMoreData extension;
} KvrLoginParamSC;

typedef struct KvrLogRecord {
    uint16_t kind;
    char date[9];  // the server fills in date and time; the rest is the account library's
    char time[6];
    char text[482];
} KvrLogRecord;

typedef struct KvrWinNTCheckParam {
    uint8_t anyServer;  // 0: ask the server that answered the previous step
    uint8_t data[6306];
    uint32_t listVersion;
    char serverName[KVR_NAME_SIZE];
    uint8_t moreData[20];
} KvrWinNTCheckParam;

typedef struct KvrLoginInitBlock {
    uint8_t prefix;
    KvrGroupId group;  // out
    uint8_t reserved1[50];
    uint32_t flags;  // out: the server's
    uint8_t reserved2[50];
    char publicKey[1000];
} KvrLoginInitBlock;

typedef struct KvrListRow {
    char name[132];
    char started[20];
    char status[116];
} KvrListRow;

typedef struct KvrCallbackBlock {
    uint16_t version;
    uint32_t context;
    uint32_t command;
    uint32_t result;  // KVR_CB_FETCH_DATA: 0 when a piece was delivered
    union {
        uint32_t error;
        struct {
            uint8_t count;
            uint16_t index;  // the entry that changed, or KVR_WHOLE_LIST
            uint8_t reserved[16];
            KvrListRow rows[KVR_MAX_LIST_ROWS];
        } list;
        struct {
            KvrWinNTCheckParam* param;  // null when the server ends
            uint32_t result;            // starts as KVR_ERR_WINNT_CHECK: only a 0 written by the host accepts
        } check;
        struct {
            const uint8_t* data;  // valid during the call
            uint32_t length;
            uint32_t lifetime;                // ms
            uint8_t ticket[KVR_TICKET_SIZE];  // out
        } store;
        struct {
            uint8_t ticket[KVR_TICKET_SIZE];
            uint32_t position;  // in and out
            uint32_t size;      // in: room; out: bytes delivered
            uint8_t* piece;
        } fetch;
        struct {
            uint32_t session;
            char* list;  // out: names with ';' between them, KVR_SERVER_LIST_SIZE bytes
            char* text;  // out: handed back with KVR_CB_TUNNEL_OPEN, KVR_CM_TEXT_SIZE bytes
        } getList;
        struct {
            const char* server;
            const char* text;
            uint32_t tunnel;   // out
            uint32_t timeout;  // ms
        } open;
        struct {
            uint32_t tunnel;
            uint32_t timeout;
        } close;
        struct {
            uint32_t tunnel;
            uint8_t* packet;  // the answer goes to packet + length, and is at most as long
            uint32_t length;
            uint32_t timeout;
        } transact;
        uint8_t bytes[26803];
    } x;
} KvrCallbackBlock;

// May be called on any thread, and must neither start nor stop the server, nor wait for a thread that does.
// A connection manager returns non-zero for success.
typedef uint32_t(QOV_CALL* KvrCallback)(KvrCallbackBlock* block);

typedef struct KvrSetup {
    uint16_t version;
    uint16_t command;
    KvrCallback callback;
    uint32_t context;
    uint32_t hostValue;
    void* parent;  // HWND
    uint8_t loggedOn;
    uint8_t prefix;
    uint32_t options;
    uint8_t reserved1[44];
    char name[KVR_NAME_SIZE];
    char dsn[100];
    char userId[100];
    char password[100];
    uint32_t dialogResult;
    uint8_t reserved2[46];

    // The account library may complete what follows.
    uint32_t flags;
    uint32_t serverCount;
    const char (*servers)[KVR_NAME_SIZE];
    char serverId[32];  // hex digits; a KvrGroupId once the server has logged on
    char record[32];
    uint8_t reserved3[100];
    char publicKey[1001];   // PEM
    char privateKey[2001];  // PEM, under the pass phrase
} KvrSetup;

typedef struct KvrLoginRequest {
    uint16_t version;
    uint16_t command;
    KvrCallback callback;  // KVR_LOGIN_INIT: the connection manager
    uint32_t session;      // 0 is taken as 1
    uint8_t reserved[12];
    union {
        KvrLoginInitBlock init;
        KvrLoginArea rights;
        KvrLoginParamSC smartCard;
        KvrLogRecord log;
        KvrWinNTCheckParam check;
        KvrMoreDataArea moreData;
        char record[32];
    } x;
} KvrLoginRequest;

// The start of every request and answer; the command's payload follows it.
typedef struct KvrRpcPacket {
    uint8_t transport[26];
    uint8_t service;
    uint8_t reserved1[5];
    uint16_t command;
    uint16_t version;
    uint32_t returnCode;
    uint8_t extended;  // a rights request wants the first piece of the answer text
    uint8_t reserved2;
} KvrRpcPacket;

// What the account library's AmQuery answers beside the rights. The texts stay the library's, valid until AmLogoff.
typedef struct KvrAnswerTexts {
    const char* text1;
    const char* text2;
} KvrAnswerTexts;

#pragma pack(pop)

QOV_ASSERT_SIZE(KvrGroupId, 32);
QOV_ASSERT_SIZE(KvrAddress, 150);
QOV_ASSERT_OFFSET(KvrAddress, group, 58);
QOV_ASSERT_OFFSET(KvrAddress, protocolLevel, 122);
QOV_ASSERT_SIZE(KvrLoginResult, 50);
QOV_ASSERT_OFFSET(KvrLoginResult, securIdHandle, 39);
QOV_ASSERT_OFFSET(KvrLoginResult, extendedError, 45);
QOV_ASSERT_SIZE(KvrLoginParam, 3196);
QOV_ASSERT_OFFSET(KvrLoginParam, hstLogDomain, 1094);
QOV_ASSERT_OFFSET(KvrLoginParam, passcode, 3174);
QOV_ASSERT_SIZE(KvrMoreData, 240);
QOV_ASSERT_OFFSET(KvrMoreData, pieceLength, 218);
QOV_ASSERT_SIZE(KvrMoreDataArea, 272);
QOV_ASSERT_OFFSET(KvrMoreDataArea, answer.position, 258);
QOV_ASSERT_SIZE(KvrLoginArea, 3488);
QOV_ASSERT_OFFSET(KvrLoginArea, param, 52);
QOV_ASSERT_OFFSET(KvrLoginParamSC, certificate, 3254);
QOV_ASSERT_SIZE(KvrLogRecord, 499);
QOV_ASSERT_OFFSET(KvrLogRecord, time, 11);
QOV_ASSERT_SIZE(KvrWinNTCheckParam, 6363);
QOV_ASSERT_OFFSET(KvrWinNTCheckParam, serverName, 6311);
QOV_ASSERT_SIZE(KvrLoginInitBlock, 1137);
QOV_ASSERT_OFFSET(KvrLoginInitBlock, flags, 83);
QOV_ASSERT_SIZE(KvrListRow, 268);
QOV_ASSERT_SIZE(KvrCallbackBlock, 26817);
QOV_ASSERT_OFFSET(KvrCallbackBlock, x.list.rows, 33);
QOV_ASSERT_SIZE(KvrRpcPacket, 42);
QOV_ASSERT_OFFSET(KvrRpcPacket, command, 32);
QOV_ASSERT_OFFSET(KvrLoginParamSC, extension, 3258);
QOV_ASSERT_OFFSET(KvrCallbackBlock, x.store.ticket, 26);
QOV_ASSERT_OFFSET(KvrCallbackBlock, x.fetch.piece, 38);
QOV_ASSERT_OFFSET(KvrCallbackBlock, x.open.timeout, 26);
QOV_ASSERT_SIZE(KvrSetup, 3630);
QOV_ASSERT_OFFSET(KvrSetup, name, 70);
QOV_ASSERT_OFFSET(KvrSetup, flags, 452);
QOV_ASSERT_OFFSET(KvrSetup, publicKey, 628);
QOV_ASSERT_OFFSET(KvrLoginRequest, x, 24);

// Both return 0 or a KVR_ERR_* code. A block of another version is refused, and gets QOV_VERSION back.
QOV_API uint32_t QOV_CALL KvrServer(KvrSetup* setup);
QOV_API uint32_t QOV_CALL KvrLogin(KvrLoginRequest* request, uint32_t mode);

// Ends a login session and closes its tunnel.
QOV_API void QOV_CALL DeleteKVRSession(uint32_t session);

// Serves a request that came through a tunnel. The answer replaces it; a length of 0 on return means there is none.
QOV_API void QOV_CALL ProcessKvrServerRPC(KvrRpcPacket* packet, uint16_t* length);

// Frees the connection table of a server that has been stopped.
QOV_API void QOV_CALL UninitKVRData(void);

// 1 when the text holds a PEM public key, else 0.
QOV_API int QOV_CALL RSACryptoIsPublicKeyValid(const char* text);
