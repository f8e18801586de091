#include "helpers/ocr/cover_jpeg.h"

// libjpeg's header needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "helpers/ocr/page_image.h"

namespace pv {

namespace {

constexpr int kWritten = 0;
constexpr int kUnreadable = 1;

// libjpeg ends the process on an error unless its handler jumps out.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void jumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

// Encodes the image into a buffer malloc'd by libjpeg (`*out`, freed by the caller, which may
// be set even on failure); false on an error. Only plain locals live here, for the jump.
bool encode(const ColourImage& image, unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOut;
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kCoverQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto rowBytes = static_cast<std::size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

int WriteCoverJpeg(const char* document, int page, int longSide) {
    PageDrawer drawer(document);
    std::string error;
    if (!drawer.open(error)) {
        std::fprintf(stderr, "pagevoice-ocr: %s\n", error.c_str());
        return kUnreadable;
    }
    ColourImage image;
    if (page < 1 || page > drawer.pageCount() || !drawer.drawColour(page, longSide, image)) {
        std::fprintf(stderr, "pagevoice-ocr: page %d could not be drawn\n", page);
        return kCoverNotDrawn;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool encoded = encode(image, &jpeg, &size);
    const bool written =
        encoded && std::fwrite(jpeg, 1, size, stdout) == size && std::fflush(stdout) == 0;
    std::free(jpeg);
    if (!written) {
        std::fputs("pagevoice-ocr: the cover could not be written\n", stderr);
        return kCoverNotDrawn;
    }
    return kWritten;
}

}  // namespace pv
