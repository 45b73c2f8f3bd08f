// Report lines: indentation, two columns ending at column 66, cut labels, wide characters.
#include "control/QZ3IReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The report's lines without their line ends.
std::vector<std::string> lines(const char* text) {
  // For "a\nb\n" start moves from 0 to 2 to 4 and the result is "a" and "b". Text after the last
  // line end isn't returned, but leaves start short of the size and fails the check below.
  std::vector<std::string> result;
  std::string all = text;
  size_t start = 0, end;
  while ((end = all.find('\n', start)) != std::string::npos) {
    result.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(start, all.size()) << "the text ends with a line end";
  return result;
}

// Counts columns, not bytes, by the locale set at the time, so SetLocaleType has to come first.
int columns(const std::string& line) { return TypeVString(line).NLStrlen(); }

class ReportTest : public ::testing::Test {
 protected:
  // The locale and the string table are static and outlive the fixture; left as they are, EUC-JP
  // or a key's text would reach the next test.
  void TearDown() override {
    QZ3IMessage::SetLocaleType(0);
    QZ3IMessage::ClearStringTable();
  }
  QZ3IReport report;
};

TEST_F(ReportTest, OneColumnLinesAreIndentedAndEndOnce) {
  // This text brings its own line end, yet the report shows one, not two.
  QZ3IMessage::SetStringCode("L_SUMMARY_TITLE", "Summary\n");
  report.Add("L_SUMMARY_TITLE");
  report.Indent();
  report.Add("not a key stands for itself");
  report.Add("");
  report.Indent();
  // The percent sign comes out as it is: a text is not taken as a format.
  report.Add("100% sure");
  report.Unindent();
  report.Unindent();
  report.Add("back");
  EXPECT_STREQ(report.Show(), "Summary\n  not a key stands for itself\n  \n    100% sure\nback\n");
  report.Clear();
  EXPECT_STREQ(report.Show(), "");
  report.Add("x");
  EXPECT_STREQ(report.Show(), "x\n");  // indentation is back to 0
}

TEST_F(ReportTest, ValuesEndAtColumn66) {
  QZ3IMessage::SetStringCode("L_INSTANCE", "Instance name");
  // Indentation, label, padding, one space and value make 66: 2 + 13 + 43 + 1 + 7 in the first
  // case. With 65 letters the line would need 67, so the label is cut to 61 and three dots: 61 + 3
  // + 1 + 1.
  struct Case {
    int indent;
    std::string label, value, expected;
  } cases[] = {
      {2, "L_INSTANCE", "qz3inst", "  Instance name" + std::string(43, ' ') + " qz3inst"},
      {0, std::string(64, 'a'), "b", std::string(64, 'a') + " b"},     // just fits
      {0, std::string(65, 'a'), "b", std::string(61, 'a') + "... b"},  // one too many
      {4, std::string(80, 'L'), "value", "    " + std::string(53, 'L') + "... value"},
      {0, "label", "", "label" + std::string(60, ' ') + " "},
  };
  for (const Case& c : cases) {
    // Clear must also reset the indentation: the first case leaves it at 2 and the second expects
    // none.
    report.Clear();
    for (int i = 0; i < c.indent; i += 2) report.Indent();
    report.Add(c.label.c_str(), c.value.c_str());
    std::vector<std::string> got = lines(report.Show());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.expected);
    EXPECT_EQ(got[0].size(), 66u) << c.label;
  }
}

TEST_F(ReportTest, DoubleByteCharactersCountTwoColumnsAndAreNeverSplit) {
  QZ3IMessage::SetLocaleType(2);  // EUC-JP
  std::string wide;
  for (int i = 0; i < 10; ++i) wide += "\xA4\xA2";  // 10 characters, 20 columns
  std::string ss3 = "\x8F\xA1\xA1";                 // a three-byte character, 2 columns
  // Beside "abc" and its space 62 columns are left for the label, 59 without the dots.
  // Double-width characters fill 58 of them, 29 characters, and one column stays spare; with 'a'
  // in front all 59 are used. In the last case 28 characters and one SS3 also take 58 columns, but
  // 56 + 3 = 59 bytes.
  struct Case {
    std::string label, value;
    size_t labelBytesKept;  // of the label's leading bytes, for cut lines
  } cases[] = {
      {wide, "x", 0},
      {wide + ss3, wide, 0},
      {wide + wide + wide + wide, "abc", 58},        // 80 columns cut to 29 characters
      {"a" + wide + wide + wide + wide, "abc", 59},  // the odd byte first: 'a' + 29 characters
      {wide + wide + wide.substr(0, 16) + ss3 + ss3 + ss3 + ss3, "abc", 59},  // 28 characters and one SS3
  };
  for (const Case& c : cases) {
    report.Clear();
    report.Add(c.label.c_str(), c.value.c_str());
    std::vector<std::string> got = lines(report.Show());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(columns(got[0]), 66) << got[0];
    EXPECT_EQ(got[0].substr(got[0].size() - c.value.size()), c.value);
    // 0 stands for a label that fits and isn't cut.
    if (c.labelBytesKept) {
      EXPECT_EQ(got[0].compare(0, c.labelBytesKept, c.label, 0, c.labelBytesKept), 0);
      // The dots stand directly before the value's space, so a spare column can only fall between
      // the kept label and the dots.
      EXPECT_NE(got[0].find("... " + c.value), std::string::npos);
    }
  }
}

