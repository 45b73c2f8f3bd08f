// The character classes of the event table: the characters a row of each class code matches.
#include "define/QZ3IDefinition.h"

// clang-format off
const QZ3IDefinition::TypeEventClass QZ3IDefinition::eventClass[eventClassRows] = {
    {10001, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"},
    {10002, "1234567890"},
    {10003, "-."},
    {10004, "/"},
    {10005, ".,:;"},
    {10006, "=+-&@#$*"},
};
// clang-format on
