// Message codes by name: the events the programs post and handle, the texts named by code and
// the internal errors that the logic posts.
#pragma once

#include "base/QZ3ITypes.h"

namespace Code {

// Events.
constexpr TypeMessageCode BootUp = 1;
constexpr TypeMessageCode Draw = 2;  // the unattended program verifies and plans on it
constexpr TypeMessageCode CleanUp = 3;
constexpr TypeMessageCode Start = 4;
constexpr TypeMessageCode Unwind = 6;
constexpr TypeMessageCode ShutDown = 7;
constexpr TypeMessageCode Leave = 10;
constexpr TypeMessageCode Poll = 13465003;          // the screen's poll while a command runs
constexpr TypeMessageCode NextTask = 13465004;      // run the next task
constexpr TypeMessageCode CommandEnded = 13465005;  // the background command has ended
constexpr TypeMessageCode Affirmative = 13385001;   // the positive reply of a question dialog

// Texts named by code: the two start-up refusals.
constexpr TypeMessageCode NotSuperUser = 1001;
constexpr TypeMessageCode AlreadyRunning = 1002;

// Internal errors.
constexpr TypeMessageCode NotHandled = -1010;
constexpr TypeMessageCode UnknownMetaCode = -1025;

}  // namespace Code
