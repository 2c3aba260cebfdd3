// A driver manager whose prompt is answered at once. Wine's own has no prompt.
#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>

// The handle is the address of the caller's own variable: not null, and not followed by the
// functions here.
SQLRETURN SQL_API SQLAllocEnv(SQLHENV* environment) {
    *environment = environment;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLAllocConnect(SQLHENV, SQLHDBC* connection) {
    *connection = connection;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND owner, SQLCHAR*, SQLSMALLINT, SQLCHAR* completed, SQLSMALLINT size,
                                   SQLSMALLINT*, SQLUSMALLINT completion) {
    // FILEDSN comes first and itself ends in DSN, so a plain search for "DSN=" would yield "other"
    // instead of "Chosen".
    std::snprintf(reinterpret_cast<char*>(completed), size, "FILEDSN=other;UID=admin;DSN=Chosen");
    // Success depends on a real owner window and a request for the prompt.
    return IsWindow(owner) && completion == SQL_DRIVER_PROMPT ? SQL_SUCCESS_WITH_INFO : SQL_ERROR;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
    return SQL_SUCCESS;
}

extern "C" SQLRETURN SQL_API Release(SQLHANDLE) {
    return SQL_SUCCESS;
}
