/*
 * Opens a DjVu document through ddjvuapi and draws single pages as 8-bit grey images. open() must
 * succeed first: it creates the context and document and waits for decoding, and pageCount() and
 * draw() rely on doc_. handleMessages drains library messages and prints error texts to stderr.
 * The destructor releases the document and then the context.
 */
#include "platform/page_image.h"

#include <libdjvu/ddjvuapi.h>

#include <algorithm>
#include <cstdio>

namespace pv {

namespace {

// A damaged document may claim any page size: a side is drawn no longer than this (about a
// metre at 300 dpi), so one page never takes more than a few hundred megabytes.
constexpr long kMostSide = 12000;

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
    // Decoding runs in the library: each wait blocks until the next message arrives, and the last
    // call without waiting drains whatever remains once decoding is done.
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

bool PageDrawer::draw(int page, int dpi, GreyImage& image) {
    // Callers number pages from 1 and the library numbers them from 0.
    ddjvu_page_t* decoded = ddjvu_page_create_by_pageno(doc_, page - 1);
    if (decoded == nullptr) {
        return false;
    }
    while (!ddjvu_page_decoding_done(decoded)) {
        handleMessages(true);
    }
    handleMessages(false);
    const int pageDpi = ddjvu_page_get_resolution(decoded);
    const long width = ddjvu_page_get_width(decoded);
    const long height = ddjvu_page_get_height(decoded);
    if (ddjvu_page_decoding_error(decoded) || pageDpi <= 0 || width <= 0 || height <= 0) {
        ddjvu_page_release(decoded);
        return false;
    }
    // Example: a 5100×6600 page at 600 dpi, drawn at 300 dpi, gives longest 3300, which is under
    // the limit. dpi stays 300 and the image is 2550×3300. A page whose longest side would reach
    // 24000 is drawn at half the asked dpi.
    const long longest = std::max(width, height) * dpi / pageDpi;
    image.dpi = longest > kMostSide ? static_cast<int>(dpi * kMostSide / longest) : dpi;
    // max(1, …) keeps a very small page from rounding down to zero pixels.
    image.width = std::max(1, static_cast<int>(width * image.dpi / pageDpi));
    image.height = std::max(1, static_cast<int>(height * image.dpi / pageDpi));
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xff);
    ddjvu_format_t* format = ddjvu_format_create(DDJVU_FORMAT_GREY8, 0, nullptr);
    // Rows run top-down and are packed with a stride of image.width bytes, which matches the
    // layout of pixels.
    ddjvu_format_set_row_order(format, 1);
    ddjvu_format_set_y_direction(format, 1);
    ddjvu_rect_t rect{0, 0, static_cast<unsigned>(image.width),
                      static_cast<unsigned>(image.height)};
    // Nothing drawn (a blank page) leaves the page white.
    ddjvu_page_render(decoded, DDJVU_RENDER_COLOR, &rect, &rect, format,
                      static_cast<unsigned long>(image.width),
                      reinterpret_cast<char*>(image.pixels.data()));
    ddjvu_format_release(format);
    ddjvu_page_release(decoded);
    return true;
}

}  // namespace pv
