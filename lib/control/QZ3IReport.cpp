// The report texts (see QZ3IReport.h).
#include "control/QZ3IReport.h"

#include <string>

#include "core/QZ3ITrace.h"
#include "define/QZ3ITask.h"

namespace {

// The longest leading part of `label` that takes at most `columns` screen columns, never
// ending inside a multi-byte character, padded with spaces to exactly `columns`.
std::string cut(const std::string& label, int columns) {
  TypeLocale locale = QZ3IMessage::GetLocaleType();
  size_t bytes = 0;
  int width = 0;
  // A multi-byte character counts as two columns and a single byte as one. The loop stops before a
  // character that would pass `columns`, and before one whose trail bytes run past the end of the
  // label.
  while (bytes < label.size()) {
    int trail = TypeVString::TrailBytes(locale, static_cast<unsigned char>(label[bytes]));
    int charWidth = trail < 0 ? 1 : 2;
    size_t charBytes = trail < 0 ? 1 : 1 + static_cast<size_t>(trail);
    if (width + charWidth > columns || bytes + charBytes > label.size()) break;
    bytes += charBytes;
    width += charWidth;
  }
  std::string part = label.substr(0, bytes);
  // The gap may come from a wide character that did not fit: with 5 columns and three such
  // characters, two take 4 columns and one space fills the fifth.
  if (width < columns) part.append(static_cast<size_t>(columns - width), ' ');
  return part;
}

}  // namespace

// The indentation goes back to 0 too, so unpaired Indent calls do not carry over into the next
// report.
void QZ3IReport::Clear() {
  QZ3ITrace::Scope scope("QZ3IReport::Clear()");
  text = "";
  indentation = 0;
}

void QZ3IReport::Indent() { indentation += 2; }

// Nothing stops this below 0. The Add methods then use a margin of 0, but the next Indent counts
// up from the negative value.
void QZ3IReport::Unindent() { indentation -= 2; }

void QZ3IReport::Add(const char* key) {
  QZ3ITrace::Scope scope("QZ3IReport::Add()");
  std::string line(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
  line += LookupString(key);
  // A looked-up text may bring its own line end, which is not doubled; an empty one still gives a
  // line.
  if (line.empty() || line.back() != '\n') line += '\n';
  text += line.c_str();
}

void QZ3IReport::Add(const char* label, const char* value) {
  QZ3ITrace::Scope scope("QZ3IReport::Add(,)");
  TypeVString left = LookupString(label);
  TypeVString right = LookupString(value);
  int margin = indentation > 0 ? indentation : 0;
  int w = lineEnd - margin;
  int a = left.NLStrlen();
  int b = right.NLStrlen();
  std::string line(static_cast<size_t>(margin), ' ');
  // Label, padding, one space and value fill the line exactly. With margin 2, label 10 and value
  // 7, w is 64 and the padding 46, so 2 + 10 + 46 + 1 + 7 = 66.
  if (a + b < w) {
    line += left.Str();
    line.append(static_cast<size_t>(w - a - b - 1), ' ');
  } else {
    // With w 64 and a value of 7, the label keeps 53 columns: 2 + 53 + 3 + 1 + 7 = 66. The value
    // is never cut, so one too long for the line leaves no label and runs past the end column.
    int room = w - b - 3 - 1;  // what is left for the label beside "...", a space and the value
    line += cut(left.Str(), room > 0 ? room : 0);
    line += "...";
  }
  line += ' ';
  line += right.Str();
  line += '\n';
  text += line.c_str();
}

void QZ3IReport::Add(TypeTaskID task, const char* label) {
  QZ3ITrace::Scope scope("QZ3IReport::Add(TypeTaskID,)");
  QZ3ITrace::Integer("task", task);
  TypeStatus status = GetTaskStatus(task);
  QZ3ITrace::Integer("status", status);
  TypeVString value;
  switch (status) {
    case TaskStatus::Done: value = "L_STATUS_SUCCESS"; break;
    case TaskStatus::Undo: value = "L_STATUS_CLEANUP"; break;
    case TaskStatus::Cancelled: value = "L_STATUS_CANCEL"; break;
    case TaskStatus::Failed: value = "L_STATUS_FAILURE"; break;
    case TaskStatus::Run:
    case TaskStatus::Remove: {
      TypePanelID item = GetReference(task);
      TypeStyle style = GetStyle(item);
      if (style < 0) style = -style;  // a disabled item reports as its enabled form
      if (style == STYLE_CHECK_BOX || style == STYLE_RADIO_BOX) {
        Add(label);
        return;
      }
      // Whether a password was given does show: eight asterisks for a non-empty one, nothing for
      // an empty one.
      if (style == STYLE_MASKED_INPUT_BOX) {
        // A password never shows, not even its length.
        value = *GetValue(item) ? "********" : "";
      } else if (style == STYLE_INPUT_BOX) {
        value = GetValue(item);
      } else {
        return;
      }
      break;
    }
    // Other statuses add no line, such as Undone, which QZ3ITaskRunner gives to hidden tasks.
    default: return;
  }
  Add(label, value.Print());
}

void QZ3IReport::Add(TypeTaskID task) {
  TypeVString label = GetTaskLabel(task);
  Add(task, label.Print());
}

char* QZ3IReport::Show() { return text.Print(); }
