// The owner collision rule that both installers apply: its rows and what it answers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "control/QZ3IControl.h"

namespace {

using C = QZ3IControl;
using I = QZ3IInstance;

}  // namespace

TEST(ownerCollision, RowsAndTellingRows) {
  ASSERT_EQ(C::ownerCollisionRows, 4);
  const TypeOwnerCollision* rows = C::ownerCollision;
  EXPECT_EQ(rows[0].type, I::INSTANCE_ADMIN_SERVER);
  EXPECT_EQ(rows[0].others[0], I::INSTANCE_DATABASE);
  EXPECT_EQ(rows[0].others[1], I::INSTANCE_FENCED);
  EXPECT_EQ(rows[0].others[2], 0);
  EXPECT_EQ(rows[1].type, I::INSTANCE_LINK_FILE_MANAGER);
  EXPECT_EQ(rows[1].others[2], I::INSTANCE_ADMIN_SERVER);
  EXPECT_EQ(rows[3].type, I::INSTANCE_GV_SERVER_USE);
  // The fenced user and the instance owner have no row: the fenced user may share the owner's
  // account when told so, which its own dialog and keyword ask for.
  for (int i = 0; i < C::ownerCollisionRows; ++i) {
    EXPECT_NE(rows[i].type, I::INSTANCE_FENCED);
    EXPECT_NE(rows[i].type, I::INSTANCE_DATABASE);
    for (TypeInstance other : rows[i].others) EXPECT_NE(other, rows[i].type) << "an object against itself";
  }
}

TEST(ownerCollision, CollidesWithTheOwnersOfItsRowOnly) {
  std::map<TypeInstance, std::string> owners{{I::INSTANCE_DATABASE, "qz3inst1"},
                                             {I::INSTANCE_FENCED, "qz3fenc1"},
                                             {I::INSTANCE_ADMIN_SERVER, "qz3as"},
                                             {I::INSTANCE_LINK_FILE_MANAGER, "rvkt"}};
  auto ownerOf = [&owners](TypeInstance t) { return TypeVString(owners[t].c_str()); };
  struct Case {
    TypeInstance type;
    const char* name;
    int collides;
    // clang-format off
  } cases[] = {
      {I::INSTANCE_ADMIN_SERVER, "qz3inst1", 1},       {I::INSTANCE_ADMIN_SERVER, "qz3fenc1", 1},
      {I::INSTANCE_ADMIN_SERVER, "rvkt", 0},           {I::INSTANCE_ADMIN_SERVER, "qz3as", 0},
      {I::INSTANCE_LINK_FILE_MANAGER, "qz3as", 1},     {I::INSTANCE_LINK_FILE_MANAGER, "qz3fenc1", 1},
      {I::INSTANCE_LINK_FILE_MANAGER, "qz3inst1", 1},  {I::INSTANCE_FENCED, "qz3inst1", 0},
      {I::INSTANCE_DATABASE, "qz3as", 0},              {I::INSTANCE_GV_AGENT, "qz3as", 1},
      {I::INSTANCE_GV_AGENT, "qz3inst1", 0},           {I::INSTANCE_GV_SERVER_USE, "rvkt", 1},
      {I::INSTANCE_ADMIN_SERVER, "QZ3INST1", 0},  // names are compared as they are
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(C::CollidesWithOwner(c.type, TypeVString(c.name), ownerOf), c.collides) << c.type << " " << c.name;
  // An object not chosen yet has no owner name: an empty name never collides.
  owners[I::INSTANCE_DATABASE] = "";
  EXPECT_EQ(C::CollidesWithOwner(I::INSTANCE_ADMIN_SERVER, TypeVString(""), ownerOf), 0);
}
