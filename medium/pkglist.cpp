// Prints, for every package that exists on Linux, its code, a tab and its file name.
#include <cstdio>

#include "define/QZ3IDefinition.h"

int main() {
  QZ3IDefinition::SetPlatform(128);
  for (TypePackageCode code = QZ3IDefinition::GetPackageNext(0); code != 0;
       code = QZ3IDefinition::GetPackageNext(code)) {
    const char* name = QZ3IDefinition::GetPackageName(code);
    if (*name) std::printf("%d\t%s\n", code, name);
  }
  return 0;
}
