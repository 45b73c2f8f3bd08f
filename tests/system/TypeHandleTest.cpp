// The owners of descriptors and streams close what they hold exactly once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "system/TypeHandle.h"

namespace {

// F_GETFD only reads the descriptor's flags, and fails when the number is not open.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

}  // namespace

TEST(TypeHandle, DescriptorClosesOnScopeResetAndMoveButNotAfterRelease) {
  int raw = -1;
  {
    TypeDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // The bare number is kept because the owner is gone by the time it is checked.
    raw = fd.get();
    ASSERT_TRUE(fd);
    EXPECT_TRUE(isOpen(raw));
  }
  EXPECT_FALSE(isOpen(raw));

  TypeDescriptor a(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  int first = a.get();
  TypeDescriptor b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), first);
  // The argument is opened while b still holds the first descriptor, so the new one gets a
  // different number.
  b.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(isOpen(first) && first != b.get());
  // After release the caller owns the descriptor, hence the explicit close below.
  int kept = b.release();
  EXPECT_FALSE(b);
  EXPECT_TRUE(isOpen(kept));
  ::close(kept);
  TypeDescriptor none;
  EXPECT_EQ(none.get(), -1);
}

TEST(TypeHandle, FileClosesItsStream) {
  int raw = -1;
  {
    TypeFile file(std::fopen("/dev/null", "re"));
    ASSERT_TRUE(file);
    raw = ::fileno(file.get());
  }
  EXPECT_FALSE(isOpen(raw));
}
