// The texts: the resource file and the catalogue read cleanly, carry their identifiers and the
// conversions their callers pass, and hold a text for every key the programs expand.
#include <gtest/gtest.h>
#include <nl_types.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
// GCC 12 warns of an uninitialised std::function inside <regex> when the sanitizers are on: a
// false alarm in the library's own code.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/TypeVString.h"
#include "define/QZ3IMessage.h"
#include "system/QZ3ICatalog.h"

namespace {

namespace fs = std::filesystem;

const std::string sourceDir = QZ3_SOURCE_DIR;
const std::string resourcePath = sourceDir + "/lib/define/texts/qz3inst.rcx";
const std::string cataloguePath = sourceDir + "/lib/define/texts/qz3inst.msg";
const std::string compiledPath = std::string(QZ3_BIN_DIR) + "/qz3inst.cat";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Entry {
  std::string key;
  std::string text;
};

// Reads a resource file as boot-up does: key up to a double quote, text up to the next one;
// spaces and newlines leave the key. Problems a reader would trip on go to `faults`.
std::vector<Entry> parseResource(const std::string& content, std::vector<std::string>& faults) {
  std::vector<Entry> entries;
  size_t at = 0;
  while (true) {
    size_t open = content.find('"', at);
    if (open == std::string::npos) {
      if (content.find_first_not_of(" \n", at) != std::string::npos)
        faults.push_back("text after the last entry: " + content.substr(at, 40));
      break;
    }
    std::string key;
    for (char c : content.substr(at, open - at))
      if (c != ' ' && c != '\n') key += c;
    size_t close = content.find('"', open + 1);
    if (close == std::string::npos) {
      faults.push_back("text of " + key + " has no closing quote");
      break;
    }
    entries.push_back({key, content.substr(open + 1, close - open - 1)});
    at = close + 1;
  }
  return entries;
}

struct Message {
  int number;
  std::string text;
};

// Reads the gencat source: "$set 1", "$quote \"", then lines NUMBER "TEXT" with C escapes.
std::vector<Message> parseCatalogue(const std::string& content, std::vector<std::string>& faults) {
  std::vector<Message> messages;
  std::istringstream in(content);
  std::string line;
  int set = 0;
  while (std::getline(in, line)) {
    if (line.rfind("$set ", 0) == 0) {
      set = std::atoi(line.c_str() + 5);
      continue;
    }
    if (line.empty() || line[0] == '$') continue;
    size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < space + 3 || line[space + 1] != '"' || line.back() != '"') {
      faults.push_back("not a message line: " + line);
      continue;
    }
    if (set != 1) faults.push_back("message outside set 1: " + line);
    std::string raw = line.substr(space + 2, line.size() - space - 3), text;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') faults.push_back("unescaped quote: " + line);
      if (raw[i] != '\\' || i + 1 == raw.size()) {
        text += raw[i];
        continue;
      }
      char e = raw[++i];
      text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    messages.push_back({std::atoi(line.substr(0, space).c_str()), text});
  }
  return messages;
}

// The conversion letters of a printf template ("" for none); "!" marks an invalid conversion.
std::string conversions(const std::string& text) {
  std::string letters;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i < text.size() && text[i] == '%') continue;
    while (i < text.size() && std::strchr("-+ #0'", text[i])) ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '.')
      for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));) ++i;
    while (i < text.size() && std::strchr("hlLqjzt", text[i])) ++i;
    if (i < text.size() && std::strchr("diouxXeEfFgGcs", text[i]))
      letters += text[i];
    else
      letters += '!';
  }
  return letters;
}

bool isIdentifier(const std::string& s) {
  static const std::regex identifier("QZI1[0-9]{3}[IWE]");
  return std::regex_match(s, identifier);
}

// The string literals of a C++ source, comments and character literals skipped.
std::vector<std::string> literals(const std::string& code) {
  std::vector<std::string> found;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (code[i] == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\') ++i;
    } else if (code.compare(i, 2, "R\"") == 0) {
      size_t paren = code.find('(', i);
      std::string end = ")" + code.substr(i + 2, paren - i - 2) + "\"";
      size_t close = code.find(end, paren);
      if (close == std::string::npos) break;
      found.push_back(code.substr(paren + 1, close - paren - 1));
      i = close + end.size() - 1;
    } else if (code[i] == '"') {
      std::string s;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\' && i + 1 < code.size()) s += code[i++];
        s += code[i];
      }
      found.push_back(s);
    }
  }
  return found;
}

