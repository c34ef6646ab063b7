/*
 * Follows the token file through writing, reading and removal in a temporary data home, then tests
 * the comparison of tokens by itself.
 */
#include "common/console_link/close_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/db/testing/temp_folder.h"

namespace zeb {
namespace {

TEST(CloseTokenTest, OnlyThisUserCanReadTheFile) {
  testing::TempFolder folder;
  DataHome home(folder.path());
  std::filesystem::create_directories(home.conf());
  const CloseToken written{"http://127.0.0.1:8765", NewCloseToken()};
  WriteCloseToken(home, written);
  struct stat st {};
  ASSERT_EQ(::stat(CloseTokenPath(home).c_str(), &st), 0);
  // The mask leaves the permission bits and drops the file type; 0600 is read and write for the
  // owner and nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const auto read = ReadCloseToken(home);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->address, written.address);
  EXPECT_EQ(read->token, written.token);
  EXPECT_EQ(read->token.size(), 64u);
  EXPECT_NE(NewCloseToken(), written.token);

  RemoveCloseToken(home);
  EXPECT_FALSE(ReadCloseToken(home));
  // Counts whatever is left in the folder, so a temporary file that was not renamed would be found
  // as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.conf()), {}), 0) << "no temporary left";
}

TEST(CloseTokenTest, Matches) {
  const std::string token(64, 'a');
  EXPECT_TRUE(CloseTokenMatches(token, token));
  EXPECT_FALSE(CloseTokenMatches(token, std::string(63, 'a')));
  // Equal in length and different only in the last character, so this one gets past the length
  // check to the comparison of the bytes.
  EXPECT_FALSE(CloseTokenMatches(token, std::string(63, 'a') + "b"));
  EXPECT_FALSE(CloseTokenMatches("", "")) << "no token: nobody matches";
}

}  // namespace
}  // namespace zeb
