// The codes that keys give on a panel without a row for them, by the panel's style: the
// screen's own navigation, editing, toggling and scrolling, and the keys sent on to the window.
#include "define/QZ3ICode.h"
#include "define/QZ3IDefinition.h"

namespace {

// Sent on to the window: its code for the help, cancel or accept key.
constexpr TypeMessageCode help = -Key::Help, cancel = -Key::Cancel, accept = -Key::Accept;
// The screen's own codes, by the table's short names.
constexpr TypeMessageCode repaint = Code::Repaint, up = Code::LineUp, down = Code::LineDown, top = Code::Top,
                          bottom = Code::Bottom, pageUp = Code::PageUp, pageDown = Code::PageDown;
constexpr TypeMessageCode toggle = Code::Toggle, choose = Code::Choose, previous = Code::Previous,
                          next = Code::Next;
constexpr TypeMessageCode erase = Code::Delete, back = Code::Backspace, draw = Code::Draw;

}  // namespace

// Columns: key; then buttons (30) and every disabled control, check boxes (40), input boxes
// (50, 55), radio boxes (60), text boxes (80), windows and dialogs (10, 20).
// clang-format off
const QZ3IDefinition::TypeEventDefault QZ3IDefinition::eventDefault[eventDefaultRows] = {
    {    8, {       0,        0,     back,        0,        0,        0}},  // Ctrl-H
    {    9, {    next,     next,     next,     next,     next,        0}},  // Tab
    {   10, {       0,   toggle,     next,   choose,        0,        0}},  // Enter
    {   12, { repaint,  repaint,  repaint,  repaint,  repaint,        0}},  // Ctrl-L
    {   32, {       0,   toggle,        0,   choose,        0,        0}},  // space
    {  127, {       0,        0,    erase,        0,        0,        0}},  // DEL
    {  258, {    next,     next,     next,     next,     down,        0}},  // Down
    {  259, {previous, previous, previous, previous,       up,        0}},  // Up
    {  260, {previous, previous, previous, previous, previous,        0}},  // Left
    {  261, {    next,     next,     next,     next,     next,        0}},  // Right
    {  262, {       0,        0,        0,        0,      top,        0}},  // Home
    {  263, {       0,        0,     back,        0,        0,        0}},  // Backspace
    {  265, {    help,     help,     help,     help,     help,        0}},  // F1
    {  267, {  cancel,   cancel,   cancel,   cancel,   cancel,        0}},  // F3
    {  268, {  accept,   accept,   accept,   accept,   accept,        0}},  // F4
    {  269, { repaint,  repaint,  repaint,  repaint,  repaint,        0}},  // F5
    {  272, {  accept,   accept,   accept,   accept,   accept,        0}},  // F8
    {  274, {  cancel,   cancel,   cancel,   cancel,   cancel,        0}},  // F10
    {  330, {       0,        0,    erase,        0,        0,        0}},  // Delete
    {  338, {       0,        0,        0,        0, pageDown,        0}},  // Page Down
    {  339, {       0,        0,        0,        0,   pageUp,        0}},  // Page Up
    {  348, {       0,        0,        0,        0,      top,        0}},  // keypad Home
    {  349, {       0,        0,        0,        0,   pageUp,        0}},  // keypad Page Up
    {  351, {       0,        0,        0,        0,   bottom,        0}},  // keypad End
    {  352, {       0,        0,        0,        0, pageDown,        0}},  // keypad Page Down
    {  353, {previous, previous, previous, previous, previous,        0}},  // Shift-Tab
    {  360, {       0,        0,        0,        0,   bottom,        0}},  // End
    {20000, {       0,        0,        0,        0,        0,     draw}},  // opening of a window
};
// clang-format on