// The families of text keys. Parameter, registry-variable and keyword names (QZ3_..., RVKT_...,
// DIAGLEVEL) are shown as they stand and have no family here.
bool looksLikeKey(const std::string& s) {
  static const std::regex key(
      "QZI1[0-9]{3}[IWE]|FCM_HELP|[A-Z0-9_]+_B_HELP|"
      "(L|N|HELP|M|MD|MI|MIC|MID|MIE|MIK|MIL|MIM|MIP|MIU|MIW|MS|MSP|MSPU|MSPP|MSPPT|MSPPI|"
      "XGV|GVA|GVS|SUMMARY|STATUS|LOG|P|WARNING)(_[A-Z0-9]+)+");
  return std::regex_match(s, key);
}

// Keys that the programs register themselves at run time.
const std::set<std::string> runTimeKeys = {"HELP_CONTEXT"};

class Texts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> faults;
    for (const Entry& e : parseResource(readFile(resourcePath), faults)) resource[e.key] = e.text;
    for (const Message& m : parseCatalogue(readFile(cataloguePath), faults)) catalogue[m.number] = m.text;
    // What boot-up copies from the catalogue: the keys of some message codes, then identifiers.
    for (const TypeCatalogRow& row : QZ3ICatalog::catalogTable)
      copied.insert(row.code ? QZ3IMessage::messageText(row.code) : row.identifier);
  }

  // The text boot-up leaves in the string table for `key`, or null: the catalogue's for the
  // identifiers it copies (which replace any resource text), else the resource file's.
  static const std::string* textOf(const std::string& key) {
    if (isIdentifier(key) && copied.count(key)) {
      auto c = catalogue.find(std::stoi(key.substr(4, 3)));
      return c == catalogue.end() ? nullptr : &c->second;
    }
    auto r = resource.find(key);
    return r == resource.end() ? nullptr : &r->second;
  }

  static std::map<std::string, std::string> resource;
  static std::map<int, std::string> catalogue;
  static std::set<std::string> copied;
};

std::map<std::string, std::string> Texts::resource;
std::map<int, std::string> Texts::catalogue;
std::set<std::string> Texts::copied;

TEST_F(Texts, ResourceFileReadsUnderTheBootRules) {
  std::vector<std::string> faults;
  std::vector<Entry> entries = parseResource(readFile(resourcePath), faults);
  EXPECT_EQ(faults, std::vector<std::string>());
  std::set<std::string> seen;
  for (const Entry& e : entries) {
    EXPECT_FALSE(e.key.empty()) << "an entry without a key before: " << e.text.substr(0, 40);
    EXPECT_TRUE(TypeVString(e.key.c_str()).IsUpper()) << "key would stop boot-up: " << e.key;
    EXPECT_TRUE(seen.insert(e.key).second) << "key given twice (the later text wins): " << e.key;
    EXPECT_FALSE(e.text.empty()) << e.key;
  }
}

TEST_F(Texts, FaultsOfAResourceFileAreFound) {
  struct Case {
    const char* content;
    size_t entries;
    size_t faults;
  } cases[] = {
      {"L_A \"a\"\nL_B \"two\nlines\"\n", 2, 0},  // a text may span lines
      {"L_LOG\n_COMMAND \"x\"", 1, 0},            // a key across a line break is one key
      {"L_A \"a\nL_B \"b\"", 1, 1},               // a lost quote: the rest is stray
      {"L_A \"a\" \n\n", 1, 0},                   // white space after the last entry
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    EXPECT_EQ(parseResource(c.content, faults).size(), c.entries) << c.content;
    EXPECT_EQ(faults.size(), c.faults) << c.content;
  }
  std::vector<std::string> faults;
  EXPECT_EQ(parseResource("L_LOG\n_COMMAND \"x\"", faults)[0].key, "L_LOG_COMMAND");
  EXPECT_FALSE(TypeVString("l_log").IsUpper());
}

