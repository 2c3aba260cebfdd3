// The application's side of a script's CONNECT. A real one would open a remote-control session; here it is enough to
// find the host's address, since the module makes its own links.
#pragma once

#include <qov/qov.h>

namespace qovhost {

// On the main thread, before the first request.
void StartConnector();

// The host is "IP:PORT", "IP", or a name that one of the profile's peers has.
void ConnectByProfile(const QovAppMsg& request);

// A phonebook file names its host in the first line that is neither empty nor a ";" comment.
void ConnectByPhonebook(const QovAppMsg& request);

}  // namespace qovhost
