#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ddjvu_context_s;
struct ddjvu_document_s;
struct ddjvu_page_s;

namespace pv {

// One page drawn in 8-bit grey, top row first, one byte a pixel, held in memory only.
struct GreyImage {
    int width = 0;
    int height = 0;
    int dpi = 0;
    std::vector<unsigned char> pixels;
};

// One page drawn in colour, top row first, three bytes (red, green, blue) a pixel.
struct ColourImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// One DjVu document opened for drawing its pages, one page at a time.
class PageDrawer {
  public:
    explicit PageDrawer(const char* document);
    ~PageDrawer();
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;

    // Whether the document opened; `error` says why not.
    bool open(std::string& error);
    int pageCount() const;
    // Draws 1-based `page` at `dpi` (less for a page too big to hold); false when it cannot be
    // decoded. A page with nothing to draw is white.
    bool draw(int page, int dpi, GreyImage& image);
    // Draws 1-based `page` in colour scaled to `longSide` pixels on its longer side, the other
    // in proportion; false when it cannot be decoded.
    bool drawColour(int page, int longSide, ColourImage& image);

  private:
    struct Decoded;
    // The page decoded, with its size in pixels (turned as the document says) and resolution;
    // none when it cannot be decoded.
    bool decode(int page, Decoded& decoded);
    // Draws the whole page scaled to width × height into `pixels` (white where nothing is).
    static bool render(ddjvu_page_s* page, bool colour, int width, int height,
                       std::vector<unsigned char>& pixels);
    void handleMessages(bool wait);

    const char* document_;
    ddjvu_context_s* ctx_ = nullptr;
    ddjvu_document_s* doc_ = nullptr;
};

}  // namespace pv
