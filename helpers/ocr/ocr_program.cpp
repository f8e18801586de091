#include "helpers/ocr/ocr_program.h"

#include <sys/prctl.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "helpers/ocr/cover_jpeg.h"
#include "helpers/ocr/page_image.h"

namespace pv {

namespace {

constexpr int kRead = 0;
constexpr int kUnreadable = 1;
constexpr int kUsage = 2;
constexpr int kMostJobs = 64;
constexpr int kMostCoverSide = 4000;

struct Options {
    const char* document = nullptr;
    std::string pages;  // "" for every page
    std::string languages = "eng";
    int jobs = 1;
    int cover = 0;  // a page to draw as a cover instead of reading any
    int side = kCoverSide;
};

std::optional<Options> parse(int argc, const char* const argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--pages" && valued) {
            options.pages = argv[++i];
        } else if (argument == "--languages" && valued) {
            options.languages = argv[++i];
        } else if (argument == "--jobs" && valued) {
            options.jobs = std::atoi(argv[++i]);
        } else if (argument == "--cover" && valued) {
            options.cover = std::atoi(argv[++i]);
            if (options.cover < 1) {
                return std::nullopt;
            }
        } else if (argument == "--side" && valued) {
            options.side = std::atoi(argv[++i]);
        } else if (argument.rfind("--", 0) != 0 && options.document == nullptr) {
            options.document = argv[i];
        } else {
            return std::nullopt;
        }
    }
    if (options.document == nullptr || options.languages.empty() || options.jobs < 1 ||
        options.jobs > kMostJobs || options.side < 1 || options.side > kMostCoverSide) {
        return std::nullopt;
    }
    return options;
}

// "1-3,7" as page numbers in the given order, each within 1..count; empty on a wrong list.
std::vector<int> pagesOf(const std::string& list, int count, bool& wrong) {
    std::vector<int> pages;
    wrong = false;
    if (list.empty()) {
        for (int page = 1; page <= count; ++page) {
            pages.push_back(page);
        }
        return pages;
    }
    const char* at = list.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        const long first = std::strtol(at, &end, 10);
        long last = first;
        if (end == at || first < 1) {
            wrong = true;
            return {};
        }
        if (*end == '-') {
            at = end + 1;
            last = std::strtol(at, &end, 10);
            if (end == at || last < first) {
                wrong = true;
                return {};
            }
        }
        for (long page = first; page <= last && page <= count; ++page) {
            pages.push_back(static_cast<int>(page));
        }
        at = *end == ',' ? end + 1 : end;
        if (*end != ',' && *end != '\0') {
            wrong = true;
            return {};
        }
    }
    return pages;
}

// The extractor's escaped form: plain ASCII, form feeds only between pages.
std::string escaped(const char* text) {
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\f') {
            out += '\n';
        } else if (byte >= 0x80 || byte == '\\') {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += *c;
        }
    }
    return out;
}

// Tesseract leaves out a language whose data is missing and goes on with the rest, or fails when
// none is left (and then names the one it failed on as loaded): each language asked for must be
// among those it loaded. Returns whether all were.
bool allLoaded(tesseract::TessBaseAPI& api, bool started, const std::string& languages) {
    std::vector<std::string> loaded;
    if (started) {
        api.GetLoadedLanguagesAsVector(&loaded);
    }
    bool all = true;
    std::size_t start = 0;
    while (start <= languages.size()) {
        const std::size_t plus = std::min(languages.find('+', start), languages.size());
        const std::string one = languages.substr(start, plus - start);
        if (!one.empty() && std::find(loaded.begin(), loaded.end(), one) == loaded.end()) {
            std::fprintf(stderr,
                         "pagevoice-ocr: no recognition data for the language %s: install the "
                         "package tesseract-ocr-%s\n",
                         one.c_str(), one.c_str());
            all = false;
        }
        start = plus + 1;
    }
    return all;
}

// The pages read so far, written in order as they come.
class PageQueue {
  public:
    explicit PageQueue(std::vector<int> pages)
        : pages_(std::move(pages)), texts_(pages_.size()), done_(pages_.size(), false) {}

