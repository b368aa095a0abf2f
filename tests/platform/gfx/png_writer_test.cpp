/*
 * Writes small images as PNG files into a temporary folder and reads them back with stb_image to
 * compare size and bytes. The failing cases expect WritePng to return the reason as text and to
 * leave nothing in the folder.
 */
#include "gfx/png_writer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace gfx {
namespace {

ImageRgba Gradient(int width, int height) {
  ImageRgba image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red follows x and green follows y, so swapped rows or columns show up. At 5 by 3 the
      // largest values, 160 and 120, still fit a byte.
      image.pixels.insert(image.pixels.end(),
                          {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                           static_cast<std::uint8_t>(200), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

TEST(PngWriter, WritesWhatReadsBackTopRowFirst) {
  const test_support::TempFolder temp;
  const std::filesystem::path path = temp.Path() / "shot.png";
  const ImageRgba image = Gradient(5, 3);
  ASSERT_EQ(WritePng(path, image), "");
  int width = 0, height = 0, channels = 0;
  unsigned char* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), read));
  stbi_image_free(read);
  std::filesystem::remove(path);
}

TEST(PngWriter, RefusesEmptyImagesAndPathsItCannotWrite) {
  const test_support::TempFolder temp;
  EXPECT_EQ(WritePng(temp.Path() / "empty.png", ImageRgba{}), "the image is empty");
  ImageRgba wrongSize = Gradient(2, 2);
  // One byte short, 15 instead of 2 x 2 x 4 = 16, which is reported the same way as no pixels.
  wrongSize.pixels.pop_back();
  EXPECT_EQ(WritePng(temp.Path() / "short.png", wrongSize), "the image is empty");
  EXPECT_EQ(WritePng(temp.Path(), Gradient(2, 2)), "is a folder, not a file");
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "nothing is left behind";
}

}  // namespace
}  // namespace gfx
