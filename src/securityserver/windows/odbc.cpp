#include "securityserver/windows/odbc.h"

#include <utility>

#include "common/basics/fixed_text.h"
#include "engine/util/text.h"
#include "securityserver/base/trace.h"

namespace qov {
namespace {

constexpr SQLSMALLINT kConnectionStringSize = 1024;

bool Succeeded(SQLRETURN result) {
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}

// Takes a value and the ';' after it off the text. In braces a value may hold ';', and "}}" stands for '}'.
std::string TakeValue(std::string_view& text) {
    std::string value;
    if (text.starts_with('{')) {
        for (text.remove_prefix(1); !text.empty(); text.remove_prefix(1)) {
            if (text.starts_with("}}"))
                text.remove_prefix(1);
            else if (text.starts_with('}'))
                break;
            value += text.front();
        }
    } else {
        value = text.substr(0, text.find(';'));
    }
    const size_t end = text.find(';');
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    return value;
}

}  // namespace

std::string KvrDbParseConnect(std::string_view connection, std::string_view key) {
    for (size_t end; (end = connection.find_first_of("=;")) != connection.npos;) {
        const bool hasValue = connection[end] == '=';
        const std::string_view name = QovStrTrim(connection.substr(0, end));
        connection.remove_prefix(end + 1);
        if (!hasValue)
            continue;
        if (std::string value = TakeValue(connection); EqualsIgnoringCase(name, key))
            return value;
    }
    return {};
}

bool OdbcManager::KvrDbLoad() {
    const char* const failure = Prepare();
    if (failure) {
        KvrTrace(KvrLevel::Critical, "%s", failure);
        KvrDbUnload();
    }
    return !failure;
}

const char* OdbcManager::Prepare() {
    library_ = Library("ODBC32");
    if (!library_)
        return "SQL load failed";
    if (!library_.Bind(allocEnv_, "SQLAllocEnv") || !library_.Bind(freeEnv_, "SQLFreeEnv") ||
        !library_.Bind(allocConnect_, "SQLAllocConnect") || !library_.Bind(freeConnect_, "SQLFreeConnect") ||
        !library_.Bind(disconnect_, "SQLDisconnect") || !library_.Bind(setEnvAttr_, "SQLSetEnvAttr") ||
        !library_.Bind(driverConnect_, "SQLDriverConnect"))
        return "SQL Proc failed";
    if (!Succeeded(allocEnv_(&environment_)))
        return "SQL Could not get env handle";
    if (!Succeeded(setEnvAttr_(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !Succeeded(allocConnect_(environment_, &connection_)))
        return "SQL Could not set env attr";
    return nullptr;
}

void OdbcManager::KvrDbUnload() {
    if (connection_ && !Succeeded(freeConnect_(std::exchange(connection_, nullptr))))
        KvrTrace(KvrLevel::Critical, "SQL failed to pSqlFreeConn");
    if (environment_ && !Succeeded(freeEnv_(std::exchange(environment_, nullptr))))
        KvrTrace(KvrLevel::Critical, "SQL failed to pSqlFreeEnv");
    library_ = {};
}

std::optional<std::string> OdbcManager::Prompt(HWND owner) const {
    SQLCHAR nothing[1] = {};
    char completed[kConnectionStringSize] = {};
    SQLSMALLINT length = 0;
    if (!connection_ ||
        !Succeeded(driverConnect_(connection_, owner, nothing, SQL_NTS, reinterpret_cast<SQLCHAR*>(completed),
                                  sizeof completed, &length, SQL_DRIVER_PROMPT)))
        return {};
    if (!Succeeded(disconnect_(connection_)))
        KvrTrace(KvrLevel::Critical, "SQL failed to pSqlDisconnect");
    return std::string(FieldText(completed));
}

}  // namespace qov