    // The next page to read, by position; -1 when none is left.
    int take() {
        const std::size_t next = next_.fetch_add(1);
        return next < pages_.size() ? static_cast<int>(next) : -1;
    }
    int page(int position) const { return pages_[static_cast<std::size_t>(position)]; }
    void finish(int position, std::string text) {
        const std::lock_guard lock(mutex_);
        texts_[static_cast<std::size_t>(position)] = std::move(text);
        done_[static_cast<std::size_t>(position)] = true;
        ready_.notify_all();
    }
    // Writes every page in order, waiting for each; false when the output failed.
    bool writeAll() {
        for (std::size_t position = 0; position < pages_.size(); ++position) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return done_[position]; });
            const std::string text = std::move(texts_[position]);
            lock.unlock();
            std::fputs(text.c_str(), stdout);
            std::fputc('\f', stdout);
            if (std::fflush(stdout) != 0) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<int> pages_;
    std::vector<std::string> texts_;
    std::vector<bool> done_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
};

// The pages are drawn from one open document, one at a time: DjVuLibre shares a file's data
// between the documents of a process, and two of them decoding the same file at once lost
// pages now and then. Drawing is a small part of the work; recognition runs on every worker.
struct SharedDrawer {
    PageDrawer& drawer;
    std::mutex mutex;

    bool draw(int page, GreyImage& image) {
        const std::lock_guard lock(mutex);
        return drawer.draw(page, kOcrDpi, image);
    }
};

void readPages(SharedDrawer& drawer, tesseract::TessBaseAPI& api, PageQueue& queue) {
    GreyImage image;
    for (int position = queue.take(); position >= 0; position = queue.take()) {
        const int page = queue.page(position);
        if (!drawer.draw(page, image)) {
            std::fprintf(stderr, "pagevoice-ocr: page %d could not be decoded\n", page);
            queue.finish(position, std::string());
            continue;
        }
        api.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
        api.SetSourceResolution(image.dpi);
        const std::unique_ptr<char[]> text(api.GetUTF8Text());
        api.Clear();
        queue.finish(position, escaped(text.get()));
    }
}

int recognise(const Options& options) {
    PageDrawer document(options.document);
    std::string error;
    if (!document.open(error)) {
        std::fprintf(stderr, "pagevoice-ocr: %s\n", error.c_str());
        return kUnreadable;
    }
    bool wrong = false;
    std::vector<int> pages = pagesOf(options.pages, document.pageCount(), wrong);
    if (wrong) {
        std::fprintf(stderr, "pagevoice-ocr: not a page list: %s\n", options.pages.c_str());
        return kUsage;
    }
    const int jobs = std::max(1, std::min(options.jobs, static_cast<int>(pages.size())));
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> readers;
    for (int job = 0; job < jobs; ++job) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        const int failed = api->Init(nullptr, options.languages.c_str(), tesseract::OEM_DEFAULT);
        if (!allLoaded(*api, failed == 0, options.languages) || failed != 0) {
            return kOcrMissingLanguage;
        }
        api->SetPageSegMode(tesseract::PSM_AUTO);
        readers.push_back(std::move(api));
    }
    PageQueue queue(std::move(pages));
    SharedDrawer drawer{document, {}};
    std::vector<std::thread> workers;
    for (auto& api : readers) {
        workers.emplace_back([&, reader = api.get()] { readPages(drawer, *reader, queue); });
    }
    const bool written = queue.writeAll();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return written ? kRead : kUnreadable;
}

}  // namespace

int RunOcr(int argc, const char* const argv[]) {
    // Ends with the program that started it, which may have been killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs(
            "usage: pagevoice-ocr DOCUMENT [--pages LIST] [--languages eng+deu] [--jobs N]\n"
            "       pagevoice-ocr DOCUMENT --cover PAGE [--side PIXELS]\n",
            stderr);
        return kUsage;
    }
    if (options->cover > 0) {
        return WriteCoverJpeg(options->document, options->cover, options->side);
    }
    return recognise(*options);
}

}  // namespace pv