// Task lines: what a task's status and the style of its item show.
class TaskReportTest : public ReportTest {
 protected:
  void SetUp() override {
    QZ3IMessage::SetStringCode("P_RTX", "Run-Time Client");
    QZ3IMessage::SetStringCode("L_SUMMARY_INSTANCE", "Create an instance");
    QZ3IMessage::SetStringCode("MSP_I_L_UNAME", "User name");
    QZ3IMessage::SetStringCode("L_STATUS_SUCCESS", "Success");
    QZ3IMessage::SetStringCode("L_STATUS_FAILURE", "Failure");
    QZ3IMessage::SetStringCode("L_STATUS_CLEANUP", "Cleaned up");
    QZ3IMessage::SetStringCode("L_STATUS_CANCEL", "Cancelled");
  }
  // Task statuses, panel values and the disabled state of 633 are static as well. Enable takes
  // back the Disable of a test below, and the base's TearDown has to be called by name or the
  // strings set above would stay.
  void TearDown() override {
    QZ3IDefinition::ResetTaskProperty();
    QZ3IDefinition::ClearPanelValue();
    QZ3IDefinition::Enable(633);
    ReportTest::TearDown();
  }
  // The status stays set after the call, until TearDown resets it.
  std::string line(TypeTaskID task, TypeStatus status) {
    QZ3IDefinition::SetTaskStatus(task, status);
    report.Clear();
    report.Add(task);
    return report.Show();
  }
  // "Run-Time Client" and "Success" get 66 - 15 - 7 - 1 = 43 spaces of padding and the one before
  // the value. Label and value may have 65 bytes together at most; beyond that the unsigned
  // difference wraps. Bytes are counted, so it fits ASCII only.
  static std::string twoColumns(const std::string& label, const std::string& value) {
    return label + std::string(66 - label.size() - value.size() - 1, ' ') + " " + value + "\n";
  }
};

TEST_F(TaskReportTest, FinishedTasksShowTheirOutcome) {
  // An empty expectation means no line at all, not even a line end.
  struct Case {
    TypeStatus status;
    std::string expected;
  } cases[] = {
      {1, twoColumns("Run-Time Client", "Success")},
      {-1, twoColumns("Run-Time Client", "Failure")},
      {10, twoColumns("Run-Time Client", "Cleaned up")},
      {-2, twoColumns("Run-Time Client", "Cancelled")},
      {11, ""},
      {12, ""},
      {8, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(line(100, c.status), c.expected) << c.status;

  QZ3IDefinition::SetTaskStatus(100, -1);
  report.Clear();
  // The second argument replaces the label alone; the outcome still comes from the task's status.
  report.Add(100, "a label of its own");
  EXPECT_EQ(std::string(report.Show()), twoColumns("a label of its own", "Failure"));
}

TEST_F(TaskReportTest, TasksToRunShowTheirItem) {
  // A selected check box or radio button: the label alone.
  EXPECT_EQ(line(100, 2), "Run-Time Client\n");
  // Status 4 shows its item just as status 2 does.
  EXPECT_EQ(line(1031, 4), "Create an instance\n");
  // An input box: its current value; disabled, the same.
  QZ3IDefinition::SetDefaultValue(633, "qz3inst");
  // No value has been applied yet, so the default shows; the one applied next takes its place.
  EXPECT_EQ(line(1000, 2), twoColumns("User name", "qz3inst"));
  QZ3IDefinition::SetApplyValue(633, "qz3own");
  QZ3IDefinition::Disable(633);
  EXPECT_EQ(line(1000, 2), twoColumns("User name", "qz3own"));
  // A password: asterisks, never the password or its length.
  QZ3IDefinition::SetApplyValue(647, "pw");
  std::string hidden = line(1002, 2);
  // Eight asterisks for a password of two letters: their number is fixed.
  EXPECT_EQ(hidden, twoColumns("", "********"));
  EXPECT_EQ(hidden.find("pw"), std::string::npos);
  // A task without an item: nothing.
  EXPECT_EQ(line(1026, 2), "");
}

}  // namespace
