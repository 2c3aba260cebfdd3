// The ODBC driver manager, loaded for as long as an administrator may want to choose a data source.
#pragma once

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <string_view>

#include "securityserver/transport/library.h"

namespace qov {

// The value of a key such as "DSN" in a connection string; empty when it has none.
std::string KvrDbParseConnect(std::string_view connection, std::string_view key);

class OdbcManager {
public:
    OdbcManager() = default;
    OdbcManager(const OdbcManager&) = delete;
    OdbcManager& operator=(const OdbcManager&) = delete;
    ~OdbcManager() { KvrDbUnload(); }

    [[nodiscard]] bool KvrDbLoad();
    void KvrDbUnload();

    // Lets the driver manager ask for a data source, and returns the connection string that it has completed.
    std::optional<std::string> Prompt(HWND owner) const;

private:
    // The text to trace, or null.
    const char* Prepare();

    Library library_;
    decltype(SQLAllocEnv)* allocEnv_ = nullptr;
    decltype(SQLFreeEnv)* freeEnv_ = nullptr;
    decltype(SQLAllocConnect)* allocConnect_ = nullptr;
    decltype(SQLFreeConnect)* freeConnect_ = nullptr;
    decltype(SQLDisconnect)* disconnect_ = nullptr;
    decltype(SQLSetEnvAttr)* setEnvAttr_ = nullptr;
    decltype(SQLDriverConnect)* driverConnect_ = nullptr;
    SQLHENV environment_ = nullptr;
    SQLHDBC connection_ = nullptr;
};

}  // namespace qov
