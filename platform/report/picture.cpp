/*
 * Recognises PNG, JPEG, BMP and GIF pictures by their leading bytes, and either decodes them into
 * cairo image surfaces or reads only their size. PictureSize reads headers alone, a JPEG's through
 * libjpeg without decoding, and throws when no format yields a positive size. DecodePicture
 * returns null for anything it cannot read. Each decoder reads the bytes in memory through a small
 * reader struct whose position a library callback advances. JPEG surfaces carry their source bytes
 * as cairo mime data, and PngOfPixels goes the other way, from plain ARGB pixels to PNG bytes.
 */
#include "platform/report/picture.h"

#include <cairo.h>
#include <gif_lib.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/rtl/exceptions.h"

namespace report {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// 24 bytes are required so that PictureSize can read the IHDR width and height at offsets 16 and
// 20, after checking the chunk name at 12.
bool IsPng(std::string_view b) { return b.size() >= 24 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8;
}

// 54 bytes cover the 14-byte file header and a 40-byte info header, every offset ReadBmpInfo
// reads.
bool IsBmp(std::string_view b) { return b.size() >= 54 && b[0] == 'B' && b[1] == 'M'; }

// 13 bytes hold the signature and the screen width and height that GifSize reads.
bool IsGif(std::string_view b) { return b.size() >= 13 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"); }

// Builds the value from the last byte down, so the bytes 0x34 0x12 give 0x1234.
uint32_t LittleEndian(const char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = v << 8 | uint32_t(static_cast<unsigned char>(p[i]));
    return v;
}

// An uncompressed Windows bitmap of 24 or 32 bits a pixel, rows bottom-up
// (or top-down for a negative height); any other kind is no picture here.
struct BmpInfo {
    int Width = 0, Height = 0, Bits = 0;
    bool TopDown = false;
    size_t Offset = 0, Stride = 0;
};

bool ReadBmpInfo(std::string_view b, BmpInfo& info) {
    // Info headers shorter than 40 bytes are refused. The field at 30, the compression, must then
    // be 0.
    if (!IsBmp(b) || LittleEndian(b.data() + 14, 4) < 40) return false;
    const int32_t width = int32_t(LittleEndian(b.data() + 18, 4)), height = int32_t(LittleEndian(b.data() + 22, 4));
    info.Bits = int(LittleEndian(b.data() + 28, 2));
    if (LittleEndian(b.data() + 30, 4) != 0 || (info.Bits != 24 && info.Bits != 32)) return false;
    if (width <= 0 || width > 32768 || height == 0 || height < -32768 || height > 32768) return false;
    info.Width = width;
    info.TopDown = height < 0;
    info.Height = info.TopDown ? -height : height;
    info.Offset = LittleEndian(b.data() + 10, 4);
    // Each row is padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes.
    info.Stride = (size_t(info.Bits) * size_t(width) + 31) / 32 * 4;
    // Dividing the bytes after the offset by the stride, rather than multiplying stride by height,
    // checks that every row is present without risk of overflow.
    return info.Offset <= b.size() && (b.size() - info.Offset) / info.Stride >= size_t(info.Height);
}

cairo_surface_t* ReadBmp(std::string_view b) {
    BmpInfo info;
    if (!ReadBmpInfo(b, info)) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, info.Width, info.Height);
    unsigned char* pixels = cairo_image_surface_get_data(out);
    if (!pixels) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    const int stride = cairo_image_surface_get_stride(out), step = info.Bits / 8;
    for (int y = 0; y < info.Height; ++y) {
        // Bottom-up files store the top row last, so output row 0 reads the last stored row.
        const int source = info.TopDown ? y : info.Height - 1 - y;
        const auto* in = reinterpret_cast<const unsigned char*>(b.data() + info.Offset + size_t(source) * info.Stride);
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
        // Stored bytes run B, G, R. For 32-bit pixels, step 4 skips the fourth byte.
        for (int x = 0; x < info.Width; ++x, in += step) row[x] = uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// The size of a GIF's logical screen, from its header.
TPictureSize GifSize(std::string_view b) {
    return {int(LittleEndian(b.data() + 6, 2)), int(LittleEndian(b.data() + 8, 2))};
}

struct GifReader {
    std::string_view bytes;
    size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* r = static_cast<GifReader*>(gif->UserData);
    // Returns what remains when asked for more, 0 at the end; a negative length counts as 0.
    const size_t n = std::min(size_t(std::max(length, 0)), r->bytes.size() - r->at);
    std::memcpy(data, r->bytes.data() + r->at, n);
    r->at += n;
    return int(n);
}

// The first frame of a GIF on its logical screen; what the frame leaves
// uncovered, and its transparent colour, stay transparent. giflib reads the
// rows of an interlaced frame into their places.
cairo_surface_t* ReadGif(std::string_view b) {
    GifReader reader{b};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadGifBytes, &error);
    if (!gif) return nullptr;
    // TClose closes the GIF on every return after a successful open, including the failures below.
    struct TClose {
        GifFileType* gif;
        ~TClose() {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    } close{gif};
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) return nullptr;
    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const int width = gif->SWidth, height = gif->SHeight;
    if (!colours || !frame.RasterBits || width <= 0 || width > 32768 || height <= 0 || height > 32768) return nullptr;
    GraphicsControlBlock control{};
    // Set beforehand so that a frame with no control block keeps no transparent colour.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);

    // A new image surface is all transparent.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* pixels = cairo_image_surface_get_data(out);
    if (!pixels) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    const int stride = cairo_image_surface_get_stride(out);
    // The frame is placed at its Left and Top on the screen. Pixels outside the screen, of the
    // transparent index, or beyond the colour map are skipped and stay transparent. Written pixels
    // are opaque, so no alpha premultiplying is needed.
    for (int y = 0; y < desc.Height; ++y) {
        const int row = desc.Top + y;
        if (row < 0 || row >= height) continue;
        auto* line = reinterpret_cast<uint32_t*>(pixels + size_t(row) * size_t(stride));
        for (int x = 0; x < desc.Width; ++x) {
            const int column = desc.Left + x;
            const int index = frame.RasterBits[size_t(y) * size_t(desc.Width) + size_t(x)];
            if (column < 0 || column >= width || index == control.TransparentColor || index >= colours->ColorCount)
                continue;
            const GifColorType& c = colours->Colors[index];
            line[column] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

uint32_t BigEndian32(const char* p) {
    auto u = [&](int i) { return uint32_t(static_cast<unsigned char>(p[i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back into ReadJpeg.
struct JpegError {
    // mgr is the first member, so cinfo->err, which points at it, casts back to the JpegError
    // holding the jump buffer.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
// Swallows libjpeg's warnings instead of letting them be printed.
void QuietJpegMessage(j_common_ptr) {}

// The size of the picture, and its pixels when Surface is given. No object
// with a destructor lives in this frame, as the error path jumps over it.
bool ReadJpeg(std::string_view bytes, TPictureSize& size, cairo_surface_t** surface) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = QuietJpegMessage;
    // volatile, so that after longjmp the error path sees a surface created before the jump and
    // destroys it.
    cairo_surface_t* volatile out = nullptr;
    // Any fatal libjpeg error, including an unreadable header, lands here with setjmp returning 1.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (out) cairo_surface_destroy(out);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set before any decoding, so a size-only call with a null surface stops after the header.
    size = {int(cinfo.image_width), int(cinfo.image_height)};
    if (surface) {
        // Straight into cairo's pixel layout (B, G, R, unused on little-endian).
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cinfo.output_width), int(cinfo.output_height));
        unsigned char* pixels = cairo_image_surface_get_data(out);
        if (!pixels) {
            jpeg_destroy_decompress(&cinfo);
            cairo_surface_destroy(out);
            return false;
        }
        const int stride = cairo_image_surface_get_stride(out);
        // One scanline per call, written straight into the surface row at output_scanline.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels + size_t(cinfo.output_scanline) * size_t(stride);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        cairo_surface_mark_dirty(out);
        *surface = out;
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct PngReader {
    std::string_view bytes;
    size_t at = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // A request past the end fails the whole read rather than returning fewer bytes.
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Deletes the heap shared_ptr that DecodePicture gave as mime-data closure, releasing its hold on
// the bytes.
void ReleaseBytes(void* closure) { delete static_cast<std::shared_ptr<const String>*>(closure); }

}  // namespace

TPictureSize PictureSize(std::string_view bytes) {
    TPictureSize size;
    // For a JPEG whose header reads, the second condition is false. The BMP and GIF checks then
    // fail on its first bytes, so the size from ReadJpeg stands. A PNG without IHDR at offset 12
    // falls through the same way and ends in the exception.
    if (IsPng(bytes) && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0)
        size = {int(BigEndian32(bytes.data() + 16)), int(BigEndian32(bytes.data() + 20))};
    else if (IsJpeg(bytes) && !ReadJpeg(bytes, size, nullptr))
        size = {};
    else if (BmpInfo bmp; ReadBmpInfo(bytes, bmp))
        size = {bmp.Width, bmp.Height};
    else if (IsGif(bytes))
        size = GifSize(bytes);
    if (size.Width <= 0 || size.Height <= 0) throw rtl::Exception("Imagem em formato desconhecido");
    return size;
}

cairo_surface_t* DecodePicture(const std::shared_ptr<const String>& bytes) {
    if (!bytes) return nullptr;
    if (IsJpeg(*bytes)) {
        TPictureSize size;
        cairo_surface_t* surface = nullptr;
        if (!ReadJpeg(*bytes, size, &surface)) return nullptr;
        // The heap copy keeps the bytes alive while the surface holds them as mime data, since
        // cairo stores only the pointer and calls ReleaseBytes when done.
        auto* keep = new std::shared_ptr<const String>(bytes);
        cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG,
                                    reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), ReleaseBytes,
                                    keep);
        return surface;
    }
    if (IsPng(*bytes)) {
        PngReader reader{*bytes};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
        // A PNG that cairo cannot read fails the BMP and GIF checks too, so the result is null.
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
        cairo_surface_destroy(surface);
    }
    if (IsBmp(*bytes)) return ReadBmp(*bytes);
    if (IsGif(*bytes)) return ReadGif(*bytes);
    return nullptr;
}

String PngOfPixels(int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height))
        throw rtl::Exception("Imagem sem os pontos do seu tamanho");
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    // Flushed before its pixels are written directly, and marked dirty after.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!data) throw rtl::Exception("Não foi possível criar a imagem");
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            // cairo keeps its colours multiplied by their alpha.
            const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)], a = p >> 24;
            auto channel = [&](int shift) { return ((p >> shift & 0xFF) * a + 127) / 255 << shift; };
            row[x] = a << 24 | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    String png;
    cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* out, const unsigned char* bytes, unsigned int length) {
            static_cast<String*>(out)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

}  // namespace report
