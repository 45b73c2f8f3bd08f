// The event table: the code each panel wants for a key, a character class or the opening
// pseudo-key, written one panel a line (a component dialog with its buttons on one) and laid
// out at compile time, then zero rows.
#include <array>
#include <cstddef>

#include "define/QZ3ICode.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3IItem.h"

namespace {

using Row = QZ3IDefinition::TypeEventMapping;

// The table's own short names for the keys, classes and codes of define/QZ3ICode.h.
constexpr int enterKey = Key::Enter, spaceKey = Key::Space, fullStop = Key::FullStop;
// Keys that act on a window as a whole. A control rarely has rows for them: eventDefault gives it
// the negated help, cancel or accept key, which is sent on to the window and looked up in the
// window's own rows.
constexpr int openKey = Key::Open, cancelKey = Key::Cancel, helpKey = Key::Help, acceptKey = Key::Accept;
// Each of these stands for a whole set of characters from eventClass, so one row covers every
// character in that set. A single character such as fullStop is given by its own key instead.
constexpr int letters = Key::Letters, digits = Key::Digits, dashDot = Key::DashDot, slash = Key::Slash,
              punctuation = Key::Punctuation, symbols = Key::Symbols;

// Doubles as "argument not given" in window() and button(), so neither can write a row whose code
// is 0.
constexpr TypeMessageCode none = 0;                   // no row for that key
// Unlike accept, this ends the loop without flushing, so it is the code for the Cancel button of a
// component dialog.
constexpr TypeMessageCode leave = Code::Leave;        // leave the window's loop
constexpr TypeMessageCode accept = Code::Accept;      // flush the window's values and leave its loop
constexpr TypeMessageCode appendChar = Code::Append;  // the input box takes the typed character
// The event depends on the panel ID alone, so renumbering a panel also changes the code that the
// application receives from it.
constexpr TypeMessageCode own(TypePanelID id) { return Code::event(id); }

// One panel's rows, or a component dialog's, in the order they are tried.
struct PanelRows {
  // Both the number of rows filled and the index of the next free one; rows from count on stay
  // zero and are not copied into the table.
  std::size_t count = 0;
  // Eight is just enough for a component dialog: two window rows and six buttons. add() does not
  // check the bound, but panels is constexpr, so a ninth row there stops the compilation instead
  // of overwriting memory.
  std::array<Row, 8> rows{};
  // Returns the object itself so that calls can be chained, as choice() does. The order of the
  // calls is the order in which the rows are tried.
  constexpr PanelRows& add(TypePanelID id, int key, TypeMessageCode mc) {
    rows[count++] = {id, key, mc};
    return *this;
  }
  // Appends the rows of another set behind those already here. The argument must not be this same
  // object: its count would grow with each copied row and the loop would not reach its end.
  constexpr PanelRows& add(const PanelRows& more) {
    // Each copied row keeps its own panel ID, so one set can serve several panels:
    // componentDialog(61, 66) holds rows of the dialog 61 and of its buttons from 66 on.
    for (std::size_t i = 0; i < more.count; ++i) rows[count++] = more.rows[i];
    return *this;
  }
};

// A window or dialog: its opening code and the codes of its cancel, help and accept keys.
constexpr PanelRows window(TypePanelID id, TypeMessageCode open, TypeMessageCode cancel, TypeMessageCode help,
                           TypeMessageCode accepted) {
  // A code given as none adds no row. For example, window(940, 5940, none, 5943, none) yields two
  // rows, opening and help, and leaves the cancel and accept keys without one.
  PanelRows p;
  // Without this row the opening pseudo-key falls back to eventDefault, whose last column gives
  // windows and dialogs the draw code.
  if (open != none) p.add(id, openKey, open);
  // Also reached from the controls: F3 or F10 on a button gives the negated cancel key by default,
  // which is sent on to the window and answered by this row. Help and accept work the same way.
  if (cancel != none) p.add(id, cancelKey, cancel);
  if (help != none) p.add(id, helpKey, help);
  if (accepted != none) p.add(id, acceptKey, accepted);
  return p;
}

// A button acts on Enter only, by default with its own event.
constexpr PanelRows button(TypePanelID id, TypeMessageCode mc = none) {
  // The row is needed because eventDefault has 0 for Enter on a button. button(2) sends the event
  // of panel 2, while button(773, accept) flushes the values and leaves the loop with no event of
  // its own.
  return PanelRows{}.add(id, enterKey, mc == none ? own(id) : mc);
}

// A product's component dialog and its buttons from Select on: Select, Deselect, Default, OK,
// Cancel and Help. F1 is Help; F4 and F8 do what OK does, by default accept the dialog.
constexpr PanelRows componentDialog(TypePanelID id, TypePanelID select, TypeMessageCode ok = accept) {
  using B = Item::ComponentButton;
  // Both IDs are worked out from the Select button, so a dialog's buttons must keep the fixed
  // order and spacing that Item::componentButton assumes. In the last dialog Select is 597 and OK
  // is 600, which is why its own event is written own(600).
  const TypePanelID okButton = Item::componentButton(select, B::Ok), help = Item::componentButton(select, B::Help);
  // The help key gets the event of the Help button and the accept key the code of the OK button,
  // so a key and its button cannot drift apart. The dialog has no rows for opening or cancel.
  PanelRows p = window(id, none, none, own(help), ok);
  // Covers the buttons before OK, each with its own event: for componentDialog(61, 66) these are
  // 66, 67 and 68, and OK is 69. The assertion below depends on there being three.
  for (TypePanelID b = select; b < okButton; ++b) p.add(button(b));
  // OK takes the same code as the accept key, be it the default accept or an event passed in.
  // Cancel leaves without a flush, so changes made in the dialog are not applied by it.
  return p.add(button(okButton, ok))
      .add(button(Item::componentButton(select, B::Cancel), leave))
      .add(button(help));
}
// Each component dialog gives its two window rows and one row a button.
static_assert(componentDialog(61, 66).count == 8);

// A check box or radio box that the application, not the screen, reacts to.
constexpr PanelRows choice(TypePanelID id) {
  // Both keys need a row. By default Enter and space toggle a check box or choose a radio box
  // inside the screen, so a key left out here would change the box without the application getting
  // its event.
  return PanelRows{}.add(id, enterKey, own(id)).add(id, spaceKey, own(id));
}

// An input box and the characters (classes or single keys) it accepts.
template <typename... Keys>
constexpr PanelRows chars(TypePanelID id, Keys... keys) {
  // One row for each key, in argument order, all with the same code: chars(12, letters, digits,
  // dashDot, slash) gives four rows. A character that no row covers has no default either, so
  // chars(635, digits) takes no letters. Backspace, Delete and the movement keys need no row,
  // since eventDefault supplies them for input boxes.
  PanelRows p;
  (p.add(id, keys, appendChar), ...);
  return p;
}

// In panel order. Window columns: ID, then the codes of the opening (20000), cancel (361),
// help (363) and accept (367) keys. Component dialog columns: ID, its Select button.
// clang-format off
constexpr PanelRows panels[] = {
    window(   1,   5001,   5002,   5003,   5002),
    button(   2),
    button(   3),
    button(   5),
    button(   6),
    button(   8),
    window(  11,   none,   5015, 115009,   5014),
    chars (  12, letters, digits, dashDot, slash),
    button(  14),
    button(  15),
    window(  17,   5017,   5057,   5058,   5056),
    choice(  18),
    button(  20),
    choice(  21),
    button(  23),
    choice(  24),
    button(  26),
    choice(  27),
    button(  29),
    choice(  30),
    button(  32),
    choice(  33),
    button(  35),
    choice(  36),
    button(  38),
    choice(  39),
    button(  41),
    choice(  42),
    choice(  44),
    choice(  46),
    button(  48),
    button(  52),
    button(  55),
    button(  56),
    button(  57),
    button(  58),
    componentDialog(  61,   66),
    componentDialog(  78,   94),
    componentDialog( 116,  132),
    componentDialog( 150,  166),
    componentDialog( 197,  215),
    componentDialog( 248,  264),
    componentDialog( 293,  309),
    componentDialog( 344,  360),
    componentDialog( 423,  432),
    componentDialog( 446,  513),
    componentDialog( 524,  597, own(600)),  // OK with an event of its own
    window( 609,   5609,   5611,   5612,   5610),
    button( 610),
    button( 611),
    button( 612),
    choice( 615),
    button( 617),
    choice( 618),
    choice( 621),
    button( 623),
    choice( 624),
    choice( 627),
    button( 629),
    choice( 630),
    window( 632,   5632,   5656,   5657,   5655),
    chars ( 633, letters, digits, punctuation, symbols),
    chars ( 635, digits),
    choice( 637),
    chars ( 639, letters, digits, punctuation, symbols),
    chars ( 641, digits),
    choice( 643),
    chars ( 645, letters, digits, slash, punctuation, symbols),
    chars ( 647, letters, digits, punctuation, symbols),
    chars ( 649, letters, digits, punctuation, symbols),
    button( 652),
    button( 654),
    button( 655),
    button( 656),
    button( 657),
    window( 660,   5660,   5685,   5686,   5684),
    chars ( 661, letters, digits, punctuation, symbols),
    chars ( 663, digits),
    choice( 665),
    chars ( 667, letters, digits, punctuation, symbols),
    chars ( 669, digits),
    choice( 671),
    chars ( 673, letters, digits, slash, punctuation, symbols),
    chars ( 675, letters, digits, punctuation, symbols),
    chars ( 677, letters, digits, punctuation, symbols),
    button( 680),
    button( 682),
    button( 684),
    button( 685),
    button( 686),
    window( 689,   5689,   5711,   5712,   5710),
    chars ( 690, letters, digits, punctuation, symbols),
    chars ( 692, digits),
    choice( 694),
    chars ( 696, letters, digits, punctuation, symbols),
    chars ( 698, digits),
    choice( 700),
    chars ( 702, letters, digits, slash, punctuation, symbols),
    chars ( 704, letters, digits, punctuation, symbols),
    chars ( 706, letters, digits, punctuation, symbols),
    button( 709),
    button( 710),
    button( 711),
    button( 712),
    window( 716,   5716,   5740,   5741,   5739),
    chars ( 717, letters, digits, punctuation, symbols),
    chars ( 719, digits),
    choice( 721),
    chars ( 723, letters, digits, punctuation, symbols),
    chars ( 725, digits),
    choice( 727),
    chars ( 729, letters, digits, slash, punctuation, symbols),
    chars ( 731, letters, digits, punctuation, symbols),
    chars ( 733, letters, digits, punctuation, symbols),
    button( 736),
    button( 738),
    button( 739),
    button( 740),
    button( 741),
    window( 744,   5744,   none,   5775, accept),
    choice( 761),
    button( 763),
    choice( 765),
    button( 767),
    button( 773, accept),
    button( 774, leave),
    button( 775),
    window( 778,   5778,   none,   5789, accept),
    choice( 779),
    button( 781),
    choice( 783),
    button( 785),
    button( 787, accept),
    button( 788, leave),
    button( 789),
    window( 792,   5792,   none,   5799, accept),
    choice( 793),
    button( 795),
    button( 797, accept),
    button( 798, leave),
    button( 799),
    window( 802,   5802,   none,   5813,   5811),
    chars ( 803, letters, digits, punctuation, symbols),
    chars ( 805, digits),
    chars ( 807, digits),
    button( 810),
    button( 811),
    button( 812, leave),
    button( 813),
    window( 815,   none,   none,   5818,   5816),
    button( 816),
    button( 817, leave),
    button( 818),
    chars ( 819, letters, digits, punctuation, symbols),
    chars ( 821, digits),
    button( 824),
    window( 826,   none,   none,   5835,   5833),
    chars ( 827, letters, digits, punctuation, symbols),
    chars ( 829, digits),
    button( 832),
    button( 833),
    button( 834, leave),
    button( 835),
    window( 837,   5837,   none,   5854,   5852),
    chars ( 838, letters, digits, fullStop),
    choice( 840),
    chars ( 842, letters, digits, punctuation, symbols),
    chars ( 844, letters, digits, punctuation, symbols),
    chars ( 846, letters, digits, punctuation, symbols),
    chars ( 848, letters, digits, punctuation, symbols),
    button( 851),
    button( 852),
    button( 853, leave),
    button( 854),
    window( 856,   5856,   none,   5873,   5871),
    chars ( 857, letters, digits, fullStop),
    choice( 859),
    chars ( 861, letters, digits, punctuation, symbols),
    chars ( 863, letters, digits, punctuation, symbols),
    chars ( 865, letters, digits, punctuation, symbols),
    chars ( 867, letters, digits, punctuation, symbols),
    button( 870),
    button( 871),
    button( 872, leave),
    button( 873),
    window( 875,   5875,   5881,   5882,   5880),
    choice( 876),
    choice( 878),
    button( 880),
    button( 881),
    button( 882),
    window( 884,   5884,   5890,   5891,   5889),
    choice( 885),
    choice( 887),
    button( 889),
    button( 890),
    button( 891),
    window( 893,   5893,   5904,   5905,   5903),
    chars ( 894, letters, digits, punctuation, symbols),
    chars ( 897, letters, digits, punctuation, symbols),
    chars ( 899, digits),
    button( 902),
    button( 903),
    button( 904),
    button( 905),
    window( 907,   5907,   5915,   5916,   5914),
    choice( 908),
    choice( 910),
    choice( 912),
    button( 914),
    button( 915),
    button( 916),
    window( 918,   5918,   5937,   5938,   5936),
    chars ( 919, letters, digits, punctuation, symbols),
    chars ( 921, letters, digits),
    chars ( 923, letters, digits),
    chars ( 925, digits),
    chars ( 927, letters, digits),
    chars ( 929, letters, digits, slash, punctuation, symbols),
    chars ( 931, letters, digits),
    chars ( 934, digits),
    button( 936),
    button( 937),
    button( 938),
    window( 940,   5940,   none,   5943,   none),
    button( 941),
    button( 942),
    button( 943),
    window( 945,   5945,   5969,   5970,   5968),
    chars ( 946, letters, digits, punctuation, symbols),
    chars ( 948, digits),
    choice( 950),
    chars ( 952, letters, digits, punctuation, symbols),
    chars ( 954, digits),
    choice( 956),
    chars ( 958, letters, digits, slash, punctuation, symbols),
    chars ( 960, letters, digits, punctuation, symbols),
    chars ( 962, letters, digits, punctuation, symbols),
    button( 965),
    button( 967),
    button( 968),
    button( 969),
    button( 970),
    window( 973,   5973,   5995,   5996,   5994),
    chars ( 974, letters, digits, punctuation, symbols),
    chars ( 976, digits),
    choice( 978),
    chars ( 980, letters, digits, punctuation, symbols),
    chars ( 982, digits),
    choice( 984),
    chars ( 986, letters, digits, slash, punctuation, symbols),
    chars ( 988, letters, digits, punctuation, symbols),
    chars ( 990, letters, digits, punctuation, symbols),
    button( 993),
    button( 994),
    button( 995),
    button( 996),
    window(1000,   6000,  leave,   6025, accept),
    choice(1017),
    button(1019),
    button(1023, accept),
    button(1024, leave),
    button(1025),
    window(1028,   6028,  leave,   6039,   6037),
    chars (1029, letters, digits, punctuation, symbols),
    chars (1031, digits),
    chars (1033, digits),
    button(1036),
    button(1037),
    button(1038, leave),
    button(1039),
    window(1041,   6041,   6049,   6050,   6048),
    chars (1042, letters, digits, punctuation, symbols),
    chars (1044, digits),
    button(1047),
    button(1048),
    button(1049),
    button(1050),
    window(1328,   none,   none,   6331,  leave),
    button(1330, leave),
    button(1331),
    window(1332,   6332,   none,   none,  leave),
    button(1334, leave),
    window(1335,   none,   none,   none,  leave),
    button(1336, leave),
    window(1338,   none,   none,   none,   6339),
    button(1339),
    button(1340),
    window(1342,   none,   none,   none,   6343),
    button(1343),
    button(1344),
    window(1346,   6346,   6347,   none,   6347),
    button(1347),
    window(1349,   6349,   none,   none,   none),
    window(1351,   6351,   none, 13515009, 6352),
    button(1352),
    window(1354,   6354,   6355, 13545009, 6355),
    button(1355),
    button(1357),
    window(1358,   none,   none, 13585009, leave),
    button(1359, leave),
    button(1361),
    window(1363,   6363,   6365, 13635009,   none),
    button(1364),
    button(1365, leave),
    button(1366),
};
// clang-format on

constexpr auto makeEventMapping() {
  // The braces zero the whole table, so the rows behind the last one copied read 0, 0, 0.
  // eventRows must be at least the number of rows used; if it were smaller, the copy would run
  // past the array and the compilation would fail.
  std::array<Row, QZ3IDefinition::eventRows> table{};
  // Runs on across the panels, so the sets are packed without gaps although each has room for
  // eight rows.
  std::size_t n = 0;
  // Keeps the order of panels and, within each set, the order of the add() calls; moving a line in
  // panels therefore moves its rows in the table.
  for (const PanelRows& p : panels)
    for (std::size_t i = 0; i < p.count; ++i) table[n++] = p.rows[i];
  return table;
}

// Counts from the panels themselves rather than from the finished table, where used rows and zero
// rows stand side by side.
constexpr std::size_t usedRows() {
  std::size_t n = 0;
  for (const PanelRows& p : panels) n += p.count;
  return n;
}
// Change this number along with panels. Another button adds 1, another choice adds 2, and turning
// a button into a choice adds 1. The check catches a line lost or doubled by accident, but not a
// wrong ID or code, as those leave the count the same.
static_assert(usedRows() == 666);

}  // namespace

// constinit makes the compiler refuse the table if it cannot be built at compile time, so it is
// complete before any code runs and static objects in other sources may read it.
constinit const std::array<QZ3IDefinition::TypeEventMapping, QZ3IDefinition::eventRows>
    QZ3IDefinition::eventMapping = makeEventMapping();
