// The codes that keys give on a panel without a row for them, by the panel's style: the
// screen's own navigation, editing, toggling and scrolling, and the keys sent on to the window.
#include "define/QZ3IDefinition.h"

namespace {

// Sent on to the window: its code for the help, cancel or accept key.
constexpr TypeMessageCode help = -363, cancel = -361, accept = -367;

}  // namespace

// Columns: key; then buttons (30) and every disabled control, check boxes (40), input boxes
// (50, 55), radio boxes (60), text boxes (80), windows and dialogs (10, 20).
// clang-format off
const QZ3IDefinition::TypeEventDefault QZ3IDefinition::eventDefault[eventDefaultRows] = {
    {    8, {     0,      0,     53,      0,      0,  0}},  // Ctrl-H
    {    9, {    42,     42,     42,     42,     42,  0}},  // Tab
    {   10, {     0,     31,     42,     32,      0,  0}},  // Enter
    {   12, {    15,     15,     15,     15,     15,  0}},  // Ctrl-L
    {   32, {     0,     31,      0,     32,      0,  0}},  // space
    {  127, {     0,      0,     52,      0,      0,  0}},  // DEL
    {  258, {    42,     42,     42,     42,     24,  0}},  // Down
    {  259, {    41,     41,     41,     41,     23,  0}},  // Up
    {  260, {    41,     41,     41,     41,     41,  0}},  // Left
    {  261, {    42,     42,     42,     42,     42,  0}},  // Right
    {  262, {     0,      0,      0,      0,     25,  0}},  // Home
    {  263, {     0,      0,     53,      0,      0,  0}},  // Backspace
    {  265, {  help,   help,   help,   help,   help,  0}},  // F1
    {  267, {cancel, cancel, cancel, cancel, cancel,  0}},  // F3
    {  268, {accept, accept, accept, accept, accept,  0}},  // F4
    {  269, {    15,     15,     15,     15,     15,  0}},  // F5
    {  272, {accept, accept, accept, accept, accept,  0}},  // F8
    {  274, {cancel, cancel, cancel, cancel, cancel,  0}},  // F10
    {  330, {     0,      0,     52,      0,      0,  0}},  // Delete
    {  338, {     0,      0,      0,      0,     28,  0}},  // Page Down
    {  339, {     0,      0,      0,      0,     27,  0}},  // Page Up
    {  348, {     0,      0,      0,      0,     25,  0}},  // keypad Home
    {  349, {     0,      0,      0,      0,     27,  0}},  // keypad Page Up
    {  351, {     0,      0,      0,      0,     26,  0}},  // keypad End
    {  352, {     0,      0,      0,      0,     28,  0}},  // keypad Page Down
    {  353, {    41,     41,     41,     41,     41,  0}},  // Shift-Tab
    {  360, {     0,      0,      0,      0,     26,  0}},  // End
    {20000, {     0,      0,      0,      0,      0,  2}},  // opening of a window
};
// clang-format on
