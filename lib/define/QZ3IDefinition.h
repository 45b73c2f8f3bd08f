// The definition tables and their run-time state: panels, styles, dependencies, tasks,
// commands, packages and responses, with their look-ups.
#pragma once

#include "define/QZ3IMessage.h"

class QZ3IDefinition : public QZ3IMessage {
 public:
  // Takes the next message: 1 if it is the affirmative answer of a question dialog.
  static int GetReply();
};
