// JSON file storage: round trips, folders, replacing, the exact bytes written, empty and
// missing files, bad JSON, URLs and byte-order marks.
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/config/app_config.h"
#include "framework/io/file_system.h"
#include "framework/io/text_decoding.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace vesk::testing {
namespace {

using framework::io::FileSystem;

// Files are made with FileSystem::Save, or with WriteBytes when the exact bytes matter, and the
// tests check what Load, ReadAllText or ReadBytes then gives back or throws. Cell and Board have
// generated JSON mappings and defaulted equality, so one comparison covers a whole round trip,
// nested members included. Tests that touch files share the fixture's temporary folder, and
// BadJsonTest extends that fixture with a table of texts that must fail. TextDecodingTest needs no
// disk: it passes bytes straight to DecodeTextFile.
struct Cell {
  int row = 0;
  std::string label;
  bool operator==(const Cell&) const = default;
};
// The generated reader requires both keys and throws when one is absent.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Cell, row, label)

struct Board {
  std::string name;
  double weight = 0.0;
  std::vector<Cell> cells;
  std::map<std::string, int> counts;
  bool operator==(const Board&) const = default;
};
// A new Board member must be listed here as well: the defaulted equality would compare it, but the
// file would never carry it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Board, name, weight, cells, counts)

Board SampleBoard() { return {"Größe \xE2\x9C\x93", 2.5, {{1, "a"}, {2, "b\"q"}}, {{"x", 3}, {"y", -4}}}; }

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, because the stream state is not checked.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so a Load straight afterwards sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's TempFolder
// object.
class FileSystemTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
};

// The sample mixes non-ASCII text, a quote that needs escaping, a negative count and nested
// containers. Its weight, 2.5, is exact in binary, so plain equality is fair.
TEST_F(FileSystemTest, NestedValueRoundTripsMemberByMember) {
  const std::string path = folder.File("board.json");
  FileSystem::Save(path, SampleBoard());
  EXPECT_EQ(FileSystem::Load<Board>(path), SampleBoard());
}

TEST_F(FileSystemTest, SaveCreatesEveryMissingFolder) {
  const std::string path = folder.File("a/b/c/board.json");
  FileSystem::Save(path, SampleBoard());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(FileSystem::Load<Board>(path), SampleBoard());
}

TEST_F(FileSystemTest, SaveWritesCompactJsonWithoutAByteOrderMark) {
  const std::string path = folder.File("cell.json");
  FileSystem::Save(path, Cell{7, "\xC3\xA9"});
  // The label comes before the row because nlohmann::json keeps object keys sorted, whatever the
  // order of the members. The accented letter stays as its two UTF-8 bytes and is not turned into
  // an escape.
  EXPECT_EQ(ReadBytes(path), "{\"label\":\"\xC3\xA9\",\"row\":7}");
}

TEST_F(FileSystemTest, SaveReplacesTheWholeFile) {
  const std::string path = folder.File("value.json");
  FileSystem::Save(path, SampleBoard());
  // The second value is a single byte, so any tail left over from the longer board would show.
  FileSystem::Save(path, 5);
  EXPECT_EQ(ReadBytes(path), "5");
}

// The byte 0xFF cannot occur in UTF-8, so turning the cell into text throws. The folder must still
// be absent afterwards, which holds only if the text is made before any folder is created.
TEST_F(FileSystemTest, UnserialisableValueLeavesTheDiskUntouched) {
  const std::string path = folder.File("new/cell.json");
  const Cell broken{1, "\xFF not UTF-8"};
  EXPECT_THROW(FileSystem::Save(path, broken), nlohmann::json::exception);
  EXPECT_FALSE(std::filesystem::exists(folder.File("new")));
}

TEST_F(FileSystemTest, EmptyFileLoadsAsTheDefaultValue) {
  const std::string path = folder.File("empty.json");
  WriteBytes(path, "");
  // A structure and a plain number are both tried, since each must come back value-initialised
  // instead of raising a parse error.
  EXPECT_EQ(FileSystem::Load<Board>(path), Board{});
  EXPECT_EQ(FileSystem::Load<int>(path), 0);
}

