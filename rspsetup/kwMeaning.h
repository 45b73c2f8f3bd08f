// What each response keyword sets and which product it needs, by response code: the manual
// page qz3inst.rsp(5) prints it beside the keyword table's forms and rules.
#pragma once

#include "core/QZ3ITypes.h"

struct TypeKeywordMeaning {
  TypeResponseCode first;  // the codes of the response table that the row covers
  TypeResponseCode last;
  const char* meaning;  // "%s" stands for the keyword's base name
  const char* needs;    // the products it takes effect with; empty: any
};

extern const TypeKeywordMeaning kwMeaning[];
extern const int kwMeaningSize;
