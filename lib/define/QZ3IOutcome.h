// The outcome codes of a finished command (message codes, each with its text).
#pragma once

#include "core/QZ3ITypes.h"

namespace Outcome {

constexpr TypeMessageCode Succeeded = 2001;
constexpr TypeMessageCode Failed = 2002;  // the command exited with a non-zero status
constexpr TypeMessageCode Killed = 2003;  // ended by a signal: the user's cancel
constexpr TypeMessageCode Error = 2004;
constexpr TypeMessageCode Hidden = 2005;  // a hidden task, not run

}  // namespace Outcome
