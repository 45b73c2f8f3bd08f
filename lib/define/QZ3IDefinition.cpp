// The definition tables' look-ups and run-time state (see QZ3IDefinition.h).
#include "define/QZ3IDefinition.h"

int QZ3IDefinition::GetReply() { return GetMessage() == 13385001 ? 1 : 0; }