TEST_F(Texts, CatalogueSourceIsWellFormedAndSearchable) {
  std::vector<std::string> faults;
  std::vector<Message> messages = parseCatalogue(readFile(cataloguePath), faults);
  EXPECT_EQ(faults, std::vector<std::string>());
  std::set<int> numbers;
  for (const Message& m : messages) {
    EXPECT_TRUE(numbers.insert(m.number).second) << "number given twice: " << m.number;
    char id[9];
    std::snprintf(id, sizeof id, "QZI1%03d", m.number % 1000);
    EXPECT_EQ(m.text.substr(0, 7), id) << "message " << m.number << " must begin with its identifier";
    EXPECT_TRUE(m.text.size() > 9 && std::strchr("IWE", m.text[7]) && m.text[8] == ' ') << m.text;
  }
}

TEST_F(Texts, IdentifierTextsInTheResourceFileBeginWithTheirIdentifier) {
  for (const auto& [key, text] : resource) {
    if (!isIdentifier(key)) continue;
    EXPECT_EQ(text.rfind(key + " ", 0), 0u) << key;
  }
}

TEST_F(Texts, EveryCopiedIdentifierHasItsCatalogueNumber) {
  EXPECT_EQ(copied.size(), 44u);
  for (const std::string& id : copied) {
    auto m = catalogue.find(std::stoi(id.substr(4, 3)));
    ASSERT_NE(m, catalogue.end()) << id << " would show as itself";
    EXPECT_EQ(m->second.rfind(id + " ", 0), 0u) << id;
    EXPECT_FALSE(resource.count(id)) << id << " is taken from the catalogue; the resource text is lost";
  }
  EXPECT_EQ(catalogue.at(52).substr(0, 8), "QZI1052E");
}

// Puts the installer's settings back as they were when it goes out of scope.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved.emplace_back(value != nullptr, value ? value : "");
    }
  }
  ~SavedEnvironment() {
    for (size_t i = 0; i < std::size(names); ++i) {
      if (saved[i].first)
        ::setenv(names[i], saved[i].second.c_str(), 1);
      else
        ::unsetenv(names[i]);
    }
  }

 private:
  static constexpr const char* names[] = {"LANG", "QZ3IRCX", "QZ3ICAT", "NLSPATH"};
  std::vector<std::pair<bool, std::string>> saved;
};

TEST_F(Texts, ShippedTextsLoadThroughBootUp) {
  ASSERT_TRUE(fs::exists(compiledPath)) << "build the texts first";  // else boot-up ends the test
  SavedEnvironment environment;
  ::setenv("QZ3IRCX", resourcePath.c_str(), 1);
  ::setenv("QZ3ICAT", compiledPath.c_str(), 1);
  ::unsetenv("LANG");
  QZ3IMessage::ClearStringTable();
  QZ3ICatalog::LoadStringTable();
  for (const auto& [key, text] : resource) EXPECT_STREQ(QZ3IMessage::LookupString(key.c_str()), text.c_str());
  for (const std::string& id : copied) EXPECT_STREQ(QZ3IMessage::LookupString(id.c_str()), textOf(id)->c_str());
  QZ3IMessage m, label;
  EXPECT_STREQ(m.ExpandString("L_NOT_NULL", label.ExpandString("MSP_I_L_UNAME")),
               "The field 'User name' must not be empty.");
  EXPECT_STREQ(m.ExpandString("L_LOG_TERMINATE_FAILURE", 1), "\nResult: failed with exit status 1.\n");
  EXPECT_STREQ(m.ExpandString("L_LOG_ELAPSE_TIME", "2", "5"), "Elapsed time: 2 min 5 s\n");
  // The random-password notice names its user; without its arguments (a caller that passes
  // none) it shows its conversions, and nothing worse.
  EXPECT_STREQ(m.ExpandString("L_DRAWN_PASSWORD", "qz3inst1", "qz3inst1"),
               "The new user qz3inst1 gets a random password, which is not shown. Set the password with passwd "
               "qz3inst1 after the installation.");
  EXPECT_STREQ(m.ExpandString("L_DRAWN_PASSWORD"),
               "The new user %s gets a random password, which is not shown. Set the password with passwd %s after "
               "the installation.");
  EXPECT_EQ(std::string(m.ExpandString(1001)).rfind("QZI1052E ", 0), 0u);
  EXPECT_EQ(std::string(m.ExpandString(2001)), resource.at("N_TERMINATE_SUCCESS"));
  QZ3IMessage::ClearStringTable();
}

