#include "securityserver/group.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "support/random_bytes.h"
#include "support/wait.h"

namespace qov::test {
namespace {

HostLog* currentLog = nullptr;

}  // namespace

Group::Group() {
    uint8_t password[SHA256_DIGEST_LENGTH], certificate[SHA256_DIGEST_LENGTH];
    PKCS5_PBKDF2_HMAC(kPassword, -1, AsBytes("NaCl").data(), 4, 10, EVP_sha256(), sizeof password, password);
    SHA256(CarolsCertificate().data(), CarolsCertificate().size(), certificate);

    folder.Write("public.pem", GroupKeys().publicKey);
    folder.Write("private.pem", GroupKeys().privateKey);
    folder.Write("accounts.ini",
                 Format("[group]\nid=%s\nservers=ALPHA, BETA\npublic_key=public.pem\nprivate_key=private.pem\n"
                        "log=log.txt\niterations=10\n"
                        "[account alice]\nrights=7\ntext=hello\nsalt=%s\nkey=%s\n"
                        "[account carol]\nrights=9\nupn=c.smith@corp.example\ncertificate=%s\n",
                        kGroupIdDigits, HexText(AsBytes("NaCl")).c_str(), HexText(password).c_str(),
                        HexText(certificate).c_str()));

    SetEnvironmentVariableA("RUROV_INI", folder.Write("rurov.ini", "[KVR]\nRPCTimo=900\nRPCLoginTimo=900\n").c_str());
}

void Group::SetInDatabase(const char* section, const char* key, const char* value) const {
    WritePrivateProfileStringA(section, key, value, Database().c_str());
}

void Group::SetInProfile(const char* section, const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section, key, value.c_str(), (folder / "rurov.ini").c_str());
}

void Group::AddPeer(const std::string& address) {
    peers_ += (peers_.empty() ? "" : ",") + address;
    SetInProfile("Transport", "Peers", peers_);
}

KvrSetup Group::MakeSetup(const char* name, KvrServerCommand command) const {
    KvrSetup setup = {.version = QOV_VERSION, .command = static_cast<uint16_t>(command), .record = "the record"};
    CopyTextCut(setup.name, name);
    CopyTextCut(setup.dsn, Database());
    return setup;
}

std::string Group::InstallHost() const {
    for (const std::string file : {"qovhost.exe", "qov.dll", "rurov.dll"})
        folder.Write(file, ReadWholeFile(BuildPath("bin\\" + file)).value());
    return folder / "qovhost.exe";
}

std::vector<uint8_t> Group::CarolsCertificate() {
    const std::string der = std::string("\x30\x82\x03\x20") + RandomBytes(0x320);
    return {der.begin(), der.end()};
}

ServerProcess::ServerProcess(const std::string& name, const std::string& database, const std::string& program)
    : ChildProcess(program, "security-server " + name + " --listen 127.0.0.1:0 --database \"" + database + '"'),
      address(WaitForLine("listening on ").value_or("")) {}

User::~User() {
    client_ ? client_->DeleteKVRSession(request.session) : DeleteKVRSession(request.session);
}

uint32_t User::Call(KvrLoginCommand command) {
    request.command = command;
    return client_ ? client_->KvrLogin(request, mode_) : KvrLogin(&request, mode_);
}

uint32_t User::Begin(KvrCallback manager, uint8_t prefix) {
    request.callback = manager;
    request.x.init = {.prefix = prefix};
    CopyTextCut(request.x.init.publicKey, GroupKeys().publicKey);
    return Call(KVR_LOGIN_INIT);
}

uint32_t User::Login(std::string_view name, std::string_view password) {
    request.x.rights = {};
    CopyTextCut(request.x.rights.param.gstName, name);
    CopyTextCut(request.x.rights.param.gstText1, password);
    return Call(KVR_LOGIN_RIGHTS);
}

uint32_t User::LoginByCard(ByteView certificate, uint32_t flags) {
    request.x.smartCard = {.param = {.flags = flags},
                           .certificateLength = static_cast<uint16_t>(certificate.size()),
                           .certificate = certificate.data()};
    return Call(KVR_LOGIN_RIGHTS_SC);
}

