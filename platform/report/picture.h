#pragma once
// Pictures of reports, known by their bytes: JPEG (through libjpeg), PNG
// (through cairo), uncompressed Windows bitmaps of 24 or 32 bits and GIF
// (through giflib; its first frame).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace report {

using String = std::string;

struct TPictureSize {
    int Width = 0, Height = 0;  // pixels
};

// rtl::Exception "Imagem em formato desconhecido" when the bytes are none
// of those pictures.
TPictureSize PictureSize(std::string_view bytes);

// The decoded picture, or nullptr when it cannot be read. A JPEG keeps its
// own bytes attached, so that a PDF embeds them as they are. The caller
// destroys the surface.
cairo_surface_t* DecodePicture(const std::shared_ptr<const String>& bytes);

// PNG bytes of a picture given as rows of pixels 0xAARRGGBB, top row first
// (alpha 0 is transparent). rtl::Exception when the pixels do not fill the
// size.
String PngOfPixels(int width, int height, const std::vector<uint32_t>& argb);

}  // namespace report