TEST_F(Texts, CompiledCatalogueAnswersEveryNumber) {
  nl_catd cat = catopen(compiledPath.c_str(), NL_CAT_LOCALE);
  ASSERT_NE(cat, reinterpret_cast<nl_catd>(-1)) << compiledPath;
  for (const auto& [number, text] : catalogue) {
    const char* got = catgets(cat, 1, number, nullptr);
    ASSERT_NE(got, nullptr) << number;
    EXPECT_EQ(std::string(got), text) << number;
  }
  EXPECT_EQ(catgets(cat, 1, 999, nullptr), nullptr);
  catclose(cat);
}

TEST_F(Texts, ConversionsAreValidAndMatchTheirCallers) {
  EXPECT_EQ(conversions("%s and %d%%, %-5.2ld"), "sdd");
  EXPECT_EQ(conversions("%n %y 100%"), "!!!");
  // What each caller passes: a label, a host, a date, an exit status, minutes and seconds, ...
  // clang-format off
  const std::map<std::string, std::string> expected = {
      {"L_NOT_NULL", "s"},           {"L_DEFAULT_SYSTEM", "s"},       {"L_LOG_START", "s"},
      {"L_LOG_TERMINATE_FAILURE", "d"}, {"L_LOG_ELAPSE_TIME", "ss"},   {"L_STATUS_UPDATE_DBM", "s"},
      {"L_SUMMARY_LOG", "s"},        {"L_RESPONSE_REFUSED", "ss"},    {"L_SUMMARY_INSTANCE_D", "s"},   {"L_SUMMARY_INSTANCE_D_A", "s"},
      {"L_SUMMARY_TOOL_D", "s"},     {"L_SUMMARY_FILEREF_D", "s"},    {"L_SUMMARY_GVA", "s"},
      {"L_SUMMARY_GVS_USE", "s"},    {"L_SUMMARY_GVS_NEW", "s"},      {"QZI1502E", "s"},
      {"L_EXIT_LOG", "s"},            {"L_RESPONSE_RECORDED", "s"},    {"L_RESPONSE_NOT_RECORDED", "ss"},
      {"QZI1541E", "ss"},            {"QZI1542E", "sss"},             {"QZI1543E", "s"},
      {"L_CHECK_PASSED", "s"},       {"L_CHECK_FAILED", "s"},         {"L_CHECK_PROBLEMS", "d"},
      {"L_CHECK_NOT_MADE", "s"},     {"L_CHECK_NO_RPMDB", "s"},       {"L_CHECK_LOCKED", "s"},
      {"L_EXIT_LOG", "s"},           {"L_LOG_VERSION", "ss"},        {"L_LOG_END", "ss"},
      {"L_RUN_SIGNALLED", "s"},      {"L_OUTCOME_WRITTEN", "s"},     {"L_OUTCOME_NOT_WRITTEN", "ss"},
      {"L_RESPONSE_GIVEN_KEPT", "s"}, {"L_RESPONSE_GIVEN_READABLE", "ss"},
      {"L_RECEIPT_WRITTEN", "s"},    {"L_RECEIPT_NOT_WRITTEN", "ss"}, {"L_REMOVE_START", "s"},
      {"L_REMOVE_NO_RECEIPT", "s"},  {"L_REMOVE_UNREADABLE", "s"},    {"L_REMOVE_DAMAGED", "s"},
      {"L_REMOVE_NOTHING_LEFT", "s"}, {"L_REMOVE_PACKAGE_NEEDED", "ss"}, {"L_REMOVE_GROUP_NEEDED", "ss"},
      {"L_REMOVE_INSTANCE_NEEDED", "ss"}, {"L_REMOVE_HOME_KEPT", "ss"}, {"L_REMOVE_GROUP", "s"},
      {"L_REMOVE_USER", "ss"},       {"L_REMOVE_USER_HOME", "ss"},    {"L_REMOVE_SERVICE", "ss"},
      {"L_REMOVE_MARKED", "s"},      {"L_REMOVE_SIGNALLED", "s"}, {"L_REMOVE_SETTING_KEPT", "ss"},      {"L_REMOVE_LEFT", "ss"},
      {"L_REMOVE_CONFIRM", "sss"},   {"REMOVE_L_NONE", "s"},          {"REMOVE_L_RUN", "sssss"},
      {"REMOVE_L_RECEIPT", "ss"},    {"L_REMOVE_LOG", "s"},
      {"REMOVE_L_UNREADABLE", "ss"}, {"REMOVE_L_PACKAGES", "s"},      {"REMOVE_L_GROUPS", "s"},
      {"REMOVE_L_USERS", "s"},       {"REMOVE_L_SERVICES", "s"},      {"REMOVE_L_OBJECTS", "s"},
      {"REMOVE_L_SETTINGS", "s"},    {"REMOVE_L_TAKEN_BACK", "s"},
      {"L_TEXT_CUT", "s"},           {"L_DRAWN_PASSWORD", "ss"},      {"L_TERMINAL_SMALL", "ssss"},
      {"L_RULE_ACCEPTED", "s"}, {"L_RULE_FIELD", "ss"}, {"L_RULE_INTEGER", "ss"}, {"L_RULE_REAL", "ss"},
      {"L_RULE_PAIR", "sss"}, {"L_RULE_LENGTH", "ss"}, {"L_RULE_LENGTH_EXACT", "s"}, {"L_RULE_LENGTH_MIN", "s"},
      {"L_RULE_ONLY", "ss"}, {"L_RULE_WITHOUT", "ss"}, {"L_RULE_FIRST", "ss"}, {"L_RULE_FIRST_NOT", "ss"},
      {"L_RULE_LIST", "ssss"}, {"L_RULE_LIST_MIN", "sss"}, {"L_RULE_WORD", "s"}, {"L_RULE_WORDS", "s"},
      {"L_RULE_OR", "ss"}, {"L_RULE_EXCEPT", "ss"}, {"L_RULE_LAST", "ss"}, {"L_RULE_AS_WORDS", "s"},
  };
  // clang-format on
  auto check = [&](const std::string& key, const std::string& text) {
    auto e = expected.find(key);
    EXPECT_EQ(conversions(text), e == expected.end() ? "" : e->second) << key << ": " << text;
    EXPECT_EQ(text.find("%%"), std::string::npos) << key << " shows %% where it is not formatted";
  };
  for (const auto& [key, text] : resource) check(key, text);
  for (const auto& [number, text] : catalogue) check(text.substr(0, 8), text);
  for (const auto& [key, letters] : expected) EXPECT_NE(textOf(key), nullptr) << key;
}