TEST_F(FileSystemTest, MissingFileFailsWithItsPath) {
  const std::string path = folder.File("missing.json");
  try {
    FileSystem::Load<Board>(path);
    FAIL() << "loading a missing file succeeded";
  } catch (const std::filesystem::filesystem_error& error) {
    // Comparing with std::errc goes through the portable error condition, so the test does not
    // depend on the system's own error number.
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(error.what()).find("missing.json"), std::string::npos) << error.what();
  }
}

TEST_F(FileSystemTest, AFolderWhereTheFileShouldBeFailsAsAFileErrorWithItsPath) {
  const std::string path = folder.File("config.json");
  // Some platforms let a folder be opened as a stream and fail only on reading, so a check of the
  // open alone could take it for an empty file.
  std::filesystem::create_directories(path);
  try {
    FileSystem::Load<Board>(path);
    FAIL() << "loading a folder succeeded";
  } catch (const std::filesystem::filesystem_error& error) {
    EXPECT_EQ(error.code(), std::errc::is_a_directory);
    EXPECT_NE(std::string(error.what()).find("config.json"), std::string::npos) << error.what();
  }
}

TEST_F(FileSystemTest, PathWithoutAFolderPartOrEmptyFails) {
  EXPECT_THROW(FileSystem::Save("", 1), std::filesystem::filesystem_error);
  EXPECT_THROW(FileSystem::Save("ropefall-bare-name.json", 1), std::filesystem::filesystem_error);
  // A bare name would land in the working directory, so this shows that Save refused before it
  // created anything there.
  EXPECT_FALSE(std::filesystem::exists("ropefall-bare-name.json"));
  EXPECT_THROW(FileSystem::Load<int>(""), std::filesystem::filesystem_error);
}

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct BadText {
  const char* name;
  const char* text;
};
// Readable test names in CTest.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class BadJsonTest : public FileSystemTest, public ::testing::WithParamInterface<BadText> {};

