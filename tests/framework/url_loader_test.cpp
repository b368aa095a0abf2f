// The engine's URL loader: which URLs name local files, loading them, and failing clearly for
// everything else.
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/url_loader.h"
#include "support/temp_folder.h"

namespace vesk::testing {
namespace {

struct PathCase {
  const char* url;
  // An empty optional means the URL must not be taken for a local file.
  std::optional<std::string> path;
};
// Readable test names in CTest.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.url; }

class UrlPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(UrlPathTest, LocalPathOfAFileUrl) {
  const std::optional<std::filesystem::path> path = engine::UrlLoader::LocalPathOf(GetParam().url);
  // Stops the test unless both sides have a path or both lack one, so the comparison below can
  // dereference the expected path.
  ASSERT_EQ(path.has_value(), GetParam().path.has_value()) << GetParam().url;
  if (path) {
    EXPECT_EQ(path->string(), *GetParam().path);
  }
}

// The scheme matches in either case, and an empty host or localhost counts as this machine, while
// another host does not. Percent escapes are decoded, so %20 becomes a space and %2F a slash, but
// the lone % that ends "100%" stays as it is. A bare path without a scheme is refused too.
INSTANTIATE_TEST_SUITE_P(Cases, UrlPathTest,
                         ::testing::Values(PathCase{"file:///data/app/config.json", "/data/app/config.json"},
                                           PathCase{"FILE:///data/a.json", "/data/a.json"},
                                           PathCase{"file://localhost/data/a.json", "/data/a.json"},
                                           PathCase{"file:///data/with%20space%2F.json", "/data/with space/.json"},
                                           PathCase{"file:///data/100%", "/data/100%"},
                                           PathCase{"file://server/share/a.json", std::nullopt},
                                           PathCase{"file://", std::nullopt},
                                           PathCase{"jar:file:///a.json", std::nullopt},
                                           PathCase{"https://example.com/a.json", std::nullopt},
                                           PathCase{"/data/a.json", std::nullopt}));

TEST(UrlLoaderTest, FileUrlIsDoneWithEveryByte) {
  test_support::TempFolder folder;
  // The explicit length of 4 keeps a, a zero byte, b and 0xFF. Without it the string would end at
  // the zero byte and hold just the a.
  const std::string bytes("a\0b\xFF", 4);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(folder.File("blob.bin"), std::ios::binary) << bytes;
  // The path is absolute and begins with a slash, so the URL gets its three slashes and an empty
  // host.
  const engine::UrlLoader loader("file://" + folder.File("blob.bin"));
  // Nothing is waited for or pumped in between: the load has to be finished when the constructor
  // returns.
  EXPECT_TRUE(loader.IsDone());
  EXPECT_TRUE(loader.Succeeded());
  EXPECT_EQ(std::string(loader.Bytes().begin(), loader.Bytes().end()), bytes);
}

TEST(UrlLoaderTest, FailuresAreDoneWithAReasonAndNoBytes) {
  const struct {
    const char* url;
    // A part of the message to look for, so the wording around it can change without breaking the
    // test.
    const char* reason;
  } cases[] = {{"http://example.com/a", "there is no network"},
               {"file:///no/such/folder/a.json", "cannot open /no/such/folder/a.json"},
               {"plain text", "is not a URL"}};
  for (const auto& c : cases) {
    const engine::UrlLoader loader(c.url);
    // A failure also counts as done, so code that polls IsDone does not wait forever on a bad URL.
    EXPECT_TRUE(loader.IsDone()) << c.url;
    EXPECT_FALSE(loader.Succeeded()) << c.url;
    EXPECT_TRUE(loader.Bytes().empty()) << c.url;
    EXPECT_NE(loader.Error().find(c.reason), std::string::npos) << loader.Error();
  }
}

}  // namespace
}  // namespace vesk::testing