TEST_F(Texts, LogTextsCarryTheirLineEnds) {
  // clang-format off
  const char* const keys[] = {"L_LOG_START", "L_LOG_COMMAND", "L_LOG_OUTPUT", "L_LOG_TERMINATE_SUCCESS",
                              "L_LOG_TERMINATE_FAILURE", "L_LOG_TERMINATE_BY_USER", "L_LOG_ELAPSE_TIME",
                              "L_SUMMARY_LOG", "L_RESPONSE_REFUSED", "L_RESPONSE_RECORDED",
                              "L_RESPONSE_NOT_RECORDED", "L_OUTCOME_WRITTEN", "L_OUTCOME_NOT_WRITTEN",
                              "L_RESPONSE_GIVEN_KEPT"};
  // clang-format on
  for (const char* key : keys) {
    ASSERT_TRUE(resource.count(key)) << key;
    EXPECT_EQ(resource[key].back(), '\n') << key;
  }
  // Log headings of the unattended program: the label follows on a line of its own.
  for (const char* id : {"QZI1261E", "QZI1262E", "QZI1270E", "QZI1278W", "QZI1279I"}) {
    ASSERT_NE(textOf(id), nullptr) << id;
    EXPECT_EQ(textOf(id)->back(), '\n') << id;
  }
}

