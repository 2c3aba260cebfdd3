// The sub-commands. Each returns the process's exit code.
#pragma once

#include "command_line.h"

namespace qovhost {

int Serve(Arguments& arguments);
int Browse(Arguments& arguments);
int Script(Arguments& arguments);
int Edit(Arguments& arguments);
int Options(Arguments& arguments);
int Log(Arguments& arguments);
int SecurityServer(Arguments& arguments);
int Login(Arguments& arguments);

}  // namespace qovhost
