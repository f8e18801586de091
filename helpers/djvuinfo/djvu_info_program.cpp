#include "helpers/djvuinfo/djvu_info_program.h"

#include <libdjvu/ddjvuapi.h>
#include <libdjvu/miniexp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace pv {

namespace {

constexpr int kRead = 0;
constexpr int kUnreadable = 1;
constexpr int kUsage = 2;
// DjVuLibre builds the outline by recursion, one call per level; a big stack lets it through
// documents whose outline is far deeper than any real book's.
constexpr std::size_t kWorkStackBytes = std::size_t{1} << 30;

std::string field(const char* text) {
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        switch (*c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += *c;
        }
    }
    return out;
}

const char* typeName(ddjvu_document_type_t type) {
    switch (type) {
        case DDJVU_DOCTYPE_SINGLEPAGE:
            return "single";
        case DDJVU_DOCTYPE_BUNDLED:
            return "bundled";
        case DDJVU_DOCTYPE_INDIRECT:
            return "indirect";
        case DDJVU_DOCTYPE_OLD_BUNDLED:
            return "old-bundled";
        case DDJVU_DOCTYPE_OLD_INDEXED:
            return "old-indexed";
        default:
            return "unknown";
    }
}

class Reader {
  public:
    explicit Reader(const char* document) : document_(document) {}
    ~Reader() {
        if (doc_ != nullptr) {
            ddjvu_document_release(doc_);
        }
        if (ctx_ != nullptr) {
            ddjvu_context_release(ctx_);
        }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    int run() {
        ctx_ = ddjvu_context_create("pagevoice-djvuinfo");
        if (ctx_ == nullptr) {
            std::fputs("pagevoice-djvuinfo: cannot start the DjVu library\n", stderr);
            return kUnreadable;
        }
        doc_ = ddjvu_document_create_by_filename(ctx_, document_, 0);
        if (doc_ == nullptr) {
            std::fprintf(stderr, "pagevoice-djvuinfo: cannot open %s\n", document_);
            return kUnreadable;
        }
        while (!ddjvu_document_decoding_done(doc_)) {
            handleMessages(true);
        }
        handleMessages(false);
        if (ddjvu_document_decoding_error(doc_)) {
            return kUnreadable;
        }
        const ddjvu_document_type_t type = ddjvu_document_get_type(doc_);
        std::printf("type\t%s\n", typeName(type));
        // Metadata and pages include shared files, which the library opens and waits on even when
        // one is a FIFO: such a document's metadata and page states are left unread.
        const bool sharedFilesSafe = type != DDJVU_DOCTYPE_INDIRECT || includesAreFiles();
        if (!printPages() || (sharedFilesSafe && !printMetadata()) ||
            (sharedFilesSafe && !printPageText()) || !printOutline()) {
            return kUnreadable;
        }
        std::puts("end");
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? kRead : kUnreadable;
    }

  private:
    void handleMessages(bool wait) {
        if (wait) {
            ddjvu_message_wait(ctx_);
        }
        while (const ddjvu_message_t* message = ddjvu_message_peek(ctx_)) {
            if (message->m_any.tag == DDJVU_ERROR && message->m_error.message != nullptr) {
                std::fprintf(stderr, "pagevoice-djvuinfo: %s\n", message->m_error.message);
            }
            ddjvu_message_pop(ctx_);
        }
    }

    bool printPages() {
        const int pages = ddjvu_document_get_pagenum(doc_);
        std::printf("pages\t%d\n", pages);
        pageIds_.assign(static_cast<std::size_t>(std::max(pages, 0)), std::string());
        const int files = ddjvu_document_get_filenum(doc_);
        for (int file = 0; file < files; ++file) {
            ddjvu_fileinfo_t info{};
            ddjvu_status_t status;
            while ((status = ddjvu_document_get_fileinfo(doc_, file, &info)) < DDJVU_JOB_OK) {
                handleMessages(true);
            }
            if (status >= DDJVU_JOB_FAILED) {
                return false;
            }
            if (info.type == 'P' && info.pageno >= 0 && info.pageno < pages) {
                // The library gives the id as the title of a page that has none.
                const bool titled = info.title != nullptr &&
                                    (info.id == nullptr || std::strcmp(info.title, info.id) != 0);
                pageIds_[static_cast<std::size_t>(info.pageno)] = info.id != nullptr ? info.id : "";
                std::printf("page\t%d\t%s\t%s\t%s\n", info.pageno + 1, field(info.id).c_str(),
                            field(info.name).c_str(), field(titled ? info.title : "").c_str());
            }
        }
        return true;
    }

    // Whether an indirect document's shared files beside the index are regular files.
    bool includesAreFiles() {
        const std::string folder = folderOf(document_);
        const int files = ddjvu_document_get_filenum(doc_);
        for (int file = 0; file < files; ++file) {
            ddjvu_fileinfo_t info{};
            if (ddjvu_document_get_fileinfo(doc_, file, &info) != DDJVU_JOB_OK ||
                info.id == nullptr) {
                return false;
            }
            struct stat status {};
            const bool shared = info.type == 'S' || info.type == 'I';
            if (shared &&
                (std::strchr(info.id, '/') != nullptr ||
                 stat((folder + info.id).c_str(), &status) != 0 || !S_ISREG(status.st_mode))) {
                return false;
            }
        }
        return true;
    }

    bool printMetadata() {
        miniexp_t anno;
        while ((anno = ddjvu_document_get_anno(doc_, 1)) == miniexp_dummy) {
            handleMessages(true);
        }
        if (!miniexp_consp(anno)) {
            return true;  // none, or unreadable: the rest may still be there
        }
        miniexp_t* keys = ddjvu_anno_get_metadata_keys(anno);
        for (miniexp_t* key = keys; key != nullptr && *key != miniexp_nil; ++key) {
            const char* value = ddjvu_anno_get_metadata(anno, *key);
            if (miniexp_symbolp(*key) && value != nullptr) {
                std::printf("meta\t%s\t%s\n", field(miniexp_to_name(*key)).c_str(),
                            field(value).c_str());
            }
        }
        std::free(keys);
        ddjvu_miniexp_release(doc_, anno);
        return true;
    }

    // Whether each page's text layer can be read: a page cut short or damaged is "failed", a page
    // that decodes but was never given a text layer (a plain scan) is "none".
    bool printPageText() {
        const int pages = ddjvu_document_get_pagenum(doc_);
        for (int page = 0; page < pages; ++page) {
            std::printf("text\t%d\t%s\n", page + 1, pageText(page));
        }
        handleMessages(false);
        return true;
    }

    const char* pageText(int page) {
        if (!openable(page)) {
            return "failed";
        }
        // The page's chunks as the library lists them: none when its data is cut short or is no
        // page at all. (A photo-only page has chunks but no page information, and is no failure.)
        char* dump = ddjvu_document_get_pagedump(doc_, page);
        if (dump == nullptr) {
            return "failed";
        }
        const bool textChunk =
            std::strstr(dump, "TXTz") != nullptr || std::strstr(dump, "TXTa") != nullptr;
        std::free(dump);
        if (!textChunk) {
            return "none";
        }
        miniexp_t text;
        while ((text = ddjvu_document_get_pagetext(doc_, page, "page")) == miniexp_dummy) {
            handleMessages(true);
        }
        if (!miniexp_consp(text)) {
            return "failed";  // a text chunk that gives no text is damaged
        }
        ddjvu_miniexp_release(doc_, text);
        return "yes";
    }

    // An indirect document's page file must be a regular file beside the index before the library
    // opens it: it would wait forever on a FIFO.
    bool openable(int page) const {
        if (ddjvu_document_get_type(doc_) != DDJVU_DOCTYPE_INDIRECT) {
            return true;
        }
        const std::string& id = pageIds_[static_cast<std::size_t>(page)];
        struct stat status {};
        return !id.empty() && id.find('/') == std::string::npos &&
               stat((folderOf(document_) + id).c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // (bookmarks ("title" "target" child...) ...), walked with a stack of our own: one list
    // cursor a level, so the depth costs no recursion here.
    bool printOutline() {
        miniexp_t outline;
        while ((outline = ddjvu_document_get_outline(doc_)) == miniexp_dummy) {
            handleMessages(true);
        }
        if (!miniexp_consp(outline)) {
            return true;
        }
        std::vector<miniexp_t> levels{miniexp_cdr(outline)};
        int entries = 0;
        std::size_t bytes = 0;
        bool cut = false;
        while (!levels.empty()) {
            const miniexp_t rest = levels.back();
            if (!miniexp_consp(rest)) {
                levels.pop_back();
                continue;
            }
            levels.back() = miniexp_cdr(rest);
            const miniexp_t entry = miniexp_car(rest);
            if (!miniexp_consp(entry)) {
                continue;
            }
            if (entries == kMostOutlineEntries || bytes > kMostOutlineBytes) {
                cut = true;
                break;
            }
            ++entries;
            const miniexp_t title = miniexp_car(entry);
            const miniexp_t target = miniexp_cadr(entry);
            const std::string line =
                "outline\t" + std::to_string(levels.size() - 1) + '\t' +
                field(miniexp_stringp(title) ? miniexp_to_str(title) : "") + '\t' +
                field(miniexp_stringp(target) ? miniexp_to_str(target) : "") + '\n';
            bytes += line.size();
            std::fputs(line.c_str(), stdout);
            const miniexp_t children = miniexp_cddr(entry);
            if (!miniexp_consp(children)) {
                continue;
            }
            if (levels.size() < static_cast<std::size_t>(kMostOutlineDepth)) {
                levels.push_back(children);
            } else {
                cut = true;
            }
        }
        if (cut) {
            std::puts("cut");
        }
        ddjvu_miniexp_release(doc_, outline);
        return true;
    }

    static std::string folderOf(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }

    const char* document_;
    std::vector<std::string> pageIds_;  // by page, when the pages were listed
    ddjvu_context_t* ctx_ = nullptr;
    ddjvu_document_t* doc_ = nullptr;
};

struct Work {
    const char* document;
    int status;
};

void* work(void* argument) {
    Work& job = *static_cast<Work*>(argument);
    Reader reader(job.document);
    job.status = reader.run();
    return nullptr;
}

}  // namespace

int RunDjvuInfo(int argc, const char* const argv[]) {
    // Ends with the program that started it, which may have been killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2) {
        std::fputs("usage: pagevoice-djvuinfo DOCUMENT\n", stderr);
        return kUsage;
    }
    Work job{argv[1], kUnreadable};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread;
    const bool bigStack = pthread_attr_setstacksize(&attributes, kWorkStackBytes) == 0 &&
                          pthread_create(&thread, &attributes, work, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (bigStack) {
        pthread_join(thread, nullptr);
    } else {
        work(&job);
    }
    return job.status;
}

}  // namespace pv
