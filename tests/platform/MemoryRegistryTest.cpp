/*
 * Checks the in-memory registry: keys and value names match without regard to case, and leading,
 * trailing or doubled backslashes are ignored. Each root is kept apart, and deleting a key removes
 * its whole subtree but not a sibling whose name starts the same way.
 */
#include "platform/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace vx::platform {
namespace {

TEST(MemoryRegistry, KeysAndValueNamesIgnoreCaseAndStraySeparators) {
    MemoryRegistry reg;
    ASSERT_TRUE(reg.writeString(RegistryRoot::LocalMachine, "\\SOFTWARE\\Game\\", "InstallPath",
                                "C:\\Games"));
    EXPECT_TRUE(reg.keyExists(RegistryRoot::LocalMachine, "software\\game"));
    // Writing a nested key makes its parent exist as a key too.
    EXPECT_TRUE(reg.keyExists(RegistryRoot::LocalMachine, "SOFTWARE"));
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, "Software\\\\GAME", "installpath"),
              "C:\\Games");
    // The same path under another root is a different key.
    EXPECT_FALSE(reg.keyExists(RegistryRoot::CurrentUser, "software\\game"));
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, "software\\game", "Other"), std::nullopt);
}

TEST(MemoryRegistry, DeletingAKeyRemovesItsSubtree) {
    MemoryRegistry reg;
    reg.writeString(RegistryRoot::ClassesRoot, "a\\b\\c", "v", "1");
    reg.writeString(RegistryRoot::ClassesRoot, "a\\bb", "v", "2");
    // Key a holds two children, b and bb.
    EXPECT_EQ(reg.subKeys(RegistryRoot::ClassesRoot, "a").size(), 2u);
    EXPECT_TRUE(reg.deleteKey(RegistryRoot::ClassesRoot, "A\\B"));
    EXPECT_FALSE(reg.keyExists(RegistryRoot::ClassesRoot, "a\\b\\c"));
    // bb begins with b but is a sibling, so deleting A\B must leave it.
    EXPECT_TRUE(reg.keyExists(RegistryRoot::ClassesRoot, "a\\bb"));
    EXPECT_TRUE(reg.deleteValue(RegistryRoot::ClassesRoot, "a\\bb", "V"));
    // The value is gone after the first delete, so a second delete of it reports false.
    EXPECT_FALSE(reg.deleteValue(RegistryRoot::ClassesRoot, "a\\bb", "v"));
}

}  // namespace
}  // namespace vx::platform