uint32_t User::SecurId(KvrLoginFlag step, std::string_view passcode, std::string_view name) {
    KvrLoginParam& param = request.x.rights.param;
    if (step == KVR_LF_SECURID_START)
        request.x.rights = {};
    param.flags = step;
    CopyTextCut(param.gstName, name);
    CopyTextCut(param.gstText1, kPassword);
    CopyTextCut(param.passcode, passcode);
    return Call(KVR_LOGIN_RIGHTS);
}

HostLog::HostLog() {
    currentLog = this;
}

HostLog::~HostLog() {
    currentLog = nullptr;
}

uint32_t QOV_CALL HostLog::Callback(KvrCallbackBlock* block) {
    if (block->command == KVR_CB_RIGHTS_QUERY && currentLog->onQuery)
        currentLog->onQuery();
    currentLog->Handle(*block);
    return 0;
}

void HostLog::Handle(KvrCallbackBlock& block) {
    constexpr uint8_t kTicket = 0x77;
    const std::scoped_lock lock(mutex_);
    ++counts_[block.command];
    auto& x = block.x;
    switch (block.command) {
    case KVR_CB_SERVER_ERROR: error_ = x.error; break;
    case KVR_CB_LIST_ROWS:
        for (const KvrListRow& row : std::span(x.list.rows, x.list.count))
            statuses_[row.name] = row.status;
        break;
    case KVR_CB_WINNT_CHECK_POST:
        if (x.check.param && x.check.param->data[0] == 42) {
            ++x.check.param->data[1];
            x.check.result = 0;
        } else {
            x.check.result = ERROR_LOGON_FAILURE;
        }
        break;
    case KVR_CB_STORE_DATA:
        stored_ = AsText({x.store.data, x.store.length});
        x.store.ticket[15] = kTicket;
        break;
    case KVR_CB_FETCH_DATA:
        block.result = x.fetch.ticket[15] != kTicket;
        x.fetch.size = stored_.copy(reinterpret_cast<char*>(x.fetch.piece), x.fetch.size, x.fetch.position);
        x.fetch.position += x.fetch.size;
        break;
    }
}

size_t HostLog::Count(KvrCallbackCommand command) const {
    const std::scoped_lock lock(mutex_);
    return counts_.contains(command) ? counts_.at(command) : 0;
}

uint32_t HostLog::Error() const {
    const std::scoped_lock lock(mutex_);
    return error_;
}

std::string HostLog::Status(const std::string& server) const {
    const std::scoped_lock lock(mutex_);
    return statuses_.contains(server) ? statuses_.at(server) : "";
}

HostedGroup::HostedGroup() {
    KvrSetup setup = {.version = QOV_VERSION, .command = KVR_SERVER_INIT, .callback = HostLog::Callback};
    EXPECT_EQ(KvrServer(&setup), 0u);
}

HostedGroup::~HostedGroup() {
    Run(KVR_SERVER_STOP);
    UninitKVRData();
    DeleteKVRSession(1);
}

uint32_t HostedGroup::Run(KvrServerCommand command, const char* name) const {
    KvrSetup setup = MakeSetup(name, command);
    return KvrServer(&setup);
}

bool HostedGroup::Start() const {
    return Run(KVR_SERVER_START) == 0 && WaitUntil([&] { return host.Status("ALPHA") == "Security Server running."; });
}

uint16_t HostedGroup::Process(std::vector<uint8_t> packet) {
    auto length = static_cast<uint16_t>(packet.size());
    ProcessKvrServerRPC(reinterpret_cast<KvrRpcPacket*>(packet.data()), &length);
    return length;
}

std::string ListenAsPeer(KvrReceiver receiver) {
    KvrRpcSetReceiver(receiver);
    EXPECT_EQ(KvrRpcRegister(), 0u);
    PxrAddress address;
    EXPECT_TRUE(PxrAddressFromEndpoint("127.0.0.1:0", &address) && PxrListenOn(&address) == PXR_OK);
    char endpoint[PXR_ENDPOINT_TEXT_SIZE];
    PxrAddressToEndpoint(&address, endpoint);
    return endpoint;
}

bool Reaches(const Server& server, KvrState state) {
    return WaitUntil([&] { return server.Table().Own().state == state; });
}

}  // namespace qov::test