TEST_F(Texts, TextsFitTheScreen) {
  // Help texts fill a text box, which cuts long lines; each ends with a blank line so that the
  // texts of one help window read as paragraphs.
  int helps = 0;
  for (const auto& [key, text] : resource) {
    if (key.rfind("HELP_", 0) != 0 && key.find("_B_HELP") == std::string::npos && key != "FCM_HELP") continue;
    if (key == "HELP_W" || key == "HELP_HELP_T") continue;  // window titles
    ++helps;
    EXPECT_GE(text.size(), 40u) << key;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << key;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 64u) << key << ": " << line;
  }
  EXPECT_GE(helps, 86);
  std::istringstream agent(resource.at("GVA_C_L_LABEL"));  // a label that is also a help text
  for (std::string line; std::getline(agent, line);) EXPECT_LE(line.size(), 64u) << line;
  // Buttons hold their label between brackets on one row.
  for (const char* key :
       {"L_OK", "L_CANCEL", "L_HELP", "L_CLOSE", "L_INSTALL", "L_CREATE", "L_SETUP", "L_CUSTOMIZE", "L_SELECT",
        "L_DESELECT", "L_DEFAULT", "L_PROPERTIES", "L_CONTINUE", "L_YES", "L_NO", "STATUS_B_VIEWLOG", "L_MORE"})
    EXPECT_LE(resource.at(key).size(), 12u) << key;
  // Labels of report lines leave room for a value before column 66.
  const std::regex reportLabel(
      "P_.*|L_STATUS_.*|L_SUMMARY_.*|MSP_I_L_(UNAME|UID|GNAME|GID|HOME)|"
      "MSPPT_I_L_.*|MSPPI_I_L_.*");
  const std::set<std::string> notices = {"L_SUMMARY_EMPTY"};
  for (const auto& [key, text] : resource) {
    bool oneLineLabel = conversions(text).empty() && text.back() != '\n';
    if (!std::regex_match(key, reportLabel) || notices.count(key) || !oneLineLabel) continue;
    EXPECT_LE(text.size(), 48u) << key;
  }
  // Radio boxes whose keys expand alike form one group: the groups must stay apart.
  std::set<std::string> groups;
  for (const char* key : {"MS_I", "MS_T", "MS_D", "MSPP_I"})
    EXPECT_TRUE(groups.insert(resource.at(key)).second) << key;
}

TEST_F(Texts, CountsDoNotShrink) {
  EXPECT_GE(resource.size(), 502u);
  EXPECT_GE(catalogue.size(), 40u);
  size_t labels =
      std::count_if(resource.begin(), resource.end(), [](const auto& e) { return e.first.rfind("P_", 0) == 0; });
  EXPECT_GE(labels, 97u);  // 25 packages, 33 message, 22 library and 14 help languages, 3 families
}

