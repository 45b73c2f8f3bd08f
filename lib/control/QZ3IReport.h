// The texts of the summary and status reports: indented lines, and two-column lines whose
// value ends at column 66.
#pragma once

#include "core/QZ3ITypes.h"
#include "core/TypeVString.h"
#include "define/QZ3IDefinition.h"

class QZ3IReport : public QZ3IDefinition {
 public:
  static constexpr int lineEnd = 66;  // the column at which a value ends

  QZ3IReport() = default;

  void Clear();
  void Indent();
  void Unindent();
  void Add(const char* key);
  void Add(const char* label, const char* value);
  // The line that reports the task by its status; the second form with the task's label.
  void Add(TypeTaskID task, const char* label);
  void Add(TypeTaskID task);
  char* Show();

 private:
  TypeVString text;
  int indentation = 0;
};
