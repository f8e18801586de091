#include "helpers/ocr/page_image.h"

#include <libdjvu/ddjvuapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pv {

namespace {

// A damaged document may claim any page size: a side is drawn no longer than this (about a
// metre at 300 dpi), so one page never takes more than a few hundred megabytes.
constexpr long kMostSide = 12000;
// Recognition keeps several copies of a page, about 10 MB a million pixels: above this many (an
// A4 page at 300 dpi has 8.7 million, A3 17.4) a page is drawn at a lower resolution, so a
// worker stays under 200 MB whatever a page claims to be. Text on pages that large reads as
// well at 250 dpi or less.
constexpr double kMostPixels = 12e6;

}  // namespace

PageDrawer::PageDrawer(const char* document) : document_(document) {}

PageDrawer::~PageDrawer() {
    if (doc_ != nullptr) {
        ddjvu_document_release(doc_);
    }
    if (ctx_ != nullptr) {
        ddjvu_context_release(ctx_);
    }
}

bool PageDrawer::open(std::string& error) {
    ctx_ = ddjvu_context_create("pagevoice-ocr");
    if (ctx_ == nullptr) {
        error = "cannot start the DjVu library";
        return false;
    }
    doc_ = ddjvu_document_create_by_filename(ctx_, document_, 0);
    if (doc_ == nullptr) {
        error = std::string("cannot open ") + document_;
        return false;
    }
    while (!ddjvu_document_decoding_done(doc_)) {
        handleMessages(true);
    }
    handleMessages(false);
    if (ddjvu_document_decoding_error(doc_)) {
        error = std::string("cannot read ") + document_;
        return false;
    }
    return true;
}

int PageDrawer::pageCount() const {
    return ddjvu_document_get_pagenum(doc_);
}

void PageDrawer::handleMessages(bool wait) {
    if (wait) {
        ddjvu_message_wait(ctx_);
    }
    while (const ddjvu_message_t* message = ddjvu_message_peek(ctx_)) {
        if (message->m_any.tag == DDJVU_ERROR && message->m_error.message != nullptr) {
            std::fprintf(stderr, "pagevoice-ocr: %s\n", message->m_error.message);
        }
        ddjvu_message_pop(ctx_);
    }
}

// A decoded page, released with it.
struct PageDrawer::Decoded {
    ddjvu_page_t* page = nullptr;
    long width = 0;
    long height = 0;
    int dpi = 0;
    ~Decoded() {
        if (page != nullptr) {
            ddjvu_page_release(page);
        }
    }
};

bool PageDrawer::decode(int page, Decoded& decoded) {
    decoded.page = ddjvu_page_create_by_pageno(doc_, page - 1);
    if (decoded.page == nullptr) {
        return false;
    }
    while (!ddjvu_page_decoding_done(decoded.page)) {
        handleMessages(true);
    }
    handleMessages(false);
    decoded.dpi = ddjvu_page_get_resolution(decoded.page);
    decoded.width = ddjvu_page_get_width(decoded.page);
    decoded.height = ddjvu_page_get_height(decoded.page);
    return !ddjvu_page_decoding_error(decoded.page) && decoded.dpi > 0 && decoded.width > 0 &&
           decoded.height > 0;
}

bool PageDrawer::render(ddjvu_page_t* page, bool colour, int width, int height,
                        std::vector<unsigned char>& pixels) {
    const int channels = colour ? 3 : 1;
    const auto rowBytes = static_cast<std::size_t>(width) * channels;
    pixels.assign(rowBytes * height, 0xff);
    ddjvu_format_t* format =
        ddjvu_format_create(colour ? DDJVU_FORMAT_RGB24 : DDJVU_FORMAT_GREY8, 0, nullptr);
    if (format == nullptr) {
        return false;
    }
    ddjvu_format_set_row_order(format, 1);
    ddjvu_format_set_y_direction(format, 1);
    ddjvu_rect_t rect{0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height)};
    // Nothing drawn (a blank page) leaves the page white.
    ddjvu_page_render(page, DDJVU_RENDER_COLOR, &rect, &rect, format, rowBytes,
                      reinterpret_cast<char*>(pixels.data()));
    ddjvu_format_release(format);
    return true;
}

bool PageDrawer::draw(int page, int dpi, GreyImage& image) {
    Decoded decoded;
    if (!decode(page, decoded)) {
        return false;
    }
    const long longest = std::max(decoded.width, decoded.height) * dpi / decoded.dpi;
    image.dpi = longest > kMostSide ? static_cast<int>(dpi * kMostSide / longest) : dpi;
    const double pixels = static_cast<double>(decoded.width) * decoded.height * image.dpi *
                          image.dpi / (static_cast<double>(decoded.dpi) * decoded.dpi);
    if (pixels > kMostPixels) {
        image.dpi = std::max(1, static_cast<int>(image.dpi * std::sqrt(kMostPixels / pixels)));
    }
    image.width = std::max(1, static_cast<int>(decoded.width * image.dpi / decoded.dpi));
    image.height = std::max(1, static_cast<int>(decoded.height * image.dpi / decoded.dpi));
    return render(decoded.page, false, image.width, image.height, image.pixels);
}

bool PageDrawer::drawColour(int page, int longSide, ColourImage& image) {
    Decoded decoded;
    if (longSide < 1 || longSide > kMostSide || !decode(page, decoded)) {
        return false;
    }
    const long longest = std::max(decoded.width, decoded.height);
    const auto scaled = [&](long side) {
        return std::max(1, static_cast<int>((side * longSide + longest / 2) / longest));
    };
    image.width = scaled(decoded.width);
    image.height = scaled(decoded.height);
    return render(decoded.page, true, image.width, image.height, image.pixels);
}

}  // namespace pv