// The first three cases fail while parsing. The last two are valid JSON and fail only on
// conversion to Board, one on a member's type and one on an absent key. All share the base class
// caught here.
TEST_P(BadJsonTest, FailsToTheCallerWithTheSerialisersMessage) {
  const std::string path = folder.File("bad.json");
  WriteBytes(path, GetParam().text);
  try {
    FileSystem::Load<Board>(path);
    FAIL() << "loading bad JSON succeeded";
  } catch (const nlohmann::json::exception& error) {
    EXPECT_NE(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadJsonTest,
                         ::testing::Values(BadText{"Truncated", "{\"name\":\"a\",\"cells\":["},
                                           BadText{"NotJson", "board"}, BadText{"TrailingGarbage", "{}}"},
                                           BadText{"WrongMemberType", "{\"name\":1}"},
                                           BadText{"MissingMember", "{\"name\":\"a\"}"}),
                         test_support::CaseName());

TEST_F(FileSystemTest, FileUrlIsReadThroughTheUrlLoader) {
  const std::string path = folder.File("with space/board.json");
  FileSystem::Save(path, SampleBoard());
  // The file was saved under a folder with a real space, so the load works only if %20 is decoded.
  const std::string url = "file://" + folder.Path().string() + "/with%20space/board.json";
  EXPECT_EQ(FileSystem::Load<Board>(url), SampleBoard());
}

TEST_F(FileSystemTest, FailedUrlLoadsReachTheCallerWithTheReason) {
  const struct {
    std::string url;
    std::string reason;
  } cases[] = {{"https://example.com/board.json", "there is no network"},
               {"file://" + folder.Path().string() + "/missing.json", "cannot open"}};
  for (const auto& c : cases) {
    try {
      FileSystem::ReadAllText(c.url);
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
      ADD_FAILURE() << c.url << " was read";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST_F(FileSystemTest, LocalFileWithAByteOrderMarkLoads) {
  const std::string path = folder.File("marked.json");
  WriteBytes(path, "\xEF\xBB\xBF{\"row\":3,\"label\":\"x\"}");
  // The outer parentheses stop the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(FileSystem::Load<Cell>(path), (Cell{3, "x"}));
}

TEST_F(FileSystemTest, ConfigurationAssetLoadsWithDefaultsForMissingKeys) {
  const std::string path = folder.File(std::string(framework::config::AppConfig::kDefaultAssetName) + ".json");
  WriteBytes(path, R"({"AppName":"Ropefall","iOSPackageName":"com.vesk.ropefall","BuildCount":12})");
  const auto config = FileSystem::Load<framework::config::AppConfig>(path);
  EXPECT_EQ(config.AppName, "Ropefall");
  EXPECT_EQ(config.iOSPackageName, "com.vesk.ropefall");
  EXPECT_EQ(config.BuildCount, 12);
  // Version is not in the text. Unlike Board, this type accepts an absent key and keeps its
  // default.
  EXPECT_EQ(config.Version, 0);
  FileSystem::Save(path, config);
  EXPECT_EQ(FileSystem::Load<framework::config::AppConfig>(path), config);
}

// The bytes are a std::string because UTF-16 and UTF-32 text contains zero bytes, which would end
// a C string early.
struct DecodingCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};
// Readable test names in CTest.
void PrintTo(const DecodingCase& c, std::ostream* os) { *os << c.name; }

class TextDecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(TextDecodingTest, MarkNamesTheEncodingAndIsDropped) {
  EXPECT_EQ(framework::io::DecodeTextFile(GetParam().bytes), GetParam().utf8);
}

using namespace std::string_literals;

// The s suffix keeps what follows a zero byte. The UTF-32 little-endian mark begins with the
// UTF-16 one, FF FE, so the longer mark has to be tried first. In the surrogate case D83D and DE00
// give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is four bytes in UTF-8. A cut-off unit, a
// lone surrogate or a value above 0x10FFFF becomes U+FFFD, the bytes EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextDecodingTest,
    ::testing::Values(DecodingCase{"NoMarkIsUtf8", "{\xC3\xA9}", "{\xC3\xA9}"},
                      DecodingCase{"Utf8Mark", "\xEF\xBB\xBF{}", "{}"},
                      DecodingCase{"Utf16LittleEndian", "\xFF\xFE{\0\xE9\0}\0"s, "{\xC3\xA9}"},
                      DecodingCase{"Utf16BigEndian", "\xFE\xFF\0{\0\xE9\0}"s, "{\xC3\xA9}"},
                      DecodingCase{"Utf16SurrogatePair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
                      DecodingCase{"Utf16CutOff", "\xFF\xFE{\0}"s, "{\xEF\xBF\xBD"},
                      DecodingCase{"Utf32LittleEndian", "\xFF\xFE\0\0{\0\0\0"s, "{"},
                      DecodingCase{"Utf32BigEndian", "\0\0\xFE\xFF\0\0\0{"s, "{"},
                      // Every byte of the two- and three-byte forms, and the edges of what UTF-8 holds.
                      DecodingCase{"Utf16TwoAndThreeByteForms", "\xFF\xFE\xC0\0\xAC\x20"s, "\xC3\x80\xE2\x82\xAC"},
                      DecodingCase{"Utf32LastCodePoint", "\0\0\xFE\xFF\0\x10\xFF\xFF"s, "\xF4\x8F\xBF\xBF"},
                      DecodingCase{"Utf32BeyondTheLastCodePoint", "\0\0\xFE\xFF\0\x11\0\0"s, "\xEF\xBF\xBD"},
                      DecodingCase{"Utf32JustBelowTheSurrogates", "\0\0\xFE\xFF\0\0\xD7\xFF"s, "\xED\x9F\xBF"},
                      DecodingCase{"Utf32FirstSurrogate", "\0\0\xFE\xFF\0\0\xD8\0"s, "\xEF\xBF\xBD"},
                      DecodingCase{"Utf32LastSurrogate", "\0\0\xFE\xFF\0\0\xDF\xFF"s, "\xEF\xBF\xBD"},
                      DecodingCase{"Utf32JustAboveTheSurrogates", "\0\0\xFE\xFF\0\0\xE0\0"s, "\xEE\x80\x80"}),
    test_support::CaseName());

}  // namespace
}  // namespace vesk::testing
