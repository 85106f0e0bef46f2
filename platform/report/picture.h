#pragma once
// Pictures of reports: JPEG (through libjpeg) and PNG (through cairo).

#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace report {

using String = std::string;

struct TPictureSize {
    int Width = 0, Height = 0;  // pixels
};

// rtl::Exception "Imagem em formato desconhecido" when the bytes are no
// JPEG or PNG picture.
TPictureSize PictureSize(std::string_view bytes);

// The decoded picture, or nullptr when it cannot be read. A JPEG keeps its
// own bytes attached, so that a PDF embeds them as they are. The caller
// destroys the surface.
cairo_surface_t* DecodePicture(const std::shared_ptr<const String>& bytes);

}  // namespace report
