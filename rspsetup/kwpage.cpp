// Prints the page of response keywords (docs/keywords.md) from the keyword table itself, or with
// --man the manual page qz3inst.rsp(5) (docs/man/qz3inst.rsp.5), whose keyword section adds what
// each keyword sets and which product it needs.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/QZ3IFormatter.h"
#include "define/QZ3IDefinition.h"
#include "define/QZ3IPlatform.h"
#include "rspsetup/kwMeaning.h"
#include "rspsetup/keyword.h"

namespace {

// The character sets and the yes/no rule that rules spell out, as the page abbreviates them.
struct Abbreviation {
  // Each name printed here is explained by hand in the introductions of both pages, so a new
  // abbreviation needs an entry in the Markdown text and in the manual text as well.
  const char* name;
  // The match is byte for byte, including the quotes around a character set and the double and
  // trailing blanks of BOOL. A rule that lists the same characters in another order is printed in
  // full.
  const char* text;
};
// No text here contains another one, because each character set is closed by quotes at both ends.
// The order of the rows therefore does not affect the result.
constexpr Abbreviation abbreviations[] = {
    {"NAMECHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#$_'"},
    {"NAMESTART", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ@#$'"},
    {"ACCTCHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_'"},
    {"TPCHARS", "'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#$.'"},
    {"BOOL", "BLANK  0 1 YES NO ON OFF Y N TRUE FALSE T F "},
};

// A rule as a code span, with the abbreviations put back; a rule that is all one
// abbreviation stands alone.
std::string Rule(const char* rule) {
  // A keyword without excluded values has a null rule and gets an empty cell. For the main rule
  // the callers test null themselves and print "any value".
  if (rule == nullptr) return "";
  std::string text = rule;
  for (const Abbreviation& a : abbreviations) {
    // The bare name goes out without backquotes. ManRule() depends on this, as it strips the first
    // and last character only when the text begins with a backquote.
    if (text == a.text) return a.name;
    // Every occurrence is replaced, quotes included, so a rule with both name sets comes out as
    // S(1,8,NAMECHARS,NAMESTART). The search restarts from the beginning each time and still ends,
    // because no abbreviation's name contains the text it stands for.
    for (std::size_t at; (at = text.find(a.text)) != std::string::npos;) text.replace(at, std::string(a.text).size(), a.name);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "`" + text + "`";
}

// The names a keyword may be written as, in the order of its form fields.
std::vector<std::string> FormNames(const TypeKeywordEntry& e) {
  std::vector<std::string> names;
  // These prefixes repeat the list in keyword::setName(), which decides what a response file may
  // really use. A prefix added in one place must be added in the other, or the pages would promise
  // forms that are refused or hide forms that work.
  const struct {
    std::uint16_t allowed;
    const char* prefix;
  } forms[] = {{e.plain, ""}, {e.qz3Prefix, "QZ3."}, {e.adminPrefix, "ADMIN."}, {e.rvktPrefix, "RVKT."},
               {e.ctlsrvPrefix, "CTLSRV."}};
  // An entry with all its form fields zero yields an empty list, and both pages have a sentence
  // for that case.
  for (const auto& form : forms)
    if (form.allowed != 0) names.push_back(std::string(form.prefix) + e.name);
  return names;
}

// The ways a keyword may be written, each as a code span.
std::string Forms(const TypeKeywordEntry& e) {
  std::string forms;
  // Only the names after the first get a comma, so two forms of X read `X`, `QZ3.X`.
  for (const std::string& name : FormNames(e)) forms += (forms.empty() ? "`" : ", `") + name + "`";
  return forms.empty() ? "none: not accepted" : forms;
}

// These are declared ahead so that main() can call them; the unnamed namespace reopened below
// main() is the same one within this source file.
void PrintMarkdown();
void PrintManual();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--man") == 0) {
    PrintManual();
    return 0;
  }
  // Any other argument gives the usage text on stderr and exit code 2, with nothing on stdout, so
  // a redirected page never contains the message.
  if (argc != 1) {
    std::fprintf(stderr, "usage: qz3kwpage [--man]\n");
    return 2;
  }
  PrintMarkdown();
  return 0;
}

namespace {

void PrintMarkdown() {
  // This text is itself the printf format, so a percent sign added to it must be doubled. It ends
  // with the header of the keyword table, and the rows have to follow directly, since a blank line
  // would end the table in Markdown.
  std::printf(
      "# Response keywords\n"
      "\n"
      "Every keyword that `qz3rspsetup` reads from \"/tmp/.qz3inst.rsp\" on Linux, in the order of the\n"
      "keyword table (`lib/define/kwTable.cpp`). This page is printed from that table by `build/bin/qz3kwpage`\n"
      "(`build/bin/qz3kwpage > docs/keywords.md`), and a test fails when the two differ.\n"
      "\n"
      "A line reads `KEYWORD = value`. Names ignore letter case; leading and trailing blanks of the value\n"
      "go; a line whose first character is `#` or `*` is a comment, and `##` or `**` starts a comment\n"
      "anywhere in a line. A later line of the same keyword replaces an earlier one, except for the\n"
      "keywords marked several. A keyword written in a form that is not listed is unrecognised\n"
      "(\"QZI1262E\"); a value that breaks the rule is invalid (\"QZI1261E\", followed by what the rule\n"
      "accepts, as \"Accepted: a whole number from 1024 to 65535.\"). Either ends the run before anything\n"
      "changes. qz3setup's dialogs hold what is typed into them to the rules of the keywords that record it.\n"
      "\n"
      "A value is accepted when it satisfies one of the rule's alternatives and none of the excluded\n"
      "ones, and when it holds no quote, double quote, backquote, backslash, dollar sign, semicolon,\n"
      "ampersand, vertical bar, angle bracket or line end (values reach command lines unquoted; a hash\n"
      "that `H()` accepts keeps its dollar signs, as it reaches no command line):\n"
      "\n"
      "| Alternative | Accepts |\n"
      "|---|---|\n"
      "| `I(lo,hi)` | a whole decimal integer from lo to hi |\n"
      "| `F(lo,hi)` | a real number from lo to hi (`4.5`, `1e-10`) |\n"
      "| `R(lo,hi,'sep')` | two integers a and b, separated by a character of sep, lo <= a <= b <= hi |\n"
      "| `S(min,max,'chars','first')` | a text of min to max bytes, its first character in first (else in chars), the others in chars; a set beginning with `!` lists forbidden characters |\n"
      "| `L(min,max,'seps',rules)` | a list of min to max elements split at the characters of seps, each satisfying rules |\n"
      "| `P()` | an existing readable file; a relative name is taken from the response file's directory |\n"
      "| `H()` | a whole crypt(3) password hash (`$y$...`, `$6$...`) of a method that this system's libcrypt knows, enables and holds strong enough (DES, MD5 and other legacy forms are refused) |\n"
      "| a word | that word, ignoring letter case, and then taken as written here (`yes` is `YES`); `*` stands for any text, `**` for one asterisk |\n"
      "\n"
      "The value `BLANK` clears a setting. Abbreviations: NAMECHARS is letters, digits, `@`, `#`, `$` and `_`;\n"
      "NAMESTART letters, `@`, `#` and `$`; ACCTCHARS letters, digits and `_`; TPCHARS letters, digits,\n"
      "`@`, `#`, `$` and `.`; BOOL is `BLANK 0 1 YES NO ON OFF Y N TRUE FALSE T F`.\n"
      "\n"
      "| Keyword | Written as | Rule | Excluded |\n"
      "|---|---|---|---|\n");
  for (int i = 0; i < kwTableSize; ++i) {
    const TypeKeywordEntry& e = kwTable[i];
    // keyword::setName() skips the same entries, so a keyword left out here is also one that a
    // response file cannot name on Linux.
    if ((e.platform & Platform::Linux) == 0) continue;
    // The four cells match the header printed above. The temporary strings behind the c_str()
    // calls live until the whole printf call is over, so their pointers stay valid for it.
    std::printf("| `%s`%s | %s | %s | %s |\n", e.name, e.multiple ? " (several)" : "", Forms(e).c_str(),
                e.rules ? Rule(e.rules).c_str() : "any value", Rule(e.excludeRules).c_str());
  }
}

// Text for roff: backslashes escaped, and a line that would begin with a control character
// guarded.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // An escaped hyphen is set as a plain minus sign, so names and options copied from the page
    // still work. Text must pass through here only once: "a-b" becomes "a\-b", and a second pass
    // would escape the new backslash as well.
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // Only the start of the text is guarded, so callers pass one output line at a time. ".x" becomes
  // "\&.x", where \& prints nothing but keeps the dot from being read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A rule as the page writes it: abbreviations put back, no code span.
std::string ManRule(const char* rule) {
  std::string text = Rule(rule);
  // Removes the backquotes that Rule() puts around a text. A rule that is one whole abbreviation
  // comes without them and is left as it is.
  if (text.size() >= 2 && text.front() == '`') text = text.substr(1, text.size() - 2);
  // Each pass removes one blank, so a run of three shrinks to one in two passes. This has to
  // follow Rule(), because BOOL is recognised by its double blank.
  for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return Roff(text);
}

// What the name `name` sets through the response table, and what it needs; or why it is refused.
std::string Meaning(const TypeKeywordEntry& e, const std::string& name) {
  // The look-up gets the name in upper case, whereas the page prints it in the spelling of the
  // keyword table.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const TypeResponseCode code = QZ3IDefinition::GetResponseCode(upper.c_str());
  // Code 0 skips the search altogether. The text is filled with the base name and not with the
  // prefixed one, so the form QZ3.X of a configuration parameter reads "using X", as the command
  // expects it.
  for (int i = 0; code != 0 && i < kwMeaningSize; ++i)
    if (kwMeaning[i].first <= code && code <= kwMeaning[i].last)
      return QZ3IFormatter::Format(kwMeaning[i].meaning, {e.name, e.name}) +
             (*kwMeaning[i].needs ? std::string(". Needs ") + kwMeaning[i].needs : "") + ".";
  // Reached for code 0 and for a code that no row of kwMeaning covers. The form exists in the
  // keyword table, yet there is no meaning to print for it.
  return "read, but then refused as unrecognised (\"QZI1262E\"): nothing takes it.";
}

// The page around the keyword section.
constexpr const char* manHead = R"roff(.TH QZ3INST.RSP 5 "" "QZ3 6.1" "QZ3 installer"
.nh
.ad l
.\" Printed from the keyword table by qz3kwpage --man; a test keeps the two alike.
.SH NAME
qz3inst.rsp \- response file of the QZ3 unattended installer
.SH SYNOPSIS
.B /tmp/.qz3inst.rsp
.br
.I FILE
.SH DESCRIPTION
.BR qz3rspsetup (8)
takes every answer of an installation from this file,
.I /tmp/.qz3inst.rsp
or the
.I FILE
named on its command line, which must be a regular file owned by root and writable by nobody
else, never a symbolic link (mode 0600: it holds passwords).
.BR qz3rspcheck (8)
reads it in the same way and reports what is wrong with it and what it would do.
.PP
A line reads
.IR KEYWORD " = " value .
Names ignore letter case; leading and trailing blanks of the value go, and an empty value
counts as none.
A line whose first character other than a blank is
.B #
or
.B *
is a comment, and
.B ##
or
.B **
starts a comment anywhere in a line.
A later line of the same keyword replaces an earlier one, except for the keywords marked
several.
A line longer than 1023 bytes is read as several lines.
.PP
A keyword written in a form that is not listed is unrecognised ("QZI1262E"); a value that
breaks its rule is invalid ("QZI1261E", followed by what the rule accepts); so is a COMP
value that names no component.
Any of them ends the run before anything changes, and every such line is reported with its
number.
.PP
An owner's password is given in clear
.RB ( QZ3.PASSWORD ", " UDF.PASSWORD ", " ADMIN.PASSWORD )
or, so that none travels in clear, as its crypt(3) hash
.RB ( QZ3.PASSWORD_HASH ", " UDF.PASSWORD_HASH ", " ADMIN.PASSWORD_HASH ,
rule
.BR H() ).
A new account gets the hash as it stands, and no default password then; an existing account
keeps its own password either way.
A file that gives one owner both its password and its hash is refused with both lines
("QZI1261E").
Neither is ever logged, traced, shown or recorded.
.PP
Across keywords: QZ3.DIR_OBJ_NAME and QZ3.DIR_PATH_NAME together hold fewer than 256
bytes; QZ3.FCM_NUM_RQB is at least QZ3.FCM_NUM_ANCHORS and QZ3.FCM_NUM_CONNECT;
QZ3.MAXAGENTS is at least each of QZ3.MAXCAGENTS, QZ3.MAXDARI, QZ3.MAX_COORDAGENTS,
QZ3.NUM_INITAGENTS and QZ3.NUM_POOLAGENTS, and, unless QZ3.MAX_COORDAGENTS is \-1, at least
QZ3.MAX_COORDAGENTS and QZ3.NUM_INITAGENTS together; QZ3.MAXCAGENTS and QZ3.MAXDARI do not
exceed QZ3.MAX_COORDAGENTS (which, when \-1, stands for QZ3.MAXAGENTS less
QZ3.NUM_INITAGENTS).
Keywords that break one of these are invalid.
.SS Value rules
A value is accepted when it satisfies one of its rule's alternatives and none of the
excluded ones, and when it holds no quote, double quote, backquote, backslash, dollar sign,
semicolon, ampersand, vertical bar, angle bracket or line end (values reach command lines
unquoted; a hash that H() accepts keeps its dollar signs, as it reaches no command line).
.TP
.BI I( lo , hi )
a whole decimal integer from
.I lo
to
.IR hi .
.TP
.BI F( lo , hi )
a real number from
.I lo
to
.I hi
(4.5, 1e\-10).
.TP
.BI R( lo , hi , \(aqsep\(aq )
two integers
.I a
and
.IR b ,
separated by a character of
.IR sep ,
with
.IR lo " <= " a " <= " b " <= " hi .
.TP
.BI S( min , max , \(aqchars\(aq , \(aqfirst\(aq )
a text of
.I min
to
.I max
bytes, its first character in
.I first
(else in
.IR chars ),
the others in
.IR chars ;
a set that begins with
.B !
lists forbidden characters.
.TP
.BI L( min , max , \(aqseps\(aq , rules )
a list of
.I min
to
.I max
elements split at the characters of
.IR seps ,
each satisfying
.IR rules .
.TP
.B P()
an existing readable file; a relative name is taken from the response file's directory.
.TP
.B H()
a whole crypt(3) password hash ($y$..., $6$...) of a method that this system's libcrypt
knows, enables and holds strong enough (DES, MD5 and other legacy forms are refused).
.TP
a word
that word, ignoring letter case, and then taken as the rule writes it (yes is YES);
.B *
stands for any text,
.B **
for one asterisk.
.PP
The value BLANK clears a setting.
Abbreviations: NAMECHARS is letters, digits, @, #, $ and _; NAMESTART letters, @, # and $;
ACCTCHARS letters, digits and _; TPCHARS letters, digits, @, #, $ and .; BOOL is
BLANK 0 1 YES NO ON OFF Y N TRUE FALSE T F.
.SH KEYWORDS
Every keyword of the keyword table on Linux, in its order: its rule, then each name it may
be written as, with what that name sets and the products it takes effect with.
A server product is one that brings the server run-time, whose package carries the instance
tools: SERVER_DESKTOP, SERVER_TEAM, SERVER_SITE or SERVER_CLUSTER.
Settings of the instance, the administration server and the registry are made after the
packages are installed, with the owner's rights where they belong to an owner.
)roff";
// In a raw string the backslashes reach roff as typed, so escapes are written once here and not
// doubled. The text starts right after the opening parenthesis because roff recognises a request
// only when its dot is the first character of a line.
constexpr const char* manTail = R"roff(.SH FILES
.TP
.I /tmp/.qz3inst.rsp
the response file; owner root, mode 0600.
Removed at the end of a run that changed the system; kept by one that changed nothing.
.TP
.I FILE
a response file named on the command line, held to the same rules; never removed.
.TP
.I /tmp/qz3setup.log
the installation log, which quotes every refused line.
.SH ENVIRONMENT
.TP
.B QZ3IDEFPWD
the password given to every new owner for whom the file gives none; when unset or empty,
each run draws one of 14 characters from the kernel's random source and never shows, logs
or traces it.
.PP
The other settings are those of
.BR qz3rspsetup (8).
.SH EXAMPLES
A team server: an instance with TCP/IP, its fenced user and the administration server
(samples/server-team.rsp on the installer's source tree, with the passwords to change):
.PP
.RS
.nf
PROD = SERVER_TEAM
QZ3.USER_NAME      = qz3inst1
QZ3.GROUP_NAME     = qz3iadm1
QZ3.HOME_DIRECTORY = /home/qz3inst1
QZ3.PASSWORD       = ChangeMe01      ## change it
QZ3.AUTHENTICATION = SERVER
QZ3.SAMPLE         = YES
QZ3.SVCENAME       = qz3c_inst1
QZ3.PORT_NUMBER    = 50010
UDF.USER_NAME      = qz3fenc1
UDF.GROUP_NAME     = qz3fadm1
UDF.HOME_DIRECTORY = /home/qz3fenc1
ADMIN.USER_NAME    = qz3as1
ADMIN.GROUP_NAME   = qz3asgrp
.fi
.RE
.PP
A client with two components:
.PP
.RS
.nf
PROD = CLIENT_RUNTIME
PROD = CLIENT_ADMIN
COMP = QZ3_SAMPLE_APPLICATIONS
COMP = QZ3_PRODUCT_MESSAGES_GERMAN_ISO
.fi
.RE
.PP
Put in place and checked before the installation:
.PP
.RS
.nf
install \-m 0600 server\-team.rsp /tmp/.qz3inst.rsp
qz3rspcheck && cd MEDIUM/install && ./qz3rspsetup
.fi
.RE
.SH NOTES
On Linux the link-file manager's owner (RVKT.*) and the query governor's user (XGV.*) cannot
be named in a response file: their keywords have no accepted form; set them up with
.BR qz3setup (8).
.SH SEE ALSO
.BR qz3rspsetup (8),
.BR qz3rspcheck (8),
.BR qz3setup (8)
)roff";

void PrintManual() {
  // fputs writes the text as it stands, so percent signs need no doubling here, unlike in
  // PrintMarkdown(). The head ends with a line end, which puts the first .TP at the start of a
  // line.
  std::fputs(manHead, stdout);
  for (int i = 0; i < kwTableSize; ++i) {
    const TypeKeywordEntry& e = kwTable[i];
    if ((e.platform & 128) == 0) continue;
    // .TP takes the following line as the item's tag, so the name and its "(several)" mark must
    // share that line. The font changes around the mark stay outside Roff(), which would otherwise
    // print their backslashes.
    std::printf(".TP\n.B %s%s\n", Roff(e.name).c_str(), e.multiple ? " \\fR(several)\\fP" : "");
    // The line is put together by several printf calls and gets its full stop and line end last. A
    // keyword with both parts reads "Rule: ...; excluded: ....", and one without exclusions ends
    // after the rule.
    std::printf("Rule: %s", e.rules ? ManRule(e.rules).c_str() : "any value");
    if (e.excludeRules) std::printf("; excluded: %s", ManRule(e.excludeRules).c_str());
    std::printf(".\n");
    const std::vector<std::string> names = FormNames(e);
    // This agrees with keyword::setName(), which finds no entry when every form field is zero and
    // leaves the keyword unknown.
    if (names.empty()) std::printf("No form is accepted on Linux: a line naming it is refused (\"QZI1262E\").\n");
    // Each form is looked up on its own because the prefix may change the response code: the same
    // base name can set one thing for the instance and another for the administration server.
    // Meaning() returns plain text, so it is escaped here, once, while the bold markup around the
    // name is not.
    for (const std::string& name : names)
      std::printf(".br\n\\fB%s\\fP: %s\n", Roff(name).c_str(), Roff(Meaning(e, name)).c_str());
  }
  // The tail opens with a section heading, which closes the list of keywords; the line end after
  // the last item is what lets roff see that heading as a request.
  std::fputs(manTail, stdout);
}

}  // namespace