TEST_F(Texts, EveryKeyTheCodeExpandsHasAText) {
  std::set<std::string> missing;
  int files = 0, keys = 0;
  for (const char* dir : {"lib", "setup", "rspsetup"}) {
    if (!fs::exists(sourceDir + "/" + dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(sourceDir + "/" + dir)) {
      std::string ext = f.path().extension();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      for (const std::string& s : literals(readFile(f.path()))) {
        if (!looksLikeKey(s) || runTimeKeys.count(s)) continue;
        ++keys;
        if (!textOf(s)) missing.insert(s + " (" + f.path().filename().string() + ")");
      }
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(keys, 0);
  EXPECT_EQ(missing, std::set<std::string>()) << "keys without a text in qz3inst.rcx or qz3inst.cat";
}

// The unattended installer prints its notices and goes on: none may ask for an answer, as the
// full-screen one's dialogs do. Its own keys and those of the services both programs share.
TEST_F(Texts, NoticesOfTheUnattendedInstallerAskNothing) {
  const std::regex asks("Choose (OK|Yes)|or (Cancel|No) to");
  std::set<std::string> asking;
  int keys = 0;
  for (const char* dir : {"rspsetup", "lib/core", "lib/system", "lib/config", "lib/control"}) {
    for (const auto& f : fs::recursive_directory_iterator(sourceDir + "/" + dir)) {
      std::string ext = f.path().extension();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      // The catalogue's table names every identifier, the full-screen installer's questions too.
      if (f.path().filename() == "catalogTable.cpp") continue;
      for (const std::string& s : literals(readFile(f.path()))) {
        const std::string* text = looksLikeKey(s) ? textOf(s) : nullptr;
        if (!text) continue;
        ++keys;
        if (std::regex_search(*text, asks)) asking.insert(s + " (" + f.path().filename().string() + ")");
      }
    }
  }
  EXPECT_GT(keys, 100);
  EXPECT_EQ(asking, std::set<std::string>());
  // The fenced user that is the owner: the warning says what happens; the question is the
  // full-screen dialog's own text.
  EXPECT_EQ(*textOf("QZI1750W"),
            "QZI1750W The fenced user is the instance owner. Fenced functions then run with all the rights of the "
            "owner and can change the instance. The owner's own account serves as the fenced user: no account is "
            "created for it.");
  EXPECT_EQ(*textOf("L_SHARED_OWNER_CHOICE"),
            "Choose OK to use the owner all the same, or Cancel to enter another user.");
}

// Each fault of an owner's group has its own message, which says that fault.
TEST_F(Texts, OwnerMessagesSayTheirFault) {
  // clang-format off
  const std::map<std::string, std::string> texts = {
      {"QZI1652E", "QZI1652E The user name is not valid. It must have at most 8 characters and no blanks or special "
                   "characters."},
      {"QZI1653E", "QZI1653E The group ID is taken: another group has it, on this system or among the new groups of "
                   "this installation, or this installation gives the group another ID already. Enter a free group "
                   "ID, or leave the group ID empty so that the installer chooses one."},
      {"QZI1663E", "QZI1663E The group ID is not valid: a new group needs a whole number greater than 99."},
      {"QZI1664E", "QZI1664E The group already exists and has another group ID. Enter its own group ID, or leave the "
                   "group ID empty."},
      {"QZI1665E", "QZI1665E The group name is not valid. It must have at most 8 characters and no blanks or special "
                   "characters."},
      {"QZI1666E", "QZI1666E The user already exists and belongs to another group. Enter the user's own group, or "
                   "another user name."},
  };
  // clang-format on
  for (const auto& [id, text] : texts) {
    EXPECT_TRUE(copied.count(id)) << id << " is not copied from the catalogue";
    ASSERT_NE(textOf(id), nullptr) << id;
    EXPECT_EQ(*textOf(id), text);
  }
}

// Install installs and adds, and removes nothing: its texts promise no removal. Taking back is
// Remove's alone, which takes back what a run made: its texts and the manual page say so.
TEST_F(Texts, InstallPromisesNoRemovalAndRemoveTakesBackARun) {
  const std::regex removal(R"([Rr]emov|[Uu]ninstall|[Dd]einstall)");
  auto promises = [&](const std::string& text) {
    std::string rest = std::regex_replace(text, std::regex("does not remove"), "");
    return std::regex_search(rest, removal);
  };
  for (const char* key : {"M_L_INSTALL", "M_L", "HELP_M_I", "HELP_MI", "MI_L_L", "MI_W"}) {
    ASSERT_TRUE(resource.count(key)) << key;
    EXPECT_FALSE(promises(resource.at(key))) << key << ": " << resource.at(key);
  }
  EXPECT_EQ(resource.at("M_L_INSTALL"),
            "Select QZ3 products to install, or add components, messages and documentation to installed ones.");
  // The menu under a dialog must not read as the window Install opens.
  EXPECT_EQ(resource.at("M_L_INSTALL").find(resource.at("MI_W")), std::string::npos);
  for (const char* key : {"M_L_REMOVE", "HELP_M", "HELP_M_R", "HELP_REMOVE"}) {
    ASSERT_TRUE(resource.count(key)) << key;
    EXPECT_TRUE(std::regex_search(resource.at(key), std::regex("[Tt]akes? back")))
        << key << ": " << resource.at(key);
  }
  const std::string page = readFile(sourceDir + "/docs/man/qz3setup.8");
  EXPECT_EQ(page.find("It does not remove products"), std::string::npos);
  EXPECT_NE(page.find("/var/lib/qz3/receipts"), std::string::npos);
}

TEST_F(Texts, KeyScanSeesLiteralsOnly) {
  const std::string code =
      "// \"L_IN_COMMENT\"\n/* \"L_IN_BLOCK\" */ f(\"L_OK\", 'x', '\"', \"a\\\"b\");\n"
      "g(R\"(L_RAW)\"); h(\"QZ3_HASH_JOIN\", \"QZI1052E\", \"L_WAIT\");";
  std::vector<std::string> got = literals(code), keys;
  for (const std::string& s : got)
    if (looksLikeKey(s)) keys.push_back(s);
  EXPECT_EQ(keys, (std::vector<std::string>{"L_OK", "L_RAW", "QZI1052E", "L_WAIT"}));
  EXPECT_NE(std::find(got.begin(), got.end(), "a\\\"b"), got.end());
}

}  // namespace
